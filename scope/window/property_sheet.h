// SPDX-License-Identifier: Apache-2.0
// The property sheet "Свойства" with the pages the session allows.
#pragma once

#include <QDialog>
#include <vector>

#include "scope/model/oscillograph.h"
#include "scope/window/sheet_layout.h"

class QTabWidget;

namespace zelta::scope {

class PropertyPage;

class PropertySheet : public QDialog {
  Q_OBJECT

 public:
  PropertySheet(Oscillograph& model, Page page, QWidget* parent);

  QTabWidget* tabs() const { return tabs_; }
  // Applies every page, as the sheet's "Применить" does.
  void apply();

 private:
  QTabWidget* tabs_;
  std::vector<PropertyPage*> pages_;
};

// What every page offers the sheet.
class PropertyPage : public QWidget {
 public:
  using QWidget::QWidget;
  virtual void apply() = 0;
};

}  // namespace zelta::scope
