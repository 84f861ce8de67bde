// SPDX-License-Identifier: Apache-2.0
#include "editor/dialogs/insert_block_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "editor/dialogs/control_ids.h"
#include "editor/dialogs/fit_text.h"
#include "editor/dialogs/name_refusal.h"
#include "editor/document/builtin_types.h"
#include "editor/document/editing.h"

namespace zelta::editor {

namespace {

// The preview text uses a fixed pixel height, so block sizes do not follow the dialog's font or
// the screen's resolution.
constexpr int kPreviewFontHeight = 12;

// Widths are measured after converting each code page 1251 name to Unicode; an empty list gives 0.
int widest(const std::vector<std::string>& texts, const QFontMetrics& metrics) {
  int w = 0;
  for (const std::string& t : texts) w = std::max(w, metrics.horizontalAdvance(shown(t)));
  return w;
}

QFont preview_font() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(kPreviewFontHeight);
  return font;
}

// The selected type drawn as it will look on the sheet, in a fixed cell.
class Preview : public QWidget {
 public:
  // The dialog sets slot and instance after construction; while slot is unset, only the frame is
  // drawn, and while instance is unset, the name is empty.
  Preview(const Document& doc, QWidget* parent) : QWidget(parent), doc_(doc) { setMinimumSize(300, 200); }
  std::function<int()> slot;
  std::function<QString()> instance;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const int s = slot ? slot() : -1;
    // With no entry chosen, or an empty slot, only the frame is drawn.
    if (s < 0 || !doc_.prototypes.slots[static_cast<std::size_t>(s)]) return;
    const Scheme& type = *doc_.prototypes.slots[static_cast<std::size_t>(s)];
    p.setFont(preview_font());
    const QFontMetrics m(p.font());
    const QSize size = preview_block_size(type, m);
    // The block is centred in the widget, e.g. a 90x45 block in a 300x200 widget has its corner at
    // (105, 77).
    const QRect r(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(r);
    const QString name = instance ? instance() : QString();
    // The instance name goes in the cell just above the rectangle, and the type name in the first
    // cell inside it.
    p.drawText(QRect(r.left(), r.top() - kPreviewCell, r.width(), kPreviewCell), Qt::AlignCenter, name);
    p.drawText(QRect(r.left(), r.top(), r.width(), kPreviewCell), Qt::AlignCenter, shown(type.name(0)));
    // Slots past kLastBuiltinSlot are library or project types, so their pin names are also
    // written inside the rectangle; built-in functions show only the pin types outside it.
    const bool library = s > kLastBuiltinSlot;
    for (std::size_t i = 0; i < type.inputs.size(); ++i) {
      // Pin i sits in row i+1, below the title cell, 7 pixels down into its cell; with
      // kPreviewCell 15 the first pin is at r.top()+22 and the second at r.top()+37.
      const int y = r.top() + kPreviewCell + 7 + kPreviewCell * static_cast<int>(i);
      p.drawLine(r.left() - 7, y, r.left(), y);
      const QString t = shown(type.name(type.inputs[i].type));
      // The type text ends 12 pixels left of the rectangle, clear of the 7-pixel pin stub.
      p.drawText(r.left() - 12 - m.horizontalAdvance(t), y + m.ascent() / 2, t);
      if (library) p.drawText(r.left() + 5, y + m.ascent() / 2, shown(type.name(type.inputs[i].name)));
    }
    for (std::size_t k = 0; k < type.outputs.size(); ++k) {
      const int y = r.top() + kPreviewCell + 7 + kPreviewCell * static_cast<int>(k);
      p.drawLine(r.right() + 7, y, r.right(), y);
      p.drawText(r.right() + 12, y + m.ascent() / 2, shown(type.name(type.outputs[k].type)));
      if (library) {
        const QString label = shown(type.name(type.outputs[k].name));
        // Output pin names are right-aligned 5 pixels inside the right edge, mirroring the inputs.
        p.drawText(r.right() - 5 - m.horizontalAdvance(label), y + m.ascent() / 2, label);
      }
    }
  }

 private:
  const Document& doc_;
};

}  // namespace

// Rows are one per pin on the longer side plus the title row; the width is the larger of name+1
// cell and widest input+widest output+2 cells, rounded down to whole cells, e.g. widths 50 against
// 40+30+30 give max(65,100)=100, rounded down to 90, and 3 inputs with 1 output give 4 rows, 60
// high.
QSize preview_block_size(const Scheme& type, const QFontMetrics& metrics) {
  const int rows = static_cast<int>(std::max(type.inputs.size(), type.outputs.size())) + 1;
  std::vector<std::string> ins, outs;
  for (const Input& r : type.inputs) ins.push_back(type.name(r.name));
  for (const Output& r : type.outputs) outs.push_back(type.name(r.name));
  const int name_width = metrics.horizontalAdvance(shown(type.name(0))) + kPreviewCell;
  const int pins_width = widest(ins, metrics) + widest(outs, metrics) + 2 * kPreviewCell;
  const int w = std::max(name_width, pins_width) / kPreviewCell * kPreviewCell;
  return {w, rows * kPreviewCell};
}

