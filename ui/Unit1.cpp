#include "ui/Unit1.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/byte_sink.hpp"
#include "core/entry_order.hpp"
#include "core/explain.hpp"
#include "core/large_buffer.hpp"
#include "core/load_status.hpp"
#include "core/render_reproduce.hpp"
#include "core/text_ops.hpp"
#include "net/url_name.hpp"
#include "platform/clipboard.hpp"
#include "platform/input_query.hpp"
#include "platform/open_dialog.hpp"
#include "platform/sound.hpp"
#include "ui/AboutBox.hpp"
#include "ui/NamedSource.hpp"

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
  Splitter1 = new TSplitter(this, this);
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
  OpenURL1 = new TMenuItem(this, File1, "Open &URL...");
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
  // Neither pane is ever dragged or squeezed away: the left one keeps room
  // for a few parameters, the right one for the start of an entry beside the
  // list's scroll bar, and the window cannot be made smaller than both need.
  m1->SetMinSize(120, 60);
  Panel1->SetMinSize(50, -1);
  lb1->SetAlign(TAlign::alClient);
  lb1->SetColor(TColor::clInactiveBorder);
  lb1->SetItemHeight(13);
  // The list is given its entries in the order they are loaded in; its sorted
  // style keeps the order corvalin-cli --sort prints, so that both show the
  // same list.
  lb1->SetSortOrder(corvalin::entry_less);
  SortList1->SetChecked(false);
  Open1->SetShortCut("Ctrl+O");
  OpenURL1->SetShortCut("Ctrl+U");
  OpenFolder1->SetShortCut("Ctrl+Shift+O");
  CompareWith1->SetShortCut("Ctrl+D");
  // Ctrl+V as well wherever it pastes nothing else: the left pane keeps it
  // for pasting into its text.
  Paste1->SetShortCut("Ctrl+Shift+V");
  Paste1->SetSecondaryShortCuts({"Ctrl+V"});
  Exit1->SetShortCut(QuitShortCut());
  About1->SetShortCut("F1");

  document_ = std::make_unique<SettingsDocument>(SettingsDocument::Services{
      .load = LoadNamed, .clipboard = [] { return platform::Clipboard().Text(); }, .post = {}});
  document_observer_ =
      document_->Subscribe([this](SettingsDocument::Change change) { DocumentChanged(change); });
  listed_ = std::make_unique<DocumentEntries>(*document_);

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
  OpenURL1->OnClick = [this](TObject* sender) { OpenURL1Click(sender); };
  OpenFolder1->OnClick = [this](TObject* sender) { OpenFolder1Click(sender); };
  CompareWith1->OnClick = [this](TObject* sender) { CompareWith1Click(sender); };
  Splitter1->OnDblClick = [this](TObject* sender) { Splitter1DblClick(sender); };
  About1->OnClick = [this](TObject* sender) { About1Click(sender); };

  // The drop receiver's settings in the order the window has always applied
  // them: EnableDrop before there is a drop control changes nothing; the drop
  // control, a reference, comes last and turns accepting on.
  fd1->SetEnableDrop(true);
  fd1->OnDrop = [this](TObject* sender) { fd1Drop(sender); };
  fd1->SetDropControl(this);
}

