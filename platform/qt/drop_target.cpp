// Files dragged from a file manager arrive as Qt drop events carrying
// text/uri-list; the window that registered with DragAcceptFiles gets them as
// WM_DROPFILES with a drop handle, through its current message procedure. A
// link dragged from a web browser (an http:// or https:// entry, and no local
// file) comes the same way, its URL in place of a path.
#include <QApplication>
#include <QByteArray>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "platform/application.hpp"
#include "platform/qt/stand_in.hpp"
#include "platform/qt/window_registry.hpp"
#include "platform/shell_drop.hpp"
#include "platform/window_proc.hpp"

namespace platform::qt {
namespace {

// The local path of one URI, as bytes. Percent-escapes are undone byte by
// byte rather than through QUrl, which would read them as UTF-8 and turn a
// file name in any other encoding into U+FFFD: the path must open the file.
bool local_path(QByteArray uri, std::string& path) {
  uri = uri.trimmed();
  if (uri.isEmpty() || uri.startsWith('#')) return false;
  if (!uri.toLower().startsWith("file:")) return false;
  QByteArray rest = uri.mid(5);
  if (rest.startsWith("//")) {
    const qsizetype slash = rest.indexOf('/', 2);
    if (slash < 0) return false;
    const QByteArray host = rest.mid(2, slash - 2);
    if (!host.isEmpty() && host.toLower() != "localhost") return false;
    rest = rest.mid(slash);
  }
  const qsizetype end = rest.indexOf('?') >= 0 ? rest.indexOf('?') : rest.indexOf('#');
  if (end >= 0) rest.truncate(end);
  if (rest.isEmpty()) return false;
  const QByteArray bytes = QByteArray::fromPercentEncoding(rest);
  path.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return true;
}

// An http:// or https:// URI as it stands, escapes and all.
bool web_link(QByteArray uri, std::string& link) {
  uri = uri.trimmed();
  const QByteArray lower = uri.toLower();
  if (!lower.startsWith("http://") && !lower.startsWith("https://")) return false;
  link.assign(uri.constData(), static_cast<std::size_t>(uri.size()));
  return true;
}

std::vector<std::string> dropped_paths(const QMimeData* mime) {
  std::vector<std::string> paths;
  std::vector<std::string> links;
  if (!mime) return paths;
  if (mime->hasFormat(QStringLiteral("text/uri-list"))) {
    const QByteArray list = mime->data(QStringLiteral("text/uri-list"));
    for (const QByteArray& line : list.split('\n')) {
      std::string path;
      if (local_path(line, path)) {
        paths.push_back(std::move(path));
      } else if (web_link(line, path)) {
        links.push_back(std::move(path));
      }
    }
  }
  if (paths.empty()) {
    for (const QUrl& url : mime->urls()) {
      if (!url.isLocalFile()) continue;
      const QByteArray bytes = QFile::encodeName(url.toLocalFile());
      paths.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
  }
  // Local files win: a file manager may list a web address beside them.
  return paths.empty() ? links : paths;
}

void deliver(HWND window, HDROP drop) {
  if (!widget_of(window)) {
    DragFinish(drop);
    return;
  }
  Application().Dispatch(
      nullptr, [&] { SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0); });
}

class DropFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
      return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    auto* drop_event = static_cast<QDropEvent*>(event);
    std::vector<std::string> paths = dropped_paths(drop_event->mimeData());
    if (paths.empty()) return false;
    const HWND window = drop_window_for(widget);
    if (!window) {
      // Files go only to a window registered for them, as on Windows; a text
      // pane must not take the file names for text.
      drop_event->ignore();
      return true;
    }
    if (drop_event->possibleActions() & Qt::CopyAction) {
      drop_event->setDropAction(Qt::CopyAction);
      drop_event->accept();
    } else {
      drop_event->acceptProposedAction();
    }
    if (type == QEvent::Drop) {
      // Posted, as the shell posts WM_DROPFILES: the file manager's drag has
      // ended before the handler runs, which may show a modal error box.
      const HDROP drop = make_drop(std::move(paths));
      QMetaObject::invokeMethod(
          qApp, [window, drop] { deliver(window, drop); }, Qt::QueuedConnection);
    }
    return true;
  }
};

}  // namespace

void install_drop_target() {
  // Dies with the QApplication it filters for; a later one gets a new filter.
  static QPointer<DropFilter> filter;
  if (filter || !qApp) return;
  filter = new DropFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace platform::qt

namespace platform {

std::string_view path_separators() {
  // Linux paths: ":" and "\" are ordinary bytes of a name.
  return "/";
}

}  // namespace platform
