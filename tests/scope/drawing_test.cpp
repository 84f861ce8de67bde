// SPDX-License-Identifier: Apache-2.0
// The oscillograph's drawing, checked on rendered images.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "qt_app.h"
#include "scope/window/renderer.h"

namespace zelta::scope {
namespace {

// Image width shared by every scene; the plot's right edge is derived from it.
constexpr int kWidth = 400;

// Holds the three inputs of render. add returns a reference into channels, which a later add may
// invalidate because push_back can reallocate.
struct Scene {
  std::vector<Channel> channels;
  Settings settings;
  ViewState view;

  Channel& add(const char* name, const char* type, double lower, double upper, int height) {
    Channel channel;
    channel.name = name;
    channel.type = type;
    channel.lower = lower;
    channel.upper = upper;
    channel.height = height;
    // The buffer takes settings.buffer_size at the time of add; changing settings later does not
    // resize it.
    resize_buffer(channel, settings.buffer_size);
    channels.push_back(channel);
    return channels.back();
  }

  QImage draw(int height = 200) {
    // qt_app runs first, before any Qt drawing or palette call.
    testing_support::qt_app();
    QImage image(kWidth, height, QImage::Format_RGB32);
    image.fill(Qt::magenta);  // anything left undrawn shows
    render(image, channels, settings, view, label_font(), QApplication::palette());
    return image;
  }
};

// qRgb sets full alpha, matching what pixel() returns for RGB32 images, so colours compare equal.
QRgb rgb_of(Rgb c) { return qRgb(red_of(c), green_of(c), blue_of(c)); }

// The plot of the first panel: x from 2 to width - 2, y from 2 to height + 1.
constexpr int kPlotTop = 2;
constexpr int kPlotRight = kWidth - 2;

// With no channels every pixel, frame included, is the palette's button face, so the magenta fill
// never shows.
TEST(Drawing, NoChannelsShowsTheButtonFaceEverywhere) {
  Scene scene;
  const QImage image = scene.draw();
  const QRgb face = QApplication::palette().color(QPalette::Button).rgb();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), face) << x << "," << y;
  }
}

TEST(Drawing, RestBelowTheLastPanelIsButtonFace) {
  Scene scene;
  scene.add("A", "REAL", 0, 100, 48);
  const QImage image = scene.draw();
  const QRgb face = QApplication::palette().color(QPalette::Button).rgb();
  // A 48-row panel plus its 5 extra rows ends at row 52. Rows 52 and 53 and the bottom row are
  // button face, while row 20 lies inside the plot.
  EXPECT_EQ(image.pixel(100, 48 + 5), face);
  EXPECT_EQ(image.pixel(100, 199), face);
  EXPECT_EQ(image.pixel(100, 48 + 4), face);  // the strip below the panel
  EXPECT_NE(image.pixel(100, 20), face);
}

TEST(Drawing, ValueAboveTheUpperBoundLiesAtPlotTopPlusTwoInTheAlarmColour) {
  Scene scene;
  scene.settings.grid_type = kGridNone;
  scene.settings.show_name = scene.settings.show_type = 0;
  Channel& channel = scene.add("A", "REAL", 0, 100, 48);
  // Samples sit a tick apart from the right edge, each centred half a tick in, so the sample two
  // steps back lies at kPlotRight - 2 - 2·tick - tick/2.
  append_sample(channel, 150);  // two steps back: above the bound
  append_sample(channel, 50);
  append_sample(channel, 50);
  const QImage image = scene.draw();
  const int tick = scene.settings.tick;
  // The third sample back spans one tick left of the second.
  const int x = kPlotRight - 2 - 2 * tick - tick / 2;
  // A value above the upper bound is clamped to plot top + 2 and drawn in the alarm colour.
  EXPECT_EQ(image.pixel(x, kPlotTop + 2), rgb_of(scene.settings.alarm));
  // In-range samples are drawn in the line colour.
  const int y50 = static_cast<int>((48 + 1 - 1) - 50 * (48 - 1.0) / 100);
  EXPECT_EQ(image.pixel(kPlotRight - 2 - tick / 2, y50), rgb_of(scene.settings.line));
}

TEST(Drawing, BoundsThatAreNoNumbersDrawTheCurveAtTheTopInAlarm) {
  Scene scene;
  scene.settings.grid_type = kGridNone;
  scene.settings.show_name = scene.settings.show_type = 0;
  // A NaN lower bound makes even the value 1, below the upper bound 5, draw at the top in the
  // alarm colour.
  Channel& channel = scene.add("A", "REAL", std::nan(""), 5, 48);
  append_sample(channel, 1);
  append_sample(channel, 1);
  const QImage image = scene.draw();
  EXPECT_EQ(image.pixel(kPlotRight - 2 - scene.settings.tick / 2, kPlotTop + 2), rgb_of(scene.settings.alarm));
}

