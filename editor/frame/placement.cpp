// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/placement.h"

namespace zelta::editor {

namespace {

// Each number is written zero-padded to four characters, so "0010" is 10.
constexpr int kFieldWidth = 4;
// A field begins every five characters: four digits and one space. In "0010 0010 0500 0400" the
// fields start at characters 0, 5, 10 and 15.
constexpr int kFieldStep = 5;
constexpr int kFields = 4;

}  // namespace

// Right and bottom are left plus width and top plus height. For kFirstPlacement (10, 10, 490×390)
// this gives "0010 0010 0500 0400".
QString placement_text(const QRect& r) {
  return QString::asprintf("%04d %04d %04d %04d", r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

QRect parse_placement(const QString& text) {
  int v[kFields];
  for (int i = 0; i < kFields; ++i) {
    bool ok = false;
    // mid returns a short or empty piece when the text ends early, and toInt then fails. So a
    // truncated profile entry falls back to the first-start rectangle.
    v[i] = text.mid(i * kFieldStep, kFieldWidth).trimmed().toInt(&ok);
    if (!ok) return kFirstPlacement;
  }
  // The right edge must lie past the left and the bottom below the top; otherwise the rectangle
  // has no area.
  if (v[2] <= v[0] || v[3] <= v[1]) return kFirstPlacement;
  return QRect(QPoint(v[0], v[1]), QSize(v[2] - v[0], v[3] - v[1]));
}

}  // namespace zelta::editor
