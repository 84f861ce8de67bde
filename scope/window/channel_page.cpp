// SPDX-License-Identifier: Apache-2.0
#include "scope/window/channel_page.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/code_page.h"
#include "scope/window/page_controls.h"
#include "scope/window/renderer.h"

namespace zelta::scope {

namespace {

// Names and types are kept as std::string and go through cp1251_to_utf8 before they become a
// QString for the list.
QString shown(const std::string& text) { return QString::fromStdString(cp1251_to_utf8(text)); }

// Formats a bound with six decimals, so 2.5 is shown as "2.500000".
QString bound_text(double value) { return QString::asprintf("%lf", value); }

}  // namespace

// The page edits its own list, entries_, and touches the model only in apply(). original_ is
// copied from entries_ before the zero heights are filled in, which works because entries_ is
// declared before it. It serves the "Старые" button. text_line_height_ is the pixel height of a
// label_font() line, and apply_channel_defaults takes it.
ChannelPage::ChannelPage(Oscillograph& model, QWidget* parent)
    : PropertyPage(parent),
      model_(model),
      entries_(model.configuration().entries),
      original_(entries_),
      original_selection_(model.configuration().selection),
      text_line_height_(QFontMetrics(label_font()).height()) {
  setObjectName(id_name(kIdChannelPage));
  // Only entries whose height is 0 get the channel defaults. Every other entry keeps its stored
  // values.
  for (ChannelEntry& entry : entries_) {
    if (entry.height == 0) apply_channel_defaults(entry, text_line_height_);
  }
  // named() sets objectName "idN", so the list becomes "id1000" and each button gets its own id.
  list_ = named(new QTreeWidget(this), 1000);
  list_->setColumnCount(2);
  list_->setHeaderLabels({QCoreApplication::translate("Scope", "Имя"), QCoreApplication::translate("Scope", "Тип")});
  // The list is flat, so row i always stands for entries_[i]. selected(), the itemChanged handler
  // and moveTo all index entries_ by row.
  list_->setRootIsDecorated(false);
  top_ = named(new QPushButton(QCoreApplication::translate("Scope", "В начало"), this), 1001);
  up_ = named(new QPushButton(QCoreApplication::translate("Scope", "Вверх"), this), 1003);
  down_ = named(new QPushButton(QCoreApplication::translate("Scope", "Вниз"), this), 1004);
  bottom_ = named(new QPushButton(QCoreApplication::translate("Scope", "В конец"), this), 1002);
  auto* select_all = named(new QPushButton(QCoreApplication::translate("Scope", "Выбрать"), this), 1005);
  auto* clear_all = named(new QPushButton(QCoreApplication::translate("Scope", "Очистить"), this), 1006);
  height_ = named(new QLineEdit(this), 1008);
  upper_ = named(new QLineEdit(this), 1010);
  lower_ = named(new QLineEdit(this), 1011);

  auto* grid = new QGridLayout;
  // The list spans grid rows 0 to 6 of column 0, and the six buttons fill rows 0 to 5 of column 1.
  grid->addWidget(list_, 0, 0, 7, 1);
  grid->addWidget(top_, 0, 1);
  grid->addWidget(up_, 1, 1);
  grid->addWidget(down_, 2, 1);
  grid->addWidget(bottom_, 3, 1);
  grid->addWidget(select_all, 4, 1);
  grid->addWidget(clear_all, 5, 1);
  auto* form = new QFormLayout;
  form->addRow(QCoreApplication::translate("Scope", "Высота :"), height_);
  form->addRow(QCoreApplication::translate("Scope", "Верхняя граница :"), upper_);
  form->addRow(QCoreApplication::translate("Scope", "Нижняя граница :"), lower_);
  QPushButton *defaults, *old;
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(form);
  // defaults_row creates both buttons and returns them through the reference arguments, so they
  // can be connected below.
  layout->addLayout(defaults_row(this, defaults, old));

  connect(list_, &QTreeWidget::currentItemChanged, this, [this] { showSelection(); });
  // fillList blocks the list's signals, so building items and setting their check states does not
  // land here. Only changes made after the build are written back.
  connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    // indexOfTopLevelItem gives -1 for an item not in the list, and the guard skips it.
    const int row = list_->indexOfTopLevelItem(item);
    if (row >= 0) entries_[static_cast<std::size_t>(row)].shown = item->checkState(0) == Qt::Checked;
  });
  connect(top_, &QPushButton::clicked, this, [this] { moveTo(0); });
  // With no selection, selected() is -1, so up asks for -2 and down asks for 0. moveTo ignores
  // both because it checks from < 0 first.
  connect(up_, &QPushButton::clicked, this, [this] { moveTo(selected() - 1); });
  connect(down_, &QPushButton::clicked, this, [this] { moveTo(selected() + 1); });
  // On an empty list the target is -1, which moveTo rejects.
  connect(bottom_, &QPushButton::clicked, this, [this] { moveTo(static_cast<int>(entries_.size()) - 1); });
  connect(select_all, &QPushButton::clicked, this, [this] { setAllShown(1); });
  connect(clear_all, &QPushButton::clicked, this, [this] { setAllShown(0); });
  // Text that is not an integer keeps the current height, and the result then goes through
  // clamp_height. For example, "abc" on a height of 40 gives clamp_height(40). The edit is
  // rewritten with the stored value.
  connect(height_, &QLineEdit::editingFinished, this, [this] {
    if (selected() < 0) return;
    ChannelEntry& entry = entries_[static_cast<std::size_t>(selected())];
    entry.height = clamp_height(edit_int(height_, entry.height));
    height_->setText(QString::number(entry.height));
  });
  // A bound is stored on each keystroke that parses as a double. A half-typed "1e" leaves the last
  // good value in place until the text parses again.
  connect(upper_, &QLineEdit::textEdited, this, [this](const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && selected() >= 0) entries_[static_cast<std::size_t>(selected())].upper = value;
  });
  connect(lower_, &QLineEdit::textEdited, this, [this](const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && selected() >= 0) entries_[static_cast<std::size_t>(selected())].lower = value;
  });
  // When editing ends, upper_after_edit weighs the new upper bound against the current lower one.
  // The edit then shows the stored result, not the typed text.
  connect(upper_, &QLineEdit::editingFinished, this, [this] {
    if (selected() < 0) return;
    ChannelEntry& entry = entries_[static_cast<std::size_t>(selected())];
    entry.upper = upper_after_edit(entry.upper, entry.lower);
    upper_->setText(QString::asprintf("%f", entry.upper));
  });
  connect(lower_, &QLineEdit::editingFinished, this, [this] {
    if (selected() < 0) return;
    ChannelEntry& entry = entries_[static_cast<std::size_t>(selected())];
    entry.lower = lower_after_edit(entry.lower, entry.upper);
    lower_->setText(QString::asprintf("%f", entry.lower));
  });
  // The row is read before fillList because clear() drops the current item. It is restored
  // afterwards so the same channel stays selected.
  connect(defaults, &QPushButton::clicked, this, [this] {
    for (ChannelEntry& entry : entries_) apply_channel_defaults(entry, text_line_height_);
    const int row = selected();
    fillList();
    if (row >= 0) list_->setCurrentItem(list_->topLevelItem(row));
  });
  // Brings back the entries and selection the page started with. Zero heights are filled in again,
  // just as in the constructor.
  connect(old, &QPushButton::clicked, this, [this] {
    entries_ = original_;
    for (ChannelEntry& entry : entries_) {
      if (entry.height == 0) apply_channel_defaults(entry, text_line_height_);
    }
    fillList();
    if (original_selection_ >= 0) list_->setCurrentItem(list_->topLevelItem(original_selection_));
  });

  fillList();
  const int selection = model.configuration().selection;
  // The configuration's selection is used only when it indexes an existing entry. Otherwise the
  // list starts with no current row.
  if (selection >= 0 && selection < static_cast<int>(entries_.size())) {
    list_->setCurrentItem(list_->topLevelItem(selection));
  }
  // Called directly so the controls match the list even when setCurrentItem was skipped and no
  // currentItemChanged arrived.
  showSelection();
}

