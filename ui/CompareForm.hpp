// The compare window: the main window's entries beside another file's, one
// row per key, the rows that differ marked.
#pragma once

#include <string>
#include <vector>

#include "core/compare.hpp"
#include "core/compare_exports.hpp"
#include "platform/button.hpp"
#include "platform/check_box.hpp"
#include "platform/form.hpp"
#include "platform/list_view.hpp"
#include "platform/panel.hpp"
#include "ui/FileDrop.hpp"

class TCompareForm : public platform::TForm {
 public:
  // Hidden, empty on both sides; "Only differences" on. Files dropped on it
  // become the other side. Esc closes (hides) it.
  TCompareForm();
  ~TCompareForm() override;

  platform::TPanel* Panel1;
  platform::TCheckBox* cb1;    // "Only differences"
  platform::TButton* Button1;  // "Copy"
  platform::TListView* lv1;    // marker, parameter, this file, other file
  TFileDrop* fd1;

  // This file's side: its name for the heading and its pane entries.
  void SetThisSide(std::string name, std::vector<std::string> entries);
  // Reads the file as the main window's drop reads it and makes it the other
  // side. A failure leaves both sides as they were and goes on as an exception.
  void LoadOther(const std::string& path);

  // Raised when the window is destroyed, whoever destroys it (its opener, or
  // the application at the end of the run).
  platform::TNotifyEvent OnDestroy;

  void cb1Click(platform::TObject* Sender);
  void Button1Click(platform::TObject* Sender);
  void fd1Drop(platform::TObject* Sender);

  // Marker column: "*" changed, "-" only in this file, "+" only in the other.
  static constexpr int marker_column = 0;

 private:
  [[nodiscard]] std::vector<corvalin::CompareRow> Rows() const;
  // What "Only differences" asks for.
  [[nodiscard]] corvalin::RowsShown Shown() const;
  void ShowRows();

  std::string this_name_ = "this file";
  std::string other_name_ = "other file";
  std::vector<std::string> this_entries_;
  std::vector<std::string> other_entries_;
};
