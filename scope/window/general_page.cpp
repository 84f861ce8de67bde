// SPDX-License-Identifier: Apache-2.0
#include "scope/window/general_page.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "scope/window/page_controls.h"
#include "scope/window/settings_store.h"

namespace zelta::scope {

// The colour shown in a sunken frame; a click inside opens the colour dialog.
class ColourSwatch : public QWidget {
 public:
  // The swatch holds no colour of its own. The callback returns a reference into the page's edited
  // settings, so it paints and changes whichever colour the purpose combo currently selects.
  ColourSwatch(QWidget* parent, std::function<Rgb&()> colour) : QWidget(parent), colour_(std::move(colour)) {
    setMinimumSize(60, 24);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Shrinking by one pixel keeps the last row and column inside the widget. The dark top and
    // left edges with light bottom and right edges give a sunken frame.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const Rgb c = colour_();
    // The colour fills the area inside a 2-pixel border, so the frame lines stay visible.
    p.fillRect(rect().adjusted(2, 2, -2, -2), QColor(red_of(c), green_of(c), blue_of(c)));
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Clicks on the 2-pixel frame are ignored, matching the filled area painted above.
    if (!rect().adjusted(2, 2, -2, -2).contains(event->position().toPoint())) return;
    Rgb& c = colour_();
    const QColor chosen = QColorDialog::getColor(QColor(red_of(c), green_of(c), blue_of(c)), this);
    // Cancelling the dialog yields an invalid colour, and the setting is left unchanged.
    if (!chosen.isValid()) return;
    // Writing through the reference changes the page's edited settings directly. update() then
    // repaints the swatch.
    c = rgb(chosen.red(), chosen.green(), chosen.blue());
    update();
  }

 private:
  std::function<Rgb&()> colour_;
};

// edited_ collects changes and original_ feeds the "Старые" button. Both start from the model's
// settings, and the model changes only in apply().
GeneralPage::GeneralPage(Oscillograph& model, QWidget* parent)
    : PropertyPage(parent), model_(model), edited_(model.settings()), original_(model.settings()) {
  setObjectName(id_name(kIdGeneralPage));
  auto* form = new QFormLayout;
  purpose_ = named(new QComboBox(this), 1012);
  // The position of each item is the colour_select index that colour_for receives. Reordering the
  // items would edit different colours.
  purpose_->addItems(
      {QCoreApplication::translate("Scope", "Фон"), QCoreApplication::translate("Scope", "Сетка"),
       QCoreApplication::translate("Scope", "Ноль"), QCoreApplication::translate("Scope", "График"),
       QCoreApplication::translate("Scope", "Привышение границ"), QCoreApplication::translate("Scope", "Имя канала"),
       QCoreApplication::translate("Scope", "Тип канала"), QCoreApplication::translate("Scope", "Курсор"),
       QCoreApplication::translate("Scope", "Значение курсора")});
  swatch_ =
      named(new ColourSwatch(this, [this]() -> Rgb& { return colour_for(edited_, edited_.colour_select); }), 1010);
  // The combo index is stored as grid_type, which the renderer compares against its grid
  // constants.
  grid_ = named(new QComboBox(this), 1013);
  grid_->addItems({QCoreApplication::translate("Scope", "Нет"), QCoreApplication::translate("Scope", "Сетка"),
                   QCoreApplication::translate("Scope", "Чередование")});
  tick_ = named(new QLineEdit(this), 1014);
  show_name_ = named(new QCheckBox(QCoreApplication::translate("Scope", "Имя"), this), 1016);
  show_type_ = named(new QCheckBox(QCoreApplication::translate("Scope", "Тип"), this), 1018);
  align_ = named(new QComboBox(this), 1017);
  align_->addItems({QCoreApplication::translate("Scope", "Лево"), QCoreApplication::translate("Scope", "Центр"),
                    QCoreApplication::translate("Scope", "Право")});
  buffer_ = named(new QLineEdit(this), 1015);
  form->addRow(QCoreApplication::translate("Scope", "Назначение :"), purpose_);
  form->addRow("", swatch_);
  form->addRow(QCoreApplication::translate("Scope", "Тип :"), grid_);
  form->addRow(QCoreApplication::translate("Scope", "Размер тика :"), tick_);
  form->addRow(show_name_, show_type_);
  form->addRow(QCoreApplication::translate("Scope", "Положение :"), align_);
  form->addRow(QCoreApplication::translate("Scope", "Размер :"), buffer_);
  QPushButton *defaults, *old;
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch();
  layout->addLayout(defaults_row(this, defaults, old));

  // Changing the purpose repaints the swatch so it shows the colour now selected.
  connect(purpose_, &QComboBox::currentIndexChanged, this, [this](int index) {
    edited_.colour_select = index;
    swatch_->update();
  });
  connect(grid_, &QComboBox::currentIndexChanged, this, [this](int index) { edited_.grid_type = index; });
  connect(align_, &QComboBox::currentIndexChanged, this, [this](int index) { edited_.name_align = index; });
  connect(show_name_, &QCheckBox::toggled, this, [this](bool on) { edited_.show_name = on; });
  connect(show_type_, &QCheckBox::toggled, this, [this](bool on) { edited_.show_type = on; });
  // When either edit finishes, both tick and buffer size are read. apply() also reads them, so a
  // value typed just before OK is not lost.
  connect(tick_, &QLineEdit::editingFinished, this, &GeneralPage::readEdits);
  connect(buffer_, &QLineEdit::editingFinished, this, &GeneralPage::readEdits);
  connect(defaults, &QPushButton::clicked, this, [this] {
    // A default-constructed Settings supplies the defaults.
    edited_ = Settings();
    showSettings();
  });
  connect(old, &QPushButton::clicked, this, [this] {
    edited_ = original_;
    showSettings();
  });
  showSettings();
}

// Setting the combos and check boxes fires their handlers, which write into edited_. The copy
// taken first is assigned back at the end, so edited_ leaves this call exactly as it entered.
void GeneralPage::showSettings() {
  const Settings s = edited_;
  purpose_->setCurrentIndex(s.colour_select);
  grid_->setCurrentIndex(s.grid_type);
  align_->setCurrentIndex(s.name_align);
  show_name_->setChecked(s.show_name);
  show_type_->setChecked(s.show_type);
  tick_->setText(QString::number(s.tick));
  buffer_->setText(QString::number(s.buffer_size));
  edited_ = s;
  swatch_->update();
}

void GeneralPage::readEdits() {
  // Text that is not an integer keeps the previous value, and the clamp is applied after. The
  // edits are rewritten to show the stored numbers.
  edited_.tick = clamp_tick(edit_int(tick_, edited_.tick));
  edited_.buffer_size = clamp_buffer_size(edit_int(buffer_, edited_.buffer_size));
  tick_->setText(QString::number(edited_.tick));
  buffer_->setText(QString::number(edited_.buffer_size));
}

// Compares the edits with the model's settings while ignoring the dirty flag. Nothing is saved
// when they match and the model is not dirty. Otherwise the edits are marked dirty, saved and
// applied.
void GeneralPage::apply() {
  readEdits();
  Settings current = model_.settings();
  Settings edited = edited_;
  // Clearing dirty on both copies keeps that flag out of the == comparison.
  current.dirty = edited.dirty = false;
  if (edited == current && !model_.settings().dirty) return;
  edited.dirty = true;
  save_settings(edited);
  model_.apply_settings(edited);
}

}  // namespace zelta::scope
