// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/app/variables_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "boolexpr/model/display_line.h"
#include "core/code_page.h"

namespace zelta::bxe {

// Accepts text only if it has a cp1251 form, normalize_line keeps its length and every byte passes
// is_name_char; anything else gives nullopt.
std::optional<std::string> variable_name(const QString& text) {
  const std::optional<std::string> bytes = utf8_to_cp1251(text.toStdString());
  if (!bytes) return std::nullopt;
  const std::string name = normalize_line(*bytes);
  // A change in length from normalize_line counts as a rejection rather than a silent rewrite of
  // what was typed.
  if (name.size() != bytes->size()) return std::nullopt;
  for (const char c : name) {
    if (!is_name_char(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return name;
}

// The dialog edits its own copy of the variables; nothing outside it changes until the caller
// takes the list back.
VariablesDialog::VariablesDialog(std::vector<Variable> variables, QWidget* parent)
    : QDialog(parent), variables_(std::move(variables)) {
  setWindowTitle(QCoreApplication::translate("Bxewin", "Переменные"));
  list_ = new QListWidget;
  list_->setObjectName("list");
  name_ = new QLineEdit;
  name_->setObjectName("name");
  threshold_ = new QDoubleSpinBox;
  threshold_->setObjectName("threshold");
  threshold_->setDecimals(4);  // the file keeps four decimals
  // Threshold values are limited to ±1e6.
  threshold_->setRange(-1e6, 1e6);
  input_ = new QRadioButton(QCoreApplication::translate("Variables", "Вход"));
  input_->setObjectName("input");
  output_ = new QRadioButton(QCoreApplication::translate("Variables", "Выход"));
  output_->setObjectName("output");
  temp_ = new QRadioButton(QCoreApplication::translate("Variables", "Переменная"));
  temp_->setObjectName("temp");

  auto* previous = new QPushButton("<");
  previous->setObjectName("previous");
  auto* next = new QPushButton(">");
  next->setObjectName("next");
  auto* add_button = new QPushButton(QCoreApplication::translate("Bxewin", "Новая"));
  add_button->setObjectName("new");
  auto* remove_button = new QPushButton(QCoreApplication::translate("Bxewin", "Удалить"));
  remove_button->setObjectName("delete");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("Bxewin", "Отмена"));

  auto* fields = new QFormLayout;
  fields->addRow(QCoreApplication::translate("Bxewin", "Имя"), name_);
  fields->addRow(QCoreApplication::translate("Bxewin", "Порог"), threshold_);
  auto* kinds = new QVBoxLayout;
  kinds->addWidget(input_);
  kinds->addWidget(output_);
  kinds->addWidget(temp_);
  fields->addRow(kinds);
  auto* moves = new QHBoxLayout;
  for (QPushButton* button : {previous, next, add_button, remove_button}) moves->addWidget(button);
  auto* right = new QVBoxLayout;
  right->addLayout(fields);
  right->addLayout(moves);
  right->addStretch();
  auto* body = new QHBoxLayout;
  body->addWidget(list_);
  body->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addWidget(buttons);

  // Selection in the list is routed through select, which keeps current_, the list row and the
  // fields in step.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { select(row); });
  // textEdited fires only when the user types, so the setText calls in showCurrent never store
  // back into the variable.
  connect(name_, &QLineEdit::textEdited, this, &VariablesDialog::storeName);
  // valueChanged also fires for setValue in showCurrent, which is why storeThreshold checks
  // showing_.
  connect(threshold_, &QDoubleSpinBox::valueChanged, this, &VariablesDialog::storeThreshold);
  // Switching kinds toggles two buttons, one off and one on; only the one turned on stores its
  // kind.
  connect(input_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) storeKind(VariableKind::kInput);
  });
  connect(output_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) storeKind(VariableKind::kOutput);
  });
  connect(temp_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) storeKind(VariableKind::kTemp);
  });
  // select ignores indexes out of range, so "<" on the first variable and ">" on the last do
  // nothing.
  connect(previous, &QPushButton::clicked, this, [this] { select(current_ - 1); });
  connect(next, &QPushButton::clicked, this, [this] { select(current_ + 1); });
  connect(add_button, &QPushButton::clicked, this, &VariablesDialog::add);
  connect(remove_button, &QPushButton::clicked, this, &VariablesDialog::remove);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  refreshList();
  // -1 means no variable is selected, which leaves the fields disabled.
  select(variables_.empty() ? -1 : 0);
}

