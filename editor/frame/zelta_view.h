// SPDX-License-Identifier: Apache-2.0
// The diagram view: a scroll area over the 256 by 256 cell sheet that draws
// the diagram through the view library and turns the mouse and keys into the
// editing operations of DiagramEditor.
#pragma once

#include <QAbstractScrollArea>
#include <QPoint>

#include "editor/frame/diagram_editor.h"

class QMenu;
class QMimeData;

namespace zelta::editor {

inline constexpr int kContextMenuId = 158;

class CZeltaView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  CZeltaView(DiagramEditor& editor, QWidget* parent = nullptr);

  DiagramEditor& editor() { return editor_; }
  // Layout, link rebuild and routing, then a full redraw.
  void refresh();

  int cellSize() const { return editor_.cell(); }
  bool zoomIn();
  bool zoomOut();

  bool gridShown() const { return grid_; }
  void setGridShown(bool shown);
  // In debug mode the texts show values and editing is off.
  bool debugMode() const { return debug_; }
  void setDebugMode(bool on);

  // The pop-up menu shown on a right click over a selection.
  void setContextMenu(QMenu* menu) { context_menu_ = menu; }
  // The sheet point under the mouse cursor, or (-1, -1) when it is outside.
  QPoint cursorSheetPoint() const;
  QPoint sheetPoint(const QPoint& viewport_point) const;
  // The element just added, alone selected (else the selection as it is),
  // follows the mouse until a click drops it; Escape leaves it where it was
  // put.
  // The selection follows the mouse until a click puts it down. With
  // ONE_STEP the placing joins the undo step before it (a paste).
  void startPlacing(bool one_step = false);
  bool placing() const { return placing_; }
  // Scrolls so that sheet rectangle RECT is seen, centred when it was not.
  void showSheetRect(const QRect& rect);

 Q_SIGNALS:
  // The diagram changed through the mouse (a snapshot was pushed).
  void diagramChanged();
  // A double click on a block: its type's own scheme should open.
  void openTypeRequested(int block);
  void zoomChanged(int cell);
  void debugModeChanged(bool on);
  // In debug mode: a click selected scheme input INPUT for a new value.
  void debugInputClicked(int input);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  // A block type from the project bar: inserted where it is dropped.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void updateScrollBars();
  void zoomed();
  void drawMoveOutline(class QPainter& painter) const;
  void drawBand(class QPainter& painter) const;
  void startBand(const QPoint& at, bool adds);
  void finishMove(const QPoint& at);
  void debugClick(const QPoint& at);
  bool takesDrop(const QMimeData* data) const;

  DiagramEditor& editor_;
  bool grid_ = false;
  bool debug_ = false;
  QMenu* context_menu_ = nullptr;
  bool moving_ = false;
  bool placing_ = false;
  bool placing_amends_ = false;  // the placing finishes a paste: one undo step with it
  // A rubber band dragged over empty sheet selects what it covers; with
  // Shift or Ctrl it adds to the selection.
  bool band_ = false;
  bool band_adds_ = false;
  QPoint band_from_;
  QPoint band_to_;
  QPoint move_from_;
  QPoint move_to_;
};

}  // namespace zelta::editor
