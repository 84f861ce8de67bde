// SPDX-License-Identifier: Apache-2.0
// The debug panel's contents: the four debug commands and the step counts of
// the run, "Итерация" (timer steps since "Старт") and "Всего" (all steps of
// the run). They are items of the panel's tool bar, so a narrow window moves
// the ones that do not fit into the bar's overflow menu.
#pragma once

#include <initializer_list>

class QAction;
class QLineEdit;
class QToolBar;

namespace zelta::editor {

inline constexpr int kIterationFieldId = 1077;
inline constexpr int kTotalFieldId = 1078;

class DebugPanel {
 public:
  // Adds ACTIONS, in that order, and the two count fields to BAR.
  DebugPanel(QToolBar* bar, std::initializer_list<QAction*> actions);
  void showSteps(int iteration, int total);

 private:
  QLineEdit* iteration_;
  QLineEdit* total_;
};

}  // namespace zelta::editor
