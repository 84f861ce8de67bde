// SPDX-License-Identifier: Apache-2.0
// The oscillograph window: the channels drawn into an off-screen image, the
// cursor set by mouse, both scroll bars and the pop-up menu.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QMenu>

#include "scope/model/oscillograph.h"
#include "scope/window/renderer.h"
#include "scope/window/sheet_layout.h"

namespace zelta::scope {

class ScopeWindow : public QAbstractScrollArea, public ModelListener {
  Q_OBJECT

 public:
  ScopeWindow(Oscillograph& model, QWidget* parent);
  ~ScopeWindow() override;

  // ModelListener
  void channels_changed() override;
  void values_changed() override;

  const ViewState& view() const { return view_; }
  QMenu& menu() { return menu_; }
  // Repaints from the image as it is.
  void invalidate() { viewport()->update(); }
  // Sets the menu's check marks and enabled states from the session.
  void updateMenu();
  // Opens the property sheet on a page (modal).
  void openSheet(Page page);
  // The image as last drawn (for looking at it without a screen).
  const QImage& image() const { return image_; }
  // Draws now if needed and returns the image.
  const QImage& draw();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void redraw();
  void updateRanges();
  void setCursorFrom(const QPoint& point);
  QAction* makeAction(int id, const QString& text);

  Oscillograph& model_;
  QImage image_;
  bool redraw_needed_ = true;
  ViewState view_;
  QFont font_;
  QMenu menu_;
};

}  // namespace zelta::scope
