// SPDX-License-Identifier: Apache-2.0
// The main frame's place on the screen and its bars' sizes, kept in the
// profile from one run to the next.
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <algorithm>

#include "editor/commands/command_ids.h"
#include "editor/frame/main_frame.h"
#include "editor/frame/placement.h"

namespace zelta::editor {

namespace {

const QString kPlacementGroup = QStringLiteral("Window size");
// The bars' docking, order and visibility as the toolkit keeps them.
const QString kBarStateKey = QStringLiteral("BarState/layout");

// A sizing bar's own section: its state name and control id.
struct BarSection {
  int id;
  const char* state;
};
constexpr BarSection kBarSections[] = {
    {kProjectBarId, "ProjectBarState"}, {kConsoleBarId, "ConsoleBarState"}, {kScopeBarId, "OscillographBarState"}};

// The three sizes a bar keeps: docked at the top or bottom, at a side, floating.
enum Placing { horizontal, vertical, floating };
constexpr const char* kPlacingNames[] = {"Horz", "Vert", "Float"};

QString size_key(const BarSection& b, Placing placing, const char* axis) {
  return QStringLiteral("%1-SCBar-%2/size%3%4")
      .arg(QLatin1String(b.state))
      .arg(b.id)
      .arg(QLatin1String(kPlacingNames[placing]), QLatin1String(axis));
}

QSize stored_size(const QSettings& s, const BarSection& b, Placing placing, const QSize& otherwise) {
  return {s.value(size_key(b, placing, "CX"), otherwise.width()).toInt(),
          s.value(size_key(b, placing, "CY"), otherwise.height()).toInt()};
}

Placing placing_of(const QMainWindow& frame, QDockWidget* dock) {
  if (dock->isFloating()) return floating;
  const Qt::DockWidgetArea area = frame.dockWidgetArea(dock);
  return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? vertical : horizontal;
}

// A first start fills most of the screen, centred.
QRect first_start_rect(const QWidget& frame) {
  const QScreen* screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
  const QRect available = screen->availableGeometry();
  QRect r(QPoint(), available.size() * 4 / 5);
  r.moveCenter(available.center());
  return r;
}

// What a bar gets before the user sized it: a share of the window that
// leaves most of it to the sheet, wide enough for type names.
QSize first_bar_size(int id, const QSize& window) {
  if (id == kConsoleBarId) return {window.width(), std::max(window.height() / 6, 100)};
  return {std::max(window.width() / 6, 140), window.height()};
}

}  // namespace

void CMainFrame::showAsLeft() {
  QSettings* s = setup_.settings;
  const QString rect = s ? s->value(kPlacementGroup + "/Rect").toString() : QString();
  const bool icon = s && s->value(kPlacementGroup + "/icon", 0).toInt() != 0;
  const bool max = s && s->value(kPlacementGroup + "/max", 0).toInt() != 0;
  setGeometry(rect.isEmpty() ? first_start_rect(*this) : parse_placement(rect));
  // The bars are laid out in the window at its own size, so that their
  // sizes are taken as they were and not squeezed into a smaller one.
  if (s) restoreState(s->value(kBarStateKey).toByteArray());
  restoreBarSizes();
  if (icon) {
    showMinimized();
  } else if (max) {
    showMaximized();
  } else {
    showNormal();
  }
  updateCommands();
}

void CMainFrame::restoreBarSizes() {
  QList<QDockWidget*> across, down;
  QList<int> widths, heights;
  for (const BarSection& b : kBarSections) {
    QDockWidget* dock = bar(b.id);
    const Placing placing = placing_of(*this, dock);
    const QSize first = first_bar_size(b.id, size());
    const QSize stored = setup_.settings ? stored_size(*setup_.settings, b, placing, first) : first;
    // A stored size below what the bar needs is not taken.
    const QSize least = dock->minimumSizeHint();
    if (placing == floating) {
      dock->resize(stored.expandedTo(least));
    } else if (placing == vertical && stored.width() >= least.width()) {
      across << dock;
      widths << stored.width();
    } else if (placing == horizontal && stored.height() >= least.height()) {
      down << dock;
      heights << stored.height();
    }
  }
  resizeDocks(across, widths, Qt::Horizontal);
  resizeDocks(down, heights, Qt::Vertical);
}

void CMainFrame::saveLayout() {
  QSettings* s = setup_.settings;
  if (!s) return;
  s->setValue(kPlacementGroup + "/Rect", placement_text(normalGeometry().isValid() ? normalGeometry() : geometry()));
  s->setValue(kPlacementGroup + "/icon", isMinimized() ? 1 : 0);
  s->setValue(kPlacementGroup + "/max", isMaximized() ? 1 : 0);
  for (const BarSection& b : kBarSections) {
    QDockWidget* dock = bar(b.id);
    const Placing now = placing_of(*this, dock);
    // All six values are written; only the bar's present placing is measured.
    for (const Placing placing : {horizontal, vertical, floating}) {
      const QSize size = placing == now && dock->isVisible() ? dock->size() : stored_size(*s, b, placing, dock->size());
      s->setValue(size_key(b, placing, "CX"), size.width());
      s->setValue(size_key(b, placing, "CY"), size.height());
    }
  }
  s->setValue(kBarStateKey, saveState());
  s->sync();
}

}  // namespace zelta::editor
