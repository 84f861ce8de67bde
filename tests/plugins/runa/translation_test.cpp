// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "plugins/runa/cycle.h"
#include "plugins/runa/flat_program.h"

#include "item_text_of.h"
#include "scheme_dir.h"

namespace zelta::runa {
namespace {

using testing::text_of;

class RunaTranslation : public testing::SchemeDir {
 protected:
  // Loads the scheme saved as `file` into simulation_, which must succeed.
  void load_ok(const std::string& file) { ASSERT_EQ(load(simulation_, file), 0); }
  // output and temp return what text_of gives for the item at that index in the outputs or temps
  // table. Indices count in the order the builder added the items.
  std::string output(int index) const { return text_of(simulation_, ItemTable::kOutputs, index); }
  std::string temp(int index) const { return text_of(simulation_, ItemTable::kTemps, index); }

  // Shared by load_ok, output and temp; a test that expects a load to fail uses its own Simulation
  // instead.
  Simulation simulation_;
};

// Constants are stored into their sinks once, at translation, before any
// step; an inverted link stores the negation in the sink's type.
TEST_F(RunaTranslation, ConstantsReachBoolIntAndTimeSinksBeforeTheFirstStep) {
  SchemeBuilder s("consts");
  const SourceRef yes = s.constant("BOOL", "TRUE", 0, 2);
  const SourceRef five = s.constant("INT", "5", 0, 4);
  const SourceRef second = s.constant("TIME", "T#1s", 0, 6);
  const SourceRef half = s.constant("LREAL", "0.5", 0, 8);
  s.output("B", "BOOL", 10, 2, yes);
  s.output("NotB", "BOOL", 10, 3, inverted(yes));
  s.output("I", "INT", 10, 4, five);
  s.output("NotI", "INT", 10, 5, inverted(five));
  s.output("T", "TIME", 10, 6, second);
  s.output("NotT", "TIME", 10, 7, inverted(second));
  s.output("NotL", "LREAL", 10, 8, inverted(half));
  save(s, "consts.y7");

  load_ok("consts.y7");
  // T#1s is 100000 ticks, shown as "T#1.000s", and its inversion is the 32-bit complement
  // 4294867295 ticks, shown as "T#42948.673s". Inverting INT 5 gives ~5 = -6, and inverting BOOL
  // TRUE gives FALSE.
  const char* expected[] = {"TRUE", "FALSE", "5", "-6", "T#1.000s", "T#42948.673s", "1"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(output(i), expected[i]) << "output " << i;
  // The second check shows that a step leaves these outputs as translation stored them.
  ASSERT_EQ(step(simulation_, 0), 0);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(output(i), expected[i]) << "output " << i << " after a step";
}

TEST_F(RunaTranslation, ConstantsFeedBlockPinsAndCellsBehindTemps) {
  SchemeBuilder s("pins");
  const SourceRef limit = s.constant("INT", "2", 0, 4);
  const SourceRef seven = s.constant("INT", "7", 0, 8);
  const SourceRef yes = s.constant("BOOL", "TRUE", 0, 10);
  const SourceRef pulse = s.input("Pulse", "BOOL", 0, 2);
  // The CTU pins are the counted input, an unconnected second pin and the limit 2.
  const int counter = s.block("CTU", "Counter", 10, 2, {pulse, unconnected(), limit});
  // A BOOL constant keeps its meaning in a function's LREAL pin.
  const int move = s.block("MOVE", "", 10, 10, {yes});
  s.output("Q", "BOOL", 20, 2, block_output(counter, 0));
  s.output("Seven", "INT", 20, 8, s.temp("Via", "INT", seven));
  s.output("Moved", "LREAL", 20, 10, block_output(move));
  save(s, "pins.y7");

  load_ok("pins.y7");
  EXPECT_EQ(output(1), "7");
  // Both the temp and the output read 7 before any step, because the constant is stored into the
  // cell that stands behind the temp.
  EXPECT_EQ(temp(0), "7");
  // TRUE, FALSE, TRUE gives the counter two rising edges, one for each TRUE step.
  for (const char* level : {"TRUE", "FALSE", "TRUE"}) {
    ASSERT_EQ(set_input(simulation_, 0, level), 0);
    ASSERT_EQ(step(simulation_, 0), 0);
  }
  EXPECT_EQ(output(0), "TRUE");  // CV 2 reached PV 2 from the constant
  // The BOOL TRUE passed through MOVE into an LREAL output shows as -1.
  EXPECT_EQ(output(2), "-1");
}

TEST_F(RunaTranslation, ReadersOfATempTakeItsSourceAndTwoNegationsCancel) {
  SchemeBuilder s("temps");
  const SourceRef b = s.input("B", "BOOL", 0, 2);
  const SourceRef not_b = s.temp("NotB", "BOOL", inverted(b));
  // Same inverts a temp that is itself an inverted B, so the two negations cancel and Same follows
  // B. With B TRUE, Same is TRUE, and Other, reading the temp as it is, is FALSE.
  s.output("Same", "BOOL", 10, 2, inverted(not_b));
  s.output("Other", "BOOL", 10, 4, not_b);
  save(s, "temps.y7");

  load_ok("temps.y7");
  ASSERT_EQ(set_input(simulation_, 0, "TRUE"), 0);
  ASSERT_EQ(step(simulation_, 0), 0);
  EXPECT_EQ(output(0), "TRUE");
  EXPECT_EQ(output(1), "FALSE");
  EXPECT_EQ(temp(0), "FALSE");  // the temp still shows its value
}

TEST_F(RunaTranslation, ABlockWithAnInstanceNameRunsItsTypeFile) {
  SchemeBuilder inner("Inner");
  const int negate = inner.block("NOT", "", 10, 2, {inner.input("A", "BOOL", 0, 2)});
  inner.output("Q", "BOOL", 20, 2, block_output(negate));
  save(inner, "inner.y7");
  SchemeBuilder outer("outer");
  // The instance name I1 makes the block type Inner run from inner.y7 instead of being taken as a
  // built-in.
  const int nested = outer.block("Inner", "I1", 10, 2, {outer.input("X", "BOOL", 0, 2)});
  outer.output("Y", "BOOL", 20, 2, block_output(nested));
  save(outer, "outer.y7");

  load_ok("outer.y7");
  // The outer program has one level, and that level holds the one nested Inner program.
  ASSERT_EQ(simulation_.program.levels.size(), 1u);
  EXPECT_EQ(simulation_.program.levels[0].nested.size(), 1u);
  ASSERT_EQ(set_input(simulation_, 0, "FALSE"), 0);
  ASSERT_EQ(step(simulation_, 0), 0);
  // Inner's NOT turns X FALSE into Y TRUE and X TRUE into Y FALSE, so values pass through the
  // nested program in both directions.
  EXPECT_EQ(output(0), "TRUE");
  ASSERT_EQ(set_input(simulation_, 0, "TRUE"), 0);
  ASSERT_EQ(step(simulation_, 0), 0);
  EXPECT_EQ(output(0), "FALSE");
}

TEST_F(RunaTranslation, ANestedTypeWithoutAUsableFileRefusesTheLoad) {
  struct Case {
    const char* type;
    const char* instance;
  };
  // A type file that is missing; one that is no Y7 file, for a built-in
  // type; a type that uses itself.
  SchemeBuilder loop("Loop");
  loop.block("Loop", "Again", 10, 2, {loop.input("A", "BOOL", 0, 2)});
  save(loop, "loop.y7");
  write_text("sub.y7", "not a scheme");
  // Every case ends with load returning 5 and loaded left false. For SUB, the unreadable sub.y7 is
  // not passed over in favour of the built-in. Loop, whose type file places a Loop block, is
  // refused instead of nesting without end.
  for (const Case& c : {Case{"Missing", "M1"}, Case{"SUB", "Broken"}, Case{"Loop", "L1"}}) {
    SchemeBuilder s("user");
    s.block(c.type, c.instance, 10, 2, {s.input("X", "LREAL", 0, 2), s.input("Z", "LREAL", 0, 4)});
    save(s, "user.y7");
    Simulation simulation;
    EXPECT_EQ(load(simulation, "user.y7"), 5) << c.type;
    EXPECT_FALSE(simulation.loaded);
  }
}

// With no file for ADD, the named block Sum acts as the ADD function: 1.5 + 2 = 3.5.
TEST_F(RunaTranslation, ANamedBlockOfABuiltinTypeWithoutAFileIsThatFunction) {
  SchemeBuilder s("named");
  const int sum = s.block("ADD", "Sum", 10, 2, {s.input("A", "LREAL", 0, 2), s.input("B", "LREAL", 0, 4)});
  s.output("Y", "LREAL", 20, 2, block_output(sum));
  save(s, "named.y7");

  load_ok("named.y7");
  ASSERT_EQ(set_input(simulation_, 0, "1.5"), 0);
  ASSERT_EQ(set_input(simulation_, 1, "2"), 0);
  ASSERT_EQ(step(simulation_, 0), 0);
  EXPECT_EQ(output(0), "3.5");
}

// A controller reads block types from its own folder first, then from the
// block library, whatever the current directory is.
TEST_F(RunaTranslation, TypeFilesComeFromTheFirstFolderThatHasThem) {
  std::filesystem::create_directories("first");
  std::filesystem::create_directories("second");
  // first/inner.y7 negates through NOT, second/inner.y7 only copies through MOVE, and later.y7
  // exists only in second, so each output shows which folder supplied its type.
  for (const auto& [folder, block] : {std::pair{"first", "NOT"}, std::pair{"second", "MOVE"}}) {
    SchemeBuilder type("Inner");
    const int b = type.block(block, "", 10, 2, {type.input("A", "BOOL", 0, 2)});
    type.output("Q", "BOOL", 20, 2, block_output(b));
    save(type, std::string(folder) + "/inner.y7");
  }
  SchemeBuilder only_second("Later");
  const int later = only_second.block("NOT", "", 10, 2, {only_second.input("A", "BOOL", 0, 2)});
  only_second.output("Q", "BOOL", 20, 2, block_output(later));
  save(only_second, "second/later.y7");
  SchemeBuilder outer("outer");
  const SourceRef x = outer.input("X", "BOOL", 0, 2);
  outer.output("Y", "BOOL", 20, 2, block_output(outer.block("Inner", "I1", 10, 2, {x})));
  outer.output("Z", "BOOL", 20, 4, block_output(outer.block("Later", "L1", 10, 4, {x})));
  save(outer, "outer.y7");

  // The steps run by hand here: construct reads the file, translate searches the folder list in
  // order, and flatten gives the program that run_cycle runs on the cells.
  const Scheme scheme = construct("outer.y7");
  ASSERT_TRUE(scheme.ok());
  Cells cells;
  Program program;
  ASSERT_TRUE(translate(scheme, cells, program, {"first", "second"}));
  FlatProgram flat = flatten(program);
  // With input 0 (FALSE) a negating type gives -1 (TRUE), while the copying MOVE from
  // second/inner.y7 would give 0. So -1 on output 0 means first was searched before second.
  cells.store(*program.inputs[0], 0);
  run_cycle(flat, cells, 0);
  EXPECT_EQ(cells.read(*program.outputs[0]), -1) << "first/inner.y7 negates";
  EXPECT_EQ(cells.read(*program.outputs[1]), -1) << "second/later.y7 negates";

  Cells none;
  Program missing;
  // A folder list without second leaves Later unfound, and translate reports false.
  EXPECT_FALSE(translate(scheme, none, missing, {"first"})) << "Later is only in second";
}

// Function blocks are known by their instance path, so that a new version of
// a program can take over their state.
TEST_F(RunaTranslation, FunctionBlocksCarryTheirInstancePath) {
  SchemeBuilder type("Timer");
  const SourceRef in = type.input("In", "BOOL", 0, 2);
  type.output("Q", "BOOL", 20, 2, block_output(type.block("TON", "Delay", 10, 2, {in, unconnected()})));
  type.output("R", "BOOL", 20, 4, block_output(type.block("R_TRIG", "", 10, 6, {in})));
  save(type, "timer.y7");
  SchemeBuilder outer("outer");
  const SourceRef x = outer.input("X", "BOOL", 0, 2);
  outer.output("Y", "BOOL", 20, 2, block_output(outer.block("Timer", "T1", 10, 2, {x})));
  outer.output("C", "BOOL", 20, 4, block_output(outer.block("CTU", "Count", 10, 6, {x, unconnected(), unconnected()})));
  save(outer, "outer.y7");

  load_ok("outer.y7");
  // The names are sorted because the test fixes only the set, not the order. The top-level CTU is
  // "Count", the TON inside T1 is "T1.Delay", and the unnamed R_TRIG inside T1 is listed as
  // "T1.#1".
  std::vector<std::string> names = simulation_.flat.block_names;
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Count", "T1.#1", "T1.Delay"}));
  // There is one block entry per listed name.
  ASSERT_EQ(simulation_.flat.blocks.size(), names.size());
}

}  // namespace
}  // namespace zelta::runa
