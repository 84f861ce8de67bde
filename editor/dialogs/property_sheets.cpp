// SPDX-License-Identifier: Apache-2.0
#include "editor/dialogs/property_sheets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/dialogs/control_ids.h"
#include "editor/dialogs/insert_item_dialog.h"
#include "editor/document/builtin_types.h"
#include "editor/document/editing.h"

namespace zelta::editor {

namespace {

// Read-only edits show derived values such as types and coordinates, so they get no length limit.
// Editable ones are capped at kMaxNameLength, so the user cannot type a name longer than the
// document's limit.
QLineEdit* make_edit(QWidget* parent, int id, bool read_only) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(id_name(id));
  edit->setReadOnly(read_only);
  if (!read_only) edit->setMaxLength(static_cast<int>(kMaxNameLength));
  return edit;
}

// Sets the object name and returns the same pointer with its own type, so construction, naming and
// assignment fit in one expression.
template <typename W>
W* named(W* widget, int id) {
  widget->setObjectName(id_name(id));
  return widget;
}

// Both edits are read-only: coordinates are shown here but never edited. They are filled once at
// construction, and no reload refreshes them.
void add_coordinates(QFormLayout* form, QWidget* page, int x_id, int y_id, int x, int y) {
  auto* row = new QHBoxLayout;
  QLineEdit* xe = make_edit(page, x_id, true);
  QLineEdit* ye = make_edit(page, y_id, true);
  xe->setText(QString::number(x));
  ye->setText(QString::number(y));
  row->addWidget(xe);
  row->addWidget(ye);
  form->addRow(QCoreApplication::translate("Dialogs", "Координаты:"), row);
}

// Holds a reference to the document and the block's index. The page must not outlive DOC, and B
// must stay a valid index into scheme.blocks for as long as the page exists.
class BlockMainPage : public PropertyPage {
 public:
  BlockMainPage(Document& doc, std::size_t b) : doc_(doc), b_(b) {
    setObjectName(id_name(kBlockMainPageId));
    auto* form = new QFormLayout(this);
    name_ = make_edit(this, kBlockNameId, false);
    type_ = make_edit(this, kBlockTypeId, true);
    form->addRow(QCoreApplication::translate("Dialogs", "Имя блока:"), name_);
    form->addRow(QCoreApplication::translate("Dialogs", "Тип блока:"), type_);
    // The coordinates are read only here; reload() refreshes just the name and the type.
    const Block& block = doc.scheme.blocks[b];
    add_coordinates(form, this, kBlockXId, kBlockYId, block.x, block.y);
    reload();
  }
  // The bool from apply_block_name is what PropertySheet::applyAll treats as acceptance or
  // refusal.
  bool apply() override { return apply_block_name(doc_, b_, held(name_->text())); }
  void reload() override {
    const Block& block = doc_.scheme.blocks[b_];
    // Blocks store names and types as indices into the scheme's name table; scheme.name resolves
    // an index to its text.
    name_->setText(shown(doc_.scheme.name(block.name)));
    type_->setText(shown(doc_.scheme.name(block.type)));
  }

