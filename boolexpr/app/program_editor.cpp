// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/app/program_editor.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "boolexpr/model/display_line.h"
#include "core/code_page.h"

namespace zelta::bxe {

namespace {

constexpr int kMargin = 6;
// With 3 pixels per level, two inversions need bars 3 and 6 pixels above the cell.
constexpr int kBarStep = 3;  // pixels between the bars of two levels
constexpr int kLineGap = 4;

// The fixed font has no arrows of its own: a shaft (two for "=>") and a head
// across the whole cell.
void draw_arrow(QPainter& painter, const QRect& cell, bool doubled) {
  // For a 9×18 cell, middle is top+9 and head is 3 pixels, so the two head strokes run from 3
  // pixels to the left and 3 pixels above or below into the tip at right.
  const int middle = cell.top() + cell.height() / 2;
  const int head = cell.width() / 3;
  const int right = cell.right() - 1;
  if (doubled) {
    // The doubled shafts stop 2 pixels short of the tip so that they meet the head strokes instead
    // of crossing the point.
    painter.drawLine(cell.left() + 1, middle - 2, right - 2, middle - 2);
    painter.drawLine(cell.left() + 1, middle + 2, right - 2, middle + 2);
  } else {
    painter.drawLine(cell.left() + 1, middle, right, middle);
  }
  painter.drawLine(right - head, middle - head, right, middle);
  painter.drawLine(right - head, middle + head, right, middle);
}

}  // namespace

// The three display glyph bytes map to U+2219, U+2192 and U+21D2. Every other byte is taken as one
// cp1251 character and converted to UTF-8.
QString shown_char(unsigned char c) {
  switch (c) {
    case kAndGlyph: return QString(QChar(0x2219));
    case kArrowGlyph: return QString(QChar(0x2192));
    case kDoubleArrowGlyph: return QString(QChar(0x21D2));
    default: return QString::fromStdString(cp1251_to_utf8(std::string(1, static_cast<char>(c))));
  }
}

ProgramEditor::ProgramEditor(std::vector<DisplayLine>& lines, QWidget* parent)
    : QWidget(parent), lines_(lines), edit_(lines) {
  setObjectName("program");
  // The font is fixed-width, so every column is one charWidth wide. Both charCell and the mouse
  // mapping rely on this.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setFamily("Liberation Mono");
  font.setPointSize(12);
  setFont(font);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

int ProgramEditor::charWidth() const { return fontMetrics().horizontalAdvance('M'); }

// Room above the letters for the deepest inversion of any line.
int ProgramEditor::barRoom() const {
  // Starts at 1, so there is always room for one bar even with no inversions. Deepest 2 gives
  // 3*2+2 = 8 pixels.
  int deepest = 1;
  for (const DisplayLine& line : lines_) {
    for (const DisplayChar& dc : line) deepest = std::max(deepest, dc.depth);
  }
  return kBarStep * deepest + 2;
}

// Every line has the same height, set by the deepest inversion in the whole program. A deeper bar
// on one line therefore moves all lines down.
int ProgramEditor::lineHeight() const { return fontMetrics().height() + barRoom() + kLineGap; }

QSize ProgramEditor::sizeHint() const { return QSize(charWidth() * 60, lineHeight() * 12); }

QRect ProgramEditor::charCell(int line, int column) const {
  // The cell begins barRoom below the top of its line, so that the bars fit in the space above the
  // letters.
  return QRect(kMargin + column * charWidth(), kMargin + line * lineHeight() + barRoom(), charWidth(),
               fontMetrics().height());
}

// Level 1 lies kBarStep pixels above the top of the cell, and each further level adds another
// kBarStep.
int ProgramEditor::barY(int line, int level) const { return charCell(line, 0).top() - kBarStep * level; }

void ProgramEditor::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    for (std::size_t k = 0; k < lines_[l].size(); ++k) {
      const DisplayChar& dc = lines_[l][k];
      const QRect cell = charCell(static_cast<int>(l), static_cast<int>(k));
      if (dc.c == kArrowGlyph || dc.c == kDoubleArrowGlyph) {
        draw_arrow(painter, cell, dc.c == kDoubleArrowGlyph);
      } else {
        // drawText takes a baseline, hence the top of the cell plus the ascent.
        painter.drawText(cell.left(), cell.top() + fontMetrics().ascent(), shown_char(dc.c));
      }
      // One bar per inversion level, each spanning the whole cell, so the bars of neighbouring
      // inverted characters join into one line.
      for (int level = 1; level <= dc.depth; ++level) {
        const int y = barY(static_cast<int>(l), level);
        painter.drawLine(cell.left(), y, cell.right(), y);
      }
    }
  }
  // The cursor is drawn only while the widget has focus, as a vertical line at the left edge of
  // the cursor's cell.
  if (hasFocus()) {
    const QRect cell = charCell(edit_.cursor().line, edit_.cursor().column);
    painter.drawLine(cell.topLeft(), cell.bottomLeft());
  }
}

// Returns false for text that has no cp1251 form, for empty text such as that of modifier keys,
// and for control bytes, '!', blanks and '%'. Otherwise the normalized bytes are typed one by one.
// A false return sends the key on to QWidget.
bool ProgramEditor::typeText(const QString& text) {
  const std::optional<std::string> bytes = utf8_to_cp1251(text.toStdString());
  if (!bytes || bytes->empty()) return false;
  for (const char c : *bytes) {
    // Inversions come only from their keys; blanks and comments have no place
    // in a program line.
    if (static_cast<unsigned char>(c) < 0x20 || c == '!' || c == ' ' || c == '%') return false;
  }
  for (const char c : normalize_line(*bytes)) edit_.type(static_cast<unsigned char>(c));
  return true;
}

void ProgramEditor::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  bool handled = true;
  switch (event->key()) {
    case Qt::Key_Left: edit_.left(); break;
    case Qt::Key_Right: edit_.right(); break;
    case Qt::Key_Up: edit_.up(); break;
    case Qt::Key_Down: edit_.down(); break;
    case Qt::Key_Home: edit_.home(); break;
    case Qt::Key_End: edit_.end(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: edit_.new_line(); break;
    case Qt::Key_Backspace: edit_.backspace(); break;
    case Qt::Key_Delete: edit_.erase(); break;
    default:
      // Keys are matched by their text rather than their key code, so "_" is whatever key produces
      // an underscore, usually Shift-minus.
      if (text == "_") {
        edit_.invert();
      } else if (text == "-") {
        edit_.uninvert();
      } else if (text == ">") {
        edit_.arrow();
      } else if (text == "+") {
        edit_.type_or();
      } else if (text == "&" || text == "*") {
        edit_.type_and();
      } else {
        handled = typeText(text);
      }
  }
  // Unhandled keys go to QWidget, so focus changes and shortcuts keep working.
  if (!handled) {
    QWidget::keyPressEvent(event);
    return;
  }
  // updateGeometry is called because an edit can change barRoom and so lineHeight and sizeHint.
  updateGeometry();
  update();
}

void ProgramEditor::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // The line comes from integer division, and the column rounds to the nearest boundary by adding
  // half a character. With a width of 10, a click at x=20 gives (20-6+5)/10 = 1, which puts the
  // cursor before column 1.
  edit_.set_cursor(Cursor{(at.y() - kMargin) / lineHeight(), (at.x() - kMargin + charWidth() / 2) / charWidth()});
  setFocus();
  update();
}

}  // namespace zelta::bxe
