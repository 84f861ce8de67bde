// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/zelta_view.h"

#include <utility>

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "editor/document/block_drop.h"
#include "editor/frame/block_type_drag.h"
#include "editor/view/painter.h"
#include "editor/view/zoom.h"

namespace zelta::editor {

// Mouse tracking stays off until a link drag or a placing needs moves without a pressed button.
// Opaque painting is possible because paintEvent fills every exposed pixel. model.shown() runs
// before the scroll bars are sized from the current cell.
CZeltaView::CZeltaView(DiagramEditor& editor, QWidget* parent) : QAbstractScrollArea(parent), editor_(editor) {
  setObjectName(QStringLiteral("CZeltaView"));
  viewport()->setMouseTracking(false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAcceptDrops(true);
  editor_.model.shown();
  updateScrollBars();
}

// The editor recomputes first, then the scroll ranges follow the cell size, which may have
// changed, and only then is the viewport repainted.
void CZeltaView::refresh() {
  editor_.update();
  updateScrollBars();
  viewport()->update();
}

// A move or placing in progress is dropped because its points were taken at the old scale. The new
// cell size is then emitted.
void CZeltaView::zoomed() {
  moving_ = placing_ = false;
  viewport()->setMouseTracking(false);
  refresh();
  Q_EMIT zoomChanged(editor_.cell());
}

// Returns false and changes nothing when the model refuses to zoom any further.
bool CZeltaView::zoomIn() {
  if (!editor_.model.zoom_in()) return false;
  zoomed();
  return true;
}

bool CZeltaView::zoomOut() {
  if (!editor_.model.zoom_out()) return false;
  zoomed();
  return true;
}

void CZeltaView::setGridShown(bool shown) {
  grid_ = shown;
  viewport()->update();
}

void CZeltaView::setDebugMode(bool on) {
  debug_ = on;
  viewport()->update();
  Q_EMIT debugModeChanged(on);
}

// Adds the scroll offsets: a click at (20, 30) in the viewport with the scroll at (100, 0) is
// sheet point (120, 30).
QPoint CZeltaView::sheetPoint(const QPoint& p) const {
  return p + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// (-1, -1) means the cursor is outside the viewport; startPlacing tests only x for this.
QPoint CZeltaView::cursorSheetPoint() const {
  const QPoint local = viewport()->mapFromGlobal(QCursor::pos());
  if (!viewport()->rect().contains(local)) return {-1, -1};
  return sheetPoint(local);
}

// When the rectangle is not wholly visible, the page is centred on it. The scroll bars clamp the
// values to their ranges near the sheet's edges.
void CZeltaView::showSheetRect(const QRect& rect) {
  const QRect page(sheetPoint({0, 0}), viewport()->size());
  if (page.contains(rect)) return;
  horizontalScrollBar()->setValue(rect.center().x() - page.width() / 2);
  verticalScrollBar()->setValue(rect.center().y() - page.height() / 2);
}

// The range is the sheet size less the page, and never below zero. A 2000-pixel sheet in an
// 800-pixel-wide viewport scrolls from 0 to 1200. An arrow key moves by one cell.
void CZeltaView::updateScrollBars() {
  const int sheet = view::sheet_pixels(editor_.cell());
  const QSize page = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, sheet - page.width()));
  verticalScrollBar()->setRange(0, std::max(0, sheet - page.height()));
  horizontalScrollBar()->setPageStep(page.width());
  verticalScrollBar()->setPageStep(page.height());
  horizontalScrollBar()->setSingleStep(editor_.cell());
  verticalScrollBar()->setSingleStep(editor_.cell());
}

void CZeltaView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

// paintEvent draws from the current scroll offsets, so the whole viewport is repainted instead of
// shifting pixels.
void CZeltaView::scrollContentsBy(int, int) { viewport()->update(); }

void CZeltaView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
  // After this translation, everything is drawn in sheet coordinates.
  painter.translate(-offset);
  // Only the exposed part of the sheet is drawn; beyond the sheet stays grey.
  const QRect exposed = event->rect().translated(offset);
  const QRect sheet(0, 0, view::sheet_pixels(editor_.cell()), view::sheet_pixels(editor_.cell()));
  // The exposed area is filled dark first; the sheet part is then drawn over it, so only the area
  // past the sheet stays dark.
  painter.fillRect(exposed, palette().color(QPalette::Dark));
  const QRect clip = exposed.intersected(sheet);
  if (clip.isEmpty()) return;
  editor_.model.paint(painter, editor_.doc.scheme, clip, grid_, debug_);
  // The move outline and then the band are drawn over the diagram, so they stay visible above the
  // elements.
  if (moving_) drawMoveOutline(painter);
  if (band_) drawBand(painter);
}