 private:
  Document& doc_;
  std::size_t b_;
  QLineEdit* name_;
  QLineEdit* type_;
};

// Pins of built-in prototypes all share one empty name (see make_builtin_type), so they are shown
// by number. A pin beyond the label list is numbered too. Example: on a built-in block, j = 1
// gives "1".
QString pin_label(const Block& block, const std::vector<std::string>& labels, std::size_t j) {
  if (block.prototype <= kLastBuiltinSlot || j >= labels.size()) return QString::number(j);
  return shown(labels[j]);
}

// One input at a time: the pin combo chooses which input the type field and the inverted checkbox
// describe. The count combo sets how many inputs the block has.
class BlockInputsPage : public PropertyPage {
 public:
  BlockInputsPage(Document& doc, std::size_t b) : doc_(doc), b_(b) {
    setObjectName(id_name(kBlockInputsPageId));
    auto* form = new QFormLayout(this);
    pin_ = named(new QComboBox(this), kInputPinId);
    type_ = make_edit(this, kInputPinTypeId, true);
    inverted_ = named(new QCheckBox(QCoreApplication::translate("Dialogs", "Инверсная связь"), this), kInvertedId);
    count_ = named(new QComboBox(this), kInputCountId);
    form->addRow(QCoreApplication::translate("Dialogs", "Имя входа:"), pin_);
    form->addRow(QCoreApplication::translate("Dialogs", "Тип входа:"), type_);
    form->addRow(inverted_);
    form->addRow(QCoreApplication::translate("Dialogs", "Всего входов:"), count_);
    // Switching pins refreshes the type and the checkbox. reload blocks this signal while it
    // refills the list.
    connect(pin_, &QComboBox::currentIndexChanged, this, [this] { showPin(); });
    reload();
  }
  // An empty or non-numeric count text makes toInt give 0. A missing selection (-1) is sent as pin
  // 0. The reload runs even on refusal, so a refused edit is shown reverted to the document's
  // values.
  bool apply() override {
    const int count = count_->currentText().toInt();
    const int pin = std::max(0, pin_->currentIndex());
    const bool ok = apply_block_inputs(doc_, b_, count, static_cast<std::size_t>(pin), inverted_->isChecked());
    reload();
    return ok;
  }
  void reload() override {
    const Block& block = doc_.scheme.blocks[b_];
    // The selection is taken before clearing so it survives the refill. It is clamped to the new
    // last pin: pin 4 selected and 3 pins left gives min(4, 2) = 2. With no pins, count() - 1 is
    // -1, which leaves no selection.
    const int keep = std::max(0, pin_->currentIndex());
    // Without the blocker, clear() and each addItem would call showPin on a half-filled list.
    // Instead showPin runs once, at the end.
    const QSignalBlocker quiet(pin_);
    pin_->clear();
    for (std::size_t j = 0; j < block.pins.size(); ++j) pin_->addItem(pin_label(block, block.input_labels, j));
    pin_->setCurrentIndex(std::min(keep, pin_->count() - 1));
    count_->clear();
    const int current = static_cast<int>(block.pins.size());
    // Types with a variable input count offer 2 to 8 with the current count selected. Any other
    // type offers only its current count, so apply sends it back unchanged.
    if (has_variable_input_count(doc_.scheme.name(block.type))) {
      for (int n = 2; n <= 8; ++n) count_->addItem(QString::number(n));
      count_->setCurrentText(QString::number(current));
    } else {
      count_->addItem(QString::number(current));
    }
    showPin();
  }

 private:
  // The index is checked against pins and against input_types separately, because input_types may
  // be shorter. A missing type shows as empty text.
  void showPin() {
    const Block& block = doc_.scheme.blocks[b_];
    const int j = pin_->currentIndex();
    const bool valid = j >= 0 && static_cast<std::size_t>(j) < block.pins.size();
    type_->setText(valid && static_cast<std::size_t>(j) < block.input_types.size()
                       ? shown(block.input_types[static_cast<std::size_t>(j)])
                       : QString());
    inverted_->setChecked(valid && block.pins[static_cast<std::size_t>(j)].mode == kLinkInverted);
  }

  Document& doc_;
  std::size_t b_;
  QComboBox* pin_;
  QLineEdit* type_;
  QCheckBox* inverted_;
  QComboBox* count_;
};

class BlockOutputsPage : public PropertyPage {
 public:
  BlockOutputsPage(Document& doc, std::size_t b) : doc_(doc), b_(b) {
    setObjectName(id_name(kBlockOutputsPageId));
    auto* form = new QFormLayout(this);
    pin_ = named(new QComboBox(this), kOutputPinId);
    type_ = make_edit(this, kOutputPinTypeId, true);
    attached_ = named(new QCheckBox(QCoreApplication::translate("Dialogs", "Переменная"), this), kTempAttachedId);
    name_ = make_edit(this, kTempNameId, false);
    temp_type_ = named(new QComboBox(this), kTempTypeId);
    form->addRow(QCoreApplication::translate("Dialogs", "Имя выхода:"), pin_);
    form->addRow(QCoreApplication::translate("Dialogs", "Тип выхода:"), type_);
    form->addRow(attached_);
    form->addRow(name_);
    form->addRow(QCoreApplication::translate("Dialogs", "Тип:"), temp_type_);
    connect(pin_, &QComboBox::currentIndexChanged, this, [this] { showPin(); });
    // Enables the name and type fields only while a variable is attached. showPin also sets them
    // directly, because setChecked emits toggled only when the state actually changes.
    connect(attached_, &QCheckBox::toggled, this, [this](bool on) {
      name_->setEnabled(on);
      temp_type_->setEnabled(on);
    });
    reload();
  }
  // A block with no outputs has nothing to send, which counts as accepted. On success the pin is
  // shown again from the document, since a temp variable may have been created or removed.
  bool apply() override {
    const int pin = pin_->currentIndex();
    if (pin < 0) return true;
    const bool ok = apply_temp_variable(doc_, b_, static_cast<std::size_t>(pin), attached_->isChecked(),
                                        held(name_->text()), held(temp_type_->currentText()));
    if (ok) showPin();
    return ok;
  }
  void reload() override {
    const Block& block = doc_.scheme.blocks[b_];
    const QSignalBlocker quiet(pin_);
    pin_->clear();
    // The list is bounded by output_count, not by output_types, which showPin checks separately.
    for (std::size_t j = 0; j < block.output_count; ++j) pin_->addItem(pin_label(block, block.output_labels, j));
    // Unlike the inputs page, the selection always returns to the first output after a reload,
    // including after each successful applyAll.
    pin_->setCurrentIndex(pin_->count() > 0 ? 0 : -1);
    showPin();
  }

