// SPDX-License-Identifier: Apache-2.0
// The channel page "Каналы": which signals are shown, in which order, how
// high and within which bounds.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

#include "scope/model/oscillograph.h"
#include "scope/window/property_sheet.h"

namespace zelta::scope {

class ChannelPage : public PropertyPage {
  Q_OBJECT

 public:
  ChannelPage(Oscillograph& model, QWidget* parent);
  void apply() override;
  const std::vector<ChannelEntry>& entries() const { return entries_; }

 private:
  void fillList();
  void showSelection();
  void moveTo(int to);
  void setAllShown(int shown);
  int selected() const;

  Oscillograph& model_;
  std::vector<ChannelEntry> entries_;
  std::vector<ChannelEntry> original_;
  int original_selection_;
  int text_line_height_;
  QTreeWidget* list_;
  QPushButton *top_, *up_, *down_, *bottom_;
  QLineEdit *height_, *upper_, *lower_;
};

}  // namespace zelta::scope
