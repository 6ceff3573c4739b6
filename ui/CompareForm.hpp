// The compare window: the main window's entries beside another file's, one
// row per key, the rows that differ marked.
#pragma once

#include <string>
#include <vector>

#include "core/compare.hpp"
#include "core/compare_exports.hpp"
#include "core/explain.hpp"
#include "platform/button.hpp"
#include "platform/check_box.hpp"
#include "platform/form.hpp"
#include "platform/list_view.hpp"
#include "platform/panel.hpp"
#include "platform/status_bar.hpp"
#include "ui/FileDrop.hpp"
#include "ui/JobRunner.hpp"
#include "ui/SettingsDocument.hpp"

class TCompareForm : public platform::TForm {
 public:
  // Hidden; this file's side is the document's, the other side empty;
  // "Only differences" on. Files dropped on it become the other side. Esc
  // closes (hides) it. Follows the document's changes while it lives; the
  // document outlives it.
  explicit TCompareForm(SettingsDocument& document);
  // Stops a URL still being read and waits for its worker.
  ~TCompareForm() override;

  platform::TPanel* Panel1;
  platform::TCheckBox* cb1;    // "Only differences"
  platform::TButton* Button1;  // "Copy"
  platform::TListView* lv1;    // marker, parameter, this file, other file
  // The keys that only one of the two encoder versions writes, as --diff
  // says them on standard error (version_notes_line); empty without. Its
  // tip gives them one to a line.
  platform::TStatusBar* StatusBar1;
  TFileDrop* fd1;

  // Reads the file as the main window's drop reads it and makes it the other
  // side. A failure leaves both sides as they were and goes on as an
  // exception. A URL is read on a worker, the window answering meanwhile; its
  // failure goes to the error box.
  void LoadOther(const std::string& path);
  // Whether a URL for the other side is still being read.
  [[nodiscard]] bool Loading() const { return jobs_.Busy(); }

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
  void ShowOther(corvalin::LoadedSettings other, const std::string& path);
  [[nodiscard]] std::string ThisName() const;

  SettingsDocument& document_;
  int document_observer_ = -1;
  std::string other_name_ = "other file";
  std::vector<std::string> other_entries_;
  // What the other side's entries were explained as: its encoder version.
  corvalin::Explanation other_explanation_;
  // Last, so that its worker is joined before the rest goes.
  JobRunner jobs_;
};
