// The application object: message loop, title, default exception handler.
#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/object.hpp"

namespace platform {

class TForm;

// The platform's own failures ("Cannot open clipboard", "List index out of
// bounds (0)", "Unable to insert a line").
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using TExceptionEvent = std::function<void(TObject* sender, const std::exception& error)>;

// The text of the error box: the message, with "." appended when its last
// character's code is above that of ".".
[[nodiscard]] std::string error_box_text(const std::string& message);
// The program file's name without folder and without everything from its
// first dot on, its first character in upper case and every other in lower
// case: "Corvalin" for /usr/bin/corvalin and for C:\Tools\CORVALIN.EXE.
[[nodiscard]] std::string title_from_program_path(const std::string& path);

class TApplication : public TComponent {
 public:
  struct Impl;
  TApplication();
  ~TApplication() override;

  void Initialize(int& argc, char** argv);
  // The command line's arguments after the program's name, once Initialize
  // has let the toolkit take its own options off: on Windows UTF-8 from the
  // system's UTF-16 command line (argv would hold "?" for other scripts),
  // elsewhere the bytes argv holds.
  [[nodiscard]] std::vector<std::string> Arguments() const;
  // The default title (title_from_program_path of the program file).
  [[nodiscard]] std::string Title() const;
  // The first form created becomes the main form.
  [[nodiscard]] TForm* MainForm() const;
  // Shows the main form and handles messages until it closes; then destroys
  // the forms and shuts the toolkit down, for the program to end.
  void Run();
  void Terminate();

  // Called with every exception that leaves a handler: OnException when set,
  // otherwise ShowException. The program goes on.
  void HandleException(TObject* sender, std::exception_ptr error);
  // The error box: error_box_text as text, Title as title, an error icon and
  // one OK button; modal.
  void ShowException(const std::exception& error);
  // Runs action and hands whatever it throws to HandleException; backends call
  // every event handler through it, since exceptions must not cross the
  // toolkit's or the system's frames.
  void Dispatch(TObject* sender, const std::function<void()>& action);

  TExceptionEvent OnException;

  [[nodiscard]] Impl& impl() const { return *impl_; }

 private:
  friend class TForm;
  std::unique_ptr<Impl> impl_;
};

TApplication& Application();

}  // namespace platform
