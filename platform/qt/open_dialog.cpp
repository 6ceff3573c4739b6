/*
 * Shows Qt's own file and folder choosers and hands back the chosen path as bytes of the file
 * system's encoding. Both dialogs treat an empty answer from Qt as a cancel and return nullopt, so
 * a returned path is not empty. The file chooser also turns the shared filter list into Qt's
 * one-string form first.
 */
#include "platform/open_dialog.hpp"
#include "platform/common/dialogs.hpp"

#include <QFile>
#include <QFileDialog>

#include "platform/form.hpp"
#include "platform/qt/control_impl.hpp"
#include "platform/qt/display_text.hpp"

namespace platform {

// Entries are joined by ";;", patterns within one by spaces: {"Text", "*.txt;*.log"} and {"All",
// "*.*"} give "Text (*.txt *.log);;All (*)". An empty list gives an empty string.
std::string dialog_filter_text(const std::vector<TFileFilter>& filters) {
  std::string text;
  for (const TFileFilter& filter : filters) {
    if (!text.empty()) text += ";;";
    // A copy, since the patterns are rewritten below.
    std::string patterns = filter.patterns;
    // "*.*" is Windows' way of saying every file; Qt's is "*".
    if (patterns == "*.*") patterns = "*";
    for (char& c : patterns) {
      if (c == ';') c = ' ';
    }
    text += filter.name + " (" + patterns + ")";
  }
  return text;
}

std::optional<std::string> backend::open_file_dialog(TForm* owner, const std::string& title) {
  QWidget* parent = owner ? owner->impl().widget.data() : nullptr;
  const QString chosen =
      QFileDialog::getOpenFileName(parent, qt::to_display(title), QString(),
                                   qt::to_display(dialog_filter_text(stream_file_filters())));
  if (chosen.isEmpty()) return std::nullopt;
  // The bytes the file system has, as a drop gives them.
  const QByteArray path = QFile::encodeName(chosen);
  return std::string(path.constData(), static_cast<std::size_t>(path.size()));
}

}  // namespace platform

namespace platform {

std::optional<std::string> backend::choose_folder_dialog(TForm* owner, const std::string& title) {
  QWidget* parent = owner ? owner->impl().widget.data() : nullptr;
  const QString chosen = QFileDialog::getExistingDirectory(parent, qt::to_display(title));
  if (chosen.isEmpty()) return std::nullopt;
  const QByteArray path = QFile::encodeName(chosen);
  return std::string(path.constData(), static_cast<std::size_t>(path.size()));
}

}  // namespace platform
