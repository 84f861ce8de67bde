// SPDX-License-Identifier: Apache-2.0
// The recording page "Запись в файл": whether and where the session is
// recorded, a comment for the file, and the block length.
#pragma once

#include <QCheckBox>
#include <QLineEdit>

#include "scope/model/oscillograph.h"
#include "scope/window/property_sheet.h"

namespace zelta::scope {

class RecordingPage : public PropertyPage {
  Q_OBJECT

 public:
  RecordingPage(Oscillograph& model, QWidget* parent);
  void apply() override;
  RecordingOptions edited() const;

 private:
  void showOptions(const RecordingOptions& options);

  Oscillograph& model_;
  QCheckBox* enabled_;
  QLineEdit* file_;
  QLineEdit* text_;
  QLineEdit* block_length_;
};

}  // namespace zelta::scope
