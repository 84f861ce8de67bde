// SPDX-License-Identifier: Apache-2.0
#include "scope/window/property_sheet.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "scope/window/channel_page.h"
#include "scope/window/general_page.h"
#include "scope/window/recording_page.h"

namespace zelta::scope {

// Each page that sheet_pages allows for the model's running and recording state gets a tab, added
// in the order returned. start_tab turns the requested page into a tab index within that list.
PropertySheet::PropertySheet(Oscillograph& model, Page page, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QCoreApplication::translate("Scope", "Свойства"));
  setObjectName("properties");
  tabs_ = new QTabWidget(this);
  // Stacked tabs: every tab stays visible however narrow the sheet.
  tabs_->setUsesScrollButtons(false);
  const std::vector<Page> pages = sheet_pages(model.running(), model.recording_enabled());
  for (Page p : pages) {
    PropertyPage* widget = nullptr;
    QString title;
    switch (p) {
      case Page::kChannels:
        widget = new ChannelPage(model, tabs_);
        title = QCoreApplication::translate("Scope", "Каналы");
        break;
      case Page::kRecording:
        widget = new RecordingPage(model, tabs_);
        title = QCoreApplication::translate("Scope", "Запись в файл");
        break;
      case Page::kGeneral:
        widget = new GeneralPage(model, tabs_);
        title = QCoreApplication::translate("Scope", "Общие");
        break;
    }
    // pages_ and the tabs are filled together, so apply() reaches exactly the pages shown.
    pages_.push_back(widget);
    tabs_->addTab(widget, title);
  }
  tabs_->setCurrentIndex(start_tab(pages, page));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  buttons->button(QDialogButtonBox::Ok)->setText("OK");
  buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("Scope", "Отмена"));
  buttons->button(QDialogButtonBox::Apply)->setText(QCoreApplication::translate("Scope", "Применить"));
  // The three buttons get fixed object names: id1, id2 and id12321.
  buttons->button(QDialogButtonBox::Ok)->setObjectName("id1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("id2");
  buttons->button(QDialogButtonBox::Apply)->setObjectName("id12321");
  // OK applies every page and then closes. Cancel closes without applying, so anything an earlier
  // Apply handed to the model stays.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    apply();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &PropertySheet::apply);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
}

void PropertySheet::apply() {
  // Pages are applied in tab order. Each one reads its own controls and passes the result to the
  // model.
  for (PropertyPage* page : pages_) page->apply();
}

}  // namespace zelta::scope