TEST(Drawing, UpsideDownAndEqualBoundsStillDraw) {
  // Bounds reversed (100 over 0) or equal (5 and 5) still render, and a value of 200 lands at the
  // top in the alarm colour in both cases.
  for (const auto& bounds : {std::pair{100.0, 0.0}, std::pair{5.0, 5.0}}) {
    Scene scene;
    scene.settings.grid_type = kGridNone;
    scene.settings.show_name = scene.settings.show_type = 0;
    Channel& channel = scene.add("A", "REAL", bounds.first, bounds.second, 48);
    append_sample(channel, 200);
    append_sample(channel, 200);
    const QImage image = scene.draw();
    EXPECT_EQ(image.pixel(kPlotRight - 2 - scene.settings.tick / 2, kPlotTop + 2), rgb_of(scene.settings.alarm));
  }
}

// The columns inside the plot where a row has the colour.
std::vector<int> line_columns(const QImage& image, int y, QRgb colour) {
  std::vector<int> columns;
  // Columns 4 to width - 5 lie inside the frame, so the frame's own pixels never count.
  for (int x = 4; x < image.width() - 4; ++x) {  // inside the frame
    if (image.pixel(x, y) == colour) columns.push_back(x);
  }
  return columns;
}

TEST(Drawing, ScrollingBackFiveMovesTheNewestDrawnSampleFiveSteps) {
  Scene scene;
  scene.settings.grid_type = kGridNone;
  scene.settings.show_name = scene.settings.show_type = 0;
  Channel& channel = scene.add("B", "BOOL", 0, 0, 40);
  // Only the newest of the 20 samples is TRUE, stored as -1.
  for (int s = 0; s < 20; ++s) append_sample(channel, s == 19 ? -1 : 0);  // newest TRUE only
  scene.view.cursor_shown = true;
  scene.view.cursor = 6;
  const int tick = scene.settings.tick;
  // (2 + 41) / 2 - (41 - 2) / 10 * 2 + 1 = 21 - 6 + 1 = 16 in integer arithmetic: a row the curve
  // reaches only inside a TRUE band.
  const int tall_row = (2 + 41) / 2 - (41 - 2) / 10 * 2 + 1;  // inside a TRUE band only
  const QImage now = scene.draw();
  // Scrolling back by 5 draws older samples at the right edge and pushes newer ones past it.
  scene.view.horizontal = 5;
  const QImage back = scene.draw();
  // Unscrolled, the TRUE sample's band starts one tick left of the plot's right edge.
  EXPECT_EQ(line_columns(now, tall_row, rgb_of(scene.settings.line)).front(), kPlotRight - tick);
  // The TRUE sample is scrolled away; five steps later it would be beyond the right edge.
  EXPECT_TRUE(line_columns(back, tall_row, rgb_of(scene.settings.line)).empty());
  // The cursor line moved five ticks right.
  const auto cursor_now = line_columns(now, 10, rgb_of(scene.settings.cursor));
  const auto cursor_back = line_columns(back, 10, rgb_of(scene.settings.cursor));
  ASSERT_EQ(cursor_now.size(), 1u);
  ASSERT_EQ(cursor_back.size(), 1u);
  EXPECT_EQ(cursor_back[0] - cursor_now[0], 5 * tick);
}

TEST(Drawing, CursorValueTextNamesTheSampleAndItsStep) {
  Channel number;
  number.type = "REAL";
  Channel bit;
  bit.type = "BOOL";
  resize_buffer(number, 32);
  resize_buffer(bit, 32);
  for (int s = 1; s <= 10; ++s) {
    append_sample(number, s);
    append_sample(bit, s == 7 ? -1 : 0);
  }
  // Back 3 of 10 samples is the 7th, and the step in brackets is total - back = 7. REAL values
  // show six decimals, and BOOL values show as the stored integer.
  EXPECT_EQ(cursor_value_text(number, 3).toStdString(), "7.000000 (7)");
  EXPECT_EQ(cursor_value_text(bit, 3).toStdString(), "-1 (7)");
  EXPECT_EQ(cursor_value_text(bit, 0).toStdString(), "0 (10)");
}

