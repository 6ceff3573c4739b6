// The multi-column list as the common controls' ListView in report style,
// with owner data: the control keeps only the count and the selection, and
// asks for the text of the rows it draws, from the rows kept here or from the
// caller's source.
#include "platform/list_view.hpp"
#include "platform/common/c_string.hpp"

#include "platform/win32/native.hpp"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace platform {
namespace {

// The marking colour on a light window background and on a dark one; both
// keep a contrast ratio above 4.5:1 against it.
constexpr COLORREF marked_on_light = RGB(0xA0, 0x00, 0x20);
constexpr COLORREF marked_on_dark = RGB(0xFF, 0x9E, 0x80);

void init_common_controls() {
  static const bool done = [] {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_LISTVIEW_CLASSES;
    return ::InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)done;
}

bool dark(COLORREF colour) {
  // Rec. 601 luma, 0..255.
  return GetRValue(colour) * 299 + GetGValue(colour) * 587 + GetBValue(colour) * 114 < 128000;
}

struct ListViewImpl : TWinControl::Impl {
  bool takes_focus() const override { return true; }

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
      case LVN_GETDISPINFOA: {
        LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(lparam)->item;
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
          const std::string text = cell(item.iItem, item.iSubItem);
          const std::size_t length =
              std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
          std::memcpy(item.pszText, text.data(), length);
          item.pszText[length] = '\0';
        }
        return false;
      }
      case LVN_GETDISPINFOW: {
        // The same bytes as the ANSI calls take them.
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(lparam)->item;
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
          const std::string text = cell(item.iItem, item.iSubItem);
          const int length =
              ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                    item.pszText, item.cchTextMax - 1);
          item.pszText[std::max(length, 0)] = L'\0';
        }
        return false;
      }
      case LVN_KEYDOWN:
        if (reinterpret_cast<const NMLVKEYDOWN*>(lparam)->wVKey == VK_RETURN) {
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
        result = CDRF_NOTIFYITEMDRAW;
        return true;
      case CDDS_ITEMPREPAINT: {
        const auto row = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
        if (row >= static_cast<std::size_t>(count()) || !is_marked(static_cast<int>(row))) {
          result = CDRF_DODEFAULT;
          return true;
        }
        item->clrText = dark(::GetSysColor(COLOR_WINDOW)) ? marked_on_dark : marked_on_light;
        ::SelectObject(draw->nmcd.hdc, win32::ui_bold_font());
        result = CDRF_NEWFONT;
        return true;
      }
      default:
        result = CDRF_DODEFAULT;
        return true;
    }
  }

  static void column_click(TListView* list, int column) {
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

  [[nodiscard]] int checked_row(int row) const {
    if (row < 0 || row >= count()) {
      throw Exception("List index out of bounds (" + std::to_string(row) + ")");
    }
    return row;
  }

  [[nodiscard]] int count() const { return source ? source_count : static_cast<int>(rows.size()); }
  [[nodiscard]] std::string cell(int row, int column) const {
    if (row < 0 || row >= count()) return {};
    if (source) return std::string(c_string_part(source->cell(row, column)));
    const auto& cells = rows[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(cells.size())) return {};
    return cells[static_cast<std::size_t>(column)];
  }
  [[nodiscard]] bool is_marked(int row) const {
    if (source) return source->marked && source->marked(row);
    return marked[static_cast<std::size_t>(row)];
  }
  // The control's count, keeping what it shows where only rows were added.
  void show_count(bool only_added) {
    ::SendMessageA(hwnd, LVM_SETITEMCOUNT, static_cast<::WPARAM>(count()),
                   LVSICF_NOSCROLL | (only_added ? LVSICF_NOINVALIDATEALL : 0));
  }

  std::vector<TListColumn> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> marked;
  // In place of rows and marked while set.
  std::optional<TListView::RowSource> source;
  int source_count = 0;
};

ListViewImpl& impl_of(const TListView& list) {
  return static_cast<ListViewImpl&>(list.impl());
}

}  // namespace

