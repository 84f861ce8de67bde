// SPDX-License-Identifier: Apache-2.0
// Drawing checked on rendered images.
#include <gtest/gtest.h>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>

#include "editor/view/annotations.h"
#include "editor/view/font.h"
#include "editor/view/painter.h"
#include "editor/view/picture.h"
#include "editor/view/routing.h"
#include "editor/view/view_model.h"
#include "editor/view/zoom.h"
#include "font_leaks.h"
#include "scheme_fixture.h"

namespace zelta::view {
namespace {

using namespace testing_support;

// Pixels per cell in most tests; at_cell converts cells to pixels with it.
constexpr int kCell = 16;

// Tests that draw a scheme into an image and inspect individual pixels. diagram_ holds the layout
// and routes from the most recent render.
class Drawing : public testing::Test {
 protected:
  // Makes one QGuiApplication for the whole program on the offscreen platform, so fonts and
  // painting work without a display. The variable must be set before the application is created,
  // and argc and argv are static because Qt keeps referring to them while the application lives.
  static void SetUpTestSuite() {
    if (QGuiApplication::instance() != nullptr) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "view_draw_test";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }

  // Lays the scheme out and routes its links into diagram_ with a fresh Router, then paints a
  // bitmap. diagram_ keeps the result, so tests can inspect links after rendering.
  QImage render(SchemeBuilder& b, bool grid = false, int cell = kCell) {
    auto router = std::make_unique<Router>();
    update_diagram(b.scheme, diagram_, *router, FontMeasure(cell), cell);
    return render_bitmap(b.scheme, diagram_, cell, grid);
  }

  // Reads one pixel given a cell and an offset inside it, the cell's middle by default. For
  // example, cell (2,5) at offset (2,2) is pixel (34,82).
  static QColor at_cell(const QImage& image, int cx, int cy, int dx = kCell / 2, int dy = kCell / 2) {
    return image.pixelColor(cx * kCell + dx, cy * kCell + dy);
  }

