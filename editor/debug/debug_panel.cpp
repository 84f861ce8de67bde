#include "editor/debug/debug_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "editor/dialogs/control_ids.h"

namespace zelta::editor {


namespace {

QLineEdit* count_field(int id, const QString& label, QWidget* parent, QHBoxLayout* layout) {
  auto* name = new QLabel(label, parent);
  auto* field = new QLineEdit(QStringLiteral("0"), parent);
  field->setObjectName(id_name(id));
  field->setReadOnly(true);
  field->setAlignment(Qt::AlignRight);
  field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 8);
  name->setBuddy(field);
  layout->addWidget(name);
  layout->addWidget(field);
  return field;
}

}  // namespace

DebugPanel::DebugPanel(std::initializer_list<QAction*> actions, QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 0, 2, 0);
  for (QAction* action : actions) {
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setObjectName(QStringLiteral("button_") + action->objectName());
    layout->addWidget(button);
  }
  layout->addSpacing(8);
  iteration_ = count_field(kIterationFieldId, QStringLiteral("Итерация"), this, layout);
  total_ = count_field(kTotalFieldId, QStringLiteral("Всего"), this, layout);
}

void DebugPanel::showSteps(int iteration, int total) {
  iteration_->setText(QString::number(iteration));
  total_->setText(QString::number(total));
}

}  // namespace zelta::editor
