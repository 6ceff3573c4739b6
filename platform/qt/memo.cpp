#include "platform/memo.hpp"

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <optional>

#include "platform/clipboard.hpp"
#include "platform/common/c_string.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/display_text.hpp"
#include "platform/qt/text_mime.hpp"

namespace platform {
namespace {

// The document holds at most this many bytes of the text, a window around the
// caret: a document lays out what it holds in time and memory far beyond the
// bytes' (a paste of 64 MiB took gigabytes and half a minute). A shorter text
// is held whole, and then the pane is a QPlainTextEdit as it stands.
constexpr std::size_t window_bytes = std::size_t{2} * 1024 * 1024;
// How close to a window's end the caret or the view may come before the
// window moves, and how far back from the caret a new window starts.
constexpr std::size_t window_margin = window_bytes / 4;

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
    // The user's own moves of the caret end a selection wider than the window.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
      if (!feeding_) wide_.reset();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { follow_scrolling(); });
  }

  TMemo::TMemoryAdvice advice = nullptr;

  // The bytes it was given, and its window's part in the document.
  void set_bytes(std::string bytes) {
    held_ = std::move(bytes);
    wide_.reset();
    feed(0, window_end(0));
  }

  [[nodiscard]] const std::string& bytes() const {
    if (document()->isModified()) {
      // The user's edits since are written into the bytes of the window.
      const std::string_view shown = window();
      const std::string edited = qt::edited_bytes(shown, qt::to_document(shown, advice), raw());
      held_.replace(begin_, end_ - begin_, edited);
      end_ = begin_ + edited.size();
      // The edited text is now the one held; an undo is another edit from here.
      document()->setModified(false);
    }
    return held_;
  }

  // The selection in bytes: where it was started, and where the caret is.
  struct Selection {
    std::size_t anchor;
    std::size_t caret;
    [[nodiscard]] std::size_t start() const { return std::min(anchor, caret); }
    [[nodiscard]] std::size_t end() const { return std::max(anchor, caret); }
  };

  [[nodiscard]] Selection selection() const {
    const std::string& all = bytes();
    if (wide_) return *wide_;
    const QTextCursor cursor = textCursor();
    return {std::min(all.size(), byte_at(cursor.anchor())),
            std::min(all.size(), byte_at(cursor.position()))};
  }

  // Selects the bytes from anchor to caret (clamped to the text). A selection
  // longer than a window is kept here, and the document shows its part.
  void select(std::size_t anchor, std::size_t caret) {
    const std::size_t size = bytes().size();
    anchor = std::min(anchor, size);
    caret = std::min(caret, size);
    const Selection wanted{anchor, caret};
    const bool fits = wanted.end() - wanted.start() + 2 * window_margin <= window_bytes;
    if (fits) {
      show_range(wanted.start(), wanted.end());
    } else {
      show_range(caret, caret);
    }
    QTextCursor cursor = textCursor();
    feeding_ = true;
    cursor.setPosition(position_of(std::clamp(anchor, begin_, end_)));
    cursor.setPosition(position_of(caret), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    feeding_ = false;
    if (fits) {
      wide_.reset();
    } else {
      wide_ = wanted;
    }
  }

  [[nodiscard]] std::string selected_bytes() const {
    const Selection selected = selection();
    return bytes().substr(selected.start(), selected.end() - selected.start());
  }

 protected:
  // The user's own copy and drag give the bytes too.
  [[nodiscard]] QMimeData* createMimeDataFromSelection() const override {
    return qt::text_mime_data(selected_bytes()).release();
  }

  void changeEvent(QEvent* event) override {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) keep_selection_visible();
  }

  // Select All, from the keyboard and the context menu, takes the whole text,
  // not only the window's part of it.
  void keyPressEvent(QKeyEvent* event) override {
    if (event == QKeySequence::SelectAll) {
      select(0, bytes().size());
      return;
    }
    QPlainTextEdit::keyPressEvent(event);
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu* menu = createStandardContextMenu(event->pos());
    for (QAction* action : menu->actions()) {
      if (action->objectName() != QLatin1String("select-all")) continue;
      action->disconnect();
      connect(action, &QAction::triggered, this, [this] { select(0, bytes().size()); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
  }

 private:
  [[nodiscard]] std::string_view window() const {
    return std::string_view(held_).substr(begin_, end_ - begin_);
  }

  // The document form of the window's bytes: block separators between lines,
  // soft_break where a soft break started the block, lone CR and LF as their
  // stand-ins (display_text.hpp).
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

  // Byte offsets in the text and positions in the document, for bytes inside
  // the window.
  [[nodiscard]] int position_of(std::size_t byte) const {
    return qt::document_position(window(),
                                 static_cast<int>(std::clamp(byte, begin_, end_) - begin_));
  }
  [[nodiscard]] std::size_t byte_at(int position) const {
    return begin_ + static_cast<std::size_t>(qt::byte_offset(window(), position));
  }

  // A place to cut the text at, at or before `at`: behind a space where one
  // is near, and never inside a UTF-8 sequence or a CR LF pair.
  [[nodiscard]] std::size_t cut_before(std::size_t at) const {
    if (at == 0 || at >= held_.size()) return std::min(at, held_.size());
    const std::size_t space = held_.rfind(' ', at - 1);
    if (space != std::string::npos && at - space < 4096) return space + 1;
    for (int back = 0; back < 3 && at > 0; ++back) {
      const auto byte = static_cast<unsigned char>(held_[at]);
      if (byte < 0x80 || byte > 0xBF) break;
      --at;
    }
    if (at > 0 && held_[at - 1] == '\r' && held_[at] == '\n') --at;
    return at;
  }
  [[nodiscard]] std::size_t window_end(std::size_t begin) const {
    return held_.size() - begin <= window_bytes ? held_.size() : cut_before(begin + window_bytes);
  }

  // The document shows held_[begin, end) from now on; the caret at its start.
  void feed(std::size_t begin, std::size_t end) {
    begin_ = begin;
    end_ = end;
    feeding_ = true;
    const QString text = qt::to_document(window(), advice);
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
    moveCursor(QTextCursor::Start);
    feeding_ = false;
  }

  // Moves the window, when it must, so that it holds [from, to] away from
  // its ends (or up to the text's ends).
  void show_range(std::size_t from, std::size_t to) {
    const std::size_t size = held_.size();
    const bool inside = from >= begin_ && to <= end_ &&
                        (begin_ == 0 || from >= begin_ + window_margin) &&
                        (end_ == size || to + window_margin <= end_);
    if (inside) return;
    (void)bytes();  // edits first, at the places they were made
    const std::size_t begin = cut_before(from > window_margin ? from - window_margin : 0);
    feed(begin, window_end(begin));
  }

  // The user scrolls on past a window's end: the window moves with the view,
  // whose top line stays where it was on the screen.
  void follow_scrolling() {
    if (feeding_ || (begin_ == 0 && end_ == held_.size())) return;
    const QScrollBar* bar = verticalScrollBar();
    const bool at_end = bar->value() == bar->maximum() && end_ < held_.size();
    const bool at_start = bar->value() == bar->minimum() && begin_ > 0;
    if (!at_end && !at_start) return;
    const std::size_t top = byte_at(cursorForPosition(QPoint(0, 0)).position());
    const Selection kept = selection();
    (void)bytes();
    const std::size_t begin = cut_before(
        at_end ? (top > window_margin ? top - window_margin : 0)
               : (top > window_bytes - window_margin ? top - (window_bytes - window_margin) : 0));
    feed(begin, window_end(begin));
    // The selection as it was: in the document where it fits, kept here otherwise.
    QTextCursor cursor = textCursor();
    feeding_ = true;
    const bool fits =
        kept.anchor >= begin_ && kept.anchor <= end_ && kept.caret >= begin_ && kept.caret <= end_;
    cursor.setPosition(position_of(kept.anchor));
    cursor.setPosition(position_of(kept.caret), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    // The old top line at the top again.
    QTextCursor at_top(document());
    at_top.setPosition(position_of(top));
    const QTextBlock block = at_top.block();
    const int line =
        block.layout() && block.layout()->lineCount() > 0
            ? block.layout()->lineForTextPosition(at_top.positionInBlock()).lineNumber()
            : 0;
    verticalScrollBar()->setValue(block.firstLineNumber() + std::max(0, line));
    feeding_ = false;
    if (fits) {
      wide_.reset();
    } else {
      wide_ = kept;
    }
  }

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
  // The window: the bytes [begin_, end_) of held_ are in the document.
  std::size_t begin_ = 0;
  mutable std::size_t end_ = 0;
  // A selection the window cannot hold, until the user moves the caret.
  std::optional<Selection> wide_;
  // Set while the program itself changes the document or the caret.
  bool feeding_ = false;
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

const std::string& TMemo::Text() const {
  return edit_of(*this).bytes();
}

void TMemo::SetText(std::string text) {
  text.resize(c_string_part(text).size());
  edit_of(*this).set_bytes(std::move(text));
}

void TMemo::SelectAll() {
  MemoEdit& edit = edit_of(*this);
  edit.select(0, edit.bytes().size());
}

void TMemo::CopyToClipboard() {
  const MemoEdit& edit = edit_of(*this);
  const std::string selected = edit.selected_bytes();
  if (selected.empty()) return;
  try {
    Clipboard().SetAsText(selected);
  } catch (const std::exception&) {
    // The pane's copy reports nothing.
  }
}

int TMemo::SelStart() const {
  return static_cast<int>(edit_of(*this).selection().start());
}

void TMemo::SetSelStart(int offset) {
  MemoEdit& edit = edit_of(*this);
  const MemoEdit::Selection selected = edit.selection();
  const std::size_t at = offset < 0 ? selected.caret : static_cast<std::size_t>(offset);
  edit.select(at, at);
}

void TMemo::SetSelLength(int count) {
  MemoEdit& edit = edit_of(*this);
  const std::size_t start = edit.selection().start();
  const auto end =
      static_cast<std::size_t>(std::max<long long>(0, static_cast<long long>(start) + count));
  edit.select(start, end);
  edit.ensureCursorVisible();
}

int TMemo::SelLength() const {
  const MemoEdit::Selection selected = edit_of(*this).selection();
  return static_cast<int>(selected.end() - selected.start());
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