void CZeltaView::drawBand(QPainter& painter) const {
  // A light wash shows what the band covers even where links cross its edge.
  painter.setPen(QPen(QColor(0, 70, 180), 1, Qt::DashLine));
  painter.setBrush(QColor(0, 110, 230, 40));
  // normalized lets the band be dragged up or to the left of its start.
  painter.drawRect(QRect(band_from_, band_to_).normalized());
}

// Only a dashed picture moves with the mouse: each selected element of the four tables is
// outlined, shifted by the mouse's travel. The elements themselves move only in finishMove.
void CZeltaView::drawMoveOutline(QPainter& painter) const {
  const QPoint delta = move_to_ - move_from_;
  const int s = editor_.cell();
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  const auto outline = [&](const auto& table) {
    for (const auto& r : table) {
      if (r.selected) painter.drawRect(view::cell_rect(r.x, r.y, r.width, r.height, s).translated(delta));
    }
  };
  const Scheme& scheme = editor_.doc.scheme;
  outline(scheme.blocks);
  outline(scheme.inputs);
  outline(scheme.constants);
  outline(scheme.outputs);
}

// The newly added elements become the only selection. Their united rectangle is the group that
// follows the mouse. If the union is empty, nothing starts.
void CZeltaView::startPlacing(bool one_step) {
  editor_.select_only_added();
  const Scheme& s = editor_.doc.scheme;
  QRect selected;
  const auto unite = [&](const auto& table) {
    for (const auto& r : table) {
      if (r.selected) selected |= view::cell_rect(r.x, r.y, r.width, r.height, editor_.cell());
    }
  };
  unite(s.blocks);
  unite(s.inputs);
  unite(s.constants);
  unite(s.outputs);
  if (selected.isEmpty()) return;
  placing_ = moving_ = true;
  placing_amends_ = one_step;
  // The group's top-left corner is tied to the cursor. When the cursor is outside the viewport,
  // the outline starts where the elements already are.
  move_from_ = selected.topLeft();
  const QPoint cursor = cursorSheetPoint();
  move_to_ = cursor.x() < 0 ? move_from_ : cursor;
  viewport()->setMouseTracking(true);
  viewport()->update();
}

void CZeltaView::finishMove(const QPoint& at) {
  moving_ = placing_ = false;
  viewport()->setMouseTracking(false);
  const QPoint delta = at - move_from_;
  // std::exchange reads the amend flag and clears it in one step, so no later move inherits it.
  const bool amend = std::exchange(placing_amends_, false);
  // When move_selected reports no change, the diagram is left alone and only the outline is
  // cleared by a repaint.
  if (editor_.move_selected(delta.x(), delta.y(), amend)) {
    refresh();
    Q_EMIT diagramChanged();
  } else {
    viewport()->update();
  }
}

void CZeltaView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = sheetPoint(event->position().toPoint());
  // While placing, the left press drops the group and other buttons do nothing. The release then
  // finds moving_ already cleared.
  if (placing_) {
    if (event->button() == Qt::LeftButton) finishMove(at);
    return;
  }
  if (event->button() == Qt::RightButton) {
    editor_.select_at(at.x(), at.y());
    viewport()->update();
    // The context menu opens only outside debug mode, and only when the right click left something
    // selected.
    if (!debug_ && context_menu_ != nullptr && editor_.any_selected())
      context_menu_->popup(event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  if (debug_) {
    debugClick(at);
    return;
  }
  // With Shift or Ctrl held, a press on an element toggles it; a press on empty sheet starts a
  // band that adds to the selection.
  const bool adds = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  if (adds && editor_.toggle_at(at.x(), at.y())) {
    viewport()->update();
    return;
  }
  if (adds) {
    startBand(at, true);
    return;
  }
  // link_drag turns tracking on so the link follows the mouse. element_move starts the outline at
  // the press point. A press on nothing starts a band that replaces the selection.
  switch (editor_.press(at.x(), at.y())) {
    case PressResult::inversion:
      refresh();
      Q_EMIT diagramChanged();
      return;
    case PressResult::link_drag: viewport()->setMouseTracking(true); break;
    case PressResult::element_move:
      moving_ = true;
      move_from_ = move_to_ = at;
      break;
    case PressResult::nothing: startBand(at, false); break;
  }
  viewport()->update();
}

// In debug mode only inputs react. The first input under the point becomes the only selected input
// and its index is emitted; a click elsewhere does nothing.
void CZeltaView::debugClick(const QPoint& at) {
  std::vector<Input>& inputs = editor_.doc.scheme.inputs;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const Input& r = inputs[i];
    if (!view::cell_rect(r.x, r.y, r.width, r.height, editor_.cell()).contains(at)) continue;
    for (Input& other : inputs) other.selected = false;
    inputs[i].selected = true;
    viewport()->update();
    Q_EMIT debugInputClicked(static_cast<int>(i));
    return;
  }
}

