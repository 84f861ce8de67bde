#include "editor/debug/value_dialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/debug/debug_widgets_support.h"

namespace zelta::editor {

using debug_widgets::held;
using debug_widgets::id_name;
using debug_widgets::shown;

ValueDialog::ValueDialog(const std::string& text, QWidget* parent) : QDialog(parent) {
  setObjectName(id_name(kValueDialogId));
  setWindowTitle(QStringLiteral("Значение входа"));
  edit_ = new QLineEdit(shown(text), this);
  edit_->setObjectName(id_name(kValueEditId));
  edit_->setMinimumWidth(220);
  edit_->selectAll();

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("IDOK"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
}

std::string ValueDialog::text() const { return held(edit_->text()); }

bool ask_input_value(QWidget* parent, std::string& text) {
  ValueDialog dialog(text, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  text = dialog.text();
  return true;
}

}  // namespace zelta::editor
