// SPDX-License-Identifier: Apache-2.0
#include "editor/view/painter.h"

#include <QBrush>
#include <QFontMetrics>
#include <QImage>
#include <QPen>
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "editor/view/annotations.h"
#include "editor/view/constant_text.h"
#include "editor/view/font.h"

namespace zelta::view {
namespace {

// Built-in functions drawn with a symbol instead of their type name.
std::string_view symbol_of(std::string_view type) {
  // The lookup compares the whole name exactly and in order over these 13 pairs; a type not listed
  // comes back unchanged, as the same view the caller passed, so the result must not outlive the
  // caller's string.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kSymbols{{
      {"MOVE", ":="},
      {"ADD", "+"},
      {"SUB", "-"},
      {"MUL", "*"},
      {"DIV", "/"},
      {"AND", "&"},
      {"OR", "1"},
      {"EQ", "=="},
      {"NE", "!="},
      {"GT", ">"},
      {"GE", ">="},
      {"LT", "<"},
      {"LE", "<="},
  }};
  for (const auto& [name, symbol] : kSymbols)
    if (name == type) return symbol;
  return type;
}

// Every outline pen is one pixel wide; the mitre join keeps the corners of frames and routed link
// bends square.
QPen pen(const QColor& colour, Qt::PenStyle style = Qt::SolidLine) {
  QPen p(colour, 1, style);
  p.setJoinStyle(Qt::MiterJoin);
  return p;
}

// A rectangle's outline on its cells' pixels only, as a frame drawn inside.
QRect inside(const QRect& r) { return QRect(r.left(), r.top(), r.width() - 1, r.height() - 1); }

// Holds references to the painter, scheme, diagram and options for a single pass; it is built and
// run inside draw_diagram and must not outlive any of them.
class Drawer {
 public:
  // The cell size is held at 1 or more, because the grid loops step by s_ and divide by it; with 0
  // they would never end. The metrics are taken on the painter's device, so text widths match the
  // resolution being drawn on.
  Drawer(QPainter& painter, const editor::Scheme& scheme, const Diagram& diagram, const DrawOptions& options)
      : p_(painter),
        scheme_(scheme),
        diagram_(diagram),
        o_(options),
        s_(std::max(options.cell, 1)),
        font_(view_font(s_)),
        metrics_(font_, painter.device()) {}

  // The order is the stacking order: later parts are painted over earlier ones. Links lie over
  // blocks and terminals, temp labels cover the link lines that pass under them, and the drop
  // target lies over everything.
  void run() {
    if (o_.background) fill_background();
    if (o_.grid) draw_grid();
    p_.setFont(font_);
    // Frames, pins and texts all use the pen in place at the moment they are drawn, so it is set
    // once here and put back wherever a step changes it.
    p_.setPen(pen(kDrawingColour));
    p_.setBackgroundMode(Qt::TransparentMode);
    for (std::size_t b = 0; b < scheme_.blocks.size(); ++b) draw_block(static_cast<int>(b));
    // Each text is built in a lambda, so a terminal that outside() rejects never has its name
    // looked up or converted.
    for (const editor::Input& input : scheme_.inputs)
      draw_terminal(input, kInputFill, PinSide::right, [&] { return shown(input.name, input.value); });
    for (const editor::Constant& constant : scheme_.constants)
      draw_terminal(constant, kConstantFill, PinSide::right,
                    [&] { return to_display(constant_shown(scheme_.name(constant.text))); });
    for (const editor::Output& output : scheme_.outputs)
      draw_terminal(output, kOutputFill, PinSide::left, [&] { return shown(output.name, output.text); });
    for (const Link& link : diagram_.links) draw_link(link);
    // Pin values appear only when both flags are set, so pin_values alone shows nothing outside
    // debug mode.
    if (o_.debug && o_.pin_values) draw_pin_values();
    for (std::size_t t = 0; t < scheme_.temps.size(); ++t) draw_temp(t);
    draw_annotations(p_, scheme_.annotations, s_);
    if (diagram_.drop_target) draw_drop_target(*diagram_.drop_target);
  }