TEST(Drawing, CursorValueIsDrawnInTheValueColourByAlignment) {
  // The text is found as pixels clearly bluer than red in rows 30 to 59. Left-aligned text starts
  // within 10 px of the left edge, centred text has its middle within 6 px of 200, and
  // right-aligned text ends within 10 px of the right edge.
  for (int align : {kAlignLeft, kAlignCentre, kAlignRight}) {
    Scene scene;
    scene.settings.grid_type = kGridNone;
    scene.settings.name_align = align;
    scene.settings.cursor = rgb(0, 200, 0);  // not to be taken for the text
    Channel& channel = scene.add("A", "REAL", 0, 1000, 60);
    for (int s = 1; s <= 10; ++s) append_sample(channel, 1);
    scene.view.cursor_shown = true;
    scene.view.cursor = 3;
    const QImage image = scene.draw();
    int first = kWidth, last = -1;
    // Glyph edges are blended with the background: any clearly blue pixel counts.
    for (int y = 30; y < 60; ++y) {
      for (int x = 4; x < kWidth - 4; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.blue() - c.red() <= 80) continue;
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
    ASSERT_GE(last, 0) << align;
    const int middle = (first + last) / 2;
    if (align == kAlignLeft) {
      EXPECT_LT(first, 10);
    } else if (align == kAlignCentre) {
      EXPECT_NEAR(middle, kWidth / 2, 6);
    } else {
      EXPECT_GT(last, kWidth - 10);
    }
  }
}

// Lines put one grid pixel at kPlotRight - tick, with background just left of it. Bands fill the
// tick-wide stripe between kPlotRight - 2·tick and kPlotRight - tick and leave the rightmost and
// third stripes as background. kGridNone draws neither.
TEST(Drawing, GridTypesPaintLinesOrBands) {
  Scene scene;
  scene.add("A", "REAL", 0, 100, 48);
  scene.settings.show_name = scene.settings.show_type = 0;
  const int tick = scene.settings.tick;
  scene.settings.grid_type = kGridLines;
  QImage image = scene.draw();
  EXPECT_EQ(image.pixel(kPlotRight - tick, 20), rgb_of(scene.settings.grid));
  EXPECT_EQ(image.pixel(kPlotRight - tick - 1, 20), rgb_of(scene.settings.background));
  scene.settings.grid_type = kGridBands;
  image = scene.draw();
  EXPECT_EQ(image.pixel(kPlotRight - 1, 20), rgb_of(scene.settings.background));
  EXPECT_EQ(image.pixel(kPlotRight - tick - 1, 20), rgb_of(scene.settings.grid));
  EXPECT_EQ(image.pixel(kPlotRight - 2 * tick - 1, 20), rgb_of(scene.settings.background));
  scene.settings.grid_type = kGridNone;
  image = scene.draw();
  EXPECT_EQ(image.pixel(kPlotRight - tick, 20), rgb_of(scene.settings.background));
}

TEST(Drawing, ZeroLineInsideThePlotAndSunkenFrame) {
  Scene scene;
  scene.settings.grid_type = kGridNone;
  scene.add("A", "REAL", -50, 50, 48);
  const QImage image = scene.draw();
  // With bounds -50..50 the zero line lies at 48 - 50 × 0.47 = 24.5, cut to 24.
  const int zero = static_cast<int>((49 - 1) - 50 * (47 / 100.0));
  EXPECT_EQ(image.pixel(kWidth / 2, zero), rgb_of(scene.settings.zero));
  const QPalette palette = QApplication::palette();
  // The frame is sunken: shadow then dark on the two left columns, light on the right column.
  EXPECT_EQ(image.pixel(0, 10), palette.color(QPalette::Shadow).rgb());
  EXPECT_EQ(image.pixel(kWidth - 1, 10), palette.color(QPalette::Light).rgb());
  EXPECT_EQ(image.pixel(1, 10), palette.color(QPalette::Dark).rgb());
}

TEST(Drawing, VerticalScrollDrawsFromAboveTheTop) {
  Scene scene;
  scene.settings.grid_type = kGridNone;
  scene.add("A", "REAL", 0, 100, 48);
  scene.add("B", "REAL", 0, 100, 48);
  // 53 is the first panel's 48 rows plus its 5 extra rows, so the second panel starts at the top
  // of the image.
  scene.view.vertical = 53;  // the second panel at the top
  const QImage image = scene.draw(100);
  EXPECT_EQ(image.pixel(0, 10), QApplication::palette().color(QPalette::Shadow).rgb());
  // In a 100-row image the second panel ends at row 52, so row 60 is button face.
  EXPECT_EQ(image.pixel(100, 60), QApplication::palette().color(QPalette::Button).rgb());
}

}  // namespace
}  // namespace zelta::scope
