// The sheet window: one row per file of a folder and its subfolders, the same
// columns and rows as corvalin-cli --sheet. The files are read on a worker
// thread; rows appear as they come while the window stays responsive.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/sheet.hpp"
#include "core/sheet_view.hpp"
#include "platform/button.hpp"
#include "platform/edit.hpp"
#include "platform/form.hpp"
#include "platform/list_view.hpp"
#include "platform/panel.hpp"
#include "platform/status_bar.hpp"
#include "ui/FileDrop.hpp"
#include "ui/JobRunner.hpp"

class TSheetForm : public platform::TForm {
 public:
  // Hidden and empty. A folder (or files) dropped on it is scanned anew.
  TSheetForm();
  // Stops the scan and waits for the worker to end.
  ~TSheetForm() override;

  platform::TPanel* Panel1;
  platform::TEdit* Edit1;            // the filter
  platform::TButton* Button1;        // "Copy"
  platform::TButton* Button2;        // "Stop"
  platform::TListView* lv1;          // the sheet's columns
  platform::TStatusBar* StatusBar1;  // the progress line
  TFileDrop* fd1;

  // Starts reading the folders (walked with their subfolders) and files on
  // the worker; a scan still running is stopped first and the rows cleared.
  void Scan(const std::vector<std::string>& paths);
  // Whether rows of the scan are still to come: false once the last of them
  // is shown, or the scan was stopped.
  [[nodiscard]] bool Scanning() const;

  // A row activated (double-click, Enter): the file's path. The main window
  // loads it.
  std::function<void(const std::string& path)> OnOpenFile;
  // Raised when the window is destroyed, whoever destroys it.
  platform::TNotifyEvent OnDestroy;

  void Edit1Change(platform::TObject* Sender);
  void Button1Click(platform::TObject* Sender);
  void Button2Click(platform::TObject* Sender);
  void lv1ColumnClick(platform::TObject* Sender, int column);
  void lv1RowActivate(platform::TObject* Sender, int row);
  void fd1Drop(platform::TObject* Sender);

  // The rows shown, in the order shown, as --sheet writes them (TAB rows
  // after the header row): what Copy puts on the clipboard.
  [[nodiscard]] std::string ShownText() const;

 private:
  struct Batch;
  void Receive(Batch batch);
  void ShowRows();
  static constexpr std::size_t no_row = static_cast<std::size_t>(-1);
  // The index into rows_ of the row selected, or no_row.
  [[nodiscard]] std::size_t SelectedRow() const;
  void Reselect(std::size_t row);
  void StopScan();

  std::vector<corvalin::SheetColumn> columns_;
  std::vector<std::vector<std::string>> rows_;
  // Indexes into rows_, as lv1 shows them.
  std::vector<std::size_t> shown_;
  corvalin::SheetViewState view_;
  // Until the last batch of the scan is shown, or the scan is stopped.
  bool scanning_ = false;
  // Last, so that its worker is joined before the rest goes.
  JobRunner jobs_;
};