 private:
  // The whole sheet is kGridCells cells square; with s_ = 16 that is 4096 by 4096 pixels.
  QRect sheet() const { return QRect(0, 0, kGridCells * s_, kGridCells * s_); }

  void fill_background() { p_.fillRect(o_.area.isEmpty() ? sheet() : o_.area, kBackground); }

  void draw_grid() {
    // The first line sits on the cell boundary at or before the area's left or top edge. With s_ =
    // 16 and area.left() = 37 it starts at 32, then 48 and so on, up to the area's right edge.
    // Each line is a one-pixel fill across the full sheet.
    const QRect area = o_.area.isEmpty() ? sheet() : o_.area.intersected(sheet());
    const int full = kGridCells * s_;
    for (int k = (area.left() / s_) * s_; k <= area.right() && k < full; k += s_)
      p_.fillRect(QRect(k, 0, 1, full), kGridColour);
    for (int k = (area.top() / s_) * s_; k <= area.bottom() && k < full; k += s_)
      p_.fillRect(QRect(0, k, full, 1), kGridColour);
  }

  // Whether nothing of an element drawn in R (its pins, marks and the texts
  // around it reach up to two cells out; a block's name WIDE pixels) can
  // fall into the area being drawn.
  bool outside(const QRect& r, int wide = 0) const {
    // An empty area means the whole sheet is drawn, so nothing counts as outside.
    if (o_.area.isEmpty()) return false;
    const int margin = 2 * s_ + wide;
    // With s_ = 16 and wide = 0 the rectangle grows by 32 pixels on every side before it is tested
    // against the area.
    return !r.adjusted(-margin, -2 * s_, margin, 2 * s_).intersects(o_.area);
  }

  void text_at(int x, int y, const QString& text) { p_.drawText(x, y + metrics_.ascent(), text); }
  int text_width(const QString& text) const { return metrics_.horizontalAdvance(text); }

  QString shown(std::uint16_t name, const std::string& value) const {
    if (!o_.debug) return to_display(scheme_.name(name));
    return to_display(scheme_.name(name) + ": " + value);
  }

  void frame(const QRect& r, const QColor& fill) {
    p_.setBrush(fill);
    p_.drawRect(inside(r));
  }

  // Marks are drawn only for selected elements and only when the options ask for them, which the
  // printed page never does.
  void tracker(const QRect& r, bool selected) {
    if (!o_.trackers || !selected) return;
    // A hatched border around the element and resize handles inside it.
    constexpr int kBorder = 4;
    const QBrush hatch(kDrawingColour, Qt::BDiagPattern);
    const QRect outer = r.adjusted(-kBorder, -kBorder, kBorder, kBorder);
    // The top and bottom bands span the outer width; the side bands span only r's height, so the
    // corners are not filled twice.
    p_.fillRect(QRect(outer.left(), outer.top(), outer.width(), kBorder), hatch);
    p_.fillRect(QRect(outer.left(), r.bottom() + 1, outer.width(), kBorder), hatch);
    p_.fillRect(QRect(outer.left(), r.top(), kBorder, r.height()), hatch);
    p_.fillRect(QRect(r.right() + 1, r.top(), kBorder, r.height()), hatch);
    const int h = kBorder;
    // The handles sit at the corners and edge midpoints of a 3 by 3 layout, with the centre
    // skipped, giving eight. For a block 48 pixels wide, cx = left + 22.
    const int cx = r.left() + (r.width() - h) / 2;
    const int cy = r.top() + (r.height() - h) / 2;
    for (int x : {r.left(), cx, r.right() + 1 - h})
      for (int y : {r.top(), cy, r.bottom() + 1 - h})
        if (x != cx || y != cy) p_.fillRect(QRect(x, y, h, h), kDrawingColour);
  }

