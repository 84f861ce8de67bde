// SPDX-License-Identifier: Apache-2.0
// Drawing the channels as panels into an off-screen image.
#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>
#include <vector>

#include "scope/model/channel.h"
#include "scope/model/settings.h"

namespace zelta::scope {

struct ViewState {
  int vertical = 0;    // pixels scrolled down
  int horizontal = 0;  // samples scrolled back from the newest
  bool cursor_shown = false;
  int cursor = 0;  // samples back from the newest
};

// The font of the labels: Arial (here its metric twin) of cell height 14.
QFont label_font();

// Draws every channel from the top of the image down, the rest in the
// palette's button face.
void render(QImage& image, const std::vector<Channel>& channels, const Settings& settings, const ViewState& view,
            const QFont& font, const QPalette& palette);

// The text of the value under the cursor: "%lf (%d)" for numbers, "%d (%d)"
// for bits, the second number being the step of that sample.
QString cursor_value_text(const Channel& channel, int cursor);

}  // namespace zelta::scope
