// Test support: the main window's arrangement made of the platform's
// controls, memo on the left, a panel with the list on the right, as the
// window code lays them out.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/form.hpp"
#include "platform/list_box.hpp"
#include "platform/memo.hpp"
#include "platform/panel.hpp"
#include "platform/win32/native.hpp"

#include "../list_box_items.hpp"

namespace corvalin_test {

struct MainWindowLayout {
  MainWindowLayout() {
    form = new platform::TForm();
    form->SetOuterSize(505, 322);
    memo = new platform::TMemo(form, form);
    memo->SetAlign(platform::TAlign::alClient);
    memo->SetWordWrap(true);
    memo->SetVerticalScrollBarOnly();
    panel = new platform::TPanel(form, form);
    panel->SetAlign(platform::TAlign::alRight);
    panel->SetWidth(133);
    list = new platform::TListBox(form, panel);
    list->SetAlign(platform::TAlign::alClient);
    list->SetColor(platform::TColor::clInactiveBorder);
    list->SetItemHeight(13);
  }
  ~MainWindowLayout() { delete form; }
  MainWindowLayout(const MainWindowLayout&) = delete;
  MainWindowLayout& operator=(const MainWindowLayout&) = delete;

  std::vector<std::string> entries() const { return items_of(*list); }
  // The memo's selection as the edit control's EM_GETSEL reports it.
  std::pair<DWORD, DWORD> selection() const {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageA(platform::win32::native(memo->Handle()), EM_GETSEL,
                   reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  platform::TForm* form;
  platform::TMemo* memo;
  platform::TPanel* panel;
  platform::TListBox* list;
};

}  // namespace corvalin_test