// A link drag takes precedence over a move, and a move over a band. Without tracking, these events
// arrive only while a button is held.
void CZeltaView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = sheetPoint(event->position().toPoint());
  if (editor_.dragging()) {
    editor_.drag_to(at.x(), at.y());
    viewport()->update();
  } else if (moving_) {
    move_to_ = at;
    viewport()->update();
  } else if (band_) {
    band_to_ = at;
    viewport()->update();
  }
}

void CZeltaView::startBand(const QPoint& at, bool adds) {
  band_ = true;
  band_adds_ = adds;
  band_from_ = band_to_ = at;
  viewport()->update();
}

// The release ends a link drag or a move; a placing is ended by the next press instead. A band
// selects from its start to the release point, adding to the selection when band_adds_ is set.
void CZeltaView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = sheetPoint(event->position().toPoint());
  if (editor_.dragging()) {
    viewport()->setMouseTracking(false);
    editor_.release(at.x(), at.y());
    refresh();
    Q_EMIT diagramChanged();
  } else if (moving_ && !placing_) {
    finishMove(at);
  } else if (band_) {
    band_ = false;
    editor_.select_in({band_from_.x(), band_from_.y(), at.x(), at.y()}, band_adds_);
    viewport()->update();
  }
}

void CZeltaView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || debug_) return;
  // A negative index means no block is selected, and nothing is asked to open.
  const int block = editor_.first_selected_block();
  if (block >= 0) Q_EMIT openTypeRequested(block);
}

// Only a block-type drag is taken, and none in debug mode.
bool CZeltaView::takesDrop(const QMimeData* data) const {
  return !debug_ && data && data->hasFormat(QString::fromLatin1(kBlockTypeMime));
}

// Entry gives the same answer as movement, so the cursor shows the same acceptance from the first
// moment.
void CZeltaView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void CZeltaView::dragMoveEvent(QDragMoveEvent* event) {
  // Anything else (a file) is left to the frame.
  if (takesDrop(event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void CZeltaView::dropEvent(QDropEvent* event) {
  if (!takesDrop(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  const QPoint at = sheetPoint(event->position().toPoint());
  const QByteArray type = event->mimeData()->data(QString::fromLatin1(kBlockTypeMime));
  // A negative result means no block was placed, and the diagram is left as it was.
  if (drop_block(editor_.doc, type.toStdString(), at.x(), at.y(), editor_.cell()) < 0) return;
  refresh();
  // The dropped block becomes the only selection after the editor has been refreshed.
  editor_.select_only_added();
  viewport()->update();
  Q_EMIT diagramChanged();
}

void CZeltaView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  const bool keypad = event->modifiers() & Qt::KeypadModifier;
  switch (event->key()) {
    case Qt::Key_Escape:
      // Outside placing, Escape goes to the base class. During placing it drops the outline and
      // leaves the elements where they already were, because move_selected is never called.
      if (!placing_) return QAbstractScrollArea::keyPressEvent(event);
      moving_ = placing_ = placing_amends_ = false;
      viewport()->setMouseTracking(false);
      viewport()->update();
      break;
    case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Home:
      h->setValue(h->minimum());
      v->setValue(v->minimum());
      break;
    case Qt::Key_End:
      h->setValue(h->maximum());
      v->setValue(v->maximum());
      break;
    case Qt::Key_Up: v->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_Left: h->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: h->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    // Only the keypad's plus and minus zoom; the main keyboard's are passed on unhandled.
    case Qt::Key_Plus:
      if (!keypad) return QAbstractScrollArea::keyPressEvent(event);
      zoomIn();
      break;
    case Qt::Key_Minus:
      if (!keypad) return QAbstractScrollArea::keyPressEvent(event);
      zoomOut();
      break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  // Every key handled by the switch is accepted here; keys passed on return before this line.
  event->accept();
}

}  // namespace zelta::editor
