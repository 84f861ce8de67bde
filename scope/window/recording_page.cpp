// SPDX-License-Identifier: Apache-2.0
#include "scope/window/recording_page.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QVBoxLayout>

#include "core/code_page.h"
#include "scope/window/page_controls.h"

namespace zelta::scope {

// The page keeps no copy of the options. Its controls are the editing state, and edited() reads
// them back when needed.
RecordingPage::RecordingPage(Oscillograph& model, QWidget* parent) : PropertyPage(parent), model_(model) {
  setObjectName(id_name(kIdRecordingPage));
  enabled_ = named(new QCheckBox(QCoreApplication::translate("Scope", "Запись в файл"), this), 1018);
  file_ = named(new QLineEdit(this), 1017);
  auto* choose = named(new QPushButton(QCoreApplication::translate("Scope", "Выбрать..."), this), 1019);
  text_ = named(new QLineEdit(this), 1016);
  block_length_ = named(new QLineEdit(this), 1015);
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(file_);
  file_row->addWidget(choose);
  auto* form = new QFormLayout;
  form->addRow(enabled_);
  form->addRow(QCoreApplication::translate("Scope", "Имя :"), file_row);
  form->addRow(QCoreApplication::translate("Scope", "Текст :"), text_);
  form->addRow(QCoreApplication::translate("Scope", "Размер :"), block_length_);
  QPushButton *defaults, *old;
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch();
  layout->addLayout(defaults_row(this, defaults, old));

  // Rewrites the edit with what edited() would store. Text that is not an integer becomes the
  // configuration's current block length, and clamp_block_length is then applied.
  connect(block_length_, &QLineEdit::editingFinished, this,
          [this] { block_length_->setText(QString::number(edited().block_length)); });
  connect(choose, &QPushButton::clicked, this, [this] {
    // The dialog opens at the current file name. Save mode allows naming a new file, and a name
    // typed without a suffix gets ".sg2".
    QFileDialog dialog(this, QString(), file_->text(), QCoreApplication::translate("Scope", "Файл сигналов (*.sg2)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("sg2");
    // Only the first selected path is taken. Cancelling leaves the edit unchanged.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      file_->setText(dialog.selectedFiles().first());
    }
  });
  // Captured by value into the "Старые" handler, so that button shows the options from when the
  // page was built, even after an Apply.
  const RecordingOptions original = model.configuration().recording;
  connect(defaults, &QPushButton::clicked, this, [this] { showOptions(RecordingOptions()); });
  connect(old, &QPushButton::clicked, this, [this, original] { showOptions(original); });
  showOptions(original);
}

void RecordingPage::showOptions(const RecordingOptions& options) {
  enabled_->setChecked(options.enabled != 0);
  // The file name is converted with the local 8-bit encoding here, and toLocal8Bit in edited()
  // converts it back.
  file_->setText(QString::fromLocal8Bit(options.file_name.c_str()));
  text_->setText(QString::fromStdString(cp1251_to_utf8(options.text)));
  block_length_->setText(QString::number(options.block_length));
}

RecordingOptions RecordingPage::edited() const {
  RecordingOptions options;
  options.enabled = enabled_->isChecked() ? 1 : 0;
  // The text is typed in UTF-8. When utf8_to_cp1251 returns nothing, the configuration's current
  // comment is kept instead.
  options.file_name = file_->text().toLocal8Bit().toStdString();
  // The comment is kept in the editor's code page; a text it cannot hold keeps the old one.
  const std::optional<std::string> text = utf8_to_cp1251(text_->text().toStdString());
  options.text = text ? *text : model_.configuration().recording.text;
  // An empty or non-numeric edit falls back to the configuration's block length before clamping.
  options.block_length = clamp_block_length(edit_int(block_length_, model_.configuration().recording.block_length));
  return options;
}

// Every Apply passes the options to the model, changed or not.
void RecordingPage::apply() { model_.apply_recording(edited()); }

}  // namespace zelta::scope
