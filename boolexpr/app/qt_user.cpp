#include <QFileDialog>
#include <QMessageBox>

#include "boolexpr/app/user.h"

namespace zelta::bxe {

namespace {

const char* const kFilter = "Файлы алгоритмов (*.a1)";

std::optional<QString> chosen(QFileDialog& dialog) {
  dialog.setNameFilter(QString::fromUtf8(kFilter));
  dialog.setDefaultSuffix("a1");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace

void QtUser::show(const Message& message) {
  QMessageBox::Icon icon = QMessageBox::Critical;
  if (message.icon == MessageIcon::kExclamation) icon = QMessageBox::Warning;
  if (message.icon == MessageIcon::kInformation) icon = QMessageBox::Information;
  QMessageBox box(icon, QString::fromStdString(message.caption), QString::fromStdString(message.text),
                  QMessageBox::Ok, parent_);
  box.exec();
}

std::optional<QString> QtUser::open_path() {
  QFileDialog dialog(parent_, QString::fromUtf8("Загрузить алгоритм"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return chosen(dialog);
}

std::optional<QString> QtUser::save_path(const QString& current) {
  QFileDialog dialog(parent_, QString::fromUtf8("Сохранить алгоритм"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (!current.isEmpty()) dialog.selectFile(current);
  return chosen(dialog);
}

}  // namespace zelta::bxe