  void draw_block(int b) {
    const editor::Block& block = scheme_.blocks[b];
    const QRect r = cell_rect(block.x, block.y, block.width, block.height, s_);
    // The block's own margin is tested first. The name's width is measured only when that test
    // fails, because the centred name may stick out further than the pins do.
    if (outside(r) && outside(r, text_width(to_display(scheme_.name(block.name))) / 2)) return;
    const int left = r.left();
    // right is one pixel past the block's last column; inside() puts the frame's right edge at
    // right - 1.
    const int right = r.left() + r.width();
    frame(r, kElementFill);
    const QString name = to_display(scheme_.name(block.name));
    // The name is centred one cell above the block, and the type or its symbol is centred in the
    // block's top row.
    text_at(left + (r.width() - text_width(name)) / 2, r.top() - s_, name);
    const QString type = to_display(symbol_of(scheme_.name(block.type)));
    text_at(left + (r.width() - text_width(type)) / 2, r.top(), type);
    const bool named_pins = block.prototype > kLastBuiltinSlot;
    for (std::size_t j = 0; j < block.pins.size(); ++j) {
      // Pin j lies in row j + 1 of the block, because row 0 holds the type. The stub runs through
      // the middle of that row: with s_ = 16 and a top of 0, pin 0 is at y = 24.
      const int y = r.top() + s_ + s_ / 2 + static_cast<int>(j) * s_;
      p_.drawLine(left - s_ / 2, y, left, y);
      // An inverted input shows as a filled circle of radius s_ / 5 on the block's edge, which
      // covers the stub beneath it.
      if (block.pins[j].mode == kLinkInverted) {
        p_.setBrush(kElementFill);
        p_.drawEllipse(QPoint(left, y), s_ / 5, s_ / 5);
      }
      // Only blocks past the built-in slots get pin labels, and a pin beyond the end of the label
      // list stays unlabelled.
      if (named_pins && j < block.input_labels.size())
        text_at(left + s_ / 3, r.top() + s_ + static_cast<int>(j) * s_, to_display(block.input_labels[j]));
    }
    for (int j = 0; j < block.output_count; ++j) {
      const int y = r.top() + s_ + s_ / 2 + j * s_;
      // The output stub starts on the frame's right edge (right - 1) and reaches half a cell
      // outward.
      p_.drawLine(right + s_ / 2, y, right - 1, y);
      if (named_pins && static_cast<std::size_t>(j) < block.output_labels.size()) {
        const QString label = to_display(block.output_labels[j]);
        // Output labels are right-aligned, ending a third of a cell inside the right edge.
        text_at(right - s_ / 3 - text_width(label), r.top() + s_ + j * s_, label);
      }
    }
    tracker(r, block.selected);
  }

  void boxed_text(const QRect& r, const QString& text) { p_.drawText(r, Qt::AlignCenter, text); }

  // A source pin is the half-cell stub to the right of the first row's middle. Its left twin
  // sink_pin_line is used by outputs and temp labels.
  void source_pin_line(const QRect& r) {
    const int right = r.left() + r.width();
    const int y = r.top() + s_ / 2;
    p_.drawLine(right + s_ / 2, y, right - 1, y);
  }

  void sink_pin_line(const QRect& r) {
    const int y = r.top() + s_ / 2;
    p_.drawLine(r.left() - s_ / 2, y, r.left(), y);
  }

  enum class PinSide { left, right };

  // Inputs, constants and outputs differ only in fill, text and the side of
  // their one pin. The text is made only for what is drawn.
  template <class Element, class MakeText>
  void draw_terminal(const Element& element, const QColor& fill, PinSide pin, MakeText text) {
    const QRect r = cell_rect(element.x, element.y, element.width, element.height, s_);
    // Terminals get no extra name margin, because their text is drawn inside their box.
    if (outside(r)) return;
    frame(r, fill);
    boxed_text(r, text());
    if (pin == PinSide::right) {
      source_pin_line(r);
    } else {
      sink_pin_line(r);
    }
    tracker(r, element.selected);
  }

