// A file manager's drop, made of Qt's own drag events: they go to the widget
// under the point or its nearest ancestor that accepts drops, as Qt's window
// sends them.
#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <memory>

namespace test_support {

// Returns whether the drop was taken.
inline bool drop_on(QWidget* window, QPoint at, const QMimeData& data) {
  QWidget* target = window->childAt(at);
  if (!target) target = window;
  while (target && !target->acceptDrops()) target = target->parentWidget();
  if (!target) return false;
  const QPointF local = target->mapFrom(window, at);
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(local.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(local.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(local, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// Files dropped at the middle of target itself (enter, move, drop), as a
// file manager drops them on a window.
inline void drop_files_on(QWidget* target, const QList<QUrl>& files) {
  QMimeData data;
  data.setUrls(files);
  const QPointF at = QRectF(target->rect()).center();
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

// Mime data as a file manager puts it: text/uri-list of the given lines.
inline std::unique_ptr<QMimeData> uri_list(const QByteArray& lines) {
  auto data = std::make_unique<QMimeData>();
  data->setData(QStringLiteral("text/uri-list"), lines);
  return data;
}

}  // namespace test_support
