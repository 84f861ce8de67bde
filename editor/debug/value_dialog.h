// SPDX-License-Identifier: Apache-2.0
// "Значение входа": the new value of a scheme input during a debug run.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace zelta::editor {

inline constexpr int kValueDialogId = 169;
inline constexpr int kValueEditId = 1082;

class ValueDialog : public QDialog {
  Q_OBJECT

 public:
  // TEXT is the input's value text, code page 1251.
  explicit ValueDialog(const std::string& text, QWidget* parent = nullptr);
  std::string text() const;

 private:
  QLineEdit* edit_;
};

// Shows the dialog with TEXT; on OK TEXT becomes what was typed.
bool ask_input_value(QWidget* parent, std::string& text);

}  // namespace zelta::editor