TListView::TListView(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, std::make_unique<ListViewImpl>()) {
  init_common_controls();
  impl().attach(this, parent);
  impl().colour = TColor::clWindow;
  impl().create_window(WS_EX_CLIENTEDGE, WC_LISTVIEWA,
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                           LVS_SHOWSELALWAYS | LVS_OWNERDATA);
  ::SendMessageA(impl().hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                 LVS_EX_FULLROWSELECT);
}

void TListView::SetColumns(const std::vector<TListColumn>& columns) {
  ListViewImpl& list = impl_of(*this);
  Clear();
  while (::SendMessageA(list.hwnd, LVM_DELETECOLUMN, 0, 0)) {
  }
  list.columns = columns;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    std::string caption = columns[c].caption;
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = caption.data();
    column.cx = win32::scale(columns[c].width);
    column.iSubItem = static_cast<int>(c);
    ::SendMessageA(list.hwnd, LVM_INSERTCOLUMNA, c, reinterpret_cast<::LPARAM>(&column));
  }
}

int TListView::ColumnCount() const {
  return static_cast<int>(impl_of(*this).columns.size());
}

std::string TListView::ColumnCaption(int column) const {
  const auto& columns = impl_of(*this).columns;
  if (column < 0 || column >= static_cast<int>(columns.size())) return {};
  return columns[static_cast<std::size_t>(column)].caption;
}

void TListView::Clear() {
  ListViewImpl& list = impl_of(*this);
  ::SendMessageA(list.hwnd, LVM_DELETEALLITEMS, 0, 0);
  list.rows.clear();
  list.marked.clear();
  list.source.reset();
  list.source_count = 0;
}

void TListView::SetRowSource(RowSource source) {
  Clear();
  impl_of(*this).source = std::move(source);
}

void TListView::SourceRowsChanged(int count, int unchanged) {
  ListViewImpl& list = impl_of(*this);
  if (!list.source) return;
  const bool only_added = count >= list.source_count && unchanged >= list.source_count;
  list.source_count = count;
  list.show_count(only_added);
}

void TListView::AddRow(const std::vector<std::string>& cells, bool marked) {
  ListViewImpl& list = impl_of(*this);
  if (list.source) Clear();
  std::vector<std::string> stored(list.columns.size());
  for (std::size_t c = 0; c < stored.size() && c < cells.size(); ++c) {
    stored[c] = c_string_part(cells[c]);
  }
  list.rows.push_back(std::move(stored));
  list.marked.push_back(marked);
  list.show_count(true);
}

int TListView::RowCount() const {
  return impl_of(*this).count();
}

std::string TListView::Cell(int row, int column) const {
  const ListViewImpl& list = impl_of(*this);
  return list.cell(list.checked_row(row), column);
}

bool TListView::RowMarked(int row) const {
  const ListViewImpl& list = impl_of(*this);
  return list.is_marked(list.checked_row(row));
}

void TListView::SetRedraw(bool on) {
  ::SendMessageA(impl().hwnd, WM_SETREDRAW, on, 0);
  if (on) ::RedrawWindow(impl().hwnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

int TListView::Selected() const {
  return static_cast<int>(
      ::SendMessageA(impl().hwnd, LVM_GETNEXTITEM, static_cast<::WPARAM>(-1), LVNI_SELECTED));
}

void TListView::SetSelected(int row) {
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = 0;
  ::SendMessageA(impl().hwnd, LVM_SETITEMSTATE, static_cast<::WPARAM>(-1),
                 reinterpret_cast<::LPARAM>(&item));
  if (row < 0 || row >= RowCount()) return;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageA(impl().hwnd, LVM_SETITEMSTATE, static_cast<::WPARAM>(row),
                 reinterpret_cast<::LPARAM>(&item));
  ::SendMessageA(impl().hwnd, LVM_ENSUREVISIBLE, static_cast<::WPARAM>(row), FALSE);
}

void TListView::ClickColumn(int column) {
  ListViewImpl::column_click(this, column);
}

void TListView::ActivateRow(int row) {
  ListViewImpl::activate(this, row);
}

}  // namespace platform
