// TListBox on Qt: the list's calls handed to its widget (list_box_view.hpp).
#include "platform/list_box.hpp"

#include <cmath>

#include "platform/common/list_box_entry.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/list_box_view.hpp"

namespace platform {
namespace {

qt::ListBoxView& view_of(const TListBox& list) {
  return *static_cast<qt::ListBoxView*>(list.impl().widget.data());
}

std::unique_ptr<TWinControl::Impl> list_impl(TListBox* list, TWinControl* parent) {
  return std::make_unique<TWinControl::Impl>(new qt::ListBoxView(list, qt::container_of(parent)));
}

}  // namespace

void backend::add_entry(TListBox& list, std::string_view stored) {
  view_of(list).add(stored);
}

void backend::show_placeholder(TListBox& list) {
  view_of(list).viewport()->update();
}

TListBox::TListBox(TComponent* owner, TWinControl* parent)
    : TWinControl(owner, list_impl(this, parent)) {
  qt::place(impl().widget, parent);
}

void TListBox::Clear() {
  view_of(*this).clear();
}

void TListBox::SetSource(const TEntrySource* source) {
  view_of(*this).set_source(source);
}

int TListBox::Count() const {
  return view_of(*this).count();
}

std::string TListBox::Item(int index) const {
  return view_of(*this).item(index);
}

int TListBox::ItemIndex() const {
  return view_of(*this).selected_row();
}

void TListBox::SetItemIndex(int index) {
  view_of(*this).select(index);
}

bool TListBox::Selected(int index) const {
  return view_of(*this).selected(index);
}

bool TListBox::Sorted() const {
  return view_of(*this).sorted();
}

void TListBox::SetSorted(bool on) {
  view_of(*this).set_sorted(on);
}

void TListBox::SetItemMarked(int index, bool marked) {
  view_of(*this).set_marked(index, marked);
}

bool TListBox::ItemMarked(int index) const {
  return view_of(*this).marked(index);
}

int TListBox::FitWidth() const {
  qt::ListBoxView& view = view_of(*this);
  return static_cast<int>(std::ceil(view.fit_width() / qt::dpi_scale(&view)));
}

void TListBox::SetItemHeight(int height) {
  view_of(*this).set_item_height(height);
}

void TListBox::SetRedraw(bool on) {
  view_of(*this).set_redraw(on);
}

}  // namespace platform
