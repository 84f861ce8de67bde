// SPDX-License-Identifier: Apache-2.0
// "Переменные": edits the variable list — name, threshold and kind of each,
// "<" and ">" to move through the list, "Новая" and "Удалить".
#pragma once

#include <QDialog>
#include <vector>

#include "boolexpr/model/algorithm.h"

class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace zelta::bxe {

class VariablesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit VariablesDialog(std::vector<Variable> variables, QWidget* parent = nullptr);

  const std::vector<Variable>& variables() const { return variables_; }

 private:
  void select(int index);
  void refreshList();
  void showCurrent();
  void storeName(const QString& text);
  void storeThreshold(double value);
  void storeKind(VariableKind kind);
  void add();
  void remove();

  std::vector<Variable> variables_;
  int current_ = -1;
  bool showing_ = false;  // fields being filled, not edited
  QListWidget* list_;
  QLineEdit* name_;
  QDoubleSpinBox* threshold_;
  QRadioButton* input_;
  QRadioButton* output_;
  QRadioButton* temp_;
};

// A name as the user typed it, in code page 1251 upper case; nothing when it
// holds a character that cannot be part of a name.
std::optional<std::string> variable_name(const QString& text);

}  // namespace zelta::bxe
