/*
 * Sets the document's entries beside a second list read from a file or a URL, and shows the
 * outcome in a list and a status line. A dropped path goes through LoadOther to ShowOther, which
 * keeps the other side's entries, explanation and name and then calls ShowRows. The check box and
 * the document's changes lead to ShowRows too. It compares both sides afresh on each call, as the
 * copy button does, so no stored rows can go stale.
 */
#include "ui/CompareForm.hpp"

#include <functional>
#include <memory>
#include <string_view>

#include "core/compare_exports.hpp"
#include "core/compare_versions.hpp"
#include "core/loaded_settings.hpp"
#include "net/url_name.hpp"
#include "platform/clipboard.hpp"
#include "platform/shell_drop.hpp"
#include "ui/NamedSource.hpp"

namespace {

const char* marker(corvalin::CompareStatus status) {
  switch (status) {
    case corvalin::CompareStatus::changed:
      return "*";
    case corvalin::CompareStatus::only_a:
      return "-";
    case corvalin::CompareStatus::only_b:
      return "+";
    case corvalin::CompareStatus::same:
      break;
  }
  return "";
}

// A key missing on this side gives the same blank cell as an empty value; the marker column tells
// the two apart.
std::string cell(const std::optional<corvalin::KeyedEntry>& side) {
  return side ? std::string(side->value) : std::string();
}

}  // namespace

TCompareForm::TCompareForm(SettingsDocument& document) : document_(document) {
  using namespace platform;
  Panel1 = new TPanel(this, this);
  cb1 = new TCheckBox(this, Panel1, "Only differences");
  Button1 = new TButton(this, Panel1, "Copy");
  StatusBar1 = new TStatusBar(this, this);
  lv1 = new TListView(this, this);
  fd1 = new TFileDrop(this);

  SetCaption("Compare");
  SetOuterSize(560, 420);
  SetPositionDesktopCenter();
  SetColor(TColor::clBtnFace);
  SetCloseOnEscape(true);
  Panel1->SetAlign(TAlign::alTop);
  Panel1->SetHeight(28);
  Panel1->SetTabOrder(0);
  Button1->SetAlign(TAlign::alRight);
  Button1->SetWidth(75);
  Button1->SetTabOrder(1);
  cb1->SetAlign(TAlign::alClient);
  cb1->SetTabOrder(0);
  cb1->SetChecked(true);
  lv1->SetAlign(TAlign::alClient);
  lv1->SetTabOrder(1);
  // The window shrinks no further than the check box's caption beside the
  // button over a list with its headings and a few rows.
  lv1->SetMinSize(-1, 80);

  // Attached after SetChecked, so setting up the box cannot list rows before the form is ready.
  cb1->OnClick = [this](TObject* sender) { cb1Click(sender); };
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  fd1->OnDrop = [this](TObject* sender) { fd1Drop(sender); };
  fd1->SetDropControl(this);
  // A releasing notice needs no answer: the list is given strings, and the views from Rows are
  // used only within the call that asked for them.
  document_observer_ = document_.Subscribe([this](SettingsDocument::Change change) {
    if (change == SettingsDocument::Change::loaded ||
        change == SettingsDocument::Change::relisted) {
      ShowRows();
    }
  });
  ShowRows();
}

// The worker goes first, so nothing it hands back reaches a form half gone. The observer leaves
// before the components do, because it would fill lv1.
TCompareForm::~TCompareForm() {
  jobs_.StopAndJoin();
  document_.Unsubscribe(document_observer_);
  DestroyComponents();
  if (OnDestroy) OnDestroy(this);
}

void TCompareForm::LoadOther(const std::string& path) {
  if (!corvalin::net::is_url(path)) {
    ShowOther(LoadNamed(path), path);
    return;
  }
  jobs_.Start([this, path](JobRunner::Job& job) -> std::function<void()> {
    // The worker reads; `this` is touched only by what it hands back, on the
    // window's thread, while the form lives.
    auto other =
        std::make_shared<corvalin::LoadedSettings>(LoadNamed(path, false, job.StopToken()));
    // std::function needs a closure it can copy and holds this one as const; behind the shared_ptr
    // the settings can still be moved out, not copied.
    return [this, other, path] { ShowOther(std::move(*other), path); };
  });
}

void TCompareForm::ShowOther(corvalin::LoadedSettings other, const std::string& path) {
  other.list_entries();
  other_entries_ = other.entry_strings();
  other_explanation_ = other.explanation();
  other_name_ = ShownName(path);
  ShowRows();
}

// Named as the main window's caption names it.
std::string TCompareForm::ThisName() const {
  return document_.ShownName().empty() ? "this file" : document_.ShownName();
}

std::vector<corvalin::CompareRow> TCompareForm::Rows() const {
  const std::vector<std::string_view> a = document_.Loaded().entries();
  const std::vector<std::string_view> b(other_entries_.begin(), other_entries_.end());
  // The rows' views point into the document's entries and this form's.
  return corvalin::compare_entries(a, b);
}

corvalin::RowsShown TCompareForm::Shown() const {
  return cb1->Checked() ? corvalin::RowsShown::differences : corvalin::RowsShown::all;
}

void TCompareForm::ShowRows() {
  const std::string this_name = ThisName();
  SetCaption("Compare - " + this_name + " / " + other_name_);
  lv1->SetRedraw(false);
  lv1->SetColumns({{"", 18}, {"Parameter", 150}, {this_name, 170}, {other_name_, 170}});
  const std::vector<corvalin::CompareRow> rows = Rows();
  for (const corvalin::CompareRow& row : rows) {
    if (!corvalin::shown_row(row, Shown())) continue;
    const bool differs = row.status != corvalin::CompareStatus::same;
    // With the box unchecked, a key equal on both sides is added with a blank marker and differs
    // false. A key only the document has gets "-", its value, a blank cell and differs true.
    lv1->AddRow({marker(row.status), std::string(row.key), cell(row.a), cell(row.b)}, differs);
  }
  lv1->SetRedraw(true);
  // Every row counts, shown or not: the notes are of the versions.
  const std::vector<std::string> notes =
      corvalin::version_notes(rows, document_.Loaded().explanation(), other_explanation_);
  StatusBar1->SetSimpleText(corvalin::version_notes_line(notes));
  // Many notes run past the window's width: the tip gives them all.
  StatusBar1->SetHint(corvalin::version_notes_lines(notes));
}

void TCompareForm::cb1Click(platform::TObject*) {
  ShowRows();
}

// Takes the same filter as the list, so the copy holds only the differences while the box is
// checked.
void TCompareForm::Button1Click(platform::TObject*) {
  platform::Clipboard().SetAsUnicodeText(corvalin::compare_as_excel(
      Rows(), ThisName(), other_name_, Shown(), corvalin::CellBytes::exact));
}

// Only the first path of a drop is read; a drop without paths leaves the other side as it is.
void TCompareForm::fd1Drop(platform::TObject*) {
  if (fd1->FileCount() <= 0) return;
  LoadOther(fd1->Files()[0]);
}
