#include "ui/Unit1.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
#include "platform/main_thread.hpp"
#include "platform/open_dialog.hpp"
#include "platform/shell_drop.hpp"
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

// Pastes from this size on are read off the window's thread; below it the
// whole load takes a few milliseconds, and shows before the window answers
// anything else.
constexpr std::size_t background_paste_bytes = std::size_t{64} * 1024;
// Lists from this many entries on are sorted again off the window's thread.
constexpr std::size_t background_sort_entries = 20'000;

std::string size_text(std::size_t bytes) {
  char text[32];
  if (bytes >= std::size_t{1024} * 1024) {
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  } else {
    std::snprintf(text, sizeof text, "%zu KiB", bytes / 1024);
  }
  return text;
}

}  // namespace

// The right pane's view of what was loaded: the list asks it for the rows it
// shows, so the entries stay where the load put them.
class TForm1::ListedEntries : public platform::TEntrySource {
 public:
  explicit ListedEntries(const corvalin::LoadedSettings& loaded) : loaded_(loaded) {}
  [[nodiscard]] std::size_t Count() const override { return loaded_.entry_count(); }
  [[nodiscard]] std::string_view Entry(std::size_t index) const override {
    return loaded_.entry(index);
  }
  // The entries that differ from the preset the explanation names.
  [[nodiscard]] bool Marked(std::size_t index) const override {
    const auto& changed = loaded_.explanation().changed;
    const auto found = std::lower_bound(changed.begin(), changed.end(), index,
                                        [](const corvalin::ChangedParameter& entry,
                                           std::size_t at) { return entry.entry_index < at; });
    return found != changed.end() && found->entry_index == index;
  }

 private:
  const corvalin::LoadedSettings& loaded_;
};

// One load off the window's thread. The worker touches only `work`'s input,
// the result, the error and the atomics, and hands the load back through the
// window's message queue; `form` belongs to the window's thread and is nullptr
// once the window has let go of the load, so that what the worker posts
// afterwards is dropped.
struct TForm1::BackgroundLoad : std::enable_shared_from_this<BackgroundLoad> {
  // Called by the worker: the text goes to the status line while this is the
  // load under way.
  void Progress(std::string text) {
    platform::PostToMainThread([self = shared_from_this(), text = std::move(text)] {
      if (self->form && self->form->background_ == self) {
        self->form->StatusBar1->SetSimpleText(text);
      }
    });
  }

  std::atomic<bool> cancelled{false};
  // The sort state to list in; "Sort List" changes it while the work runs.
  std::atomic<bool> sorted{false};
  std::optional<corvalin::LoadedSettings> result;
  // The result's display text, made here too.
  std::string display;
  std::exception_ptr error;
  TForm1* form = nullptr;
  std::thread worker;
};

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

  listed_ = std::make_unique<ListedEntries>(loaded_);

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

struct TForm1::UrlLoads {
  TForm1* form;
  unsigned latest = 0;
};

