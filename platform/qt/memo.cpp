#include "platform/memo.hpp"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "platform/clipboard.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/latin1.hpp"

namespace platform {
namespace {

class MemoEdit : public QPlainTextEdit {
 public:
  explicit MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    keep_selection_visible();
  }

  // The document's raw text: block separators between lines, lone CR and LF
  // as their stand-ins (latin1.hpp).
  [[nodiscard]] QString raw() const { return document()->toRawText(); }

 protected:
  void changeEvent(QEvent* event) override {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) keep_selection_visible();
  }

 private:
  // The selection shows the same without the focus (HideSelection off): the
  // inactive colour group gets the active highlight. The palette write raises
  // one more PaletteChange, which then finds nothing to change.
  void keep_selection_visible() {
    QPalette colours = palette();
    bool changed = false;
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
      const QColor active = colours.color(QPalette::Active, role);
      if (colours.color(QPalette::Inactive, role) != active) {
        colours.setColor(QPalette::Inactive, role, active);
        changed = true;
      }
    }
    if (changed) setPalette(colours);
  }
};

MemoEdit& edit_of(const TMemo& memo) {
  return *static_cast<MemoEdit*>(memo.impl().widget.data());
}

std::unique_ptr<TWinControl::Impl> memo_impl(TWinControl* parent) {
  return std::make_unique<TWinControl::Impl>(new MemoEdit(qt::container_of(parent)));
}

}  // namespace

TMemo::TMemo(TComponent* owner, TWinControl* parent) : TWinControl(owner, memo_impl(parent)) {
  qt::place(impl().widget, parent);
}

void TMemo::Clear() {
  SetText(std::string());
}

std::string TMemo::Text() const {
  return qt::from_document(edit_of(*this).raw());
}

void TMemo::SetText(const std::string& text) {
  MemoEdit& edit = edit_of(*this);
  edit.setPlainText(qt::to_document(std::string_view(text.c_str())));
  edit.moveCursor(QTextCursor::Start);
}

void TMemo::SelectAll() {
  edit_of(*this).selectAll();
}

void TMemo::CopyToClipboard() {
  const MemoEdit& edit = edit_of(*this);
  const QTextCursor cursor = edit.textCursor();
  if (!cursor.hasSelection()) return;
  const QString selected =
      edit.raw().mid(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
  try {
    Clipboard().SetAsText(qt::from_document(selected));
  } catch (const std::exception&) {
    // The pane's copy reports nothing.
  }
}

int TMemo::SelStart() const {
  const MemoEdit& edit = edit_of(*this);
  return qt::byte_offset(edit.raw(), edit.textCursor().selectionStart());
}

void TMemo::SetSelStart(int offset) {
  MemoEdit& edit = edit_of(*this);
  QTextCursor cursor = edit.textCursor();
  if (offset < 0) {
    cursor.clearSelection();
  } else {
    cursor.setPosition(qt::document_position(edit.raw(), offset));
  }
  edit.setTextCursor(cursor);
}

void TMemo::SetSelLength(int count) {
  MemoEdit& edit = edit_of(*this);
  const QString raw = edit.raw();
  QTextCursor cursor = edit.textCursor();
  const int start = qt::byte_offset(raw, cursor.selectionStart());
  const int end = std::max(0, start + count);
  cursor.setPosition(qt::document_position(raw, start));
  cursor.setPosition(qt::document_position(raw, end), QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
  edit.ensureCursorVisible();
}

int TMemo::SelLength() const {
  const MemoEdit& edit = edit_of(*this);
  const QString raw = edit.raw();
  const QTextCursor cursor = edit.textCursor();
  return qt::byte_offset(raw, cursor.selectionEnd()) -
         qt::byte_offset(raw, cursor.selectionStart());
}

void TMemo::SetRedraw(bool on) {
  // Enabling updates again repaints the pane once.
  edit_of(*this).setUpdatesEnabled(on);
}

void TMemo::SetWordWrap(bool on) {
  edit_of(*this).setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetVerticalScrollBarOnly() {
  MemoEdit& edit = edit_of(*this);
  edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

}  // namespace platform
