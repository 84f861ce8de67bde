// SPDX-License-Identifier: Apache-2.0
#include "editor/debug/module_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/debug/debug_session.h"
#include "editor/debug/dialog_buttons.h"
#include "editor/dialogs/control_ids.h"
#include "editor/dialogs/fit_text.h"

namespace zelta::editor {

namespace {

// Makes a titled box that lays WIDGETS out left to right in the order given.
QGroupBox* group(const QString& title, QWidget* parent, std::initializer_list<QWidget*> widgets) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QHBoxLayout(box);
  for (QWidget* w : widgets) layout->addWidget(w);
  return box;
}

// A read-only field named by its id, so it can be found by that name.
QLineEdit* read_only_edit(int id, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(id_name(id));
  edit->setReadOnly(true);
  return edit;
}

// Qt's open-file dialog, starting at the field's text; cancelling returns an empty string, which
// the browse handler ignores.
QString open_file_dialog(QWidget* parent, const QString& current) {
  return QFileDialog::getOpenFileName(parent, QString(), current);
}

// Paths, module names and parameters are the file system's and the
// configuration's UTF-8.
QString text_of(const std::string& text) { return QString::fromStdString(text); }

// Plug-ins give their banner and maker on two lines; a one-line field shows
// them side by side.
QString one_line(const std::string& text) {
  // Example: "Sim 1.0\nMaker" becomes "Sim 1.0 Maker".
  return QString::fromStdString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace

ModuleDialog::ModuleDialog(DebugSession& session, QWidget* parent, FileChooser choose_file)
    : QDialog(parent), session_(session), choose_file_(choose_file ? std::move(choose_file) : open_file_dialog) {
  setObjectName(id_name(kModuleDialogId));
  setWindowTitle(QCoreApplication::translate("Debug", "Параметры модуля отладки"));

  modules_ = new QComboBox(this);
  modules_->setObjectName(id_name(kModuleListId));
  file_ = new QLineEdit(this);
  file_->setObjectName(id_name(kFileEditId));
  file_->setMinimumWidth(320);
  auto* browse = new QPushButton(QStringLiteral("..."), this);
  browse->setObjectName(id_name(kFileBrowseId));
  parameters_ = new QComboBox(this);
  parameters_->setObjectName(id_name(kParametersComboId));
  parameters_->setEditable(true);
  // NoInsert keeps typed text out of the list; accept_module_parameters records it in the recent
  // parameters instead.
  parameters_->setInsertPolicy(QComboBox::NoInsert);
  name_ = read_only_edit(kModuleNameId, this);
  version_ = read_only_edit(kModuleVersionId, this);

  QDialogButtonBox* buttons = ok_cancel_buttons(this, QCoreApplication::translate("Debug", "Отладка"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group(QCoreApplication::translate("Debug", "Подгружаемый модуль"), this, {modules_}));
  layout->addWidget(group(QCoreApplication::translate("Debug", "Файл"), this, {file_, browse}));
  layout->addWidget(group(QCoreApplication::translate("Debug", "Дополнительные параметры"), this, {parameters_}));
  QGroupBox* about = group(QCoreApplication::translate("Debug", "Имя модуля и версия"), this, {name_, version_});
  // The name field takes three shares of the row's width, the version field one.
  static_cast<QHBoxLayout*>(about->layout())->setStretch(0, 3);
  layout->addWidget(about);
  layout->addWidget(buttons);

  const Config& config = session_.config();
  // The list is filled before enter_module_dialog, so its returned index matches the item
  // positions; -1 leaves no item current.
  for (const std::string& module : config.debug_modules) modules_->addItem(text_of(module));
  const int selected = session_.enter_module_dialog();
  modules_->setCurrentIndex(selected);
  showModule();
  file_->setText(text_of(session_.initial_file_field()));
  for (const std::string& recent : config.recent_parameters) parameters_->addItem(text_of(recent));
  parameters_->setEditText(text_of(config.last_parameters));

  // Connected only after the setup above, so filling the list and setting its index do not bind
  // the module a second time.
  connect(modules_, &QComboBox::currentIndexChanged, this, &ModuleDialog::moduleChosen);
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString chosen = choose_file_(this, file_->text());
    if (!chosen.isEmpty()) file_->setText(chosen);
  });
}

void ModuleDialog::moduleChosen(int index) {
  // Every change of module rebinds it; when binding fails, the name and version fields come out
  // empty.
  session_.select_module(index);
  showModule();
}

void ModuleDialog::showModule() {
  name_->setText(one_line(session_.module_name()));
  fit_to_text(name_, {name_->text()});
  // The version is shown on one line like the name.
  version_->setText(one_line(session_.module_version()));
  // The banner's start names the simulator.
  name_->setCursorPosition(0);
}

void ModuleDialog::accept() {
  // Stores the file and the parameters before the base accept closes the dialog with Accepted.
  session_.accept_module_parameters(file_->text().toStdString(), parameters_->currentText().toStdString());
  QDialog::accept();
}

bool ask_module_parameters(QWidget* parent, DebugSession& session) {
  // The constructor has already bound the last module; that binding stays even when the user
  // cancels.
  ModuleDialog dialog(session, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace zelta::editor