TForm1::~TForm1() {
  // A URL still being read has nowhere to go now.
  if (url_loads_) url_loads_->form = nullptr;
  // A worker stops at its next step and never waits for this thread, so the
  // window goes without waiting for a whole load.
  background_.reset();
  for (const auto& load : workers_) {
    load->cancelled = true;
    load->form = nullptr;
  }
  for (const auto& load : workers_) {
    if (load->worker.joinable()) load->worker.join();
  }
  // The components go while this object is still whole: taking a control away
  // can move the focus and raise events whose handlers are members here.
  DestroyComponents();
  delete CompareForm1;
  delete SheetForm1;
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

void TForm1::fd1Drop(platform::TObject*) {
  load_origin = unit1::dropped_file;
  // The file is what the user asked for last: a paste still under way is dropped.
  CancelBackground();
  if (fd1->FileCount() <= 0) return;
  const std::string path = fd1->Files()[0];
  const std::string name = ShownName(path);
  // Named before the read, so that a file that fails to load is named too.
  SetCaption(base_caption + " - " + name);
  if (url_loads_) ++url_loads_->latest;  // a URL still being read is forgotten
  if (corvalin::net::is_url(path)) {
    LoadUrl(path);
    return;
  }
  m1->Clear();
  // The fixed place first, as raw x264 streams have it; other containers are
  // searched only when it holds no settings.
  corvalin::LoadedSettings loaded;
  try {
    loaded = corvalin::load_file(path, loaded_.sorted());
  } catch (const std::exception& error) {
    // The error box says why; the status line also says of which file, so
    // that the entries the list keeps are not taken for this file's.
    StatusBar1->SetSimpleText(corvalin::read_error_status(name, error.what()));
    throw;
  }
  if (!loaded.has_settings()) {
    ShowNoSettings(name);
    return;
  }
  FillPanes(std::move(loaded));
  AfterLoad(false);
}

// What the fixed place holds without the options marker is no settings text
// (stream headers, sample bytes), so nothing of it is shown: the panes stay
// empty, and the list and the status line say what corvalin-cli says.
void TForm1::ShowNoSettings(const std::string& name) {
  lb1->Clear();
  m1->Clear();
  m1->SetPlaceholder("");
  ClearLoaded();
  const std::string status = corvalin::no_settings_status(name);
  lb1->SetPlaceholder(status);
  StatusBar1->SetSimpleText(status);
}

void TForm1::Paste1Click(platform::TObject*) {
  load_origin = unit1::pasted_text;
  // This paste replaces one still under way.
  CancelBackground();
  m1->Clear();
  lb1->SetPlaceholder("");
  ClearLoaded();
  StatusBar1->SetSimpleText("");
  std::string pasted = platform::Clipboard().AsText();
  if (pasted.size() < background_paste_bytes) {
    FillPanes(corvalin::load_paste(pasted, loaded_.sorted()));
    AfterLoad(true);
    return;
  }
  const std::string size = size_text(pasted.size());
  LoadInBackground(
      [pasted = std::move(pasted), size](BackgroundLoad& load) mutable {
        corvalin::LoadedSettings loaded = corvalin::load_paste(pasted);
        std::string().swap(pasted);  // its room goes now, not with the load
        load.Progress("Pasting " + size + ": listing the entries...");
        return loaded;
      },
      "Pasting " + size + ": reading...");
}

// Nothing loaded, in the present sort state; a URL still being read is
// forgotten. The list lets go of the entries first.
void TForm1::ClearLoaded() {
  if (url_loads_) ++url_loads_->latest;
  lb1->Clear();
  corvalin::LoadedSettings cleared;
  cleared.set_sorted(loaded_.sorted());
  loaded_ = std::move(cleared);
}

// The list shows the entries in their loaded order, which is the order its
// sorted style asks for, so the explanation's entry indexes are the list's.
void TForm1::FillPanes(corvalin::LoadedSettings loaded, std::optional<std::string> display) {
  m1->Clear();
  // The hint is for the empty window; once settings have reached the panes,
  // an empty pane means a failed load, not an unused window.
  m1->SetPlaceholder("");
  lb1->SetPlaceholder("");
  ClearLoaded();
  StatusBar1->SetSimpleText("");
  if (!loaded.listed()) loaded.list_entries();
  loaded_ = std::move(loaded);
  ShowLoaded(std::move(display));
}

// Both panes and the status line from loaded_, as a load leaves them.
void TForm1::ShowLoaded(std::optional<std::string> display) {
  const RedrawSuspended<platform::TListBox> list_frozen(*lb1);
  const RedrawSuspended<platform::TMemo> text_frozen(*m1);
  lb1->SetSource(listed_.get());
  m1->SetText(display ? std::move(*display) : loaded_.display());
  StatusBar1->SetSimpleText(corvalin::explanation_status(loaded_.explanation()));
}

void TForm1::LoadInBackground(std::function<corvalin::LoadedSettings(BackgroundLoad&)> work,
                              const std::string& status) {
  auto load = std::make_shared<BackgroundLoad>();
  load->form = this;
  load->sorted = SortList1->Checked();
  background_ = load;
  workers_.push_back(load);
  StatusBar1->SetSimpleText(status);
  load->worker = std::thread([load, work = std::move(work)] {
    try {
      corvalin::LoadedSettings loaded = work(*load);
      // Listed in the sort state of the moment; a toggle meanwhile lists
      // again. A load given up stops within a few milliseconds of work.
      bool wanted = load->sorted;
      bool whole = loaded.set_sorted(wanted, load->cancelled);
      while (whole && !load->cancelled) {
        if (!loaded.listed()) whole = loaded.list_entries(load->cancelled);
        const bool now = load->sorted;
        if (!whole || now == wanted) break;
        wanted = now;
        whole = loaded.set_sorted(wanted, load->cancelled);
      }
      if (whole && !load->cancelled) {
        load->display = loaded.display();
        load->result = std::move(loaded);
      }
    } catch (...) {
      load->error = std::current_exception();
    }
    platform::PostToMainThread([load] {
      if (load->form) load->form->BackgroundDone(load);
    });
  });
}

void TForm1::BackgroundDone(const std::shared_ptr<BackgroundLoad>& load) {
  if (load->worker.joinable()) load->worker.join();
  std::erase(workers_, load);
  load->form = nullptr;
  if (load != background_) return;  // given up for a later load
  background_.reset();
  StatusBar1->SetSimpleText("");
  if (load->error) std::rethrow_exception(load->error);
  if (!load->result) return;
  corvalin::LoadedSettings loaded = std::move(*load->result);
  load->result.reset();
  // A toggle that came after the worker's last look at the sort state.
  loaded.set_sorted(SortList1->Checked());
  FillPanes(std::move(loaded), std::move(load->display));
  AfterLoad(true);
}

void TForm1::CancelBackground() {
  if (!background_) return;
  background_->cancelled = true;
  background_.reset();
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
  lb1->SetSorted(sorted);
  if (background_) {
    // The load under way lists in the new order when it gets there.
    background_->sorted = sorted;
    loaded_.set_sorted(sorted);
    return;
  }
  if (load_origin == unit1::dropped_file) {
    // The entries shown are listed in the new order, which they keep should
    // the file no longer load; the drop load reads it from disk afresh.
    lb1->Clear();
    loaded_.set_sorted(sorted);
    lb1->SetSource(listed_.get());
    fd1Drop(this);
    return;
  }
  if (loaded_.source().kind != corvalin::LoadedSource::Kind::paste) {
    // Nothing pasted yet: the paste load, through the menu item as if chosen,
    // reads the clipboard.
    loaded_.set_sorted(sorted);
    Paste1->Click();
    return;
  }
  // What was pasted is listed again in the new order and shown as its paste
  // showed it; the clipboard may hold anything by now.
  if (loaded_.entry_count() < background_sort_entries) {
    lb1->Clear();
    loaded_.set_sorted(sorted);
    ShowLoaded();
    AfterLoad(true);
    return;
  }
  auto listed = std::make_shared<corvalin::LoadedSettings>(std::move(loaded_));
  ClearLoaded();
  loaded_.set_sorted(sorted);
  const std::string status = (sorted ? "Sorting " : "Listing in pasted order ") +
                             std::to_string(listed->entry_count()) + " entries...";
  LoadInBackground([listed](BackgroundLoad&) { return std::move(*listed); }, status);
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
                             corvalin::net::without_credentials(given));
  }
  OpenUrl(std::string(given));
}

