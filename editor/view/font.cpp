// SPDX-License-Identifier: Apache-2.0
#include "editor/view/font.h"

#include <algorithm>

#include "core/code_page.h"

namespace zelta::view {

QFont view_font(int cell) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  // The pixel size is the cell minus two, and at least 1. A cell of 12 gives 10-pixel text, and
  // cells of 3 or less give 1.
  font.setPixelSize(std::max(cell - 2, 1));
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  return font;
}

// Names are held in code page 1251 and are converted through UTF-8 into a QString.
QString to_display(std::string_view cp1251) { return QString::fromStdString(cp1251_to_utf8(cp1251)); }

// The converted text is measured, so layout widths match the text as it is drawn.
int FontMeasure::width(std::string_view text) const { return metrics_.horizontalAdvance(to_display(text)); }

}  // namespace zelta::view
