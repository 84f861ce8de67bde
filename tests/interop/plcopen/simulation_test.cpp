// SPDX-License-Identifier: Apache-2.0
// Imported schemes run in runa give the values their FBD computes.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/document/library.h"
#include "interop/plcopen/import.h"
#include "interop/plcopen/write_imported.h"
#include "plugins/runa/simulation.h"
#include "tests/core/temp_dir.h"
#include "tests/interop/plcopen/plcopen_support.h"

namespace zelta::interop::plcopen {
namespace {

// Imports the data file into the working folder; every POU must be written.
void import_here(const std::string& file) {
  // Only built-in types are in the table, so any user block type in the XML has to come from the
  // file itself.
  editor::PrototypeTable table;
  editor::add_builtin_types(table);
  const ImportResult result = import_project(testing::read_text(testing::data_file(file)), table);
  ASSERT_TRUE(result.readable) << result.error;
  // Each POU is written as its own file into the working folder; an empty path means it was not
  // written, and the reason is printed.
  for (const WrittenPou& pou : write_imported(result.pous, ".")) ASSERT_FALSE(pou.path.empty()) << pou.reason;
}

TEST(PlcopenSimulation, FunctionsComputeWhatTheirFbdSays) {
  // The temporary folder is made before the import, because the imported files are written to, and
  // loaded from, the working folder.
  testing_support::TempDir dir;
  import_here("functions.xml");
  runa::Simulation sim;
  // load, set_input and step all return 0 on success.
  ASSERT_EQ(runa::load(sim, "Functions.y7"), 0);
  struct Case {
    int a, b, c, d;
    bool g;
  };
  // Signs are mixed and g takes both values, so a swapped pin or a wrong selector shows up in at
  // least one case.
  for (const Case k : {Case{1, 2, 3, 4, false}, Case{7, -5, 2, 0, true}, Case{-3, 9, 11, -20, true}}) {
    const int values[] = {k.a, k.b, k.c, k.d};
    // Inputs 0 to 3 are the four integers in order and input 4 is the boolean selector; every
    // value is given as text.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(runa::set_input(sim, i, std::to_string(values[i]).c_str()), 0);
    ASSERT_EQ(runa::set_input(sim, 4, k.g ? "TRUE" : "FALSE"), 0);
    // A single step is enough for every output to reflect the new inputs.
    ASSERT_EQ(runa::step(sim, 0), 0);
    EXPECT_EQ(runa::value_by_name(sim, "Sum3"), k.a + k.b + k.c);
    EXPECT_EQ(runa::value_by_name(sim, "Typed"), k.c + k.d);
    EXPECT_EQ(runa::value_by_name(sim, "Real"), k.a);
    // With g true the second value is picked: Case{7, -5, 2, 0, true} expects -5.
    EXPECT_EQ(runa::value_by_name(sim, "Picked"), k.g ? k.b : k.a);
    // For Case{-3, 9, 11, -20, true} the largest is 11.
    EXPECT_EQ(runa::value_by_name(sim, "Largest"), std::max({k.a, k.b, k.c, k.d}));
  }
}

TEST(PlcopenSimulation, ConnectorsAndNegationsComputeWhatTheirFbdSays) {
  testing_support::TempDir dir;
  import_here("connectors.xml");
  runa::Simulation sim;
  ASSERT_EQ(runa::load(sim, "Wires.y7"), 0);
  // All four combinations of x and y are tried.
  for (int x = 0; x < 2; ++x) {
    for (int y = 0; y < 2; ++y) {
      ASSERT_EQ(runa::set_input(sim, 0, x ? "TRUE" : "FALSE"), 0);
      ASSERT_EQ(runa::set_input(sim, 1, y ? "TRUE" : "FALSE"), 0);
      ASSERT_EQ(runa::step(sim, 0), 0);
      // Only x true and y false makes Q 1; NQ must always be its inverse, which checks the negated
      // wire separately.
      const bool q = x && !y;
      EXPECT_EQ(runa::value_by_name(sim, "Q"), q ? 1 : 0) << x << y;
      EXPECT_EQ(runa::value_by_name(sim, "NQ"), q ? 0 : 1) << x << y;
    }
  }
}

TEST(PlcopenSimulation, AUserBlockUsedTwiceRunsTwice) {
  testing_support::TempDir dir;
  import_here("user_fb.xml");
  runa::Simulation sim;
  ASSERT_EQ(runa::load(sim, "Main.y7"), 0);
  for (const char* level : {"1.5", "-2", "10.25"}) {
    ASSERT_EQ(runa::set_input(sim, 0, level), 0);
    ASSERT_EQ(runa::step(sim, 0), 0);
    // Scaled must be four times the level; for example 10.25 gives 41.
    EXPECT_DOUBLE_EQ(runa::value_by_name(sim, "Scaled"), 4 * std::stod(level)) << level;
  }
}

}  // namespace
}  // namespace zelta::interop::plcopen