  void draw_temp(std::size_t t) {
    const editor::TempVar& temp = scheme_.temps[t];
    // source.kind is used as a block index, so a temp whose block is past the block list, or past
    // kMaxBlockKind, is not drawn.
    if (temp.source.kind >= scheme_.blocks.size() || temp.source.kind > kMaxBlockKind) return;
    const Cell at = temp_label_cell(scheme_.blocks[temp.source.kind], temp.source.index);
    // The width comes from the diagram's temp_widths. A temp without an entry gets a box of zero
    // width, but its text and pins are still drawn.
    const int width = t < diagram_.temp_widths.size() ? diagram_.temp_widths[t] : 0;
    const QRect r = cell_rect(at.x, at.y, width, 1, s_);
    if (outside(r)) return;
    p_.setBrush(kElementFill);
    // A rounded box with a quarter-cell radius marks a temp label apart from square terminals. It
    // gets pins on both sides because it sits inside a link.
    p_.drawRoundedRect(inside(r), s_ / 4.0, s_ / 4.0);
    boxed_text(r, shown(temp.name, temp.text));
    source_pin_line(r);
    sink_pin_line(r);
  }

  // Scans every temp on each call, and it is called once for each shown output value.
  bool has_temp(std::size_t block, std::size_t pin) const {
    return std::any_of(scheme_.temps.begin(), scheme_.temps.end(), [&](const editor::TempVar& temp) {
      return temp.source.kind == block && temp.source.index == pin;
    });
  }

  // Each value in a smaller font just above the link leaving its pin, so
  // that the link stays visible; a pin with a temp variable shows the
  // temp's label, which holds the same value.
  void draw_pin_values() {
    QFont small = font_;
    // The small font is two thirds of a cell but never below 6 pixels: s_ = 16 gives 10 and s_ = 6
    // gives 6.
    small.setPixelSize(std::max(s_ * 2 / 3, 6));
    const QFontMetrics metrics(small, p_.device());
    p_.setFont(small);
    for (std::size_t b = 0; b < scheme_.blocks.size() && b <= kMaxBlockKind; ++b) {
      const editor::Block& block = scheme_.blocks[b];
      // The text starts 2 pixels past the end of the output stubs, which end half a cell beyond
      // the block's right edge.
      const int left = s_ * (block.x + block.width) + s_ / 2 + 2;
      for (std::size_t j = 0; j < block.output_values.size(); ++j) {
        if (block.output_values[j].empty() || has_temp(b, j)) continue;
        const QString text = to_display(block.output_values[j]);
        // The baseline is one pixel above the stub line of output j, which lies at s_ * (y + 1 +
        // j) + s_ / 2, so the text sits just above the link.
        const int baseline = s_ * (block.y + 1 + static_cast<int>(j)) + s_ / 2 - 1;
        const QRect r(left, baseline - metrics.ascent(), metrics.horizontalAdvance(text), metrics.height());
        if (outside(r)) continue;
        p_.drawText(left, baseline, text);
      }
    }
    // The small font is switched back before the temps and annotations, which draw with the
    // current font.
    p_.setFont(font_);
  }

