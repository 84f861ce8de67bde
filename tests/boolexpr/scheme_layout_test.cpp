// SPDX-License-Identifier: Apache-2.0
// Generated schemes as the editor shows them: laid out and routed by the
// editor's own view code, nothing overlaps and every link finds its path.
#include "boolexpr/model/scheme_layout.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "boolexpr/model/algorithm_reader.h"
#include "boolexpr/model/editor_view.h"
#include "core/link_table.h"
#include "editor/document/document.h"
#include "editor/document/library.h"
#include "editor/view/font.h"
#include "editor/view/routing.h"
#include "platform/atomic_file.h"
#include "tests/core/temp_dir.h"

namespace zelta::bxe {
namespace {

// The offscreen platform lets the GUI application start with no display. A global environment
// creates it once before all tests and destroys it after them.
class QtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
  void TearDown() override { application_.reset(); }

 private:
  // Members, so the argc and argv passed to QGuiApplication stay valid for its whole life, as Qt
  // requires.
  int argc_ = 1;
  char name_[16] = "bxe_layout_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> application_;
};

// The constant exists only to run the registration during static initialization; gtest takes
// ownership of the environment.
[[maybe_unused]] testing::Environment* const kQtEnvironment = testing::AddGlobalTestEnvironment(new QtEnvironment);

class Recorded : public editor::UserMessages {
 public:
  void show(const std::string& text, editor::MessageIcon) override { shown.push_back(text); }
  // Records the text like show, and declines every question.
  bool confirm(const std::string& text, editor::MessageIcon) override {
    shown.push_back(text);
    return false;
  }
  std::vector<std::string> shown;
};

// The cells an element takes with its pins, as the view places them.
struct Box {
  std::string what;
  // Inclusive bounds, so an element one cell wide has left equal to right.
  int left, top, right, bottom;  // inclusive
};

bool overlap(const Box& a, const Box& b) {
  // Inclusive intervals, so boxes that share a single cell edge overlap: a.right 5 and b.left 5
  // meet.
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

std::vector<Box> boxes(const editor::Scheme& s, const view::Diagram& d) {
  std::vector<Box> all;
  for (std::size_t i = 0; i < s.blocks.size(); ++i) {
    const editor::Block& b = s.blocks[i];
    // Library blocks beyond the built-in slots get one extra row above for their name.
    const int name_row = b.prototype > editor::kLastBuiltinSlot ? 1 : 0;
    // The box widens by one column on the left and up to x+width on the right, so the cells of the
    // pins count too.
    all.push_back({"block " + std::to_string(i), b.x - 1, b.y - name_row, b.x + b.width, b.y + b.height - 1});
  }
  for (std::size_t i = 0; i < s.inputs.size(); ++i) {
    const editor::Input& e = s.inputs[i];
    all.push_back({"input " + std::to_string(i), e.x, e.y, e.x + e.width, e.y});
  }
  for (std::size_t i = 0; i < s.constants.size(); ++i) {
    const editor::Constant& e = s.constants[i];
    all.push_back({"constant " + std::to_string(i), e.x, e.y, e.x + e.width, e.y});
  }
  for (std::size_t i = 0; i < s.outputs.size(); ++i) {
    const editor::Output& e = s.outputs[i];
    // An output box starts one column left of its x.
    all.push_back({"output " + std::to_string(i), e.x - 1, e.y, e.x + e.width - 1, e.y});
  }
  for (std::size_t t = 0; t < s.temps.size(); ++t) {
    const SourceRef& feed = s.temps[t].source;
    // feed.kind is compared against the block count and then used as a block index. Temps fed from
    // anything that is not a block get no box.
    if (feed.kind >= s.blocks.size()) continue;
    const view::Cell at = view::temp_label_cell(s.blocks[feed.kind], feed.index);
    // The label's width comes from the diagram, not from the scheme.
    all.push_back({"temp " + std::to_string(t), at.x, at.y, at.x + d.temp_widths[t], at.y});
  }
  return all;
}

Scheme without_places(Scheme scheme) {
  // Zeroing every coordinate lets schemes be compared on everything except placement.
  for (BlockRec& r : scheme.blocks) r.x = r.y = 0;
  for (InputRec& r : scheme.inputs) r.x = r.y = 0;
  for (OutputRec& r : scheme.outputs) r.x = r.y = 0;
  for (ConstRec& r : scheme.constants) r.x = r.y = 0;
  return scheme;
}

struct Shape {
  const char* name;
  std::string text;  // of the example file EXAMPLE when empty
  const char* example = nullptr;
};

std::string algorithm(const std::string& inputs, const std::string& outputs, const std::string& temps,
                      const std::string& program) {
  return "input:\n " + inputs + "\noutput:\n " + outputs + "\ntemp:\n " + temps + "\nprogram:\n" + program;
}

std::string text_of(const Shape& shape) {
  if (!shape.example) return shape.text;
  std::string text;
  platform::read_regular_file(std::string(std::getenv("ZELTA_SOURCE_DIR")) + "/examples/" + shape.example, text);
  return text;
}

class GeneratedScheme : public testing::TestWithParam<Shape> {};

TEST_P(GeneratedScheme, OverlapsNothingAndRoutesEveryLinkInTheEditor) {
  Algorithm read;
  ASSERT_TRUE(read_algorithm(text_of(GetParam()), read).ok);
  Translation translation = translate(read, "SHAPE");
  ASSERT_TRUE(translation.ok);
  // A snapshot taken before lay_out, for the comparison that follows.
  const Scheme unplaced = without_places(translation.scheme);
  ASSERT_TRUE(lay_out(translation, view::FontMeasure(kViewCell)));
  // Only the places differ from what the translation made.
  const Scheme placed = without_places(translation.scheme);
  EXPECT_EQ(placed.names, unplaced.names);
  EXPECT_EQ(placed.blocks, unplaced.blocks);
  EXPECT_EQ(placed.inputs, unplaced.inputs);
  EXPECT_EQ(placed.outputs, unplaced.outputs);
  EXPECT_EQ(placed.constants, unplaced.constants);
  EXPECT_EQ(placed.temps, unplaced.temps);
  EXPECT_EQ(placed.links, unplaced.links);
  // What the engines build when they load the file: the same links, each
  // with the same feedback flag.
  Scheme loaded = translation.scheme;
  // Rebuilding the link table as the engines do must yield the translation's links, feedback flags
  // included.
  build_link_table(loaded);
  ASSERT_TRUE(count_links(loaded));
  EXPECT_EQ(loaded.links, unplaced.links);

  testing_support::TempDir dir;
  // Written under the temporary directory, then loaded back through the editor's own document
  // code.
  ASSERT_TRUE(write_scheme("shape.y7", translation.scheme));
  Recorded messages;
  editor::Document document(messages);
  editor::build_prototype_table(document.prototypes, {std::string(std::getenv("ZELTA_BIN_DIR")) + "/library"},
                                messages);
  ASSERT_TRUE(document.load("shape.y7"));
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
  view::Diagram diagram;
  const auto router = std::make_unique<view::Router>();
  // The editor's view code places labels and routes every link into diagram.
  view::update_diagram(document.scheme, diagram, *router, view::FontMeasure(kViewCell), kViewCell);

  const std::vector<Box> all = boxes(document.scheme, diagram);
  // Each pair is checked once: j starts after i.
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      EXPECT_FALSE(overlap(all[i], all[j])) << all[i].what << " overlaps " << all[j].what;
    }
  }
  ASSERT_FALSE(diagram.links.empty());
  for (std::size_t l = 0; l < diagram.links.size(); ++l) {
    const view::Link& link = diagram.links[l];
    // Each link must be fully routed. The message gives its end cells to find the link that
    // failed.
    EXPECT_EQ(link.routed, 1) << "link " << l << " from " << int{link.source.x} << "," << int{link.source.y} << " to "
                              << int{link.sink.x} << "," << int{link.sink.y};
  }
}

