// SPDX-License-Identifier: Apache-2.0
// The window placement as the profile keeps it: "Rect" holds the normal
// rectangle as "%04d %04d %04d %04d" (left, top, right, bottom).
#pragma once

#include <QRect>
#include <QString>

namespace zelta::editor {

// Where the window opens when the profile has no placement: (10, 10) to (500, 400).
inline const QRect kFirstPlacement(10, 10, 490, 390);

QString placement_text(const QRect& rect);
// The four numbers at characters 0, 5, 10 and 15; the first-start rectangle
// when the text is empty, too short, not numbers or an empty rectangle.
QRect parse_placement(const QString& text);

}  // namespace zelta::editor
