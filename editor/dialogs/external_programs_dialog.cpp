// SPDX-License-Identifier: Apache-2.0
#include "editor/dialogs/external_programs_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialogs/fit_text.h"

namespace zelta::editor {

namespace {

// Object names take the form "id" followed by the number, e.g. 1061 gives "id1061".
QString id_name(int id) { return QStringLiteral("id%1").arg(id); }

}  // namespace

ExternalProgramsDialog::ExternalProgramsDialog(QStringList names, QStringList templates, QWidget* parent)
    : QDialog(parent), templates_(std::move(templates)) {
  setObjectName(id_name(kExternalProgramsDialogId));
  setWindowTitle(QCoreApplication::translate("Dialogs", "Внешние программы обработки"));

  names_box_ = new QComboBox(this);
  names_box_->setObjectName(id_name(kProgramNameComboId));
  names_box_->addItems(names);
  command_line_ = new QLineEdit(this);
  command_line_->setObjectName(id_name(kCommandLineEditId));
  command_line_->setMinimumWidth(360);
  // Every command line shows whole.
  fit_to_text(command_line_, templates_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* run =
      buttons->addButton(QCoreApplication::translate("Dialogs", "Выполнить"), QDialogButtonBox::AcceptRole);
  // The two buttons are named "IDOK" and "IDCANCEL" rather than numeric ids, and are found by
  // those names.
  run->setObjectName(QStringLiteral("IDOK"));
  // Being the default, Run is pressed by Enter in the command line field.
  run->setDefault(true);
  QPushButton* close =
      buttons->addButton(QCoreApplication::translate("Dialogs", "Закрыть"), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("IDCANCEL"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  auto* name_label = new QLabel(QCoreApplication::translate("Dialogs", "Имя программы обработчика:"), this);
  name_label->setBuddy(names_box_);
  layout->addWidget(name_label);
  layout->addWidget(names_box_);
  auto* line_label = new QLabel(QCoreApplication::translate("Dialogs", "Строка запуска:"), this);
  line_label->setBuddy(command_line_);
  layout->addWidget(line_label);
  layout->addWidget(command_line_);
  layout->addWidget(buttons);

  // The connection is made only after addItems, so filling the box triggers nothing; the explicit
  // call shows the template of the item addItems made current, or clears the line when NAMES is
  // empty.
  connect(names_box_, &QComboBox::currentIndexChanged, this, &ExternalProgramsDialog::showTemplateOf);
  showTemplateOf(names_box_->currentIndex());
}

// The text may differ from the template, because the user can edit it.
QString ExternalProgramsDialog::commandLine() const { return command_line_->text(); }

void ExternalProgramsDialog::showTemplateOf(int index) {
  // An index outside TEMPLATES clears the line instead of reading past the list: -1 for an empty
  // box, or any name past the end when NAMES is the longer list.
  command_line_->setText(index >= 0 && index < templates_.size() ? templates_[index] : QString());
}

}  // namespace zelta::editor
