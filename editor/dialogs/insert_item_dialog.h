// SPDX-License-Identifier: Apache-2.0
// "Вставить новый вход/выход/константу": the kind, the name (a constant's
// literal text) and the type of a new scheme input, output or constant.
#pragma once

#include <QDialog>
#include <string>

#include "editor/document/document.h"
#include "editor/document/editing.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelta::editor {

inline constexpr int kInsertItemDialogId = 154;
inline constexpr int kItemKindId = 1051;
inline constexpr int kItemNameId = 1052;
inline constexpr int kItemTypeId = 1053;

class InsertItemDialog : public QDialog {
  Q_OBJECT

 public:
  InsertItemDialog(const Document& doc, QWidget* parent = nullptr);

  ItemKind kind() const;
  std::string name() const;  // code page 1251
  std::string type() const;

 private:
  void nameEdited();

  const Document& doc_;
  QComboBox* kind_;
  QLineEdit* name_;
  QLabel* refusal_;
  QComboBox* type_;
  QPushButton* ok_;
};

// Fills COMBO with TYPES sorted alphabetically and selects SELECTED (else
// the first).
void fill_type_combo(QComboBox* combo, std::vector<std::string> types, const std::string& selected);

}  // namespace zelta::editor
