// SPDX-License-Identifier: Apache-2.0
#include "editor/debug/value_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/debug/dialog_buttons.h"
#include "editor/dialogs/control_ids.h"

namespace zelta::editor {

// TEXT arrives as code page 1251 bytes; shown() converts it to Unicode for the edit, and held()
// converts the typed text back when it is read.
ValueDialog::ValueDialog(const std::string& text, QWidget* parent) : QDialog(parent) {
  setObjectName(id_name(kValueDialogId));
  setWindowTitle(QCoreApplication::translate("Debug", "Значение входа"));
  edit_ = new QLineEdit(shown(text), this);
  edit_->setObjectName(id_name(kValueEditId));
  edit_->setMinimumWidth(220);
  // With the whole value selected, the first keystroke replaces the old value instead of adding to
  // it.
  edit_->selectAll();

  QDialogButtonBox* buttons = ok_cancel_buttons(this, QStringLiteral("OK"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
}

std::string ValueDialog::text() const { return held(edit_->text()); }

// On Cancel or close, TEXT is left untouched, so the caller keeps the input's old value.
bool ask_input_value(QWidget* parent, std::string& text) {
  ValueDialog dialog(text, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  text = dialog.text();
  return true;
}

}  // namespace zelta::editor
