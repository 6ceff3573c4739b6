// The main window: two panes, the menu bar, and the commands that chain the
// settings text processing of core/.
#pragma once

#include "core/loaded_settings.hpp"
#include "core/render_settings.hpp"
#include "core/reproduce.hpp"
#include "platform/form.hpp"
#include "platform/list_box.hpp"
#include "platform/memo.hpp"
#include "platform/menu.hpp"
#include "platform/panel.hpp"
#include "platform/splitter.hpp"
#include "platform/status_bar.hpp"
#include "ui/CompareForm.hpp"
#include "ui/DocumentEntries.hpp"
#include "ui/FileDrop.hpp"
#include "ui/SettingsDocument.hpp"
#include "ui/SheetForm.hpp"

#include <memory>
#include <string>

class TForm1 : public platform::TForm {
 public:
  // Lays out the window and attaches fd1 to it, so that files dropped on it are
  // accepted from now on. Created hidden; owned by the application.
  TForm1();
  ~TForm1() override;

  // Components, owned by the window.
  platform::TMainMenu* MainMenu1;
  platform::TMenuItem* File1;
  platform::TMenuItem* Edit1;
  platform::TMenuItem* Exit1;
  TFileDrop* fd1;
  platform::TMemo* m1;
  platform::TPanel* Panel1;
  platform::TListBox* lb1;
  // Between the panes: dragged, it shares the width between them; double-clicked,
  // it fits the right pane to the list's widest entry.
  platform::TSplitter* Splitter1;
  platform::TMenuItem* Copy1;
  platform::TMenuItem* CopyRightPane1;
  platform::TMenuItem* CopyRtPaneasparam1;
  platform::TMenuItem* CopyRtPaneasparam2;
  // The options that make the loaded encode again, as corvalin-cli
  // --reproduce=encoder|ffmpeg|handbrake prints them.
  platform::TMenuItem* CopyasEncoderOptions1;
  platform::TMenuItem* CopyasffmpegOptions1;
  platform::TMenuItem* CopyasHandBrakeOptions1;
  platform::TMenuItem* Paste1;
  platform::TMenuItem* Options1;
  platform::TMenuItem* SortList1;
  // Under the panes: the preset and tune the entries come closest to, and the
  // selected entry's value in that preset when it differs.
  platform::TStatusBar* StatusBar1;
  platform::TMenuItem* Open1;
  // Asks for an http:// or https:// URL and loads the file there.
  platform::TMenuItem* OpenURL1;
  platform::TMenuItem* OpenFolder1;
  platform::TMenuItem* CompareWith1;
  // "Help" and its one item, the About box.
  platform::TMenuItem* Help1;
  platform::TMenuItem* About1;
  // Created by the first "Compare With..."; nullptr again once destroyed.
  TCompareForm* CompareForm1 = nullptr;
  // Created by the first "Open Folder..."; nullptr again once destroyed.
  TSheetForm* SheetForm1 = nullptr;

  // Handlers. Failures leave them as exceptions for the application's handler;
  // what the steps before the failure did stays.
  void FormActivate(platform::TObject* Sender);
  void fd1Drop(platform::TObject* Sender);
  void Paste1Click(platform::TObject* Sender);
  void lb1Click(platform::TObject* Sender);
  void Copy1Click(platform::TObject* Sender);
  void CopyRightPane1Click(platform::TObject* Sender);
  void CopyRtPaneasparam1Click(platform::TObject* Sender);
  void CopyRtPaneasparam2Click(platform::TObject* Sender);
  void CopyasEncoderOptions1Click(platform::TObject* Sender);
  void CopyasffmpegOptions1Click(platform::TObject* Sender);
  void CopyasHandBrakeOptions1Click(platform::TObject* Sender);
  void SortList1Click(platform::TObject* Sender);
  void Exit1Click(platform::TObject* Sender);
  void Open1Click(platform::TObject* Sender);
  void OpenURL1Click(platform::TObject* Sender);
  void OpenFolder1Click(platform::TObject* Sender);
  void CompareWith1Click(platform::TObject* Sender);
  void Splitter1DblClick(platform::TObject* Sender);
  void About1Click(platform::TObject* Sender);

  // The one load of a file: a drop, File > Open... and the command line come
  // here. An http:// or https:// URL is a file too; it is read on a worker,
  // the window answering meanwhile, and shows when it has come (or its
  // failure in the error box); a load started after it wins. Until a load
  // shows, the caption, the panes and the copies keep describing the last.
  void OpenFile(const std::string& path);
  // The file at an http:// or https:// URL, named without its user and
  // password in the caption and every message (OpenFile).
  void OpenUrl(const std::string& url);
  // The file given on the command line: loaded by OpenFile at the window's
  // first activation, when the caption it builds on is known.
  void OpenAtStart(const std::string& path);
  // Shows the compare window with this window's entries on one side and the
  // file, read as a drop reads it, on the other.
  void CompareWith(const std::string& path);
  // Shows the sheet window scanning the folder; a row it opens loads here.
  void OpenFolder(const std::string& path);

  // What the window shows: the panes, the caption, the copy commands, the
  // status line and the compare window follow it.
  [[nodiscard]] SettingsDocument& Document() { return *document_; }
  [[nodiscard]] const corvalin::LoadedSettings& Loaded() const { return document_->Loaded(); }

  // A URL, a large paste, and the sorting of a long list, are done off the
  // window's thread: the window goes on answering, the status line says what
  // is under way, and the panes are filled when it is done. True until then.
  // A later paste or drop takes its place; "Sort List" meanwhile changes the
  // order it lists in.
  [[nodiscard]] bool Loading() const { return document_->Loading(); }

 private:
  void DocumentChanged(SettingsDocument::Change change);
  void FillPanes();
  void AfterLoad(bool beep);
  void CopyRightPane(corvalin::Format format, bool beep_per_entry);
  void CopyReproduction(corvalin::ReproduceForm form);
  void ShowCompareForm();

  std::unique_ptr<SettingsDocument> document_;
  int document_observer_ = -1;
  // The list's view of the document's entries.
  std::unique_ptr<DocumentEntries> listed_;
  std::string start_file_;
  // Whether FormActivate has run: base_caption is captured once per window.
  bool activated_ = false;
};

// The one main window, created by the program entry.
extern TForm1* Form1;

// Read access to the unit's run-time state.
namespace unit1 {
// The caption at the window's first activation; empty before it.
[[nodiscard]] const std::string& base_caption();
// Source of the last load, as the byte the window has always kept.
enum LoadOrigin : unsigned char { dropped_file = 0, pasted_text = 1 };
// pasted_text also before any load.
[[nodiscard]] LoadOrigin load_origin();
}  // namespace unit1
