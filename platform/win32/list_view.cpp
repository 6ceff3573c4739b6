// The multi-column list as the common controls' ListView in report style,
// with owner data: the control keeps only the count and the selection, and
// asks for the text of the rows it draws, from the rows kept here or from the
// caller's source.
#include "platform/list_view.hpp"

#include "core/utf16.hpp"
#include "platform/common/row_store.hpp"
#include "platform/win32/native.hpp"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The static's initialiser runs on the first call and later calls find it done. The list view's
// window class must be registered before create_window asks for it, so the constructor calls this
// first.
void init_common_controls() {
  static const bool done = [] {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_LISTVIEW_CLASSES;
    return ::InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)done;
}

COLORREF marked_text(COLORREF background) {
  const Rgb colour =
      marked_text_colour({GetRValue(background), GetGValue(background), GetBValue(background)});
  return RGB(colour.red, colour.green, colour.blue);
}

// Joins the control to its rows: notify() answers the control's questions from store, and the
// TListView methods below change store and then tell the control. Row numbers in notifications are
// therefore indexes into store.
struct ListViewImpl : TWinControl::Impl {
  bool takes_focus() const override { return true; }

  // Only the custom draw stages are answered with true and a result. The other notifications are
  // handled in passing and return false, which leaves result untouched.
  bool notify(::LPARAM lparam, ::LRESULT& result) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lparam);
    auto* list = static_cast<TListView*>(object);
    switch (header->code) {
      case LVN_COLUMNCLICK:
        column_click(list, reinterpret_cast<const NMLISTVIEW*>(lparam)->iSubItem);
        return false;
      case NM_DBLCLK:
        activate(list, reinterpret_cast<const NMITEMACTIVATE*>(lparam)->iItem);
        return false;
      case LVN_GETDISPINFOW: {
        // Cells name files: UTF-8, shown as the caption shows names.
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(lparam)->item;
        // The control owns the buffer and asks for text only with LVIF_TEXT set. The size must be
        // above 0 because copy_out subtracts 1 from it for the terminator.
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
          copy_out(shown(item.iItem, item.iSubItem), item.pszText, item.cchTextMax);
        }
        return false;
      }
      case LVN_GETINFOTIPW: {
        auto& tip = *reinterpret_cast<NMLVGETINFOTIPW*>(lparam);
        if (tip.pszText && tip.cchTextMax > 0) copy_tip(tip.iItem, tip.pszText, tip.cchTextMax);
        return false;
      }
      case LVN_KEYDOWN:
        if (reinterpret_cast<const NMLVKEYDOWN*>(lparam)->wVKey == VK_RETURN) {
          // With no row selected, Selected() gives -1, which activate() drops.
          activate(list, list->Selected());
        }
        return false;
      default:
        break;
    }
    const auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lparam);
    if (draw->nmcd.hdr.code != NM_CUSTOMDRAW) return false;
    auto* item = reinterpret_cast<NMLVCUSTOMDRAW*>(lparam);
    switch (draw->nmcd.dwDrawStage) {
      case CDDS_PREPAINT:
        // Without this answer to the first stage, the control would not send the CDDS_ITEMPREPAINT
        // stage in which marked rows get their look.
        result = CDRF_NOTIFYITEMDRAW;
        return true;
      case CDDS_ITEMPREPAINT: {
        const auto row = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
        // The row is checked against the store's count before marked() is asked. A negative
        // number, turned unsigned, becomes huge and fails the same test.
        if (row >= static_cast<std::size_t>(store.count()) ||
            !store.marked(static_cast<int>(row))) {
          result = CDRF_DODEFAULT;
          return true;
        }
        item->clrText = marked_text(::GetSysColor(COLOR_WINDOW));
        ::SelectObject(draw->nmcd.hdc, win32::ui_bold_font());
        // Tells the control that the font in the device context was changed; it then measures and
        // draws the row with it.
        result = CDRF_NEWFONT;
        return true;
      }
      default:
        result = CDRF_DODEFAULT;
        return true;
    }
  }

  static void column_click(TListView* list, int column) {
    // The handler is looked up inside the callback, so the one set when the callback runs is
    // called, and an unset one is passed over. activate() does the same.
    Application().Dispatch(list, [list, column] {
      if (list->OnColumnClick) list->OnColumnClick(list, column);
    });
  }
  static void activate(TListView* list, int row) {
    if (row < 0) return;
    Application().Dispatch(list, [list, row] {
      if (list->OnRowActivate) list->OnRowActivate(list, row);
    });
  }

  // False for a column outside the store's, so callers may pass the control's number unchecked.
  [[nodiscard]] bool keeps_end(int column) const {
    return column >= 0 && column < static_cast<int>(store.columns().size()) &&
           store.columns()[static_cast<std::size_t>(column)].keep_end;
  }

  // The cell as the control is given it: in a column that keeps the end, a
  // text too wide loses its start to "...", measured in the font the row is
  // drawn in; the control would otherwise cut the end.
  [[nodiscard]] std::wstring shown(int row, int column) const {
    // Text of other columns goes out whole, and the control shortens it itself. That path and the
    // one for empty text skip the device context and the measuring.
    std::wstring text = corvalin::to_wide(store.cell(row, column));
    if (!keeps_end(column) || text.empty()) return text;
    // What the control keeps beside a cell's text.
    const int room = static_cast<int>(::SendMessageW(hwnd, LVM_GETCOLUMNWIDTH,
                                                     static_cast<::WPARAM>(column), 0)) -
                     win32::scale(12);
    const HDC dc = ::GetDC(hwnd);
    // A marked row is drawn bold, so its text is measured bold too; the plain font would give a
    // wrong width. The former font is kept to be put back before the context is released.
    const HGDIOBJ before = ::SelectObject(
        dc, row < store.count() && store.marked(row) ? win32::ui_bold_font() : win32::ui_font());
    const auto width = [dc](std::wstring_view shown) {
      SIZE extent{};
      ::GetTextExtentPoint32W(dc, shown.data(), static_cast<int>(shown.size()), &extent);
      return static_cast<int>(extent.cx);
    };
    // A cut never parts the two halves of a character beyond U+FFFF.
    const auto character_start = [&text](std::size_t at) {
      return at < text.size() && text[at] >= 0xDC00 && text[at] <= 0xDFFF ? at + 1 : at;
    };
    if (width(text) > room) {
      // The longest end that fits behind the ellipsis.
      std::size_t least = 1;  // a start dropped
      std::size_t most = text.size();
      // Halves the range of possible cuts; a later cut leaves a shorter text, so once one fits,
      // all after it do. With 10 units where cuts from 4 on fit, it tries 5 (fits), 3 (too wide)
      // and 4 (fits), and ends at 4. If none fits, least reaches text.size() and only the ellipsis
      // remains.
      while (least < most) {
        const std::size_t cut = (least + most) / 2;
        if (width(L"..." + text.substr(character_start(cut))) <= room) {
          most = cut;
        } else {
          least = cut + 1;
        }
      }
      text = L"..." + text.substr(character_start(least));
    }
    ::SelectObject(dc, before);
    ::ReleaseDC(hwnd, dc);
    return text;
  }

  // The system's buffer of size characters, its terminating 0 included.
  static void copy_out(std::wstring_view text, wchar_t* out, int size) {
    // One place is held back for the terminator: with size 5, "report" becomes "repo" and the 0.
    // The caller makes sure that size is at least 1.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::copy_n(text.data(), length, out);
    out[length] = L'\0';
  }

  // The whole of a row's first cell where the control shows it shortened.
  void copy_tip(int row, wchar_t* out, int size) const {
    const std::wstring whole = corvalin::to_wide(store.cell(row, 0));
    // Comparing with what shown() gives finds out whether the start was cut. If not, the control's
    // buffer stays as it came.
    if (!keeps_end(0) || shown(row, 0) == whole) return;
    copy_out(whole, out, size);
  }

  // The control's count, keeping what it shows where only rows were added.
  void show_count(bool only_added) {
    ::SendMessageW(hwnd, LVM_SETITEMCOUNT, static_cast<::WPARAM>(store.count()),
                   LVSICF_NOSCROLL | (only_added ? LVSICF_NOINVALIDATEALL : 0));
  }

  // The rows, columns and marks that notify() reads while the control draws. Since show_count()
  // sends the count found here, a change to the rows has to come before it.
  RowStore store;
};