 private:
  // The type choices are the members of the pin's type class, or just the pin type when it is no
  // class. Example: ANY_REAL offers REAL and LREAL. The current choice is the attached variable's
  // type, or empty when there is none.
  void showPin() {
    const Block& block = doc_.scheme.blocks[b_];
    const int j = pin_->currentIndex();
    const std::string pin_type = j >= 0 && static_cast<std::size_t>(j) < block.output_types.size()
                                     ? block.output_types[static_cast<std::size_t>(j)]
                                     : std::string();
    type_->setText(shown(pin_type));
    const std::vector<std::string>* members = type_class_members(pin_type);
    // A negative index means no selection or no attached variable. In that case t is null, and the
    // fields are cleared, unchecked and disabled.
    const int temp = j >= 0 ? temp_of_output(doc_.scheme, b_, static_cast<std::size_t>(j)) : -1;
    const TempVar* t = temp >= 0 ? &doc_.scheme.temps[static_cast<std::size_t>(temp)] : nullptr;
    fill_type_combo(temp_type_, members ? *members : std::vector<std::string>{pin_type},
                    t ? doc_.scheme.name(t->type) : std::string());
    name_->setText(t ? shown(doc_.scheme.name(t->name)) : QString());
    attached_->setChecked(t != nullptr);
    name_->setEnabled(t != nullptr);
    temp_type_->setEnabled(t != nullptr);
  }

  Document& doc_;
  std::size_t b_;
  QComboBox* pin_;
  QLineEdit* type_;
  QCheckBox* attached_;
  QLineEdit* name_;
  QComboBox* temp_type_;
};

// "Вход" for inputs and constants, "Выход" for outputs.
class ItemPage : public PropertyPage {
 public:
  // One page serves all three kinds. KIND picks the object names, the labels and which scheme
  // vector INDEX refers to. Inputs and constants share the input page's ids.
  ItemPage(Document& doc, ItemSheetKind kind, std::size_t index) : doc_(doc), kind_(kind), index_(index) {
    const bool output = kind == ItemSheetKind::output;
    setObjectName(id_name(output ? kOutputPageId : kInputPageId));
    auto* form = new QFormLayout(this);
    name_ = make_edit(this, output ? kOutputNameEditId : kItemNameEditId, false);
    type_ = named(new QComboBox(this), output ? kOutputTypeComboId : kItemTypeComboId);
    form->addRow(output ? QCoreApplication::translate("Dialogs", "Имя выхода:")
                        : QCoreApplication::translate("Dialogs", "Имя входа:"),
                 name_);
    form->addRow(output ? QCoreApplication::translate("Dialogs", "Тип выхода:")
                        : QCoreApplication::translate("Dialogs", "Тип входа:"),
                 type_);
    // Read once for the read-only coordinate row; reload does not refresh it.
    int x = 0;
    int y = 0;
    position(x, y);
    add_coordinates(form, this, output ? kOutputXId : kItemXId, output ? kOutputYId : kItemYId, x, y);
    reload();
  }
  bool apply() override {
    const std::string name = held(name_->text());
    const std::string type = held(type_->currentText());
    switch (kind_) {
      case ItemSheetKind::input: return apply_input(doc_, index_, name, type);
      case ItemSheetKind::constant: return apply_constant(doc_, index_, name, type);
      case ItemSheetKind::output: return apply_output(doc_, index_, name, type);
    }
    // Reached only for a kind value outside the three enumerators.
    return false;
  }
  void reload() override {
    const Scheme& s = doc_.scheme;
    std::uint16_t name = 0;
    std::uint16_t type = 0;
    switch (kind_) {
      case ItemSheetKind::input: name = s.inputs[index_].name, type = s.inputs[index_].type; break;
      // For a constant, its text plays the role of the name.
      case ItemSheetKind::constant: name = s.constants[index_].text, type = s.constants[index_].type; break;
      case ItemSheetKind::output: name = s.outputs[index_].name, type = s.outputs[index_].type; break;
    }
    name_->setText(shown(s.name(name)));
    // The type combo offers every elementary type whatever the kind, with the stored type
    // selected.
    fill_type_combo(type_, elementary_types(), s.name(type));
  }

