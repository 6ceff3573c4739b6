#include "ui/Unit1.hpp"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/byte_sink.hpp"
#include "core/dropped_file_name.hpp"
#include "core/entry_order.hpp"
#include "core/explain.hpp"
#include "core/large_buffer.hpp"
#include "core/render_reproduce.hpp"
#include "core/text_ops.hpp"
#include "platform/clipboard.hpp"
#include "platform/open_dialog.hpp"
#include "platform/shell_drop.hpp"
#include "platform/sound.hpp"
#include "ui/AboutBox.hpp"

TForm1* Form1 = nullptr;

namespace {

std::string base_caption;
// Pasted text before any load, so that "Sort List" before the first load reads the clipboard.
unit1::LoadOrigin load_origin = unit1::pasted_text;

// Keeps a pane from drawing while it is filled, and gives it its drawing back
// (one redraw) however the fill ends: a list that refuses an entry halfway
// must not leave either pane frozen.
template <typename Pane>
class RedrawSuspended {
 public:
  explicit RedrawSuspended(Pane& pane) : pane_(pane) { pane_.SetRedraw(false); }
  ~RedrawSuspended() { pane_.SetRedraw(true); }
  RedrawSuspended(const RedrawSuspended&) = delete;
  RedrawSuspended& operator=(const RedrawSuspended&) = delete;

 private:
  Pane& pane_;
};

}  // namespace

const std::string& unit1::base_caption() {
  return ::base_caption;
}
unit1::LoadOrigin unit1::load_origin() {
  return ::load_origin;
}

