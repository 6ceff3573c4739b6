#include "ui/SettingsDocument.hpp"

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

#include "core/explain.hpp"
#include "core/load_status.hpp"
#include "load/named_source.hpp"
#include "net/url_name.hpp"
#include "ui/NamedSource.hpp"

namespace {

constexpr const char* pasted_text = "pasted text";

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

SettingsDocument::SettingsDocument(Services services)
    : services_(std::move(services)),
      loaded_(std::make_shared<corvalin::LoadedSettings>()),
      jobs_(services_.post) {}

SettingsDocument::~SettingsDocument() = default;

void SettingsDocument::Open(const std::string& name) {
  // What the user asked for last: a load still under way is given up.
  CancelLoad();
  const std::string shown = ::ShownName(name);
  if (corvalin::net::is_url(name)) {
    OpenUrl(name, shown);
    return;
  }
  corvalin::LoadedSettings loaded;
  try {
    loaded = services_.load(name, sorted_, {});
  } catch (const std::exception& error) {
    // The error box says why; the status line also says of which file, so
    // that the entries still shown are not taken for this file's.
    SetStatus(corvalin::read_error_status(shown, error.what()));
    throw;
  }
  Show(std::move(loaded), name, shown, Origin::file);
}

void SettingsDocument::OpenUrl(const std::string& url, const std::string& shown) {
  LoadInBackground(
      [load = services_.load, url, sorted = sorted_](JobRunner::Job& job) {
        return load(url, sorted, job.StopToken());
      },
      "Reading " + corvalin::net::without_credentials(url) + " ...", url, shown, Origin::file);
}

void SettingsDocument::Paste() {
  std::optional<platform::TClipboardText> text = services_.clipboard();
  if (!text) {
    SetStatus("Nothing pasted: the clipboard holds no text");
    return;
  }
  CancelLoad();
  if (text->size < background_paste_bytes) {
    corvalin::load::LoadOptions options;
    options.sorted = sorted_;
    Show(corvalin::load::load_pasted_text(text->bytes(), options), {}, pasted_text, Origin::paste);
    return;
  }
  const std::string size = size_text(text->size);
  SettingsDocument* const document = this;  // for the progress line, on the window's thread
  LoadInBackground(
      [bytes = std::move(text->bytes), size, document](JobRunner::Job& job) {
        // The clipboard's text is made bytes here, not on the window's thread.
        std::string pasted = bytes();
        std::atomic<bool> stop{job.Stopped()};
        const std::stop_callback on_stop(job.StopToken(), [&stop] { stop = true; });
        corvalin::load::LoadOptions options;
        options.stop = &stop;
        corvalin::LoadedSettings loaded = corvalin::load::load_pasted_text(pasted, options);
        std::string().swap(pasted);  // its room goes now, not with the load
        job.Post([document, size] {
          document->SetStatus("Pasting " + size + ": listing the entries...");
        });
        return loaded;
      },
      "Pasting " + size + ": reading...", {}, pasted_text, Origin::paste);
}

void SettingsDocument::Reload() {
  if (origin_ == Origin::file) {
    Open(name_);
  } else if (loaded_->source().kind == corvalin::LoadedSource::Kind::paste) {
    ListPasteAnew();
  } else {
    Paste();
  }
}

void SettingsDocument::Sort(bool sorted) {
  sorted_ = sorted;
  if (Loading()) {
    // The load under way lists in the new order when it gets there.
    if (job_sorted_) *job_sorted_ = sorted;
    RelistShown();
    return;
  }
  // What was shown keeps the new order should the source no longer load.
  if (origin_ == Origin::file) RelistShown();
  Reload();
}

void SettingsDocument::CancelLoad() {
  if (!Loading()) return;
  jobs_.Cancel();
  job_sorted_.reset();
  SetStatus(ShownStatus());
}

std::string SettingsDocument::TakeDisplay() {
  if (display_) return *std::exchange(display_, std::nullopt);
  return loaded_->display();
}

int SettingsDocument::Subscribe(Observer observer) {
  observers_.emplace(next_observer_, std::move(observer));
  return next_observer_++;
}

void SettingsDocument::Unsubscribe(int id) {
  observers_.erase(id);
}

void SettingsDocument::Show(corvalin::LoadedSettings loaded, std::string name, std::string shown,
                            Origin origin, std::optional<std::string> display) {
  // A file without settings is shown as none: nothing of its fixed place is
  // listed or copied, and the status line says what corvalin-cli says.
  no_settings_ =
      loaded.source().kind == corvalin::LoadedSource::Kind::file && !loaded.has_settings();
  if (no_settings_) {
    no_settings_source_ = loaded.source().place;
    corvalin::LoadedSettings none;
    none.set_sorted(loaded.sorted());
    loaded = std::move(none);
    display.reset();
  }
  if (!loaded.listed()) loaded.list_entries();
  Notify(Change::releasing);
  loaded_ = std::make_shared<corvalin::LoadedSettings>(std::move(loaded));
  name_ = std::move(name);
  shown_name_ = std::move(shown);
  origin_ = origin;
  display_ = std::move(display);
  ++generation_;
  status_ = ShownStatus();
  Notify(Change::loaded);
}

std::string SettingsDocument::ShownStatus() const {
  if (no_settings_) return corvalin::no_settings_status(shown_name_, no_settings_source_);
  return corvalin::with_cut_status(corvalin::explanation_status(loaded_->explanation()),
                                   shown_name_, loaded_->source().place);
}

void SettingsDocument::SetStatus(std::string status) {
  status_ = std::move(status);
  Notify(Change::status);
}

void SettingsDocument::Notify(Change change) {
  // A copy: an observer may subscribe or leave while it is told.
  const std::map<int, Observer> observers = observers_;
  std::exception_ptr first;
  for (const auto& [id, observer] : observers) {
    if (!observers_.contains(id)) continue;
    try {
      observer(change);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void SettingsDocument::RelistShown() {
  if (loaded_->sorted() == sorted_) return;
  Notify(Change::releasing);
  if (loaded_.use_count() > 1) loaded_ = std::make_shared<corvalin::LoadedSettings>(*loaded_);
  loaded_->set_sorted(sorted_);
  Notify(Change::relisted);
}

// What was pasted, listed again in the present order and shown as its paste
// showed it; the clipboard may hold anything by now. A long list is copied
// and listed on the worker while the panes go on showing it.
void SettingsDocument::ListPasteAnew() {
  if (loaded_->entry_count() < background_sort_entries) {
    corvalin::LoadedSettings relisted = *loaded_;
    relisted.set_sorted(sorted_);
    Show(std::move(relisted), name_, shown_name_, Origin::paste);
    return;
  }
  const std::string status = (sorted_ ? "Sorting " : "Listing in pasted order ") +
                             std::to_string(loaded_->entry_count()) + " entries...";
  LoadInBackground([shown = std::shared_ptr<const corvalin::LoadedSettings>(loaded_)](
                       JobRunner::Job&) { return corvalin::LoadedSettings(*shown); },
                   status, name_, shown_name_, Origin::paste);
}

// The worker touches only what its closure holds: the work's input, the sort
// state shared with the window's thread, and the result it hands back. The
// closure it returns runs on the window's thread while the document lives.
void SettingsDocument::LoadInBackground(
    std::function<corvalin::LoadedSettings(JobRunner::Job&)> work, std::string status,
    std::string name, std::string shown, Origin origin) {
  auto sorted = std::make_shared<std::atomic<bool>>(sorted_);
  job_sorted_ = sorted;
  SettingsDocument* const document = this;
  jobs_.Start([work = std::move(work), sorted, name = std::move(name), shown = std::move(shown),
               origin, document](JobRunner::Job& job) -> std::function<void()> {
    corvalin::LoadedSettings loaded;
    try {
      loaded = work(job);
    } catch (const std::exception& error) {
      if (job.Stopped()) return {};
      return [document, status = corvalin::read_error_status(shown, error.what()),
              error = std::current_exception()] {
        document->job_sorted_.reset();
        document->SetStatus(status);
        std::rethrow_exception(error);
      };
    }
    // Listed in the sort state of the moment; a toggle meanwhile lists again.
    // A load given up stops within a few milliseconds of work.
    std::atomic<bool> stop{job.Stopped()};
    const std::stop_callback on_stop(job.StopToken(), [&stop] { stop = true; });
    bool wanted = *sorted;
    bool whole = !stop && loaded.set_sorted(wanted, stop);
    while (whole && !stop) {
      if (!loaded.listed()) whole = loaded.list_entries(stop);
      const bool now = *sorted;
      if (!whole || now == wanted) break;
      wanted = now;
      whole = loaded.set_sorted(wanted, stop);
    }
    if (!whole || stop) return {};
    auto display = std::make_shared<std::string>(loaded.display());
    auto result = std::make_shared<corvalin::LoadedSettings>(std::move(loaded));
    return [document, result, display, name, shown, origin] {
      document->job_sorted_.reset();
      // A toggle that came after the worker's last look at the sort state.
      result->set_sorted(document->sorted_);
      document->Show(std::move(*result), name, shown, origin, std::move(*display));
    };
  });
  SetStatus(std::move(status));
}