  // The pin a dragged link would connect to: its cell framed in the drag
  // colour, on top of everything.
  void draw_drop_target(Cell c) {
    constexpr int kWidth = 2;
    p_.setPen(QPen(kDragColour, kWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p_.setBrush(Qt::NoBrush);
    // The two-pixel pen is centred on the path, so the rectangle is inset by 1 and shrunk by 2 to
    // keep the stroke inside the cell. With s_ = 16 and cell (3, 4) this gives (49, 65, 14, 14).
    p_.drawRect(QRect(s_ * c.x + kWidth / 2, s_ * c.y + kWidth / 2, s_ - kWidth, s_ - kWidth));
    p_.setPen(pen(kDrawingColour));
  }

  QPoint centre(Cell c) const { return QPoint(s_ * c.x + s_ / 2, s_ * c.y + s_ / 2); }

  void draw_link(const Link& link) {
    if (link.dragging) {
      p_.setPen(pen(kDragColour));
      // While a link is being dragged, the end that is not free stays at its pin's centre and the
      // line runs to the mouse position in pixels.
      const Cell fixed = link.free_end ? link.source : link.sink;
      p_.drawLine(centre(fixed), QPoint(link.mouse_x, link.mouse_y));
    } else if (link.routed) {
      p_.setPen(pen(link.type_error ? kErrorColour : kDrawingColour));
      // A routed path is replayed from the sink's centre, one cell per move, using the move's low
      // four bits. Any other value there draws a filled dot at the current point without moving,
      // and the high bits are ignored.
      QPoint at = centre(link.sink);
      for (std::uint8_t move : link.moves) {
        QPoint next = at;
        switch (move & 0x0F) {
          case kUp: next.ry() -= s_; break;
          case kRight: next.rx() += s_; break;
          case kDown: next.ry() += s_; break;
          case kLeft: next.rx() -= s_; break;
          default:
            p_.setBrush(Qt::black);
            p_.drawEllipse(at, s_ / 5, s_ / 5);
            continue;
        }
        p_.drawLine(at, next);
        at = next;
      }
    } else {
      // A link that could not be routed is drawn as a straight line between the two pin centres.
      // It is dotted, or solid in the error colour when its types do not match.
      p_.setPen(link.type_error ? pen(kErrorColour) : pen(kDrawingColour, Qt::DotLine));
      p_.drawLine(centre(link.sink), centre(link.source));
    }
    // Every branch changes the pen, so it is put back for the elements drawn after the links.
    p_.setPen(pen(kDrawingColour));
  }

  QPainter& p_;
  const editor::Scheme& scheme_;
  const Diagram& diagram_;
  const DrawOptions& o_;
  int s_;
  QFont font_;
  QFontMetrics metrics_;
};

}  // namespace

// With cell = 16, cells (2, 3) of size 4 by 2 give the pixel rectangle (32, 48, 64, 32).
QRect cell_rect(int x, int y, int w, int h, int cell) { return QRect(cell * x, cell * y, cell * w, cell * h); }

void draw_diagram(QPainter& painter, const editor::Scheme& scheme, const Diagram& diagram, const DrawOptions& options) {
  // Save and restore keep the font, pen, brush and background mode set by Drawer from reaching the
  // caller's painter.
  painter.save();
  Drawer(painter, scheme, diagram, options).run();
  painter.restore();
}

void paint_screen(QPainter& painter, const editor::Scheme& scheme, const Diagram& diagram, DrawOptions options,
                  const QRect& clip) {
  // The options arrive by value, so setting the area to the clip leaves the caller's copy alone.
  options.area = clip;
  QImage buffer(clip.size(), QImage::Format_RGB32);
  // A null image, for example when the clip is empty or too big to allocate, falls back to drawing
  // straight onto the target.
  if (buffer.isNull()) {
    draw_diagram(painter, scheme, diagram, options);
    return;
  }
  QPainter off_screen(&buffer);
  // The translation maps the sheet point clip.topLeft() to the buffer's origin, so the drawing
  // code keeps working in sheet coordinates.
  off_screen.translate(-clip.topLeft());
  draw_diagram(off_screen, scheme, diagram, options);
  // Painting on the buffer is ended before the image is copied out.
  off_screen.end();
  painter.drawImage(clip.topLeft(), buffer);
}

// Uses the painter's current font. Each position of the text, which is one byte of the string, is
// drawn alone at column + k, so every character takes its own cell.
void draw_annotations(QPainter& painter, const std::vector<std::string>& lines, int cell) {
  const QFontMetrics metrics(painter.font(), painter.device());
  for (const PlacedText& placed : place_annotations(lines)) {
    for (std::size_t k = 0; k < placed.text.size(); ++k) {
      const int x = cell * (placed.column + static_cast<int>(k));
      painter.drawText(x, cell * placed.row + metrics.ascent(), to_display(placed.text.substr(k, 1)));
    }
  }
}

}  // namespace zelta::view
