// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/library_tree.h"

#include <QMimeData>
#include <QMouseEvent>

#include "editor/frame/block_type_drag.h"

namespace zelta::editor {

// DragOnly lets items leave the tree by dragging but accepts no drops onto it.
LibraryTree::LibraryTree(QWidget* parent) : QTreeWidget(parent) {
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  connect(this, &QTreeWidget::currentItemChanged, this, [this] {
    // The selection moves at the press; whether it was a click is known at
    // the release.
    if (pressed_) {
      chosen_while_pressed_ = true;
    } else {
      // A change made by the keys or by code, with no left button held, signals at once.
      Q_EMIT typeChosen();
    }
  });
}

void LibraryTree::setFilter(const QString& text) {
  filter_ = text;
  applyFilter();
}

// Only children of the top-level items are filtered; top-level items stay visible. An empty filter
// is contained in every name, so it shows all items.
void LibraryTree::applyFilter() {
  for (int top = 0; top < topLevelItemCount(); ++top) {
    QTreeWidgetItem* root = topLevelItem(top);
    for (int i = 0; i < root->childCount(); ++i) {
      QTreeWidgetItem* item = root->child(i);
      item->setHidden(!item->text(0).contains(filter_, Qt::CaseInsensitive));
    }
  }
}

QStringList LibraryTree::mimeTypes() const { return {QString::fromLatin1(kBlockTypeMime)}; }

// The drag carries the name bytes of the first item that has them. The root has no such data and
// is skipped; when no item qualifies, no drag data is made.
QMimeData* LibraryTree::mimeData(const QList<QTreeWidgetItem*>& items) const {
  for (const QTreeWidgetItem* item : items) {
    const QByteArray name = item->data(0, kTypeNameRole).toByteArray();
    if (name.isEmpty()) continue;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kBlockTypeMime), name);
    return data;
  }
  return nullptr;
}

void LibraryTree::mousePressEvent(QMouseEvent* event) {
  // Only a left press defers typeChosen. The flag is reset on every press, so a choice left from
  // an earlier press cannot fire on this release.
  pressed_ = event->button() == Qt::LeftButton;
  chosen_while_pressed_ = false;
  QTreeWidget::mousePressEvent(event);
}

void LibraryTree::mouseReleaseEvent(QMouseEvent* event) {
  QTreeWidget::mouseReleaseEvent(event);
  // A release of another button, or one after startDrag cleared pressed_, emits nothing.
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  if (chosen_while_pressed_) {
    chosen_while_pressed_ = false;
    Q_EMIT typeChosen();
  }
}

void LibraryTree::startDrag(Qt::DropActions actions) {
  // A press that became a drag opens nothing.
  pressed_ = chosen_while_pressed_ = false;
  QTreeWidget::startDrag(actions);
  // Sent after the base drag loop returns, whether or not the drop took place.
  Q_EMIT dragFinished();
}

}  // namespace zelta::editor
