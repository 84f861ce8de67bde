// SPDX-License-Identifier: Apache-2.0
#include "scope/window/scope_window.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>

#include "scope/window/menu_ids.h"
#include "scope/window/property_sheet.h"

namespace zelta::scope {

ScopeWindow::ScopeWindow(Oscillograph& model, QWidget* parent)
    : QAbstractScrollArea(parent), model_(model), font_(label_font()), menu_(this) {
  setObjectName("oscillograph");
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Every repaint copies the whole image: nothing needs erasing first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // With mouse tracking off, move events arrive only while a button is held, which is the only
  // time setCursorFrom wants them.
  viewport()->setMouseTracking(false);
  // The two checkable items get their check marks from the session in updateMenu just before each
  // pop-up, not from their own toggling.
  makeAction(kIdCursor, QCoreApplication::translate("Scope", "Выводить курсор"))->setCheckable(true);
  menu_.addSeparator();
  makeAction(kIdRecordToFile, QCoreApplication::translate("Scope", "Записывать в файл"))->setCheckable(true);
  menu_.addSeparator();
  makeAction(kIdChannels, QCoreApplication::translate("Scope", "Параметры каналов"));
  makeAction(kIdRecording, QCoreApplication::translate("Scope", "Параметры записи в файл"));
  makeAction(kIdGeneral, QCoreApplication::translate("Scope", "Общие параметры"));
  // The flag is flipped here. The item's own check state is overwritten by updateMenu at the next
  // pop-up, so the flag decides what is shown.
  connect(menu_.findChild<QAction*>(id_name(kIdCursor)), &QAction::triggered, this, [this] {
    view_.cursor_shown = !view_.cursor_shown;
    redraw();
  });
  // Only the model changes here. The check mark follows at the next updateMenu.
  connect(menu_.findChild<QAction*>(id_name(kIdRecordToFile)), &QAction::triggered, this,
          [this] { model_.set_recording_active(!model_.recording_active()); });
  connect(menu_.findChild<QAction*>(id_name(kIdChannels)), &QAction::triggered, this,
          [this] { openSheet(Page::kChannels); });
  connect(menu_.findChild<QAction*>(id_name(kIdRecording)), &QAction::triggered, this,
          [this] { openSheet(Page::kRecording); });
  connect(menu_.findChild<QAction*>(id_name(kIdGeneral)), &QAction::triggered, this,
          [this] { openSheet(Page::kGeneral); });
  // updateRanges also runs at each resize, once the viewport has its real size.
  model_.set_listener(this);
  updateRanges();
}

// Unregistering here stops the model from calling channels_changed or values_changed on a
// destroyed window.
ScopeWindow::~ScopeWindow() { model_.set_listener(nullptr); }

// The object name comes from the id, so that findChild(id_name(id)) finds the action again for
// connecting and for updateMenu.
QAction* ScopeWindow::makeAction(int id, const QString& text) {
  QAction* action = menu_.addAction(text);
  action->setObjectName(id_name(id));
  action->setParent(&menu_);
  return action;
}

// New channels may change the panel heights, so the scroll ranges are set again before the redraw.
void ScopeWindow::channels_changed() {
  updateRanges();
  redraw();
}

void ScopeWindow::values_changed() { redraw(); }

// Only marks the image stale and schedules a paint. Rendering waits for draw(), so several calls
// before one paint cost one render.
void ScopeWindow::redraw() {
  redraw_needed_ = true;
  viewport()->update();
}

// Vertical: total height less the client height, never below 0; for example 500 high in a 300
// client gives 0..200, paged by the smallest panel. Horizontal: buffer_size less the samples that
// fit in the width minus the 2-pixel margins; for example buffer 1000, width 404, tick 2 gives 200
// visible and a range of 0..800.
void ScopeWindow::updateRanges() {
  const QSize client = viewport()->size();
  const Layout& layout = model_.layout();
  const int tick = model_.settings().tick;
  verticalScrollBar()->setRange(0, std::max(0, layout.total_height - client.height()));
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setPageStep(std::max(1, layout.smallest_height));
  horizontalScrollBar()->setRange(0, std::max(0, model_.settings().buffer_size - (client.width() - 4) / tick));
  horizontalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setPageStep(1);
  // setRange may have pulled the values into the new range, so the view takes them back from the
  // bars.
  view_.vertical = verticalScrollBar()->value();
  view_.horizontal = horizontalScrollBar()->value();
}

void ScopeWindow::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const QSize client = viewport()->size();
  // An empty client gets a null image, which paintEvent fills instead and draw() never renders. A
  // new image starts undefined, hence the redraw.
  image_ = client.isEmpty() ? QImage() : QImage(client, QImage::Format_RGB32);
  updateRanges();
  redraw();
}

// The deltas are ignored: the view takes the absolute positions and the whole image is rendered
// again rather than shifted.
void ScopeWindow::scrollContentsBy(int, int) {
  view_.vertical = verticalScrollBar()->value();
  view_.horizontal = horizontalScrollBar()->value();
  redraw();
}

// Renders only when an image exists and is stale. The result can be a null image before the first
// non-empty resize.
const QImage& ScopeWindow::draw() {
  if (!image_.isNull() && redraw_needed_) {
    scope::render(image_, model_.channels(), model_.settings(), view_, font_, palette());
    redraw_needed_ = false;
  }
  return image_;
}

void ScopeWindow::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  // With WA_OpaquePaintEvent the whole viewport must be covered even without an image.
  if (image_.isNull()) {
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Button));
    return;
  }
  painter.drawImage(0, 0, draw());
}

// Points in the 2-pixel margin are ignored. The sample counts back from the right edge: width 404,
// tick 2, x 303 gives (404-303-2)/2 = 49, plus the horizontal scroll.
void ScopeWindow::setCursorFrom(const QPoint& point) {
  const QRect inside = viewport()->rect().adjusted(2, 2, -2, -2);
  if (!inside.contains(point)) return;
  const int position = view_.horizontal + (viewport()->width() - point.x() - 2) / model_.settings().tick;
  if (position == view_.cursor) return;
  view_.cursor = position;
  redraw();
}

void ScopeWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) setCursorFrom(event->position().toPoint());
}

void ScopeWindow::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) setCursorFrom(event->position().toPoint());
}

void ScopeWindow::updateMenu() {
  const MenuState state =
      menu_state(view_.cursor_shown, model_.running(), model_.recording_enabled(), model_.recording_active());
  const auto action = [this](int id) { return menu_.findChild<QAction*>(id_name(id)); };
  action(kIdCursor)->setChecked(state.cursor_checked);
  action(kIdRecordToFile)->setChecked(state.record_checked);
  action(kIdRecordToFile)->setEnabled(state.record_enabled);
  action(kIdChannels)->setEnabled(state.channels_enabled);
  action(kIdRecording)->setEnabled(state.recording_enabled);
}

// States are set just before showing, since the session may have changed since the last pop-up.
// exec blocks until the menu closes.
void ScopeWindow::contextMenuEvent(QContextMenuEvent* event) {
  updateMenu();
  menu_.exec(event->globalPos());
}

void ScopeWindow::openSheet(Page page) {
  // The host may republish the signal list first, unless a recording runs.
  if (!model_.recording_active()) model_.refresh();
  // Modal: this returns only after the sheet is closed.
  PropertySheet sheet(model_, page, this);
  sheet.exec();
}

}  // namespace zelta::scope