TForm1::TForm1() {
  using namespace platform;
  // The program makes one window; each starts from the unit's start values,
  // whatever a window before it left there.
  ::base_caption.clear();
  ::load_origin = unit1::pasted_text;

  MainMenu1 = new TMainMenu(this);
  File1 = new TMenuItem(this, nullptr, "&File");
  Edit1 = new TMenuItem(this, nullptr, "&Edit");
  Exit1 = new TMenuItem(this, nullptr, "E&xit");
  fd1 = new TFileDrop(this);
  m1 = new TMemo(this, this);
  Panel1 = new TPanel(this, this);
  lb1 = new TListBox(this, Panel1);
  Copy1 = new TMenuItem(this, Edit1, "Copy &Lf Pane");
  CopyRightPane1 = new TMenuItem(this, Edit1, "Copy Rt Pane as &text");
  CopyRtPaneasparam1 = new TMenuItem(this, Edit1, "Copy Rt Pane as &excel");
  CopyRtPaneasparam2 = new TMenuItem(this, Edit1, "Copy Rt Pane as pa&ram");
  CopyasEncoderOptions1 = new TMenuItem(this, Edit1, "Copy as E&ncoder Options");
  CopyasffmpegOptions1 = new TMenuItem(this, Edit1, "Copy as &ffmpeg Options");
  CopyasHandBrakeOptions1 = new TMenuItem(this, Edit1, "Copy as &HandBrake Options");
  Paste1 = new TMenuItem(this, Edit1, "&Paste in x264/x265 SEI parameters");
  Options1 = new TMenuItem(this, nullptr, "&Options");
  SortList1 = new TMenuItem(this, Options1, "&Sort List");
  Open1 = new TMenuItem(this, File1, "&Open...");
  OpenFolder1 = new TMenuItem(this, File1, "Open &Folder...");
  CompareWith1 = new TMenuItem(this, File1, "&Compare With...");
  Help1 = new TMenuItem(this, nullptr, "&Help");
  About1 = new TMenuItem(this, Help1, "&About Corvalin");
  StatusBar1 = new TStatusBar(this, this);

  SetCaption("Corvalin 0.5");
  SetOuterSize(505, 322);
  SetPositionDesktopCenter();
  SetColor(TColor::clBtnFace);
  MainMenu1->Add(File1);
  MainMenu1->Add(Edit1);
  MainMenu1->Add(Options1);
  MainMenu1->Add(Exit1);
  MainMenu1->Add(Help1);
  SetMenu(MainMenu1);

  m1->SetAlign(TAlign::alClient);
  m1->SetWordWrap(true);
  m1->SetVerticalScrollBarOnly();
  // A paste of many megabytes is laid out in one piece of room.
  m1->SetMemoryAdvice(corvalin::advise_huge_pages);
  m1->SetTabOrder(0);
  m1->SetPlaceholder(
      "Drop a video file here, or paste settings with Edit > Paste in x264/x265 SEI parameters");
  Panel1->SetAlign(TAlign::alRight);
  Panel1->SetWidth(133);
  Panel1->SetTabOrder(1);
  lb1->SetAlign(TAlign::alClient);
  lb1->SetColor(TColor::clInactiveBorder);
  lb1->SetItemHeight(13);
  // The list is given its entries in the order they are loaded in; its sorted
  // style keeps the order corvalin-cli --sort prints, so that both show the
  // same list.
  lb1->SetSortOrder(corvalin::entry_less);
  SortList1->SetChecked(false);
  Open1->SetShortCut("Ctrl+O");
  OpenFolder1->SetShortCut("Ctrl+Shift+O");
  CompareWith1->SetShortCut("Ctrl+D");
  // Ctrl+V as well wherever it pastes nothing else: the left pane keeps it
  // for pasting into its text.
  Paste1->SetShortCut("Ctrl+Shift+V");
  Paste1->SetSecondaryShortCuts({"Ctrl+V"});
  Exit1->SetShortCut(QuitShortCut());
  About1->SetShortCut("F1");

  OnActivate = [this](TObject* sender) { FormActivate(sender); };
  lb1->OnClick = [this](TObject* sender) { lb1Click(sender); };
  Copy1->OnClick = [this](TObject* sender) { Copy1Click(sender); };
  CopyRightPane1->OnClick = [this](TObject* sender) { CopyRightPane1Click(sender); };
  CopyRtPaneasparam1->OnClick = [this](TObject* sender) { CopyRtPaneasparam1Click(sender); };
  CopyRtPaneasparam2->OnClick = [this](TObject* sender) { CopyRtPaneasparam2Click(sender); };
  CopyasEncoderOptions1->OnClick = [this](TObject* sender) { CopyasEncoderOptions1Click(sender); };
  CopyasffmpegOptions1->OnClick = [this](TObject* sender) { CopyasffmpegOptions1Click(sender); };
  CopyasHandBrakeOptions1->OnClick = [this](TObject* sender) {
    CopyasHandBrakeOptions1Click(sender);
  };
  Paste1->OnClick = [this](TObject* sender) { Paste1Click(sender); };
  SortList1->OnClick = [this](TObject* sender) { SortList1Click(sender); };
  Exit1->OnClick = [this](TObject* sender) { Exit1Click(sender); };
  Open1->OnClick = [this](TObject* sender) { Open1Click(sender); };
  OpenFolder1->OnClick = [this](TObject* sender) { OpenFolder1Click(sender); };
  CompareWith1->OnClick = [this](TObject* sender) { CompareWith1Click(sender); };
  About1->OnClick = [this](TObject* sender) { About1Click(sender); };

  // The drop receiver's settings in the order the window has always applied
  // them: EnableDrop before there is a drop control changes nothing; the drop
  // control, a reference, comes last and turns accepting on.
  fd1->SetEnableDrop(true);
  fd1->OnDrop = [this](TObject* sender) { fd1Drop(sender); };
  fd1->SetDropControl(this);
}

