// The multi-column list as the common controls' ListView in report style,
// with owner data: the control keeps only the count and the selection, and
// asks for the text of the rows it draws, from the rows kept here or from the
// caller's source.
#include "platform/list_view.hpp"

#include "platform/common/row_store.hpp"
#include "platform/win32/native.hpp"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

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
          const std::string text = shown(item.iItem, item.iSubItem);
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
          const std::string text = shown(item.iItem, item.iSubItem);
          const int length =
              ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                    item.pszText, item.cchTextMax - 1);
          item.pszText[std::max(length, 0)] = L'\0';
        }
        return false;
      }
      case LVN_GETINFOTIPA: {
        auto& tip = *reinterpret_cast<NMLVGETINFOTIPA*>(lparam);
        if (tip.pszText && tip.cchTextMax > 0) copy_tip(tip.iItem, tip.pszText, tip.cchTextMax);
        return false;
      }
      case LVN_GETINFOTIPW: {
        auto& tip = *reinterpret_cast<NMLVGETINFOTIPW*>(lparam);
        if (tip.pszText && tip.cchTextMax > 0) {
          std::string text(static_cast<std::size_t>(tip.cchTextMax), '\0');
          copy_tip(tip.iItem, text.data(), tip.cchTextMax);
          const int length =
              ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, tip.pszText, tip.cchTextMax);
          tip.pszText[std::max(length - 1, 0)] = L'\0';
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
        if (row >= static_cast<std::size_t>(store.count()) ||
            !store.marked(static_cast<int>(row))) {
          result = CDRF_DODEFAULT;
          return true;
        }
        item->clrText = marked_text(::GetSysColor(COLOR_WINDOW));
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

  [[nodiscard]] bool keeps_end(int column) const {
    return column >= 0 && column < static_cast<int>(store.columns().size()) &&
           store.columns()[static_cast<std::size_t>(column)].keep_end;
  }

  // The cell as the control is given it: in a column that keeps the end, a
  // text too wide loses its start to "...", measured in the font the row is
  // drawn in; the control would otherwise cut the end.
  [[nodiscard]] std::string shown(int row, int column) const {
    std::string text = store.cell(row, column);
    if (!keeps_end(column) || text.empty()) return text;
    // What the control keeps beside a cell's text.
    const int room = static_cast<int>(::SendMessageA(hwnd, LVM_GETCOLUMNWIDTH,
                                                     static_cast<::WPARAM>(column), 0)) -
                     win32::scale(12);
    const HDC dc = ::GetDC(hwnd);
    const HGDIOBJ before = ::SelectObject(
        dc, row < store.count() && store.marked(row) ? win32::ui_bold_font() : win32::ui_font());
    const auto width = [dc](std::string_view shown) {
      SIZE extent{};
      ::GetTextExtentPoint32A(dc, shown.data(), static_cast<int>(shown.size()), &extent);
      return static_cast<int>(extent.cx);
    };
    if (width(text) > room) {
      // The longest end that fits behind the ellipsis.
      std::size_t least = 1;  // a start dropped
      std::size_t most = text.size();
      while (least < most) {
        const std::size_t cut = (least + most) / 2;
        if (width("..." + text.substr(cut)) <= room) {
          most = cut;
        } else {
          least = cut + 1;
        }
      }
      text = "..." + text.substr(least);
    }
    ::SelectObject(dc, before);
    ::ReleaseDC(hwnd, dc);
    return text;
  }

  // The whole of a row's first cell where the control shows it shortened.
  void copy_tip(int row, char* out, int size) const {
    const std::string whole = store.cell(row, 0);
    if (!keeps_end(0) || shown(row, 0) == whole) return;
    const std::size_t length = std::min(whole.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, whole.data(), length);
    out[length] = '\0';
  }

  // The control's count, keeping what it shows where only rows were added.
  void show_count(bool only_added) {
    ::SendMessageA(hwnd, LVM_SETITEMCOUNT, static_cast<::WPARAM>(store.count()),
                   LVSICF_NOSCROLL | (only_added ? LVSICF_NOINVALIDATEALL : 0));
  }

  RowStore store;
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
  ::SendMessageA(impl().hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP,
                 LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
}

void TListView::SetColumns(const std::vector<TListColumn>& columns) {
  ListViewImpl& list = impl_of(*this);
  Clear();
  while (::SendMessageA(list.hwnd, LVM_DELETECOLUMN, 0, 0)) {
  }
  list.store.set_columns(columns);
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
  return static_cast<int>(impl_of(*this).store.columns().size());
}

std::string TListView::ColumnCaption(int column) const {
  return impl_of(*this).store.caption(column);
}

void TListView::Clear() {
  ListViewImpl& list = impl_of(*this);
  ::SendMessageA(list.hwnd, LVM_DELETEALLITEMS, 0, 0);
  list.store.clear();
}

void TListView::SetRowSource(RowSource source) {
  Clear();
  impl_of(*this).store.set_source(std::move(source));
}

void TListView::SourceRowsChanged(int count, int unchanged) {
  ListViewImpl& list = impl_of(*this);
  if (!list.store.has_source()) return;
  const int before = list.store.count();
  const bool only_added = count >= before && unchanged >= before;
  list.store.set_source_count(count);
  list.show_count(only_added);
}

void TListView::AddRow(const std::vector<std::string>& cells, bool marked) {
  ListViewImpl& list = impl_of(*this);
  if (list.store.has_source()) Clear();
  list.store.append(cells, marked);
  list.show_count(true);
}

int TListView::RowCount() const {
  return impl_of(*this).store.count();
}

std::string TListView::Cell(int row, int column) const {
  const RowStore& store = impl_of(*this).store;
  return store.cell(store.checked(row), column);
}

bool TListView::RowMarked(int row) const {
  const RowStore& store = impl_of(*this).store;
  return store.marked(store.checked(row));
}

void TListView::SetSortMark(int column, bool ascending) {
  const auto header = reinterpret_cast<::HWND>(::SendMessageA(impl().hwnd, LVM_GETHEADER, 0, 0));
  const int count = static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  for (int c = 0; c < count; ++c) {
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    ::SendMessageA(header, HDM_GETITEMA, static_cast<::WPARAM>(c),
                   reinterpret_cast<::LPARAM>(&item));
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (c == column) item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
    ::SendMessageA(header, HDM_SETITEMA, static_cast<::WPARAM>(c),
                   reinterpret_cast<::LPARAM>(&item));
  }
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