TForm1::~TForm1() {
  // The windows that follow the document go first; then the document, whose
  // load under way stops at its next step and is waited for, so that no
  // thread outlives the window.
  document_->Unsubscribe(document_observer_);
  delete CompareForm1;
  delete SheetForm1;
  document_.reset();
  // The components go while this object is still whole: taking a control away
  // can move the focus and raise events whose handlers are members here.
  DestroyComponents();
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormActivate(platform::TObject*) {
  // The platform raises the event again when the focus comes back from
  // another window of the program (the compare window, the sheet); by then
  // the caption names a file, and capturing it would make every later drop
  // add a name to it.
  if (activated_) return;
  activated_ = true;
  base_caption = Caption();
  if (!start_file_.empty()) OpenFile(std::exchange(start_file_, {}));
}

// A drop loads the first path as File > Open... does.
void TForm1::fd1Drop(platform::TObject*) {
  if (fd1->FileCount() > 0) OpenFile(fd1->Files()[0]);
}

void TForm1::Paste1Click(platform::TObject*) {
  document_->Paste();
}

// The views of the document: the list, the left pane, the caption, the
// status line and the check mark of "Sort List". The list lets go of the
// entries before they change.
void TForm1::DocumentChanged(SettingsDocument::Change change) {
  using Change = SettingsDocument::Change;
  const bool sorted = document_->Sorted();
  if (SortList1->Checked() != sorted) SortList1->SetChecked(sorted);
  if (lb1->Sorted() != sorted) lb1->SetSorted(sorted);
  switch (change) {
    case Change::releasing:
      lb1->Clear();
      return;
    case Change::relisted:
      lb1->SetSource(listed_.get());
      return;
    case Change::status:
      StatusBar1->SetSimpleText(document_->Status());
      return;
    case Change::loaded:
      FillPanes();
      return;
  }
}

// The list shows the entries in their loaded order, which is the order its
// sorted style asks for, so the explanation's entry indexes are the list's.
// What the fixed place holds without the options marker is no settings text
// (stream headers, sample bytes), so nothing of it is shown: the panes stay
// empty, and the list and the status line say what corvalin-cli says.
void TForm1::FillPanes() {
  const bool pasted = document_->LoadOrigin() == SettingsDocument::Origin::paste;
  load_origin = pasted ? unit1::pasted_text : unit1::dropped_file;
  SetCaption(base_caption + " - " + document_->ShownName());
  // The hint is for the empty window; once a load has reached the panes,
  // an empty pane means a file without settings, not an unused window.
  m1->SetPlaceholder("");
  const bool shown = document_->Loaded().has_settings();
  lb1->SetPlaceholder(shown ? "" : document_->Status());
  {
    const RedrawSuspended<platform::TListBox> list_frozen(*lb1);
    const RedrawSuspended<platform::TMemo> text_frozen(*m1);
    m1->Clear();
    lb1->SetSource(listed_.get());
    m1->SetText(shown ? document_->TakeDisplay() : std::string());
    StatusBar1->SetSimpleText(document_->Status());
  }
  if (shown) AfterLoad(pasted);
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
  if (document_->Loaded().entry_count() == 0) (void)lb1->Selected(0);
  m1->SetFocus();
  const int index = lb1->ItemIndex();
  // An index without an entry fails as the list's own read does.
  const std::string entry =
      index >= 0 && static_cast<std::size_t>(index) < document_->Loaded().entry_count()
          ? std::string(document_->Loaded().entry(static_cast<std::size_t>(index)))
          : lb1->Item(index);
  // The first occurrence anywhere in the pane, also inside a longer parameter;
  // when there is none, -1 leaves the caret where it stood.
  const corvalin::TextPos found = corvalin::text_find(entry, m1->Text());
  m1->SetSelStart(static_cast<int>(found - 1));
  m1->SetSelLength(static_cast<int>(entry.size()));
  lb1->SetFocus();
  // What a cut settings text leaves out stays said whichever entry is chosen.
  StatusBar1->SetSimpleText(corvalin::with_cut_status(
      corvalin::explanation_status(document_->Loaded().explanation(),
                                   static_cast<std::size_t>(lb1->ItemIndex()), entry),
      document_->ShownName(), document_->Loaded().source().place));
}

// The check mark and the list's sorted style change first, and stay should
// the reload fail.
void TForm1::SortList1Click(platform::TObject*) {
  const bool sorted = !SortList1->Checked();
  SortList1->SetChecked(sorted);
  lb1->SetSorted(sorted);
  document_->Sort(sorted);
}

void TForm1::Exit1Click(platform::TObject*) {
  Close();
}

void TForm1::Open1Click(platform::TObject*) {
  if (const auto path = platform::OpenFileDialog(this, "Open")) OpenFile(*path);
}

void TForm1::OpenURL1Click(platform::TObject*) {
  const auto url =
      platform::InputQuery(this, "Open URL", "URL of a video file (http:// or https://):");
  if (!url) return;
  const std::string_view given = corvalin::text_trim(*url);
  if (!corvalin::net::is_url(given)) {
    throw std::runtime_error("Not an http:// or https:// URL: " +
                             corvalin::net::typed_url_shown(given));
  }
  OpenUrl(std::string(given));
}

void TForm1::OpenUrl(const std::string& url) {
  OpenFile(url);
}

void TForm1::OpenFolder1Click(platform::TObject*) {
  if (const auto path = platform::ChooseFolderDialog(this, "Open Folder")) OpenFolder(*path);
}

void TForm1::OpenFolder(const std::string& path) {
  if (!SheetForm1) {
    SheetForm1 = new TSheetForm();
    SheetForm1->OnDestroy = [this](platform::TObject*) { SheetForm1 = nullptr; };
    SheetForm1->OnOpenFile = [this](const std::string& file) {
      OpenFile(file);
      // The sheet stays open behind: the file is what the user asked to see.
      BringToFront();
    };
  }
  SheetForm1->Show();
  SheetForm1->Scan({path});
}

// A cancelled dialog leaves the compare window as it was, or opens none:
// without another file every key would read as only in this one.
void TForm1::CompareWith1Click(platform::TObject*) {
  if (const auto path = platform::OpenFileDialog(this, "Compare With")) CompareWith(*path);
}

// The panel's bevel stays around the list. The layout keeps the left pane's
// minimum, so a window too narrow for the widest entry gives the pane what it can.
void TForm1::Splitter1DblClick(platform::TObject*) {
  Panel1->SetWidth(Panel1->Width() - lb1->Width() + lb1->FitWidth());
}

void TForm1::About1Click(platform::TObject*) {
  ShowAbout(this);
}

void TForm1::OpenFile(const std::string& path) {
  document_->Open(path);
}

void TForm1::OpenAtStart(const std::string& path) {
  start_file_ = path;
}

void TForm1::CompareWith(const std::string& path) {
  ShowCompareForm();
  CompareForm1->LoadOther(path);
}

// The compare window reads this window's document and follows it.
void TForm1::ShowCompareForm() {
  if (!CompareForm1) {
    CompareForm1 = new TCompareForm(*document_);
    CompareForm1->OnDestroy = [this](platform::TObject*) { CompareForm1 = nullptr; };
  }
  CompareForm1->Show();
}
