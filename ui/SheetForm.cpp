#include "ui/SheetForm.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "load/sheet_scan.hpp"
#include "platform/clipboard.hpp"

// What the worker hands the window: rows read since the last batch, and the
// counts so far.
struct TSheetForm::Batch {
  std::vector<std::vector<std::string>> rows;
  std::size_t files = 0;
  std::size_t skipped = 0;
  std::size_t failed = 0;
  std::size_t repeated = 0;
  double seconds = 0;
  bool finished = false;
  bool stopped = false;
};

namespace {

std::string count_text(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

TSheetForm::TSheetForm() : columns_(corvalin::sheet_columns({})) {
  using namespace platform;
  Panel1 = new TPanel(this, this);
  Edit1 = new TEdit(this, Panel1);
  Button2 = new TButton(this, Panel1, "Stop");
  Button1 = new TButton(this, Panel1, "Copy");
  StatusBar1 = new TStatusBar(this, this);
  lv1 = new TListView(this, this);
  fd1 = new TFileDrop(this);

  SetCaption("Sheet");
  SetOuterSize(900, 480);
  SetPositionDesktopCenter();
  SetColor(TColor::clBtnFace);
  SetCloseOnEscape(true);
  Panel1->SetAlign(TAlign::alTop);
  Panel1->SetHeight(28);
  Panel1->SetTabOrder(0);
  Button1->SetAlign(TAlign::alRight);
  Button1->SetWidth(75);
  Button1->SetTabOrder(2);
  Button2->SetAlign(TAlign::alRight);
  Button2->SetWidth(75);
  Button2->SetTabOrder(1);
  // Nothing to stop until a scan starts.
  Button2->SetEnabled(false);
  Edit1->SetAlign(TAlign::alClient);
  Edit1->SetTabOrder(0);
  lv1->SetAlign(TAlign::alClient);
  lv1->SetTabOrder(1);
  // The window shrinks no further than room to type a filter beside the
  // buttons over a list with its headings and a few rows.
  Edit1->SetMinSize(100, -1);
  lv1->SetMinSize(-1, 80);
  std::vector<TListColumn> list_columns;
  for (const corvalin::SheetColumn& column : columns_) {
    // Rows of one folder differ at the end of their paths: the file's name.
    const bool path = column.name == "path";
    list_columns.push_back({column.name, path ? 260 : 70, path});
  }
  lv1->SetColumns(list_columns);
  // The list reads the rows shown from here: a sorted or filtered sheet of
  // many thousand rows is shown anew without copying a row.
  lv1->SetRowSource({[this](int row, int column) -> std::string_view {
                       const auto& cells = rows_[shown_[static_cast<std::size_t>(row)]];
                       const auto at = static_cast<std::size_t>(column);
                       return at < cells.size() ? std::string_view(cells[at]) : std::string_view{};
                     },
                     {}});

  Edit1->OnChange = [this](TObject* sender) { Edit1Change(sender); };
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
  lv1->OnColumnClick = [this](TObject* sender, int column) { lv1ColumnClick(sender, column); };
  lv1->OnRowActivate = [this](TObject* sender, int row) { lv1RowActivate(sender, row); };
  fd1->OnDrop = [this](TObject* sender) { fd1Drop(sender); };
  fd1->SetDropControl(this);
}

TSheetForm::~TSheetForm() {
  jobs_.StopAndJoin();
  DestroyComponents();
  if (OnDestroy) OnDestroy(this);
}

// What the scan under way sends afterwards is dropped; its worker ends after
// the file it is reading, and is joined then or when the window goes.
void TSheetForm::StopScan() {
  jobs_.Cancel();
  scanning_ = false;
}

void TSheetForm::Scan(const std::vector<std::string>& paths) {
  StopScan();
  rows_.clear();
  shown_.clear();
  lv1->SourceRowsChanged(0, 0);
  SetCaption(paths.size() == 1 ? "Sheet - " + paths[0] : "Sheet");
  StatusBar1->SetSimpleText("Reading...");
  Button2->SetEnabled(true);
  scanning_ = true;

  // The worker touches `this` only through what it posts, which runs on the
  // window's thread while this scan is the form's latest.
  jobs_.Start([form = this, paths](JobRunner::Job& job) -> std::function<void()> {
    const auto post = [&job, form](Batch batch) {
      job.Post([form, batch = std::make_shared<Batch>(std::move(batch))] {
        form->Receive(std::move(*batch));
      });
    };
    std::atomic<bool> stop{job.Stopped()};
    const std::stop_callback on_stop(job.StopToken(), [&stop] { stop = true; });
    // The scan corvalin-cli --sheet runs: the same rows, the same counts.
    corvalin::load::SheetScanOptions options;
    options.read.jobs = corvalin::load::default_jobs();
    options.read.load.stop = &stop;
    Batch counts;  // the last batch's, for a scan that fails on the way
    const auto send = [&post, &counts](corvalin::load::SheetBatch& scanned) {
      Batch batch;
      batch.rows = std::move(scanned.rows);
      batch.files = scanned.summary->rows();
      batch.skipped = scanned.summary->skipped();
      batch.failed = scanned.summary->failed();
      batch.repeated = scanned.summary->repeated();
      batch.seconds = std::chrono::duration<double>(scanned.elapsed).count();
      batch.finished = scanned.finished;
      batch.stopped = scanned.stopped;
      counts.files = batch.files;
      counts.skipped = batch.skipped;
      counts.failed = batch.failed;
      counts.repeated = batch.repeated;
      post(std::move(batch));
    };
    try {
      (void)corvalin::load::scan_sheet(paths, options, send);
    } catch (const std::exception&) {
      ++counts.failed;
      counts.finished = true;
      post(std::move(counts));
    }
    return {};
  });
}

bool TSheetForm::Scanning() const {
  return scanning_;
}

void TSheetForm::Receive(Batch batch) {
  // The scan ends here, with its last rows shown, not when the worker ends.
  if (batch.finished) {
    scanning_ = false;
    Button2->SetEnabled(false);
  }
  if (!batch.rows.empty()) {
    const std::size_t selected = SelectedRow();
    const std::size_t first_new = rows_.size();
    const std::size_t before = shown_.size();
    for (auto& row : batch.rows) rows_.push_back(std::move(row));
    corvalin::extend_view(rows_, columns_, view_, shown_, first_new);
    // Unsorted, the new rows go at the end and the rows shown stay in place.
    const bool appended = view_.sort_column < 0;
    lv1->SourceRowsChanged(static_cast<int>(shown_.size()),
                           static_cast<int>(appended ? before : 0));
    if (!appended) Reselect(selected);
  }
  std::string status = batch.finished ? (batch.stopped ? "Stopped: " : "Done: ") : "Reading: ";
  status += count_text(batch.files, "file", "files");
  status += ", " + std::to_string(batch.skipped) + " skipped, " + std::to_string(batch.failed) +
            " failed";
  if (batch.repeated > 0) status += ", " + std::to_string(batch.repeated) + " repeated";
  if (!batch.finished && batch.seconds > 0) {
    status +=
        ", " +
        std::to_string(static_cast<long long>(static_cast<double>(batch.files) / batch.seconds)) +
        " files/s";
  }
  StatusBar1->SetSimpleText(status);
}

void TSheetForm::ShowRows() {
  const std::size_t selected = SelectedRow();
  shown_ = corvalin::sheet_view(rows_, columns_, view_);
  lv1->SourceRowsChanged(static_cast<int>(shown_.size()), 0);
  Reselect(selected);
}

std::size_t TSheetForm::SelectedRow() const {
  const int selected = lv1->Selected();
  return selected >= 0 && static_cast<std::size_t>(selected) < shown_.size()
             ? shown_[static_cast<std::size_t>(selected)]
             : no_row;
}

// The selection stays with its file when the rows move; a file the filter
// hides leaves nothing selected.
void TSheetForm::Reselect(std::size_t row) {
  if (row == no_row) return;
  const auto at = std::find(shown_.begin(), shown_.end(), row);
  lv1->SetSelected(at == shown_.end() ? -1 : static_cast<int>(at - shown_.begin()));
}

std::string TSheetForm::ShownText() const {
  std::string text = corvalin::sheet_tab_row(corvalin::column_names(columns_));
  for (const std::size_t row : shown_) text += corvalin::sheet_tab_row(rows_[row]);
  return text;
}

void TSheetForm::Edit1Change(platform::TObject*) {
  view_.filter = Edit1->Text();
  ShowRows();
}

void TSheetForm::Button1Click(platform::TObject*) {
  platform::Clipboard().SetAsUnicodeText(ShownText());
}

void TSheetForm::Button2Click(platform::TObject*) {
  jobs_.Stop();
}

void TSheetForm::lv1ColumnClick(platform::TObject*, int column) {
  // A second click on the same heading turns the order round.
  view_.ascending = view_.sort_column == column ? !view_.ascending : true;
  view_.sort_column = column;
  lv1->SetSortMark(column, view_.ascending);
  ShowRows();
}

void TSheetForm::lv1RowActivate(platform::TObject*, int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= shown_.size()) return;
  if (OnOpenFile)
    OnOpenFile(rows_[shown_[static_cast<std::size_t>(row)]][corvalin::sheet_column::path]);
}

void TSheetForm::fd1Drop(platform::TObject*) {
  if (fd1->FileCount() <= 0) return;
  Scan(fd1->Files());
}