// Returns the current row, or -1 when there is none. Because rows mirror entries_, the result
// indexes entries_ directly.
int ChannelPage::selected() const {
  QTreeWidgetItem* item = list_->currentItem();
  return item ? list_->indexOfTopLevelItem(item) : -1;
}

void ChannelPage::fillList() {
  // The blocker keeps clear() and setCheckState from emitting currentItemChanged and itemChanged.
  // It unblocks when the function returns.
  const QSignalBlocker blocker(list_);
  list_->clear();
  for (const ChannelEntry& entry : entries_) {
    auto* item = new QTreeWidgetItem(list_, {shown(entry.name), shown(entry.type)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, entry.shown ? Qt::Checked : Qt::Unchecked);
  }
  // After clear() there is no current item, so this disables the moves and empties the edits.
  // Callers that keep a selection set the current item again afterwards.
  showSelection();
}

void ChannelPage::showSelection() {
  const int row = selected();
  const int last = static_cast<int>(entries_.size()) - 1;
  // With 5 entries, row 0 disables top and up and enables down and bottom. Row 4 does the reverse.
  // A single entry disables all four.
  top_->setEnabled(row > 0);
  up_->setEnabled(row > 0);
  down_->setEnabled(row >= 0 && row < last);
  bottom_->setEnabled(row >= 0 && row < last);
  // Height and bounds can be edited only for types that is_digital rejects. A digital entry still
  // has its values written into the disabled edits below.
  const bool numeric = row >= 0 && !is_digital(entries_[static_cast<std::size_t>(row)].type);
  for (QLineEdit* edit : {height_, upper_, lower_}) edit->setEnabled(numeric);
  if (row < 0) {
    for (QLineEdit* edit : {height_, upper_, lower_}) edit->clear();
    return;
  }
  const ChannelEntry& entry = entries_[static_cast<std::size_t>(row)];
  height_->setText(QString::number(entry.height));
  upper_->setText(bound_text(entry.upper));
  lower_->setText(bound_text(entry.lower));
}

// Moves the selected entry to index to and shifts the entries in between by one. For example, with
// A B C D and D selected, moveTo(1) erases D to give A B C, then inserts it to give A D B C. A
// target out of range or equal to the source does nothing.
void ChannelPage::moveTo(int to) {
  const int from = selected();
  if (from < 0 || to < 0 || to >= static_cast<int>(entries_.size()) || to == from) return;
  // The entry is copied before erase() so the value survives the removal from the vector.
  ChannelEntry moved = entries_[static_cast<std::size_t>(from)];
  entries_.erase(entries_.begin() + from);
  entries_.insert(entries_.begin() + to, moved);
  fillList();
  // The moved entry stays selected at its new row.
  list_->setCurrentItem(list_->topLevelItem(to));
}

// The buttons pass 1 or 0, and the int becomes each entry's shown flag. The current row is kept
// across the rebuild.
void ChannelPage::setAllShown(int shown) {
  for (ChannelEntry& entry : entries_) entry.shown = shown;
  const int row = selected();
  fillList();
  if (row >= 0) list_->setCurrentItem(list_->topLevelItem(row));
}

// Every Apply hands the whole edited list and the current row to the model, whether or not
// anything changed.
void ChannelPage::apply() { model_.apply_entries(entries_, selected()); }

}  // namespace zelta::scope
