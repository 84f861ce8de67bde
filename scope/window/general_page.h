// SPDX-License-Identifier: Apache-2.0
// The general page "Общие": colours, grid, tick, labels and buffer size.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "scope/model/oscillograph.h"
#include "scope/window/property_sheet.h"

namespace zelta::scope {

class ColourSwatch;

class GeneralPage : public PropertyPage {
  Q_OBJECT

 public:
  GeneralPage(Oscillograph& model, QWidget* parent);
  void apply() override;
  const Settings& edited() const { return edited_; }

 private:
  void showSettings();
  void readEdits();

  Oscillograph& model_;
  Settings edited_;
  const Settings original_;
  QComboBox* purpose_;
  ColourSwatch* swatch_;
  QComboBox* grid_;
  QLineEdit* tick_;
  QCheckBox* show_name_;
  QCheckBox* show_type_;
  QComboBox* align_;
  QLineEdit* buffer_;
};

}  // namespace zelta::scope
