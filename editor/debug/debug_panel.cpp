// SPDX-License-Identifier: Apache-2.0
#include "editor/debug/debug_panel.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include "editor/dialogs/control_ids.h"

namespace zelta::editor {

namespace {

// Builds one labelled count field on BAR. The field is read-only and right-aligned, and starts at
// "0". It is named by its id so it can be found by that name. The label is its buddy.
QLineEdit* count_field(int id, const QString& label, QToolBar* bar) {
  auto* name = new QLabel(label + QLatin1Char(' '), bar);
  auto* field = new QLineEdit(QStringLiteral("0"), bar);
  field->setObjectName(id_name(id));
  field->setReadOnly(true);
  field->setAlignment(Qt::AlignRight);
  // Sized for seven digits in the field's own font plus 8 pixels; the width is fixed, so a longer
  // count does not widen the field.
  field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 8);
  name->setBuddy(field);
  bar->addWidget(name);
  bar->addWidget(field);
  return field;
}

}  // namespace

DebugPanel::DebugPanel(QToolBar* bar, std::initializer_list<QAction*> actions) {
  for (QAction* action : actions) bar->addAction(action);
  bar->addSeparator();
  iteration_ = count_field(kIterationFieldId, QCoreApplication::translate("Debug", "Итерация"), bar);
  bar->addSeparator();
  total_ = count_field(kTotalFieldId, QCoreApplication::translate("Debug", "Всего"), bar);
}

// Replaces both field texts with the counts written in decimal; nothing else changes them once the
// panel is built.
void DebugPanel::showSteps(int iteration, int total) {
  iteration_->setText(QString::number(iteration));
  total_->setText(QString::number(total));
}

}  // namespace zelta::editor
