// SPDX-License-Identifier: Apache-2.0
// "Отладка": every input, output and temp value of the running scheme;
// "Старт" runs or pauses the steps, a left click on an input lowers it and a
// right click raises it, "Выход" closes.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include "boolexpr/model/debugger.h"

class QPushButton;
class QTableWidget;

namespace zelta::bxe {

constexpr int kDebugStepMs = 100;

class DebuggerDialog : public QDialog {
  Q_OBJECT

 public:
  // The debugger must be started.
  explicit DebuggerDialog(Debugger& debugger, QWidget* parent = nullptr);

  // One step at the time the dialog has run so far.
  void step();
  QTableWidget* table() const { return table_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void startOrPause();
  void refresh();

  Debugger& debugger_;
  QTableWidget* table_;
  QPushButton* start_;
  QTimer timer_;
  QElapsedTimer clock_;
};

}  // namespace zelta::bxe
