// SPDX-License-Identifier: Apache-2.0
// The project bar's tree of block types: filtered by a piece of the name,
// and a type dragged from it onto the sheet is inserted there. A press that
// does not become a drag is still the click that opens the type.
#pragma once

#include <QTreeWidget>

namespace zelta::editor {

// The item data holding a type's name as code page 1251 bytes.
inline constexpr int kTypeNameRole = Qt::UserRole + 1;

class LibraryTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit LibraryTree(QWidget* parent = nullptr);

  // Shows only the types whose name holds TEXT, ignoring case; all when
  // TEXT is empty. Kept for the next fill: call applyFilter() after one.
  void setFilter(const QString& text);
  void applyFilter();

 Q_SIGNALS:
  // The current item changed by the keys, by code, or by a click once the
  // button is up without a drag.
  void typeChosen();
  // A drag ended (dropped or not); the current item is the dragged type.
  void dragFinished();

 protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void startDrag(Qt::DropActions actions) override;

 private:
  QString filter_;
  bool pressed_ = false;
  bool chosen_while_pressed_ = false;
};

}  // namespace zelta::editor