void VariablesDialog::refreshList() {
  // The blocker stops clear and setCurrentRow from firing currentRowChanged into select while the
  // list is rebuilt.
  const QSignalBlocker blocker(list_);
  list_->clear();
  for (const Variable& variable : variables_) list_->addItem(QString::fromStdString(cp1251_to_utf8(variable.name)));
  list_->setCurrentRow(current_);
}

void VariablesDialog::select(int index) {
  // -1 is accepted as a valid index and means no selection.
  if (index < -1 || index >= static_cast<int>(variables_.size())) return;
  current_ = index;
  {
    // Blocked so that setting the row does not call select again through currentRowChanged.
    const QSignalBlocker blocker(list_);
    list_->setCurrentRow(current_);
  }
  showCurrent();
}

void VariablesDialog::showCurrent() {
  // showing_ stays set while the fields are filled, so the store slots that setValue and
  // setChecked trigger do nothing. storeName needs no such guard, since setText does not emit
  // textEdited.
  showing_ = true;
  const bool any = current_ >= 0;
  for (QWidget* field : std::initializer_list<QWidget*>{name_, threshold_, input_, output_, temp_})
    field->setEnabled(any);
  if (any) {
    const Variable& variable = variables_[static_cast<std::size_t>(current_)];
    name_->setText(QString::fromStdString(cp1251_to_utf8(variable.name)));
    threshold_->setValue(variable.threshold);
    input_->setChecked(variable.kind == VariableKind::kInput);
    output_->setChecked(variable.kind == VariableKind::kOutput);
    temp_->setChecked(variable.kind == VariableKind::kTemp);
  } else {
    // With no selection only the name is cleared; the threshold and kind keep their last values
    // but are disabled.
    name_->clear();
  }
  showing_ = false;
}

// Invalid text stays in the line edit but is not stored, so the variable keeps its last valid
// name. The list row follows each name that is stored.
void VariablesDialog::storeName(const QString& text) {
  if (current_ < 0) return;
  const std::optional<std::string> name = variable_name(text);
  if (!name) return;
  variables_[static_cast<std::size_t>(current_)].name = *name;
  list_->item(current_)->setText(QString::fromStdString(cp1251_to_utf8(*name)));
}

void VariablesDialog::storeThreshold(double value) {
  if (current_ >= 0 && !showing_) variables_[static_cast<std::size_t>(current_)].threshold = value;
}

void VariablesDialog::storeKind(VariableKind kind) {
  if (current_ >= 0 && !showing_) variables_[static_cast<std::size_t>(current_)].kind = kind;
}

void VariablesDialog::add() {
  const int number = static_cast<int>(variables_.size()) + 1;
  // The name comes from the count, so with 3 variables the new one is "X4", an input with the
  // default threshold.
  variables_.push_back(Variable{"X" + std::to_string(number), VariableKind::kInput, kDefaultThreshold});
  // The new variable becomes current before refreshList, so the rebuilt list selects its row and
  // showCurrent fills the fields.
  current_ = static_cast<int>(variables_.size()) - 1;
  refreshList();
  showCurrent();
  // Selecting all the text lets the first keystroke replace the generated name.
  name_->setFocus();
  name_->selectAll();
}

void VariablesDialog::remove() {
  if (current_ < 0) return;
  variables_.erase(variables_.begin() + current_);
  // The index stays the same, so the next variable moves into the selected row. Removing the last
  // variable selects the one before it, and removing the only one leaves -1.
  current_ = std::min(current_, static_cast<int>(variables_.size()) - 1);
  refreshList();
  showCurrent();
}

}  // namespace zelta::bxe
