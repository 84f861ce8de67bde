// SPDX-License-Identifier: Apache-2.0
#include "editor/dialogs/insert_item_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "editor/dialogs/control_ids.h"
#include "editor/dialogs/fit_text.h"
#include "editor/dialogs/name_refusal.h"
#include "editor/document/builtin_types.h"

namespace zelta::editor {

// TYPES is taken by value so it can be sorted and deduplicated without touching the caller's list;
// the order is std::string byte order of the code page 1251 names, e.g. {"REAL","BOOL","REAL"}
// becomes BOOL, REAL.
void fill_type_combo(QComboBox* combo, std::vector<std::string> types, const std::string& selected) {
  std::sort(types.begin(), types.end());
  types.erase(std::unique(types.begin(), types.end()), types.end());
  combo->clear();
  for (const std::string& t : types) combo->addItem(shown(t));
  const auto at = std::find(types.begin(), types.end(), selected);
  // If SELECTED is not among the types, as with the constructor's call, the first type is
  // selected.
  combo->setCurrentIndex(at == types.end() ? 0 : static_cast<int>(at - types.begin()));
}

InsertItemDialog::InsertItemDialog(const Document& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName(id_name(kInsertItemDialogId));
  setWindowTitle(QCoreApplication::translate("Dialogs", "Вставить новый вход/выход/константу"));
  kind_ = new QComboBox(this);
  kind_->setObjectName(id_name(kItemKindId));
  // The item order must match ItemKind's values, since kind() casts the index directly.
  kind_->addItems({QCoreApplication::translate("Dialogs", "Вход"), QCoreApplication::translate("Dialogs", "Выход"),
                   QCoreApplication::translate("Dialogs", "Константа")});
  name_ = new QLineEdit(this);
  name_->setObjectName(id_name(kItemNameId));
  name_->setMaxLength(static_cast<int>(kMaxNameLength));
  type_ = new QComboBox(this);
  type_->setObjectName(id_name(kItemTypeId));
  fill_type_combo(type_, elementary_types(), "");
  auto* form = new QFormLayout(this);
  form->addRow(kind_);
  form->addRow(QCoreApplication::translate("Dialogs", "Имя:"), name_);
  refusal_ = make_refusal_label(this);
  form->addRow(QString(), refusal_);
  form->addRow(QCoreApplication::translate("Dialogs", "Тип:"), type_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setObjectName(QStringLiteral("IDOK"));
  // OK starts disabled, because the name field is empty until nameEdited judges it.
  ok_->setEnabled(false);
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("Dialogs", "Отмена"));
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(name_, &QLineEdit::textEdited, this, &InsertItemDialog::nameEdited);
  // A constant takes any text: a change of kind judges the name again.
  connect(kind_, &QComboBox::currentIndexChanged, this, &InsertItemDialog::nameEdited);
  // Focus starts in the name field, so typing can begin at once.
  name_->setFocus();
  fit_title(this);
}

void InsertItemDialog::nameEdited() {
  const std::string text = name();
  const bool constant = kind() == ItemKind::constant;
  // A constant's name is its literal text, so it only has to be non-empty and no refusal is shown;
  // an input or output name must pass name_accepted.
  ok_->setEnabled(constant ? !text.empty() : name_accepted(doc_, text));
  refusal_->setText(constant ? QString() : name_refusal(doc_, text));
}

ItemKind InsertItemDialog::kind() const { return static_cast<ItemKind>(kind_->currentIndex()); }
std::string InsertItemDialog::name() const { return held(name_->text()); }
// The type comes back as code page 1251 bytes, like the name.
std::string InsertItemDialog::type() const { return held(type_->currentText()); }

}  // namespace zelta::editor
