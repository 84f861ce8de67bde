// SPDX-License-Identifier: Apache-2.0
// The OK and Cancel buttons of the debug session's dialogs, named as tests
// find them.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace zelta::editor {

inline QDialogButtonBox* ok_cancel_buttons(QDialog* dialog, const QString& ok_text) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* ok = buttons->addButton(ok_text, QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("IDOK"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace zelta::editor
