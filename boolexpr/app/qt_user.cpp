// SPDX-License-Identifier: Apache-2.0
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <array>

#include "boolexpr/app/user.h"
#include "translations/filled_text.h"

namespace zelta::bxe {

namespace {

// Only marked here; chosen translates it when it sets the filter.
const char* const kFilter = QT_TRANSLATE_NOOP("Bxewin", "Файлы алгоритмов (*.a1)");

// The texts of the model's messages and the window's own; each %s is a
// name, path or number.
constexpr std::array kMessageTemplates = {
    QT_TRANSLATE_NOOP("Bxewin", "Схема не запускается"),
    QT_TRANSLATE_NOOP("Bxewin", "Не удаётся записать файл %s"),
    QT_TRANSLATE_NOOP("Bxewin", "%s: нет части после \"=>\", цель не управляется"),
    QT_TRANSLATE_NOOP("Bxewin", "Алгоритм не помещается в схему"),
    QT_TRANSLATE_NOOP("Bxewin", "ОШИБКА %s:%s"),
    QT_TRANSLATE_NOOP("Bxewin", "Не удаётся запустить %s"),
};

// Shared by both file dialogs. The default suffix "a1" is added to a name typed without an
// extension. Returns nullopt when the dialog is cancelled or no file is chosen.
std::optional<QString> chosen(QFileDialog& dialog) {
  dialog.setNameFilter(QCoreApplication::translate("Bxewin", kFilter));
  dialog.setDefaultSuffix("a1");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace

// The caption is translated directly, while the text goes with kMessageTemplates to
// translated_filled, whose %s stand for the filled-in names, paths or numbers.
void QtUser::show(const Message& message) {
  // Every icon except kExclamation and kInformation, kStop included, shows as Critical.
  QMessageBox::Icon icon = QMessageBox::Critical;
  if (message.icon == MessageIcon::kExclamation) icon = QMessageBox::Warning;
  if (message.icon == MessageIcon::kInformation) icon = QMessageBox::Information;
  // The model's captions are English already; the window's own are marked.
  QMessageBox box(icon, QCoreApplication::translate("Bxewin", message.caption.c_str()),
                  translations::translated_filled("Bxewin", kMessageTemplates, QString::fromStdString(message.text)),
                  QMessageBox::Ok, parent_);
  box.exec();
}

std::optional<QString> QtUser::open_path() {
  QFileDialog dialog(parent_, QCoreApplication::translate("Bxewin", "Загрузить алгоритм"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // ExistingFile lets the dialog accept only a file that already exists.
  dialog.setFileMode(QFileDialog::ExistingFile);
  return chosen(dialog);
}

std::optional<QString> QtUser::save_path(const QString& current) {
  QFileDialog dialog(parent_, QCoreApplication::translate("Bxewin", "Сохранить алгоритм"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The current path is preselected so that saving over the open file takes one step; an unsaved
  // algorithm leaves the dialog at its default.
  if (!current.isEmpty()) dialog.selectFile(current);
  return chosen(dialog);
}

}  // namespace zelta::bxe