// The shapes are the shipped conveyor example, an OR of four AND terms, stage chains, timers with
// an analog input, temps feeding temps, deep nested inversions, six outputs, and constant
// operands.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GeneratedScheme,
    testing::Values(Shape{"Conveyor", "", "conveyor.a1"},
                    Shape{"WideOr", algorithm("a,b,c,d,e,f,g,h", "y", "", " y=a&b+c&d+e&f+g&h\n")},
                    Shape{"Stages", algorithm("a,b,c,d", "y,z", "", " y=a->b->c=>d\n z=a&!b->c=>!a+b\n")},
                    Shape{"TimersAndAnalogInputs", algorithm("a,t1,t2,p=2.5", "y,z", "", " y=a&t1+p&t2\n z=!a&t1\n")},
                    Shape{"ChainOfTemps",
                          algorithm("a,b,c", "y", "v1,v2,v3", " v1=a&b\n v2=v1+c\n v3=v2&!v1\n y=v3+v2&a\n")},
                    Shape{"DeepNesting", algorithm("a,b,c,d,e,f", "y", "", " y=!(!(a&b)+!(c&!(d+e)))&f\n")},
                    Shape{"ManyOutputs", algorithm("a,b,c", "y1,y2,y3,y4,y5,y6", "",
                                                   " y1=a\n y2=!b\n y3=a&c\n y4=b+c\n y5=y1&y2\n y6=!y5\n")},
                    Shape{"Constants", algorithm("a,b", "y", "", " y=a&1+b&0\n")}),
    [](const testing::TestParamInfo<Shape>& info) { return info.param.name; });

}  // namespace
}  // namespace zelta::bxe
