// SPDX-License-Identifier: Apache-2.0
#include "scope/window/renderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/code_page.h"
#include "scope/model/configuration.h"

namespace zelta::scope {

namespace {

// Splits an Rgb with red_of, green_of and blue_of to build a QColor.
QColor colour(Rgb c) { return QColor(red_of(c), green_of(c), blue_of(c)); }

QString shown(const std::string& text) { return QString::fromStdString(cp1251_to_utf8(text)); }

// Rectangles as left, top, right, bottom with right and bottom outside.
struct Box {
  // right and bottom are exclusive. For example, {0, 10, 100, 50} gives a QRect at (0,10) that is
  // 100 wide and 40 high.
  int left, top, right, bottom;
  QRect rect() const { return QRect(left, top, right - left, bottom - top); }
};

// Paints one channel's panel per draw() call, using the painter, settings, view and palette that
// render passes in. The two line vectors are reused across panels.
class PanelPainter {
 public:
  PanelPainter(QPainter& p, const Settings& s, const ViewState& v, const QPalette& palette)
      : p_(p), s_(s), v_(v), palette_(palette), metrics_(p.font()) {}

  // The panel is h+4 pixels tall, with a one-pixel Button-coloured separator just below it. The
  // plot is inset 2 pixels on the left, top and right and 3 at the bottom. For example, y 0, h 40
  // and width 200 give a panel from 0 to 44 and a plot from (2,2) to (198,41).
  void draw(const Channel& channel, int y, int width) {
    const int h = channel.height;
    p_.fillRect(0, y + h + 4, width, 1, palette_.color(QPalette::Button));
    const Box panel{0, y, width, y + h + 4};
    const Box plot{panel.left + 2, panel.top + 2, panel.right - 2, panel.bottom - 3};
    // When the panel is too small for a plot, only the separator is drawn.
    if (plot.bottom < plot.top || plot.right <= plot.left) return;
    // Layers go background, trace, cursor, labels and then the frame, so each layer covers the one
    // before it.
    background(panel, plot);
    if (is_digital(channel.type)) {
      digital(channel, plot);
    } else {
      numeric(channel, plot);
    }
    if (v_.cursor_shown) cursor(plot);
    labels(channel, plot);
    sunken_frame(panel);
  }

 private:
  void line(int x1, int y1, int x2, int y2, Rgb c) {
    p_.setPen(colour(c));
    p_.drawLine(x1, y1, x2, y2);
  }

  void background(const Box& panel, const Box& plot) {
    p_.fillRect(panel.rect(), colour(s_.background));
    const int tick = s_.tick;
    if (s_.grid_type == kGridLines) {
      lines_.clear();
      // Grid lines step left from the right edge every tick pixels. With right 198 and tick 10
      // they fall at 198, 188 and so on down to 8.
      for (int x = plot.right; x > 0; x -= tick) lines_.emplace_back(x, plot.top, x, plot.bottom - 1);
      p_.setPen(colour(s_.grid));
      p_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
    } else if (s_.grid_type == kGridBands) {
      int band = 0;
      // Bands are one tick wide, counted from the right edge, and alternate between the background
      // and grid colours. The leftmost band is cut at plot.left.
      for (int right = plot.right; right > plot.left; right -= tick, ++band) {
        const int left = std::max(right - tick, plot.left);
        p_.fillRect(left, plot.top, right - left, plot.bottom - plot.top, colour(band % 2 ? s_.grid : s_.background));
      }
    }
  }