InsertBlockDialog::InsertBlockDialog(const Document& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName(id_name(kInsertBlockDialogId));
  setWindowTitle(QCoreApplication::translate("Dialogs", "Вставить новый блок"));
  auto* group = new QButtonGroup(this);
  const char* titles[] = {QT_TRANSLATE_NOOP("Dialogs", "Набор встроенных функций"),
                          QT_TRANSLATE_NOOP("Dialogs", "Библиотечные функциональные блоки"),
                          QT_TRANSLATE_NOOP("Dialogs", "Блоки текущего проекта")};
  const int ids[] = {kBuiltinSourceId, kLibrarySourceId, kProjectSourceId};
  auto* layout = new QVBoxLayout(this);
  // The button-group id i is both the index into sources_ and the source number chooseSource
  // receives: 0 built-in, 1 library, 2 project.
  for (int i = 0; i < 3; ++i) {
    sources_[i] = new QRadioButton(QCoreApplication::translate("Dialogs", titles[i]), this);
    sources_[i]->setObjectName(id_name(ids[i]));
    group->addButton(sources_[i], i);
    layout->addWidget(sources_[i]);
  }
  layout->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Список блоков"), this));
  list_ = new QComboBox(this);
  list_->setObjectName(id_name(kBlockListId));
  layout->addWidget(list_);
  auto* preview = new Preview(doc, this);
  // These callbacks read the dialog's state at paint time, so each handler only needs to call
  // update() on the preview.
  preview->slot = [this] { return chosenSlot(); };
  preview->instance = [this] { return name_->text(); };
  preview_ = preview;
  preview_->setObjectName(id_name(kPreviewFrameId));
  layout->addWidget(preview_, 1);
  layout->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Имя блока:"), this));
  name_ = new QLineEdit(this);
  name_->setObjectName(id_name(kInstanceNameId));
  name_->setMaxLength(static_cast<int>(kMaxNameLength));
  layout->addWidget(name_);
  refusal_ = make_refusal_label(this);
  layout->addWidget(refusal_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setObjectName(QStringLiteral("IDOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("Dialogs", "Отмена"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(group, &QButtonGroup::idClicked, this, &InsertBlockDialog::chooseSource);
  connect(list_, &QComboBox::activated, this, &InsertBlockDialog::chooseEntry);
  connect(name_, &QLineEdit::textEdited, this, &InsertBlockDialog::nameEdited);
  // setChecked does not emit idClicked, so the first list is filled by the explicit call.
  sources_[0]->setChecked(true);
  chooseSource(0);
  fit_title(this);
}

void InsertBlockDialog::chooseSource(int source) {
  source_ = source;
  list_->clear();
  // Slot ranges per source: built-ins 0..kLastBuiltinSlot, library kBuiltinTypeCount..last_filled,
  // project last_filled+1 up to the last slot.
  const int first = source == 0 ? 0 : source == 1 ? kBuiltinTypeCount : doc_.prototypes.last_filled + 1;
  const int last = source == 0 ? kLastBuiltinSlot : source == 1 ? doc_.prototypes.last_filled : kPrototypeSlots - 1;
  // The n-th combo entry is the n-th choice of type_slot_of_choice, and the first slot outside the
  // range ends the list; chosenSlot maps a combo index back through the same function.
  for (int n = 0;; ++n) {
    const int slot = type_slot_of_choice(doc_.prototypes, source, n);
    if (slot < first || slot > last) break;
    const Scheme& type = *doc_.prototypes.slots[static_cast<std::size_t>(slot)];
    list_->addItem(shown(type.name(0)) + QStringLiteral(" - ") + shown(type.description));
  }
  // Nothing is preselected, so the name field and OK stay off until an entry is activated.
  list_->setCurrentIndex(-1);
  name_->clear();
  name_->setEnabled(false);
  refusal_->clear();
  ok_->setEnabled(false);
  preview_->update();
}

void InsertBlockDialog::chooseEntry() {
  const bool chosen = list_->currentIndex() >= 0;
  // Runs on activated, that is, a user choice; a built-in function needs no name, so OK is enabled
  // at once, while for the other sources OK waits for nameEdited to judge the name.
  name_->setEnabled(chosen && source_ != 0);
  // A library block is named next.
  if (name_->isEnabled()) name_->setFocus();
  ok_->setEnabled(chosen && source_ == 0);
  preview_->update();
}

void InsertBlockDialog::nameEdited() {
  // OK needs both a chosen entry and an accepted name; the refusal label says why a name is
  // refused.
  ok_->setEnabled(list_->currentIndex() >= 0 && name_accepted(doc_, held(name_->text())));
  refusal_->setText(name_refusal(doc_, held(name_->text())));
  preview_->update();
}

int InsertBlockDialog::chosenSlot() const {
  if (list_->currentIndex() < 0) return -1;
  return type_slot_of_choice(doc_.prototypes, source_, list_->currentIndex());
}

// For built-in functions the result is empty even if the name field holds text.
std::string InsertBlockDialog::instanceName() const { return source_ == 0 ? std::string() : held(name_->text()); }

}  // namespace zelta::editor
