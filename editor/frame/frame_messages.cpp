// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/frame_messages.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "editor/frame/model_messages.h"

namespace zelta::editor {

namespace {

QMessageBox::Icon box_icon(MessageIcon icon) {
  // Stop becomes Critical, exclamation becomes Warning and information stays Information.
  switch (icon) {
    case MessageIcon::stop: return QMessageBox::Critical;
    case MessageIcon::exclamation: return QMessageBox::Warning;
    case MessageIcon::information: return QMessageBox::Information;
  }
  // Reached only for a value outside the enum.
  return QMessageBox::NoIcon;
}

const QString kTitle = QStringLiteral("Zelta");

}  // namespace

void BoxMessages::show(const std::string& text, MessageIcon icon) {
  // The text passes through translated_message before it is shown, and exec blocks until the box
  // is closed.
  QMessageBox box(box_icon(icon), kTitle, translated_message(text), QMessageBox::Ok, parent_);
  box.exec();
}

bool BoxMessages::confirm(const std::string& text, MessageIcon icon) {
  QMessageBox box(box_icon(icon), kTitle, translated_message(text), QMessageBox::Ok | QMessageBox::Cancel, parent_);
  // Any result but Ok, including closing the box, gives false.
  return box.exec() == QMessageBox::Ok;
}

SaveChoice BoxMessages::ask_save_changes(const std::string& name) {
  QMessageBox box(
      QMessageBox::Warning, kTitle,
      QCoreApplication::translate("MainFrame", "Сохранить изменения в %1?").arg(QString::fromStdString(name)),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
  // Yes saves and No discards. Any other result, Cancel or closing the box, cancels.
  switch (box.exec()) {
    case QMessageBox::Yes: return SaveChoice::save;
    case QMessageBox::No: return SaveChoice::discard;
    default: return SaveChoice::cancel;
  }
}

}  // namespace zelta::editor