ListViewImpl& impl_of(const TListView& list) {
  return static_cast<ListViewImpl&>(list.impl());
}

}  // namespace

TListView::TListView(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<ListViewImpl>()) {
  init_common_controls();
  // The object and parent are linked before the window is created, since create_window() builds on
  // that link.
  impl().attach(this, parent);
  impl().colour = TColor::clWindow;
  impl().create_window(WS_EX_CLIENTEDGE, "SysListView32",
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                           LVS_SHOWSELALWAYS | LVS_OWNERDATA);
  ::SendMessageW(impl().hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP,
                 LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
}

// Replaces the columns and drops the rows, whose cells belonged to the former columns.
void TListView::SetColumns(const std::vector<TListColumn>& columns) {
  ListViewImpl& list = impl_of(*this);
  Clear();
  // Deletes column 0 until the control reports failure; the remaining columns move down each time,
  // so no count is needed.
  while (::SendMessageW(list.hwnd, LVM_DELETECOLUMN, 0, 0)) {
  }
  list.store.set_columns(columns);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // A named, writable string, because pszText is a non-const pointer and must stay valid until
    // the message returns.
    std::wstring caption = corvalin::to_wide(columns[c].caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = caption.data();
    column.cx = win32::scale(columns[c].width);
    // The number that comes back as iSubItem in the notifications, and so the column index used in
    // store.
    column.iSubItem = static_cast<int>(c);
    ::SendMessageW(list.hwnd, LVM_INSERTCOLUMNW, c, reinterpret_cast<::LPARAM>(&column));
  }
}

int TListView::ColumnCount() const {
  return static_cast<int>(impl_of(*this).store.columns().size());
}

std::string TListView::ColumnCaption(int column) const {
  return impl_of(*this).store.caption(column);
}

// The control is emptied before the store, so that it does not hold a count of rows that are
// already gone.
void TListView::Clear() {
  ListViewImpl& list = impl_of(*this);
  ::SendMessageW(list.hwnd, LVM_DELETEALLITEMS, 0, 0);
  list.store.clear();
}

// Starts from an empty list and sends the control no count; SourceRowsChanged() does that once the
// source has rows.
void TListView::SetRowSource(RowSource source) {
  Clear();
  impl_of(*this).store.set_source(std::move(source));
}

void TListView::SourceRowsChanged(int count, int unchanged) {
  ListViewImpl& list = impl_of(*this);
  if (!list.store.has_source()) return;
  const int before = list.store.count();
  // The view is kept only if each former row is still there and unchanged. From 100 rows to 120
  // with 100 unchanged, nothing shown is repainted needlessly; with 90 unchanged, or a count of
  // 80, the whole list is drawn again.
  const bool only_added = count >= before && unchanged >= before;
  list.store.set_source_count(count);
  list.show_count(only_added);
}

void TListView::AddRow(const std::vector<std::string>& cells, bool marked) {
  ListViewImpl& list = impl_of(*this);
  // Rows kept here and rows of a source do not mix: the first row added ends the source's list.
  if (list.store.has_source()) Clear();
  list.store.append(cells, marked);
  list.show_count(true);
}

int TListView::RowCount() const {
  return impl_of(*this).store.count();
}

std::string TListView::Cell(int row, int column) const {
  const RowStore& store = impl_of(*this).store;
  // The row goes through checked() first; the column is handed to the store as it is.
  return store.cell(store.checked(row), column);
}

bool TListView::RowMarked(int row) const {
  const RowStore& store = impl_of(*this).store;
  return store.marked(store.checked(row));
}

// Goes through all columns so that the former mark is removed as the new one is set. A column
// outside the range, such as -1, leaves no mark at all.
void TListView::SetSortMark(int column, bool ascending) {
  const auto header = reinterpret_cast<::HWND>(::SendMessageW(impl().hwnd, LVM_GETHEADER, 0, 0));
  const int count = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int c = 0; c < count; ++c) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    ::SendMessageW(header, HDM_GETITEMW, static_cast<::WPARAM>(c),
                   reinterpret_cast<::LPARAM>(&item));
    // Clears only the two arrow bits; the rest of the format read just before, such as the
    // alignment, is written back.
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (c == column) item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
    ::SendMessageW(header, HDM_SETITEMW, static_cast<::WPARAM>(c),
                   reinterpret_cast<::LPARAM>(&item));
  }
}

