#include "platform/memo.hpp"

#include <QEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "platform/clipboard.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/display_text.hpp"
#include "platform/qt/text_mime.hpp"

namespace platform {
namespace {

class MemoEdit : public QPlainTextEdit {
 public:
  explicit MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    // At spaces (display_text.hpp keeps hyphens from breaking), and inside a
    // word only when it is wider than the pane.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // An edit control takes no drops: dropped files go on to the window that
    // registered for them, and dragged text or links are refused.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    keep_selection_visible();
  }

  TMemo::TMemoryAdvice advice = nullptr;

  // The document's text in the form to_document gives: block separators
  // between lines, soft_break where a soft break started the block, lone CR
  // and LF as their stand-ins (display_text.hpp).
  [[nodiscard]] QString raw() const {
    QString text;
    text.reserve(document()->characterCount());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
      if (block != document()->begin()) {
        text.append(block.userState() == soft_block ? QChar(qt::soft_break)
                                                    : QChar(QChar::ParagraphSeparator));
      }
      text.append(block.text());
    }
    return text;
  }

  // The characters shown do not tell every byte (display_text.hpp), so the
  // pane keeps the bytes it was given; the user's edits since are written
  // into them when the text is read.
  void set_bytes(std::string_view bytes) {
    held_.assign(bytes);
    const QString text = qt::to_document(held_, advice);
    setPlainText(text);
    // The document made a block break of every soft break; those blocks are
    // marked, so that reading the text back gives them no bytes.
    QTextBlock block = document()->begin();
    for (const QChar c : text) {
      if (c != QChar::ParagraphSeparator && c != QChar(qt::soft_break)) continue;
      block = block.next();
      if (c == QChar(qt::soft_break)) block.setUserState(soft_block);
    }
    document()->setModified(false);
  }

  [[nodiscard]] const std::string& bytes() const {
    if (document()->isModified()) {
      held_ = qt::edited_bytes(held_, qt::to_document(held_, advice), raw());
      // The edited text is now the one held; an undo is another edit from here.
      document()->setModified(false);
    }
    return held_;
  }

  // Characters [from, to) of the document as bytes.
  [[nodiscard]] std::string bytes_between(int from, int to) const {
    const std::string& all = bytes();
    const int begin = qt::byte_offset(all, from);
    return all.substr(static_cast<std::size_t>(begin),
                      static_cast<std::size_t>(qt::byte_offset(all, to) - begin));
  }

 protected:
  // The user's own copy and drag give the bytes too.
  [[nodiscard]] QMimeData* createMimeDataFromSelection() const override {
    const QTextCursor cursor = textCursor();
    return qt::text_mime_data(bytes_between(cursor.selectionStart(), cursor.selectionEnd()))
        .release();
  }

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

  static constexpr int soft_block = 1;
  mutable std::string held_;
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

void TMemo::SetMemoryAdvice(TMemoryAdvice advice) {
  edit_of(*this).advice = advice;
}

void TMemo::Clear() {
  SetText(std::string());
}

std::string TMemo::Text() const {
  return edit_of(*this).bytes();
}

void TMemo::SetText(const std::string& text) {
  MemoEdit& edit = edit_of(*this);
  edit.set_bytes(text.c_str());
  edit.moveCursor(QTextCursor::Start);
}

void TMemo::SelectAll() {
  edit_of(*this).selectAll();
}

void TMemo::CopyToClipboard() {
  const MemoEdit& edit = edit_of(*this);
  const QTextCursor cursor = edit.textCursor();
  if (!cursor.hasSelection()) return;
  try {
    Clipboard().SetAsText(edit.bytes_between(cursor.selectionStart(), cursor.selectionEnd()));
  } catch (const std::exception&) {
    // The pane's copy reports nothing.
  }
}

int TMemo::SelStart() const {
  const MemoEdit& edit = edit_of(*this);
  return qt::byte_offset(edit.bytes(), edit.textCursor().selectionStart());
}

void TMemo::SetSelStart(int offset) {
  MemoEdit& edit = edit_of(*this);
  QTextCursor cursor = edit.textCursor();
  if (offset < 0) {
    cursor.clearSelection();
  } else {
    cursor.setPosition(qt::document_position(edit.bytes(), offset));
  }
  edit.setTextCursor(cursor);
}

void TMemo::SetSelLength(int count) {
  MemoEdit& edit = edit_of(*this);
  const std::string& bytes = edit.bytes();
  QTextCursor cursor = edit.textCursor();
  const int start = qt::byte_offset(bytes, cursor.selectionStart());
  const int end = std::max(0, start + count);
  cursor.setPosition(qt::document_position(bytes, start));
  cursor.setPosition(qt::document_position(bytes, end), QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
  edit.ensureCursorVisible();
}

int TMemo::SelLength() const {
  const MemoEdit& edit = edit_of(*this);
  const std::string& bytes = edit.bytes();
  const QTextCursor cursor = edit.textCursor();
  return qt::byte_offset(bytes, cursor.selectionEnd()) -
         qt::byte_offset(bytes, cursor.selectionStart());
}

void TMemo::SetRedraw(bool on) {
  // Enabling updates again repaints the pane once.
  edit_of(*this).setUpdatesEnabled(on);
}

void TMemo::SetWordWrap(bool on) {
  edit_of(*this).setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetPlaceholder(const std::string& text) {
  edit_of(*this).setPlaceholderText(qt::to_display(text));
}

void TMemo::SetVerticalScrollBarOnly() {
  MemoEdit& edit = edit_of(*this);
  edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

}  // namespace platform