void TForm1::OpenUrl(const std::string& url) {
  OpenFile(corvalin::net::shown_url(url));
}

// The panes empty and the status line saying so while the worker reads; the
// window's thread gets the loaded settings, or the failure for the error box.
void TForm1::LoadUrl(const std::string& url) {
  m1->Clear();
  lb1->Clear();
  ClearLoaded();
  StatusBar1->SetSimpleText("Reading " + url + " ...");
  if (!url_loads_) url_loads_ = std::make_shared<UrlLoads>(UrlLoads{this});
  const unsigned load = url_loads_->latest;
  const std::weak_ptr<UrlLoads> loads = url_loads_;
  const bool sorted = loaded_.sorted();
  const std::string name = ShownName(url);
  std::thread([loads, load, url, sorted, name] {
    auto loaded = std::make_shared<std::optional<corvalin::LoadedSettings>>();
    std::exception_ptr failure;
    try {
      *loaded = LoadNamed(url, sorted);
    } catch (...) {
      failure = std::current_exception();
    }
    platform::PostToMainThread([loads, load, loaded, failure, name] {
      const std::shared_ptr<UrlLoads> latest = loads.lock();
      if (!latest || !latest->form || latest->latest != load) return;
      TForm1& form = *latest->form;
      form.StatusBar1->SetSimpleText("");
      // As for a file: the status line says which URL failed or held nothing.
      if (failure) {
        try {
          std::rethrow_exception(failure);
        } catch (const std::exception& error) {
          form.StatusBar1->SetSimpleText(corvalin::read_error_status(name, error.what()));
          throw;
        }
      }
      if (!(*loaded)->has_settings()) {
        form.ShowNoSettings(name);
        return;
      }
      (*loaded)->set_sorted(form.loaded_.sorted());
      form.FillPanes(std::move(**loaded));
      form.AfterLoad(false);
    });
  }).detach();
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

// The panel's bevel stays around the list. The layout keeps the left pane's
// minimum, so a window too narrow for the widest entry gives the pane what it can.
void TForm1::Splitter1DblClick(platform::TObject*) {
  Panel1->SetWidth(Panel1->Width() - lb1->Width() + lb1->FitWidth());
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
  CompareForm1->SetThisSide(from_file ? ShownName(fd1->Files()[0]) : "pasted text",
                            loaded_.entry_strings());
  CompareForm1->Show();
}