  Diagram diagram_;
};

// The view's font is Liberation Sans at the cell size minus 2 pixels; with
// it a built-in block is 3 cells wide at these sizes, and a library block
// grows with its pin names.
TEST_F(Drawing, RealFontSizes) {
  EXPECT_EQ(QFontInfo(view_font(16)).family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(QFontInfo(view_font(16)).pixelSize(), 14);
  struct Case {
    int cell, add, move, latch, valve;
  };
  // Each case gives the expected widths, in cells, of ADD, MOVE, LATCH and VALVE at one cell size;
  // only VALVE changes between 16 and 30.
  for (const Case c : {Case{16, 3, 3, 4, 5}, Case{30, 3, 3, 4, 6}}) {
    SchemeBuilder b;
    b.add2(2, 2);
    b.block({"MOVE", "", 2, 8, 13, {"ANY"}, {"ANY"}});
    b.block({"LATCH", "", 2, 14, 39, {"BOOL"}, {"BOOL"}}, {"IN"}, {"OUT"});
    b.block({"VALVE", "", 2, 20, 40, {"BOOL", "BOOL"}, {"REAL"}}, {"Open", "Close"}, {"Pos"});
    Diagram d;
    // layout_pass alone sets the widths, so these cases need no router.
    layout_pass(b.scheme, d, FontMeasure(c.cell), c.cell);
    EXPECT_EQ(b.scheme.blocks[0].width, c.add) << c.cell;
    EXPECT_EQ(b.scheme.blocks[1].width, c.move) << c.cell;
    EXPECT_EQ(b.scheme.blocks[2].width, c.latch) << c.cell;
    EXPECT_EQ(b.scheme.blocks[3].width, c.valve) << c.cell;
  }
}

TEST_F(Drawing, FillsWhereElementsStandAndBackgroundElsewhere) {
  SchemeBuilder b;
  b.input("In", "REAL", 2, 2);
  b.constant("=1", "REAL", 2, 5);
  b.output("Out", "REAL", 30, 2);
  b.add2(15, 8);
  const QImage image = render(b);
  // Reading 2 pixels inside the top-left corner misses both the frame and the element's text.
  EXPECT_EQ(at_cell(image, 2, 2, 2, 2), kInputFill);
  EXPECT_EQ(at_cell(image, 2, 5, 2, 2), kConstantFill);
  EXPECT_EQ(at_cell(image, 30, 2, 2, 2), kOutputFill);
  EXPECT_EQ(at_cell(image, 15, 10, 2, 2), kElementFill);
  EXPECT_EQ(at_cell(image, 10, 12), kBackground);
  // The frame is black on the element's first pixel, not on the next cell.
  EXPECT_EQ(image.pixelColor(2 * kCell, 2 * kCell + 5), QColor(Qt::black));
  // The pixel just left of the output's first column must still be background.
  EXPECT_EQ(image.pixelColor(30 * kCell - 1, 2 * kCell + 2), kBackground);
}

TEST_F(Drawing, GridOnlyWhenAsked) {
  SchemeBuilder b;
  b.input("In", "REAL", 2, 2);
  const QImage with = render(b, true);
  const QImage without = render(b, false);
  // Grid lines run along cell edges. Pixel (16,19) lies on a vertical line, (19,16) on a
  // horizontal one, and (19,19) between them.
  EXPECT_EQ(with.pixelColor(kCell, kCell + 3), kGridColour);
  EXPECT_EQ(with.pixelColor(kCell + 3, kCell), kGridColour);
  EXPECT_EQ(with.pixelColor(kCell + 3, kCell + 3), kBackground);
  EXPECT_EQ(without.pixelColor(kCell, kCell + 3), kBackground);
}

TEST_F(Drawing, TypeErrorRedAndGoodLinkBlack) {
  SchemeBuilder b;
  const int good = b.input("G", "LREAL", 2, 4);
  const int bad = b.input("B", "BOOL", 2, 8);
  const int t1 = b.block({"TRUNC", "", 20, 3, 30, {"LREAL"}, {"DINT"}});
  const int t2 = b.block({"TRUNC", "", 20, 7, 30, {"LREAL"}, {"DINT"}});
  // Both TRUNCs expect LREAL, so only the BOOL input's link is a type mismatch. Cells (14,4) and
  // (14,8) lie on the two inputs' rows between element and block.
  b.connect(t1, 0, from_input(good));
  b.connect(t2, 0, from_input(bad));
  const QImage image = render(b);
  ASSERT_EQ(diagram_.links.size(), 2u);
  ASSERT_EQ(diagram_.links[1].routed, 1);
  EXPECT_EQ(at_cell(image, 14, 4), QColor(Qt::black));
  EXPECT_EQ(at_cell(image, 14, 8), kErrorColour);
}

TEST_F(Drawing, UnroutedLinkIsDotted) {
  SchemeBuilder b;
  const int in = b.input("Far", "REAL", 30, 10);
  b.output("Out", "REAL", 10, 10, from_input(in));
  const QImage image = render(b);
  ASSERT_EQ(diagram_.links.size(), 1u);
  ASSERT_EQ(diagram_.links[0].routed, 0);
  int black = 0;
  int background = 0;
  // The input stands right of the output it feeds, and the test requires that link to stay
  // unrouted, so it is drawn dotted. Across the 224 pixels of row 10 from column 15 to 29, there
  // must be more than 40 black pixels and more than 40 background pixels.
  const int y = 10 * kCell + kCell / 2;
  for (int x = 15 * kCell; x < 29 * kCell; ++x) {
    const QColor c = image.pixelColor(x, y);
    black += c == QColor(Qt::black);
    background += c == kBackground;
  }
  EXPECT_GT(black, 40);
  EXPECT_GT(background, 40);
}

TEST_F(Drawing, JunctionDotIsFilled) {
  SchemeBuilder b;
  const int in = b.input("In", "REAL", 2, 5);
  b.output("A", "REAL", 30, 8, from_input(in));
  b.output("B", "REAL", 30, 10, from_input(in));
  const QImage image = render(b);
  ASSERT_EQ(diagram_.links.size(), 2u);
  const Link& second = diagram_.links[1];
  ASSERT_EQ(second.routed, 1);
  ASSERT_EQ(second.moves.back() & 0x0F, kJunction);
  // Two outputs share one input, so the second route ends on a junction with the first. Replaying
  // its moves from the sink finds the junction cell, where the dot must be.
  int x = second.sink.x;
  int y = second.sink.y;
  for (std::uint8_t m : second.moves) {
    x += (m & 0x0F) == kRight ? 1 : (m & 0x0F) == kLeft ? -1 : 0;
    y += (m & 0x0F) == kDown ? 1 : (m & 0x0F) == kUp ? -1 : 0;
  }
  const int cx = x * kCell + kCell / 2;
  const int cy = y * kCell + kCell / 2;
  // Off both axes of any line through the cell: only a dot covers these.
  for (auto [dx, dy] : {std::pair{-2, -2}, {2, -2}, {-2, 2}, {2, 2}})
    EXPECT_EQ(image.pixelColor(cx + dx, cy + dy), QColor(Qt::black)) << dx << "," << dy;
  // A plain corner of the first route has no dot.
  EXPECT_EQ(image.pixelColor(cx + 2 - kCell * 0, cy + 2 - kCell * 3), kBackground);
}

TEST_F(Drawing, BuiltinsShowTheirSymbol) {
  for (auto [type, symbol] : {std::pair{"ADD", "+"}, {"MOVE", ":="}, {"GE", ">="}}) {
    SchemeBuilder with_type;
    with_type.block({type, "", 10, 4, 0, {"ANY_NUM"}, {"ANY_NUM"}});
    SchemeBuilder with_symbol;
    with_symbol.block({symbol, "", 10, 4, 0, {"ANY_NUM"}, {"ANY_NUM"}});
    // The size is fixed at 3 by 2 cells and no diagram is passed, so text width cannot change the
    // box. Drawing by type name must then match drawing the symbol itself, and must differ from
    // SUB.
    for (SchemeBuilder* b : {&with_type, &with_symbol}) {
      b->scheme.blocks[0].width = 3;
      b->scheme.blocks[0].height = 2;
    }
    Diagram none;
    EXPECT_EQ(render_bitmap(with_type.scheme, none, kCell, false),
              render_bitmap(with_symbol.scheme, none, kCell, false))
        << type;
    SchemeBuilder other;
    other.block({"SUB", "", 10, 4, 0, {"ANY_NUM"}, {"ANY_NUM"}});
    other.scheme.blocks[0].width = 3;
    other.scheme.blocks[0].height = 2;
    EXPECT_NE(render_bitmap(with_type.scheme, none, kCell, false), render_bitmap(other.scheme, none, kCell, false));
  }
}

// A constant shows its literal whether or not the file stores it after "=".
TEST_F(Drawing, ConstantsShowTheirLiteralWithoutTheEquals) {
  SchemeBuilder stored_with;
  stored_with.constant("=12.5", "REAL", 2, 2);
  SchemeBuilder stored_without;
  stored_without.constant("12.5", "REAL", 2, 2);
  SchemeBuilder other;
  other.constant("12.6", "REAL", 2, 2);
  const QImage with = render(stored_with);
  const QImage without = render(stored_without);
  // The leading "=" must change neither the laid-out width nor a single pixel.
  EXPECT_EQ(stored_with.scheme.constants[0].width, stored_without.scheme.constants[0].width);
  EXPECT_EQ(with, without);
  EXPECT_NE(with, render(other));
}

// True when any pixel of the cell is dark (lightness below 100), that is, when text or a line
// crosses it.
bool has_ink(const QImage& image, int cx, int cy) {
  for (int x = cx * kCell; x < (cx + 1) * kCell; ++x)
    for (int y = cy * kCell; y < (cy + 1) * kCell; ++y)
      if (image.pixelColor(x, y).lightness() < 100) return true;
  return false;
}

TEST_F(Drawing, AnnotationCharactersOnePerCell) {
  SchemeBuilder b;
  b.input("In", "REAL", 20, 10);  // the picture reaches as far as the elements
  // "AB" takes cells (5,3) and (6,3), and each following line goes one row lower at column 5. The
  // "#" line and the "@" line without a comma are skipped without using a row, so D lands at
  // (5,5), right under C.
  b.scheme.annotations = {"@5,3 AB", "C", "# not drawn", "@9 no comma", "D"};
  const QImage image = render(b);
  for (auto [x, y] : {std::pair{5, 3}, {6, 3}, {5, 4}, {5, 5}}) EXPECT_TRUE(has_ink(image, x, y)) << x << "," << y;
  for (auto [x, y] : {std::pair{7, 3}, {6, 4}, {1, 0}, {6, 5}}) EXPECT_FALSE(has_ink(image, x, y)) << x << "," << y;
}

TEST(Annotations, PlacesLinesAsWritten) {
  // A line without a position starts at column 1, row 0. Skipped lines produce no entry, and a
  // negative column is kept. A space after "@" is accepted, but "@3, 4 X" gives row 0 and keeps "4
  // X" as its text.
  const auto placed = place_annotations({"first", "@5,3 AB", "C", "#x", "@7", "@-2,9", "@ 12,1 Z W", "@3, 4 X"});
  struct Want {
    int column, row;
    const char* text;
  };
  const std::vector<Want> want{{1, 0, "first"}, {5, 3, "AB"}, {5, 4, "C"}, {-2, 9, ""}, {12, 1, "Z W"}, {3, 0, "4 X"}};
  ASSERT_EQ(placed.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(placed[i].column, want[i].column) << i;
    EXPECT_EQ(placed[i].row, want[i].row) << i;
    EXPECT_EQ(placed[i].text, want[i].text) << i;
  }
}

TEST_F(Drawing, BitmapSizeFollowsTheExtent) {
  SchemeBuilder empty;
  EXPECT_EQ(render(empty).size(), QSize(2 * kCell, 2 * kCell));
  SchemeBuilder b;
  b.input("In", "REAL", 3, 4);
  b.add2(10, 20);
  const QImage image = render(b);
  // The width is the farther right edge plus 2 cells. The height takes the ADD at row 20 as 3
  // cells high, so it is (20+3+2)·16 = 400 pixels.
  const int input_right = 3 + b.scheme.inputs[0].width;
  const int add_right = 10 + b.scheme.blocks[0].width;
  EXPECT_EQ(image.width(), kCell * (std::max(input_right, add_right) + 2));
  EXPECT_EQ(image.height(), kCell * (20 + 3 + 2));
  // bitmap_size must agree with a real render at a cell size other than kCell.
  const QSize at_ten = render(b, false, 10).size();
  EXPECT_EQ(at_ten, bitmap_size(b.scheme, 10));
}

TEST_F(Drawing, PrintedPageHasTitleAndNoBackground) {
  SchemeBuilder b;
  b.input("In", "REAL", 2, 2);
  b.output("Out", "REAL", 20, 2);
  auto router = std::make_unique<Router>();
  update_diagram(b.scheme, diagram_, *router, FontMeasure(kCell), kCell);
  b.scheme.inputs[0].selected = true;
  QImage page(1400, 990, QImage::Format_RGB32);
  page.fill(Qt::white);
  print_page(page, b.scheme, diagram_, kCell, QStringLiteral("MAIN.Y7"));
  int title_ink = 0;
  for (int x = 600; x < 800; ++x)
    for (int y = 0; y < 80; ++y) title_ink += page.pixelColor(x, y).lightness() < 100;
  EXPECT_GT(title_ink, 50);
  // The title must leave ink in the band x 600–800, y 0–80. Sampling every third pixel, the screen
  // background must never appear, while the input fill still does even though the input is
  // selected.
  bool background = false;
  bool input_fill = false;
  for (int y = 0; y < page.height(); y += 3)
    for (int x = 0; x < page.width(); x += 3) {
      background |= page.pixelColor(x, y) == kBackground;
      input_fill |= page.pixelColor(x, y) == kInputFill;
    }
  EXPECT_FALSE(background);
  EXPECT_TRUE(input_fill);
}

// A busy sheet: blocks with names and inverted pins, a selected element,
// links of every kind, a temp label, annotations.
SchemeBuilder busy_sheet() {
  // Twelve blocks in three rows of four, at columns 12, 24, 36 and 48 and rows 3, 11 and 19; odd
  // ones are ADD. Each block's first input is fed by the previous block (the first by Level), and
  // its second input by the constant.
  SchemeBuilder b;
  const int in = b.input("Level", "REAL", 2, 3);
  const int k = b.constant("=2.5", "REAL", 2, 9);
  int previous = -1;
  for (int i = 0; i < 12; ++i) {
    const std::string name = i == 0 ? "A_rather_long_instance_name" : "Block" + std::to_string(i);
    const int blk = b.block({i % 2 ? "ADD" : "PUMPCTL",
                             name,
                             12 + (i % 4) * 12,
                             3 + (i / 4) * 8,
                             i % 2 ? 0 : 39,
                             {"ANY_NUM", "BOOL"},
                             {"ANY_NUM"}},
                            {"Level", "Stop"}, {"Run"});
    b.connect(blk, 0, previous < 0 ? from_input(in) : from_block(previous, 0, i % 3 == 0));
    b.connect(blk, 1, from_constant(k));
    previous = blk;
  }
  // The temp reads block 5, and the two outputs read the last block and block 3.
  b.temp("Flag", "BOOL", from_block(5, 0));
  b.output("Out", "REAL", 70, 30, from_block(previous, 0));
  b.output("Back", "REAL", 8, 30, from_block(3, 0));
  b.scheme.inputs[0].selected = true;
  b.scheme.blocks[6].selected = true;
  b.scheme.annotations = {"@20,1 Note", "second line"};
  return b;
}

TEST_F(Drawing, ScreenPartsEqualTheWholeSheet) {
  SchemeBuilder b = busy_sheet();
  auto router = std::make_unique<Router>();
  update_diagram(b.scheme, diagram_, *router, FontMeasure(kCell), kCell);
  DrawOptions options;
  options.grid = true;
  QImage whole(1300, 600, QImage::Format_RGB32);
  {
    QPainter p(&whole);
    paint_screen(p, b.scheme, diagram_, options, whole.rect());
  }
  // Clips that hold only a pin stub left of a block, only the name row
  // above one, only the far end of a long name.
  for (const QRect clip :
       {QRect(300, 100, 200, 150), QRect(0, 0, 90, 700), QRect(650, 420, 300, 100), QRect(1, 33, 1299, 37),
        QRect(300, 100, 81, 150), QRect(380, 150, 100, 20), QRect(310, 30, 40, 12)}) {
    // Each screen starts black, so any pixel inside the clip that the clipped paint leaves out
    // shows up as a difference. Clips such as (0,0,90,700) reach past the 1300 by 600 image, so
    // only their overlap with it is compared.
    QImage screen(1300, 600, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter p(&screen);
    paint_screen(p, b.scheme, diagram_, options, clip);
    p.end();
    const QRect part = clip.intersected(whole.rect());
    EXPECT_EQ(screen.copy(part), whole.copy(part)) << clip.x() << "," << clip.y();
  }
}

TEST_F(Drawing, DraggedLinkGreenFromItsFixedEnd) {
  SchemeBuilder b;
  b.input("In", "REAL", 2, 4);
  render(b);
  Link drag;
  drag.dragging = 1;
  drag.free_end = 1;
  drag.source = Cell{8, 4};
  drag.mouse_x = 30 * kCell;
  drag.mouse_y = 4 * kCell + kCell / 2;
  // The drag link is pushed after render(b) and drawn with render_bitmap, so diagram_ is not laid
  // out again. The output added below only widens the bitmap, and its size is set by hand.
  diagram_.links.push_back(drag);
  b.output("Far", "REAL", 34, 4);  // widens the picture
  b.scheme.outputs[0].width = 3;
  b.scheme.outputs[0].height = 1;
  const QImage image = render_bitmap(b.scheme, diagram_, kCell, false);
  // From the fixed source at (8,4), the line runs in the drag colour to the mouse at column 30;
  // column 31, beyond it, stays background.
  EXPECT_EQ(at_cell(image, 20, 4), kDragColour);
  EXPECT_EQ(at_cell(image, 31, 4), kBackground);
}

TEST_F(Drawing, DropTargetFramedInTheDragColour) {
  SchemeBuilder b;
  b.input("In", "REAL", 2, 4);
  const int add = b.add2(20, 3);
  render(b);
  // block_input_cell gives the cell of the ADD's second input pin, which becomes the drop target
  // below.
  const Cell pin = block_input_cell(b.scheme.blocks[add], 1);
  const QImage plain = render_bitmap(b.scheme, diagram_, kCell, false);
  diagram_.drop_target = pin;
  const QImage marked = render_bitmap(b.scheme, diagram_, kCell, false);
  // All four sides of the pin's cell, on its own pixels only.
  for (const QPoint p : {QPoint(0, kCell / 2), QPoint(kCell - 1, 3), QPoint(kCell / 2, 0), QPoint(3, kCell - 1)}) {
    EXPECT_EQ(at_cell(plain, pin.x, pin.y, p.x(), p.y()), kBackground) << p.x() << "," << p.y();
    EXPECT_EQ(at_cell(marked, pin.x, pin.y, p.x(), p.y()), kDragColour) << p.x() << "," << p.y();
  }
  // The frame lies only on the pin cell's own edge pixels; the neighbouring cells' edge pixels are
  // unchanged.
  EXPECT_EQ(at_cell(marked, pin.x - 1, pin.y, kCell - 1, kCell / 2), kBackground);
  EXPECT_EQ(at_cell(marked, pin.x, pin.y + 1, 3, 0), at_cell(plain, pin.x, pin.y + 1, 3, 0));
  // Inside, the pin's own line stays.
  EXPECT_EQ(at_cell(marked, pin.x, pin.y, kCell - 3, kCell / 2), QColor(Qt::black));
}

TEST_F(Drawing, InvertedInputHasACircle) {
  for (bool inverted : {false, true}) {
    SchemeBuilder b;
    const int in = b.input("In", "REAL", 2, 4);
    const int add = b.add2(20, 3);
    b.connect(add, 0, from_input(in));
    b.scheme.blocks[add].pins[0].mode = inverted ? kLinkInverted : kLinkDirect;
    const QImage image = render(b);
    const int left = 20 * kCell;
    const int pin_y = 3 * kCell + kCell + kCell / 2;
    // Above the pin line, just left of the block: only the circle's rim.
    bool rim = false;
    // The pin line is at the middle of the block's second row. The scan covers the kCell/5+1 = 4
    // pixels above it in the column just left of the block, where black can only come from the
    // circle's rim.
    for (int dy = 1; dy <= kCell / 5 + 1; ++dy) rim |= image.pixelColor(left - 1, pin_y - dy) == QColor(Qt::black);
    EXPECT_EQ(rim, inverted);
  }
}

TEST_F(Drawing, DebugTextsShowNameAndValue) {
  SchemeBuilder debug;
  debug.input("In", "REAL", 2, 2);
  debug.scheme.inputs[0].value = "5";
  debug.output("Out", "REAL", 20, 2);
  debug.scheme.outputs[0].text = "7.5";
  SchemeBuilder plain;
  plain.input("In: 5", "REAL", 2, 2);
  plain.output("Out: 7.5", "REAL", 20, 2);
  for (SchemeBuilder* b : {&debug, &plain})
    for (auto* e : {&b->scheme.inputs[0].width, &b->scheme.outputs[0].width}) *e = 8;
  for (SchemeBuilder* b : {&debug, &plain}) {
    b->scheme.inputs[0].height = 1;
    b->scheme.outputs[0].height = 1;
  }
  Diagram none;
  // Debug mode must draw an input's value and an output's text after the name, as "name: value",
  // pixel for pixel like plain elements named that way. Sizes are fixed by hand so both schemes
  // take the same boxes, and without debug mode the values must not be drawn.
  const auto draw = [&](SchemeBuilder& b, bool debug_mode) {
    QImage image(bitmap_size(b.scheme, kCell), QImage::Format_RGB32);
    QPainter p(&image);
    DrawOptions options;
    options.debug = debug_mode;
    options.area = image.rect();
    draw_diagram(p, b.scheme, none, options);
    return image;
  };
  EXPECT_EQ(draw(debug, true), draw(plain, false));
  EXPECT_NE(draw(debug, false), draw(plain, false));
}

// The view starts at cell size 20 and shown() sets 16. A zoom clears the dragging flag, zooming
// out stops at 4, and six zoom-ins from 4 come back to 16.
TEST_F(Drawing, ViewModelKeepsItsCellSizeAndDerivedData) {
  ViewModel view;
  EXPECT_EQ(view.cell(), 20);
  view.shown();
  EXPECT_EQ(view.cell(), 16);
  view.set_dragging(true);
  ASSERT_TRUE(view.zoom_out());
  EXPECT_EQ(view.cell(), 14);
  EXPECT_FALSE(view.dragging());
  while (view.zoom_out()) {}
  EXPECT_EQ(view.cell(), 4);
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(view.zoom_in());
  ASSERT_EQ(view.cell(), 16);

  SchemeBuilder b = busy_sheet();
  view.update(b.scheme);
  EXPECT_EQ(view.diagram().links.size(), 26u);  // 12 blocks of 2 inputs, 2 outputs
  const QImage bitmap = view.bitmap(b.scheme, true);
  EXPECT_EQ(bitmap.size(), bitmap_size(b.scheme, 16));
  QImage screen(bitmap.size(), QImage::Format_RGB32);
  QPainter p(&screen);
  // Painting the whole rect with the grid must give exactly the bitmap.
  view.paint(p, b.scheme, screen.rect(), true, false);
  p.end();
  EXPECT_EQ(screen, bitmap);
  // Zoomed, the same scheme is laid out again at the new size.
  view.zoom_in();
  view.update(b.scheme);
  EXPECT_EQ(view.bitmap(b.scheme, false).size(), bitmap_size(b.scheme, 18));
}

TEST(Zoom, LimitsFromTheStartSize) {
  int cell = kShownCellSize;
  int outs = 0;
  while (can_zoom_out(cell)) {
    cell = zoomed_out(cell);
    ++outs;
  }
  EXPECT_EQ(outs, 6);
  EXPECT_EQ(cell, 4);
  EXPECT_EQ(zoomed_out(cell), 4);
  int ins = 0;
  while (can_zoom_in(cell)) {
    cell = zoomed_in(cell);
    ++ins;
  }
  EXPECT_EQ(ins, 23);
  EXPECT_EQ(cell, 50);
  EXPECT_EQ(zoomed_in(cell), 50);
  cell = kShownCellSize;
  // Seventeen zoom-ins from the shown size already reach the cap of 50, and zoomed_in keeps
  // returning 50 there.
  for (int i = 0; i < 17; ++i) cell = zoomed_in(cell);
  EXPECT_EQ(cell, 50);
  // sheet_pixels(16) must be 4096, that is, 256 cells of 16 pixels.
  EXPECT_EQ(sheet_pixels(16), 4096);
}

}  // namespace
}  // namespace zelta::view