  void numeric(const Channel& channel, const Box& plot) {
    const Bounds b = drawing_bounds(channel.lower, channel.upper);
    // k is pixels per unit. With a plot from 2 to 41 and bounds 0 to 10, k is 3.9, so v = 5 maps
    // to 40 - 19.5 = 20.5, which becomes 20.
    const double k = (plot.bottom - plot.top) / (b.upper - b.lower);
    const auto y_of = [&](double v) {
      const double y = (plot.bottom - 1) - (v - b.lower) * k;
      // Far outside or not a number (bounds read from a damaged file): above the plot.
      return std::isnan(y) ? -1000000 : static_cast<int>(std::clamp(y, -1e6, 1e6));
    };
    const int zero = y_of(0.0);
    // The zero line is drawn only when 0 falls strictly inside the plot.
    if (zero > plot.top && zero < plot.bottom) line(plot.left + 2, zero, plot.right - 2, zero, s_.zero);
    // horizontal is how many of the newest samples are scrolled off. When it reaches the count,
    // there is no trace to draw.
    if (v_.horizontal >= channel.count) return;
    // The trace stays 2 pixels below the plot top and 3 pixels above the plot bottom.
    const int top = plot.top + 2, bottom = plot.bottom - 3;
    // The segments are gathered by colour and drawn in two calls.
    lines_.clear();
    alarm_lines_.clear();
    // Starts at the newest visible sample at the right edge and moves one tick left per older
    // sample. Each sample adds a vertical step from the previous level and a one-tick horizontal
    // segment at its own level.
    int back = v_.horizontal;
    int current = std::clamp(y_of(sample_back(channel, back)), top, bottom);
    for (int x = plot.right - 2; x > 0 && back < channel.count; x -= s_.tick, ++back) {
      const double v = sample_back(channel, back);
      const int y = y_of(v);
      // A value that is not a number is out of every bound.
      const bool clamped = y < top || y > bottom || std::isnan(v);
      const int drawn = std::isnan(v) ? top : std::clamp(y, top, bottom);
      lines_.emplace_back(x, current, x, drawn);
      (clamped ? alarm_lines_ : lines_).emplace_back(x, drawn, x - s_.tick, drawn);
      current = drawn;
    }
    p_.setPen(colour(s_.line));
    p_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
    p_.setPen(colour(s_.alarm));
    p_.drawLines(alarm_lines_.data(), static_cast<int>(alarm_lines_.size()));
  }

  void digital(const Channel& channel, const Box& plot) {
    // m is the middle row and u is a tenth of the plot height. A 1 fills rows m-2u to m+2u-1 and a
    // 0 fills m-u to m+u-1. For a plot from 2 to 41 that gives m 21 and u 3, so rows 15 to 26 for
    // a 1 and 18 to 23 for a 0.
    const int m = (plot.top + plot.bottom) / 2;
    const int u = (plot.bottom - plot.top) / 10;
    if (s_.grid_type != kGridNone) line(plot.left, m, plot.right - 1, m, s_.zero);
    int back = v_.horizontal;
    for (int right = plot.right; right > plot.left && back < channel.count; right -= s_.tick, ++back) {
      const int v = sample_back(channel, back) != 0 ? 1 : 0;
      const int left = std::max(right - s_.tick, plot.left);
      p_.fillRect(QRect(QPoint(left, m - (v + 1) * u), QPoint(right - 1, m + (v + 1) * u - 1)), colour(s_.line));
    }
  }

  void cursor(const Box& plot) {
    // c is the cursor's distance in samples from the right edge after scrolling. Nothing is drawn
    // when the cursor is scrolled past, its cell lies beyond plot.left, or the plot is shorter
    // than one tick.
    const int c = v_.cursor - v_.horizontal;
    const int tick = s_.tick;
    if (c < 0 || plot.right - (c + 1) * tick < plot.left || plot.top + tick > plot.bottom) return;
    // x is the centre of the cursor's sample cell. The triangle spans that cell at the top and
    // points down to plot.top + tick, and the line runs from its tip to the bottom.
    const int x = plot.right - c * tick - tick / 2;
    p_.setPen(colour(s_.cursor));
    p_.drawLine(x, plot.bottom - 1, x, plot.top + tick);
    const QPolygon triangle({QPoint(plot.right - c * tick, plot.top), QPoint(plot.right - (c + 1) * tick, plot.top),
                             QPoint(x, plot.top + tick)});
    p_.setBrush(colour(s_.cursor));
    p_.setPen(Qt::black);
    p_.drawPolygon(triangle);
    p_.setBrush(Qt::NoBrush);
  }

  // Places a text of the given width by the name alignment.
  int aligned_x(const Box& area, int text_width) const {
    // Any value other than left or centre falls to right alignment.
    switch (s_.name_align) {
      case kAlignLeft: return area.left;
      case kAlignCentre: return (area.left + area.right - text_width) / 2;
      default: return area.right - text_width;
    }
  }

