// What one window shows: the loaded settings, the source they came from with
// the name it is shown under (never a URL's user or password), the sort state
// and the load under way. The window's panes, its caption and the compare
// window read it and are told after each change; none keeps a copy. A load
// that fails changes nothing shown and says in Status() what failed. URLs,
// large pastes and long lists listed anew run on the document's job runner;
// a load started later wins.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "core/loaded_settings.hpp"
#include "platform/clipboard.hpp"
#include "ui/JobRunner.hpp"

class SettingsDocument {
 public:
  // Reads a file's path or a URL (credentials and all) as a drop reads a
  // file; a URL is read on the runner's thread, and gives up (throws) once
  // stop is requested.
  using Loader = std::function<corvalin::LoadedSettings(const std::string& name, bool sorted,
                                                        std::stop_token stop)>;
  // The clipboard's text, fetched on the window's thread; nullopt for none.
  using Clipboard = std::function<std::optional<platform::TClipboardText>()>;
  struct Services {
    Loader load;
    Clipboard clipboard;
    JobRunner::Post post;  // platform::PostToMainThread when empty
  };

  enum class Change {
    releasing,  // Loaded() is about to change: let go of views into it
    loaded,     // Loaded(), Origin() and ShownName() describe a new load
    relisted,   // Loaded() holds the same entries in the order Sorted() asks for
    status,     // only Status() or Loading() changed
  };
  enum class Origin : unsigned char { file, paste };

  // Pastes from this size on, and lists from this many entries on, are made
  // off the window's thread.
  static constexpr std::size_t background_paste_bytes = std::size_t{64} * 1024;
  static constexpr std::size_t background_sort_entries = 20'000;

  explicit SettingsDocument(Services services);
  // Stops the load under way and waits for its thread, which stops at its
  // next step.
  ~SettingsDocument();
  SettingsDocument(const SettingsDocument&) = delete;
  SettingsDocument& operator=(const SettingsDocument&) = delete;

  // The one load of a file or a URL, whichever way it was asked for. A file
  // loads at once and its failure goes on to the caller; a URL shows when
  // read, its failure raised on the window's thread.
  void Open(const std::string& name);
  // The clipboard's text; without text nothing changes and Status() says so.
  void Paste();
  // The shown source again: a file or URL read afresh, a paste listed anew,
  // the clipboard when nothing is loaded yet.
  void Reload();
  // Lists the shown entries in that order, and reloads as Reload().
  void Sort(bool sorted);
  // Gives up the load under way, if any.
  void CancelLoad();

  [[nodiscard]] const corvalin::LoadedSettings& Loaded() const { return *loaded_; }
  // A file's or URL's name without folders or query; "pasted text"; "" before
  // any load.
  [[nodiscard]] const std::string& ShownName() const { return shown_name_; }
  // Of what is shown; paste also before any load.
  [[nodiscard]] Origin LoadOrigin() const { return origin_; }
  [[nodiscard]] bool Sorted() const { return sorted_; }
  // What the status line says of the document: a load under way, a failure,
  // what the entries were explained as.
  [[nodiscard]] const std::string& Status() const { return status_; }
  [[nodiscard]] bool Loading() const { return jobs_.Busy(); }
  // Counts the loads shown; a view compares it to know whether it is behind.
  [[nodiscard]] unsigned Generation() const { return generation_; }
  // The left pane's text for Loaded(): made on the worker when the load was,
  // handed over once; Loaded().display() otherwise.
  [[nodiscard]] std::string TakeDisplay();

  using Observer = std::function<void(Change)>;
  // Observers are told in the order they subscribed; what one throws goes on
  // to the caller once all have been told.
  int Subscribe(Observer observer);
  void Unsubscribe(int id);

 private:
  void Show(corvalin::LoadedSettings loaded, std::string name, std::string shown, Origin origin,
            std::optional<std::string> display = {});
  void SetStatus(std::string status);
  void Notify(Change change);
  void OpenUrl(const std::string& url, const std::string& shown);
  void LoadInBackground(std::function<corvalin::LoadedSettings(JobRunner::Job&)> work,
                        std::string status, std::string name, std::string shown, Origin origin);
  void RelistShown();
  void ListPasteAnew();
  [[nodiscard]] std::string ShownStatus() const;

  Services services_;
  // Never null. Shared with a worker that lists a long paste anew, which
  // copies it there; changed in place only while nobody else holds it.
  std::shared_ptr<corvalin::LoadedSettings> loaded_;
  // The source as given, to be read again; ShownName() is what is shown of it.
  std::string name_;
  std::string shown_name_;
  Origin origin_ = Origin::paste;
  bool sorted_ = false;
  std::string status_;
  // The file shown holds no settings; Loaded() is then empty.
  bool no_settings_ = false;
  // What the file named of its encoder, kept for the status line once its
  // entries are dropped.
  corvalin::SettingsSource no_settings_source_;
  unsigned generation_ = 0;
  std::optional<std::string> display_;
  // The sort state the load under way lists in; Sort() changes it meanwhile.
  std::shared_ptr<std::atomic<bool>> job_sorted_;
  std::map<int, Observer> observers_;
  int next_observer_ = 0;
  // Last, so that its threads are joined before the rest goes.
  JobRunner jobs_;
};