void TListView::SetRedraw(bool on) {
  ::SendMessageW(impl().hwnd, WM_SETREDRAW, on, 0);
  // Changes made while drawing was off were not painted, so the whole window and its frame are
  // drawn again.
  if (on) ::RedrawWindow(impl().hwnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

// The search starts before the first row and gives -1 when nothing is selected. The list allows a
// single selection, so the first hit is the only one.
int TListView::Selected() const {
  return static_cast<int>(
      ::SendMessageW(impl().hwnd, LVM_GETNEXTITEM, static_cast<::WPARAM>(-1), LVNI_SELECTED));
}

// Item -1 means every item, so the first message removes the old selection and focus. A row out of
// range then returns early, which makes SetSelected(-1) the way to select nothing.
void TListView::SetSelected(int row) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = 0;
  ::SendMessageW(impl().hwnd, LVM_SETITEMSTATE, static_cast<::WPARAM>(-1),
                 reinterpret_cast<::LPARAM>(&item));
  if (row < 0 || row >= RowCount()) return;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(impl().hwnd, LVM_SETITEMSTATE, static_cast<::WPARAM>(row),
                 reinterpret_cast<::LPARAM>(&item));
  ::SendMessageW(impl().hwnd, LVM_ENSUREVISIBLE, static_cast<::WPARAM>(row), FALSE);
}

// Takes the same path as a click on the header, so the handler cannot tell them apart.
void TListView::ClickColumn(int column) {
  ListViewImpl::column_click(this, column);
}

void TListView::ActivateRow(int row) {
  ListViewImpl::activate(this, row);
}

}  // namespace platform
