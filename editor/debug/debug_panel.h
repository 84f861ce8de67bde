// The debug panel's contents: the four debug commands as buttons and the
// step counts of the run, "Итерация" (timer steps since "Старт") and "Всего"
// (all steps of the run).
#pragma once

#include <QWidget>

class QAction;
class QLineEdit;

namespace zelta::editor {

inline constexpr int kIterationFieldId = 1077;
inline constexpr int kTotalFieldId = 1078;

class DebugPanel : public QWidget {
  Q_OBJECT

 public:
  // ACTIONS are the commands' actions, shown as buttons in that order.
  DebugPanel(std::initializer_list<QAction*> actions, QWidget* parent = nullptr);
  void showSteps(int iteration, int total);

 private:
  QLineEdit* iteration_;
  QLineEdit* total_;
};

}  // namespace zelta::editor