 private:
  void position(int& x, int& y) const {
    const Scheme& s = doc_.scheme;
    switch (kind_) {
      case ItemSheetKind::input: x = s.inputs[index_].x, y = s.inputs[index_].y; break;
      case ItemSheetKind::constant: x = s.constants[index_].x, y = s.constants[index_].y; break;
      case ItemSheetKind::output: x = s.outputs[index_].x, y = s.outputs[index_].y; break;
    }
  }

  Document& doc_;
  ItemSheetKind kind_;
  std::size_t index_;
  QLineEdit* name_;
  QComboBox* type_;
};

}  // namespace

// OK applies every page and closes only if all were accepted. Apply does the same but keeps the
// dialog open. Cancel closes without applying, but changes from earlier Apply presses are already
// in the document.
PropertySheet::PropertySheet(const QString& caption, QWidget* parent) : QDialog(parent) {
  setWindowTitle(caption);
  tabs_ = new QTabWidget(this);
  // All three buttons are requested, so button() is not null for any of them here.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
  buttons->button(QDialogButtonBox::Apply)->setObjectName(QStringLiteral("ID_APPLY_NOW"));
  buttons->button(QDialogButtonBox::Apply)->setText(QCoreApplication::translate("Dialogs", "Применить"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("Dialogs", "Отмена"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (applyAll()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { applyAll(); });
}

// The tab widget takes ownership of the page. pages_ records the order, which is also the order
// applyAll uses.
void PropertySheet::addPage(PropertyPage* page, const QString& title) {
  pages_.push_back(page);
  tabs_->addTab(page, title);
}

// Earlier pages keep their changes when a later page refuses. The sheet then shows the refusing
// page and skips the reload.
bool PropertySheet::applyAll() {
  for (PropertyPage* page : pages_) {
    if (!page->apply()) {
      tabs_->setCurrentWidget(page);
      return false;
    }
  }
  // Reloads happen only after every page succeeded, so each page shows values possibly changed by
  // the others.
  for (PropertyPage* page : pages_) page->reload();
  return true;
}

// Pages are applied in the order added here: main, then inputs, then outputs.
PropertySheet* make_block_sheet(Document& doc, std::size_t b, QWidget* parent) {
  auto* sheet = new PropertySheet(QCoreApplication::translate("Dialogs", "Параметры блока"), parent);
  sheet->addPage(new BlockMainPage(doc, b), QCoreApplication::translate("Dialogs", "Основные"));
  sheet->addPage(new BlockInputsPage(doc, b), QCoreApplication::translate("Dialogs", "Входы"));
  sheet->addPage(new BlockOutputsPage(doc, b), QCoreApplication::translate("Dialogs", "Выходы"));
  return sheet;
}

PropertySheet* make_item_sheet(Document& doc, ItemSheetKind kind, std::size_t index, QWidget* parent) {
  const QString caption = kind == ItemSheetKind::input ? QCoreApplication::translate("Dialogs", "Параметры входа")
                          : kind == ItemSheetKind::constant
                              ? QCoreApplication::translate("Dialogs", "Параметры константы")
                              : QCoreApplication::translate("Dialogs", "Параметры выхода");
  auto* sheet = new PropertySheet(caption, parent);
  // Inputs and constants share the tab title; only outputs differ.
  sheet->addPage(new ItemPage(doc, kind, index), kind == ItemSheetKind::output
                                                     ? QCoreApplication::translate("Dialogs", "Выход")
                                                     : QCoreApplication::translate("Dialogs", "Вход"));
  return sheet;
}

}  // namespace zelta::editor
