// SPDX-License-Identifier: Apache-2.0
// The view's text font (Arial, which is Liberation Sans here, at the cell
// size minus two pixels) and text measuring with it.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <string_view>

#include "editor/view/layout.h"

namespace zelta::view {

QFont view_font(int cell);
// A code page 1251 name as text to show.
QString to_display(std::string_view cp1251);

class FontMeasure : public TextMeasure {
 public:
  explicit FontMeasure(int cell) : metrics_(view_font(cell)) {}
  int width(std::string_view text) const override;

 private:
  QFontMetrics metrics_;
};

}  // namespace zelta::view
