// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/app/debugger_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelta::bxe {

namespace {

// Gives the kind shown in the third column. The strings are only marked here and translated in
// refresh with the "Variables" context, the same context and texts the variables dialog uses for
// its kind buttons. Temps fall through to "Переменная".
const char* table_name(runa::ItemTable table) {
  switch (table) {
    case runa::ItemTable::kInputs: return QT_TRANSLATE_NOOP("Variables", "Вход");
    case runa::ItemTable::kOutputs: return QT_TRANSLATE_NOOP("Variables", "Выход");
    case runa::ItemTable::kTemps: break;
  }
  return QT_TRANSLATE_NOOP("Variables", "Переменная");
}

}  // namespace

// Sets up a read-only three-column table whose viewport clicks go to eventFilter, a checkable
// start button that drives timer_, and a quit button that accepts. clock_ starts here, so each
// step gets the milliseconds since the dialog opened. refresh fills the rows at once from the
// started debugger.
DebuggerDialog::DebuggerDialog(Debugger& debugger, QWidget* parent) : QDialog(parent), debugger_(debugger) {
  setWindowTitle(QCoreApplication::translate("Bxewin", "Отладка"));
  table_ = new QTableWidget(0, 3);
  table_->setObjectName("values");
  table_->setHorizontalHeaderLabels({QCoreApplication::translate("Bxewin", "Имя"),
                                     QCoreApplication::translate("Bxewin", "Значение"),
                                     QCoreApplication::translate("Bxewin", "Вид")});
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  // The filter goes on the viewport, not on the table, because an item view receives its mouse
  // events through its viewport.
  table_->viewport()->installEventFilter(this);
  start_ = new QPushButton(QCoreApplication::translate("Bxewin", "Старт"));
  start_->setObjectName("start");
  // Checkable, so that startOrPause can read the button's new state to decide between running and
  // pausing.
  start_->setCheckable(true);
  auto* quit = new QPushButton(QCoreApplication::translate("Bxewin", "Выход"));
  quit->setObjectName("quit");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(start_);
  buttons->addStretch();
  buttons->addWidget(quit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addLayout(buttons);
  resize(420, 480);

  connect(start_, &QPushButton::clicked, this, &DebuggerDialog::startOrPause);
  connect(quit, &QPushButton::clicked, this, &QDialog::accept);
  // Each tick of the timer runs one debugger step and then redraws the values.
  connect(&timer_, &QTimer::timeout, this, &DebuggerDialog::step);
  clock_.start();
  refresh();
}

// clicked fires after the button has toggled, so checked means it was just started and steps come
// every kDebugStepMs (100 ms). Pausing stops only the timer; clock_ keeps running, so the next
// step gets the real elapsed time.
void DebuggerDialog::startOrPause() {
  if (start_->isChecked()) {
    timer_.start(kDebugStepMs);
  } else {
    timer_.stop();
  }
}

void DebuggerDialog::step() {
  // elapsed() is a 64-bit count of milliseconds, and the cast keeps only its low 32 bits.
  debugger_.step(static_cast<std::uint32_t>(clock_.elapsed()));
  refresh();
}

void DebuggerDialog::refresh() {
  const std::vector<DebugItem> items = debugger_.items();
  // The row count follows the item list on every call. Cells that already exist are reused and
  // only missing ones are created, so a refresh every 100 ms adds no new items once the table is
  // filled.
  table_->setRowCount(static_cast<int>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int row = static_cast<int>(i);
    const auto cell = [&](int column, const QString& text) {
      if (!table_->item(row, column)) table_->setItem(row, column, new QTableWidgetItem);
      table_->item(row, column)->setText(text);
    };
    cell(0, QString::fromStdString(items[i].name));
    cell(1, QString::fromStdString(items[i].text));
    cell(2, QCoreApplication::translate("Variables", table_name(items[i].table)));
  }
}

bool DebuggerDialog::eventFilter(QObject* watched, QEvent* event) {
  // Of quick clicks every second one arrives as a double click: each is a
  // click all the same.
  const bool click = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  // Only presses and double clicks on the viewport are handled here; every other event goes to the
  // base filter.
  if (watched != table_->viewport() || !click) return QDialog::eventFilter(watched, event);
  const auto* press = static_cast<QMouseEvent*>(event);
  // rowAt returns -1 for a click below the last row, and the check that follows rejects it.
  const int row = table_->rowAt(press->position().toPoint().y());
  const std::vector<DebugItem> items = debugger_.items();
  // Clicks on output or temp rows, or on empty space, are swallowed by returning true, so the
  // table itself never sees them and only inputs can change.
  if (row < 0 || static_cast<std::size_t>(row) >= items.size() ||
      items[static_cast<std::size_t>(row)].table != runa::ItemTable::kInputs) {
    return true;
  }
  // The debugger is addressed by the item's own index, not by its table row. Buttons other than
  // left and right change nothing but still refresh.
  if (press->button() == Qt::LeftButton) debugger_.lower(items[static_cast<std::size_t>(row)].index);
  if (press->button() == Qt::RightButton) debugger_.raise(items[static_cast<std::size_t>(row)].index);
  refresh();
  return true;
}

}  // namespace zelta::bxe