  void labels(const Channel& channel, const Box& plot) {
    // Labels sit 2 pixels inside the plot and are clipped there. save and restore keep that clip
    // from reaching later panels.
    const Box area{plot.left + 2, plot.top + 2, plot.right - 2, plot.bottom - 2};
    if (area.right <= area.left || area.bottom <= area.top) return;
    p_.save();
    p_.setClipRect(area.rect());
    struct Piece {
      QString text;
      Rgb colour;
    };
    std::vector<Piece> pieces;
    // The result reads "name (type)". The name and brackets use the name colour and the type uses
    // the type colour, and either part is left out when its flag is off.
    if (s_.show_name) pieces.push_back({shown(channel.name), s_.name});
    if (s_.show_name && s_.show_type) pieces.push_back({" (", s_.name});
    if (s_.show_type) pieces.push_back({shown(channel.type), s_.type});
    if (s_.show_name && s_.show_type) pieces.push_back({")", s_.name});
    int width = 0;
    // The total width is measured first so the whole label is aligned as one string.
    for (const Piece& piece : pieces) width += metrics_.horizontalAdvance(piece.text);
    int x = aligned_x(area, width);
    for (const Piece& piece : pieces) {
      p_.setPen(colour(piece.colour));
      // Placing the baseline at area.top plus the ascent puts the top of the text at the area's
      // top edge.
      p_.drawText(x, area.top + metrics_.ascent(), piece.text);
      x += metrics_.horizontalAdvance(piece.text);
    }
    // The cursor value goes on the bottom line, but only when the cursor indexes a stored sample.
    if (v_.cursor_shown && v_.cursor < channel.count) {
      const QString value = cursor_value_text(channel, v_.cursor);
      p_.setPen(colour(s_.value));
      p_.drawText(aligned_x(area, metrics_.horizontalAdvance(value)), area.bottom - metrics_.descent(), value);
    }
    p_.restore();
  }

  void sunken_frame(const Box& panel) {
    // Draws two nested one-pixel outlines, Shadow over Light outside and Dark over Midlight
    // inside. The top and left are darker than the bottom and right, so the panel looks sunken.
    const int l = panel.left, t = panel.top, r = panel.right - 1, b = panel.bottom - 1;
    const auto edge = [&](int inset, QPalette::ColorRole top_left, QPalette::ColorRole bottom_right) {
      p_.setPen(palette_.color(top_left));
      p_.drawLine(l + inset, b - inset, l + inset, t + inset);
      p_.drawLine(l + inset, t + inset, r - inset, t + inset);
      p_.setPen(palette_.color(bottom_right));
      p_.drawLine(l + inset, b - inset, r - inset, b - inset);
      p_.drawLine(r - inset, b - inset, r - inset, t + inset);
    };
    edge(0, QPalette::Shadow, QPalette::Light);
    edge(1, QPalette::Dark, QPalette::Midlight);
  }

  QPainter& p_;
  const Settings& s_;
  const ViewState& v_;
  const QPalette& palette_;
  QFontMetrics metrics_;
  std::vector<QLine> lines_, alarm_lines_;
};

}  // namespace

// The pixel size is fixed at 12 whatever the screen. ChannelPage takes its line height for default
// channel heights.
QFont label_font() {
  QFont font("Liberation Sans");
  font.setPixelSize(12);
  font.setWeight(QFont::Normal);
  return font;
}

QString cursor_value_text(const Channel& channel, int cursor) {
  const double value = sample_back(channel, cursor);
  // The number in brackets is channel.total minus the cursor offset. For example, total 1000 and
  // cursor 3 give "(997)".
  const int step = channel.total - cursor;
  // 400 chars are enough for any finite double printed with "%lf", whose integer part is at most
  // 309 digits.
  char text[400];
  if (is_digital(channel.type)) {
    // Bits arrive as -1 or 0; anything else that no int holds shows as true.
    const int bit = std::isfinite(value) && std::fabs(value) < 1e9 ? static_cast<int>(value) : -1;
    std::snprintf(text, sizeof text, "%d (%d)", bit, step);
  } else {
    std::snprintf(text, sizeof text, "%lf (%d)", value, step);
  }
  // The output holds only ASCII digits, signs, points, letters and brackets, so Latin-1 decoding
  // leaves it unchanged.
  return QString::fromLatin1(text);
}

void render(QImage& image, const std::vector<Channel>& channels, const Settings& settings, const ViewState& view,
            const QFont& font, const QPalette& palette) {
  QPainter p(&image);
  p.setFont(font);
  const int width = image.width(), height = image.height();
  PanelPainter panels(p, settings, view, palette);
  // Panels stack downward from -view.vertical. Each channel advances y even when it is not drawn,
  // so the scroll offset stays consistent, but only panels overlapping the image are painted.
  int y = -view.vertical;
  for (const Channel& channel : channels) {
    if (y + channel.height + kPanelExtra > 0 && y < height) panels.draw(channel, y, width);
    y += channel.height + kPanelExtra;
  }
  // Fills the part of the image below the last panel with the Button colour. max(y, 0) starts that
  // fill at the top when every panel is scrolled above it.
  if (y < height) p.fillRect(0, std::max(y, 0), width, height - std::max(y, 0), palette.color(QPalette::Button));
}

}  // namespace zelta::scope