TForm1::~TForm1() {
  // The components go while this object is still whole: taking a control away
  // can move the focus and raise events whose handlers are members here.
  DestroyComponents();
  delete CompareForm1;
  delete SheetForm1;
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormActivate(platform::TObject*) {
  base_caption = Caption();
  if (!start_file_.empty()) OpenFile(std::exchange(start_file_, {}));
}

void TForm1::fd1Drop(platform::TObject*) {
  load_origin = unit1::dropped_file;
  if (fd1->FileCount() <= 0) return;
  const std::string path = fd1->Files()[0];
  // Named before the read, so that a file that fails to load is named too.
  SetCaption(base_caption + " - " +
             std::string(corvalin::dropped_file_name(path, platform::path_separators())));
  m1->Clear();
  // The fixed place first, as raw x264 streams have it; other containers are
  // searched only when it holds no settings.
  FillPanes(corvalin::load_file(path, loaded_.sorted()));
  AfterLoad(false);
}

void TForm1::Paste1Click(platform::TObject*) {
  load_origin = unit1::pasted_text;
  m1->Clear();
  lb1->Clear();
  ClearLoaded();
  StatusBar1->SetSimpleText("");
  FillPanes(corvalin::load_paste(platform::Clipboard().AsText(), loaded_.sorted()));
  AfterLoad(true);
}

// Nothing loaded, in the present sort state.
void TForm1::ClearLoaded() {
  corvalin::LoadedSettings cleared;
  cleared.set_sorted(loaded_.sorted());
  loaded_ = std::move(cleared);
}

// The list is given the entries in their loaded order, which its sorted
// style keeps, so the explanation's entry indexes are the list's.
void TForm1::FillPanes(corvalin::LoadedSettings loaded) {
  lb1->Clear();
  m1->Clear();
  // The hint is for the empty window; once settings have reached the panes,
  // an empty pane means a failed load, not an unused window.
  m1->SetPlaceholder("");
  ClearLoaded();
  StatusBar1->SetSimpleText("");
  loaded.list_entries();
  loaded_ = std::move(loaded);
  const RedrawSuspended<platform::TListBox> list_frozen(*lb1);
  const RedrawSuspended<platform::TMemo> text_frozen(*m1);
  for (std::size_t i = 0; i < loaded_.entry_count(); ++i) lb1->Add(loaded_.entry(i));
  m1->SetText(loaded_.display());
  for (const corvalin::ChangedParameter& changed : loaded_.explanation().changed) {
    lb1->SetItemMarked(static_cast<int>(changed.entry_index), true);
  }
  StatusBar1->SetSimpleText(corvalin::explanation_status(loaded_.explanation()));
}

void TForm1::AfterLoad(bool beep) {
  lb1->SetItemIndex(0);
  // Setting the selection raises no click, and the first entry is to be
  // highlighted like any other.
  lb1Click(this);
  if (beep) platform::MessageBeep(0);
}

void TForm1::lb1Click(platform::TObject*) {
  // An empty list answers with "List index out of bounds (0)" and the
  // highlight ends before the focus moves.
  if (loaded_.entry_count() == 0) (void)lb1->Selected(0);
  m1->SetFocus();
  const int index = lb1->ItemIndex();
  // An index without an entry fails as the list's own read does.
  const std::string entry = index >= 0 && static_cast<std::size_t>(index) < loaded_.entry_count()
                                ? std::string(loaded_.entry(static_cast<std::size_t>(index)))
                                : lb1->Item(index);
  // The first occurrence anywhere in the pane, also inside a longer parameter;
  // when there is none, -1 leaves the caret where it stood.
  const corvalin::TextPos found = corvalin::text_find(entry, m1->Text());
  m1->SetSelStart(static_cast<int>(found - 1));
  m1->SetSelLength(static_cast<int>(entry.size()));
  lb1->SetFocus();
  StatusBar1->SetSimpleText(corvalin::explanation_status(
      loaded_.explanation(), static_cast<std::size_t>(lb1->ItemIndex()), entry));
}

void TForm1::Copy1Click(platform::TObject*) {
  m1->SelectAll();
  m1->CopyToClipboard();
}

void TForm1::CopyRightPane1Click(platform::TObject*) {
  CopyRightPane(corvalin::Format::text, false);
}

void TForm1::CopyRtPaneasparam1Click(platform::TObject*) {
  CopyRightPane(corvalin::Format::excel, true);
}

void TForm1::CopyRtPaneasparam2Click(platform::TObject*) {
  CopyRightPane(corvalin::Format::param, true);
}

// The excel and param commands have always beeped once per entry while
// building their text and once when it is on the clipboard; the text command
// is silent. A clipboard that cannot be opened ends the command before the last beep.
void TForm1::CopyRightPane(corvalin::Format format, bool beep_per_entry) {
  lb1->SetFocus();
  if (beep_per_entry) {
    for (std::size_t i = 0; i < loaded_.entry_count(); ++i) platform::MessageBeep(0);
  }
  corvalin::StringSink text;
  corvalin::render_settings(text, loaded_, format);
  platform::Clipboard().SetAsText(text.text);
  if (beep_per_entry) platform::MessageBeep(0);
}

void TForm1::CopyasEncoderOptions1Click(platform::TObject*) {
  CopyReproduction(corvalin::ReproduceForm::encoder);
}

void TForm1::CopyasffmpegOptions1Click(platform::TObject*) {
  CopyReproduction(corvalin::ReproduceForm::ffmpeg);
}

void TForm1::CopyasHandBrakeOptions1Click(platform::TObject*) {
  CopyReproduction(corvalin::ReproduceForm::handbrake);
}

// The line corvalin-cli --reproduce prints, without its line end: it is
// pasted after a program's name on a command line, where a line end would run
// the command before the user has added the input and output. Without
// settings to reproduce the clipboard stays as it was and the error box says
// what corvalin-cli says.
void TForm1::CopyReproduction(corvalin::ReproduceForm form) {
  if (!loaded_.has_settings()) throw std::runtime_error(std::string(corvalin::no_settings_found));
  const std::string line = corvalin::reproduction_line(corvalin::reproduce(loaded_), form);
  if (line.empty()) throw std::runtime_error(std::string(corvalin::neither_x264_nor_x265));
  platform::Clipboard().SetAsText(line);
}

void TForm1::SortList1Click(platform::TObject*) {
  const bool sorted = !SortList1->Checked();
  SortList1->SetChecked(sorted);
  loaded_.set_sorted(sorted);
  lb1->SetSorted(sorted);
  // A drop reload reads the file from disk afresh; a paste reload goes through
  // the menu item, as if chosen, and reads what the clipboard holds now.
  if (load_origin == unit1::dropped_file) {
    fd1Drop(this);
  } else {
    Paste1->Click();
  }
}

void TForm1::Exit1Click(platform::TObject*) {
  Close();
}

void TForm1::Open1Click(platform::TObject*) {
  if (const auto path = platform::OpenFileDialog(this, "Open")) OpenFile(*path);
}

void TForm1::OpenFolder1Click(platform::TObject*) {
  if (const auto path = platform::ChooseFolderDialog(this, "Open Folder")) OpenFolder(*path);
}

void TForm1::OpenFolder(const std::string& path) {
  if (!SheetForm1) {
    SheetForm1 = new TSheetForm();
    SheetForm1->OnDestroy = [this](platform::TObject*) { SheetForm1 = nullptr; };
    SheetForm1->OnOpenFile = [this](const std::string& file) { OpenFile(file); };
  }
  SheetForm1->Show();
  SheetForm1->Scan({path});
}

void TForm1::CompareWith1Click(platform::TObject*) {
  // The window comes first, so that a cancelled dialog leaves it open for a drop.
  ShowCompareForm();
  if (const auto path = platform::OpenFileDialog(CompareForm1, "Compare With")) {
    CompareForm1->LoadOther(*path);
  }
}

void TForm1::About1Click(platform::TObject*) {
  ShowAbout(this);
}

void TForm1::OpenFile(const std::string& path) {
  fd1->DropFiles({path});
}

void TForm1::OpenAtStart(const std::string& path) {
  start_file_ = path;
}

void TForm1::CompareWith(const std::string& path) {
  ShowCompareForm();
  CompareForm1->LoadOther(path);
}

void TForm1::ShowCompareForm() {
  if (!CompareForm1) {
    CompareForm1 = new TCompareForm();
    CompareForm1->OnDestroy = [this](platform::TObject*) { CompareForm1 = nullptr; };
  }
  // Named as the caption names it: the file of the last drop, also one that failed to load.
  const bool from_file = load_origin == unit1::dropped_file && fd1->FileCount() > 0;
  CompareForm1->SetThisSide(from_file ? std::string(corvalin::dropped_file_name(
                                            fd1->Files()[0], platform::path_separators()))
                                      : "pasted text",
                            loaded_.entry_strings());
  CompareForm1->Show();
}
