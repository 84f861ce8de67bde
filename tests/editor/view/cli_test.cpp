// SPDX-License-Identifier: Apache-2.0
// zelta-cli layout and export, run as a user runs them.
#include <gtest/gtest.h>
#include <QImage>
#include <QPoint>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"

namespace zelta::view {
namespace {

using testing_support::run_program;
using testing_support::TempDir;

// The binary under test is taken from the build's bin directory, and examples come from the source
// tree named by ZELTA_SOURCE_DIR; callers pass a bare name and the .y7 suffix is added here.
std::string cli() { return testing_support::bin_dir() + "/zelta-cli"; }
std::string example(const std::string& name) {
  return std::string(std::getenv("ZELTA_SOURCE_DIR")) + "/examples/" + name + ".y7";
}

// Splits the tool's output into lines of whitespace-separated fields. A blank line would give an
// empty field list, so the loops below that read f[0] need every printed line to hold at least one
// word.
std::vector<std::vector<std::string>> lines_of(const std::string& out) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string w; words >> w;) fields.push_back(w);
    lines.push_back(fields);
  }
  return lines;
}

// Reads at most n leading bytes in binary mode. The string is then cut to the count actually read,
// so a short file gives fewer bytes and a missing file gives an empty string, never trailing
// zeros.
std::string head_of(const std::string& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Each parameter is an example name without its .y7 suffix.
class Examples : public testing::TestWithParam<const char*> {};

// Every element is listed in table order, kinds in the fixed order; every
// routed link's moves lead from its sink to its source or end on a junction.
TEST_P(Examples, LayoutListsElementsThenConsistentLinks) {
  // Standard error is discarded so that only the layout listing reaches the parser.
  const auto run = run_program(cli() + " layout " + example(GetParam()) + " 2>/dev/null");
  ASSERT_EQ(run.exit_code, 0);
  const auto lines = lines_of(run.out);
  ASSERT_FALSE(lines.empty());
  // kind only moves forward through this list. An element whose kind belongs earlier than the
  // current one walks kind past the end and fails the check: for block, input, block, the second
  // block finds no block after input.
  const std::vector<std::string> kinds{"block", "input", "const", "output", "temp"};
  std::size_t kind = 0;
  // The index field counts 0, 1, 2 and so on separately for each kind, in listing order.
  std::map<std::string, int> next;
  int links = 0;
  for (const auto& f : lines) {
    if (f[0] == "element") {
      // An element line holds the tag, kind, index, column, row, width and height; the width must
      // be positive.
      ASSERT_EQ(f.size(), 7u);
      EXPECT_EQ(links, 0) << "elements come before links";
      while (kind < kinds.size() && kinds[kind] != f[1]) ++kind;
      ASSERT_LT(kind, kinds.size()) << f[1] << " out of order";
      EXPECT_EQ(std::stoi(f[2]), next[f[1]]++);
      EXPECT_GT(std::stoi(f[5]), 0);
      continue;
    }
    ASSERT_EQ(f[0], "link");
    // A link line holds its index, the sink cell in fields 2 and 3, the source cell in fields 4
    // and 5, the routed flag in field 7, and its moves from field 10 on, where "-" means there are
    // none.
    ASSERT_GE(f.size(), 11u);
    EXPECT_EQ(std::stoi(f[1]), links++);
    int x = std::stoi(f[2]);
    int y = std::stoi(f[3]);
    const int routed = std::stoi(f[7]);
    // A link with no moves must be flagged unrouted.
    if (f[10] == "-") {
      EXPECT_EQ(routed, 0);
      continue;
    }
    bool junction = false;
    // Walks from the sink using only the low four bits of each move: 2 steps right, 8 left, 4 down
    // and 1 up. A 0 stays put and marks a junction, and only the last move decides junction. For
    // example, sink (5,3) with moves 2 2 4 ends at (7,4), which must then be the source.
    for (std::size_t i = 10; i < f.size(); ++i) {
      const int d = std::stoi(f[i]) & 0x0F;
      x += d == 2 ? 1 : d == 8 ? -1 : 0;
      y += d == 4 ? 1 : d == 1 ? -1 : 0;
      junction = d == 0;
    }
    EXPECT_EQ(routed, 1);
    if (!junction) {
      EXPECT_EQ(x, std::stoi(f[4]));
      EXPECT_EQ(y, std::stoi(f[5]));
    }
  }
  EXPECT_GT(links, 0);
  // The same file always gives the same layout.
  EXPECT_EQ(run_program(cli() + " layout " + example(GetParam()) + " 2>/dev/null").out, run.out);
}

// Every test above runs once for each of these four example files.
INSTANTIATE_TEST_SUITE_P(Files, Examples, testing::Values("pump_station", "pumpctl", "mixer", "blinker"));

// The default run and a run at -s 40 must print different listings. Only the -s 40 run's exit
// status is checked.
TEST(Layout, CellSizeChangesTheWidths) {
  const auto at16 = run_program(cli() + " layout " + example("pump_station") + " 2>/dev/null");
  const auto at40 = run_program(cli() + " layout -s 40 " + example("pump_station") + " 2>/dev/null");
  ASSERT_EQ(at40.exit_code, 0);
  EXPECT_NE(at16.out, at40.out);
}

// The blinker's NOT feeds its own input: that link is routed round the
// block like any other, and the picture shows it there.
TEST(Layout, ABlockFeedingItselfIsRoutedAndDrawn) {
  TempDir dir;
  const auto run = run_program(cli() + " layout " + example("blinker") + " 2>/dev/null");
  ASSERT_EQ(run.exit_code, 0);
  std::vector<QPoint> loop;  // the cells of the route back into its block
  int links = 0;
  for (const auto& f : lines_of(run.out)) {
    if (f[0] != "link") continue;
    ++links;
    EXPECT_EQ(f[7], "1") << "link " << f[1] << " unrouted";
    const QPoint sink(std::stoi(f[2]), std::stoi(f[3]));
    const QPoint source(std::stoi(f[4]), std::stoi(f[5]));
    // Only links with moves whose sink is on the source's row and not to its right are kept. The
    // route of such a link has to go round the block, and every cell it visits is added to loop.
    if (sink.y() != source.y() || sink.x() > source.x() || f[10] == "-") continue;
    QPoint at = sink;
    for (std::size_t i = 10; i < f.size(); ++i) {
      const int d = std::stoi(f[i]) & 0x0F;
      at += QPoint(d == 2 ? 1 : d == 8 ? -1 : 0, d == 4 ? 1 : d == 1 ? -1 : 0);
      loop.push_back(at);
    }
  }
  EXPECT_GT(links, 0);
  // The loop must take at least four steps and must end in cell (13,3).
  ASSERT_GE(loop.size(), 4u);
  EXPECT_EQ(loop.back(), QPoint(13, 3));
  ASSERT_EQ(run_program(cli() + " export -o blinker.png " + example("blinker") + " 2>/dev/null").exit_code, 0);
  QImage image;
  ASSERT_TRUE(image.load("blinker.png"));
  // The run under the block, drawn through the middles of its cells.
  const QPoint under = loop[loop.size() / 2];
  EXPECT_GT(under.y(), 3);
  // The check assumes the export draws 16 pixels a cell with no offset, so +8 lands on the middle
  // of the cell.
  EXPECT_EQ(image.pixelColor(16 * under.x() + 8, 16 * under.y() + 8), QColor(Qt::black));
}

TEST(Export, PngHasTheBitmapSizeOfTheExtent) {
  TempDir dir;
  // The extent is the farthest right edge (column plus width) and the farthest bottom edge (row
  // plus height) of the elements, leaving temps out.
  const auto layout = run_program(cli() + " layout -s 12 " + example("mixer") + " 2>/dev/null");
  int x = 0;
  int y = 0;
  for (const auto& f : lines_of(layout.out)) {
    if (f[0] != "element" || f[1] == "temp") continue;
    x = std::max(x, std::stoi(f[3]) + std::stoi(f[5]));
    y = std::max(y, std::stoi(f[4]) + std::stoi(f[6]));
  }
  // Exporting with and without --grid must give the same size, and only the grid run may show the
  // grid colour.
  for (const char* grid : {"", " --grid"}) {
    const auto run = run_program(cli() + " export -s 12" + grid + " -o out.png " + example("mixer") + " 2>&1");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    QImage image;
    ASSERT_TRUE(image.load("out.png"));
    // The picture adds one empty cell on each side. An extent of 30 by 20 cells at -s 12 would
    // give 12·32 = 384 by 12·22 = 264 pixels.
    EXPECT_EQ(image.width(), 12 * (x + 2));
    EXPECT_EQ(image.height(), 12 * (y + 2));
    // The grid line of column 1 crosses the empty top row.
    EXPECT_EQ(image.pixelColor(12, 5) == QColor(240, 240, 0), *grid != '\0');
  }
}

TEST(Export, EmptyDiagramIsOneCellBeyondTheOrigin) {
  TempDir dir;
  // Writes a diagram file that holds no elements; the layout for it must print nothing.
  testing_support::write_bytes("empty.y7", {'Y', '7', 10, 0, 'E', 'M', 'P', 'T', 'Y', 0, 0});
  const auto layout = run_program(cli() + " layout empty.y7 2>&1");
  EXPECT_EQ(layout.exit_code, 0);
  EXPECT_EQ(layout.out, "");
  // Each of the three output formats has to accept the empty diagram.
  for (const char* out : {"empty.png", "empty.svg", "empty.pdf"})
    EXPECT_EQ(run_program(cli() + " export -o " + out + " empty.y7 2>&1").exit_code, 0) << out;
  QImage image;
  ASSERT_TRUE(image.load("empty.png"));
  // The margin alone gives two cells each way, so 32 pixels means 16 pixels a cell at the default
  // size.
  EXPECT_EQ(image.size(), QSize(32, 32));
}

TEST(Export, SvgAndPdf) {
  TempDir dir;
  ASSERT_EQ(run_program(cli() + " export -o out.svg " + example("blinker") + " 2>/dev/null").exit_code, 0);
  // An SVG file must show an svg tag within its first 400 bytes, and a PDF file must begin with
  // the PDF signature.
  EXPECT_NE(head_of("out.svg", 400).find("<svg"), std::string::npos);
  ASSERT_EQ(run_program(cli() + " export -o out.pdf " + example("blinker") + " 2>/dev/null").exit_code, 0);
  EXPECT_EQ(head_of("out.pdf", 5), "%PDF-");
}

// args is a command line in which the marker EX stands for the pumpctl example; status is the
// expected exit code.
struct StatusCase {
  const char* args;
  int status;
};

class Status : public testing::TestWithParam<StatusCase> {};

TEST_P(Status, ExitStatus) {
  TempDir dir;
  std::string args = GetParam().args;
  const std::string marker = "EX";
  // Only the first EX is replaced, and find is case-sensitive, so the word export is left alone.
  // "layout EX EX" therefore still names two files: the example and a literal EX.
  if (const auto at = args.find(marker); at != std::string::npos) args.replace(at, marker.size(), example("pumpctl"));
  EXPECT_EQ(run_program(cli() + " " + args + " >/dev/null 2>&1").exit_code, GetParam().status) << args;
}

// Status 2 covers a bad command line: no file, -s outside 4..50 or not a number, an unknown
// option, two files, export without -o, or -o given twice. Status 1 covers a missing input, an
// unwritable folder or an unknown extension. The last two cases sit right on the -s bounds and
// must succeed.
INSTANTIATE_TEST_SUITE_P(
    Lines, Status,
    testing::Values(StatusCase{"layout", 2}, StatusCase{"layout -s 3 EX", 2}, StatusCase{"layout -s 51 EX", 2},
                    StatusCase{"layout -s x EX", 2}, StatusCase{"layout -q EX", 2}, StatusCase{"layout EX EX", 2},
                    StatusCase{"layout missing.y7", 1}, StatusCase{"export EX", 2},
                    StatusCase{"export -o a.png -o b.png EX", 2}, StatusCase{"export -o a.png missing.y7", 1},
                    StatusCase{"export -o no/such/folder/a.png EX", 1}, StatusCase{"export -o a.bmp EX", 1},
                    StatusCase{"export -s 4 --grid -o a.png EX", 0}, StatusCase{"layout -s 50 EX", 0}));

}  // namespace
}  // namespace zelta::view
