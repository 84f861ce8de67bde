// SPDX-License-Identifier: Apache-2.0
// What the scheme core finds in a file a plug-in refused: the first standard
// function block lumo cannot run, and which plug-in a file name is.
#include "plugins/diagnosis/refusal_diagnosis.h"

#include <gtest/gtest.h>

#include "core/scheme_builder.h"
#include "plugins/diagnosis/function_block_note.h"
#include "tests/core/temp_dir.h"

namespace shp {
namespace {

using zelta::SchemeBuilder;
using zelta::SourceRef;
using zelta::testing_support::TempDir;

// A scheme named `name` with one block of `type` fed by a BOOL input.
void save_one_block(const std::string& name, const std::string& type, std::size_t pins) {
  SchemeBuilder s(name);
  const SourceRef go = s.input("Go", "BOOL", 0, 0);
  std::vector<SourceRef> sources(pins, zelta::unconnected());
  if (pins > 0) sources[0] = go;
  s.output("Q", "BOOL", 20, 0, zelta::block_output(s.block(type, "B", 10, 0, sources)));
  ASSERT_EQ(s.save(name + ".y7"), 0);
}

TEST(FunctionBlockNote, FindsTheFirstFunctionBlockAtAnyDepth) {
  TempDir dir;
  save_one_block("direct", "TP", 2);
  save_one_block("Inner", "CTD", 3);
  save_one_block("outer", "Inner", 1);
  save_one_block("Counted1", "F_TRIG", 1);  // a type with n pins may be the file Tn
  save_one_block("viatn", "Counted", 1);
  save_one_block("plain", "NOT", 1);
  save_one_block("Self", "Self", 1);  // uses itself: the search still ends
  struct Case {
    const char* scheme;
    const char* type;
  } cases[] = {{"direct", "TP"}, {"outer", "CTD"}, {"viatn", "F_TRIG"}, {"plain", ""}, {"Self", ""}, {"absent", ""}};
  for (const Case& c : cases) EXPECT_EQ(first_function_block(c.scheme), c.type) << c.scheme;
}

TEST(RefusalDiagnosis, NamesTheFunctionBlockOnlyForLumo) {
  TempDir dir;
  save_one_block("timed", "TON", 2);
  save_one_block("plain", "NOT", 1);
  struct Case {
    const char* plugin;
    const char* file;
    const char* function_block;
    const char* tried;
  } cases[] = {
      {"lumo", "timed", "TON", "tried timed.y7: status 0 (loaded); block type TON: no file ton.y7, no built-in TON2"},
      {"/opt/zelta/lumo.so", "timed.y7", "TON", nullptr},
      {"LUMO.SO", "timed.y7", "TON", nullptr},
      {"runa", "timed", "", "tried timed.y7: status 0 (loaded), every block type found"},
      {"basra", "timed", "", nullptr},
      {"lumo", "plain", "", "tried plain.y7: status 0 (loaded), every block type found"},
  };
  for (const Case& c : cases) {
    const Refusal refusal = diagnose_refusal(c.plugin, c.file);
    EXPECT_EQ(refusal.function_block, c.function_block) << c.plugin << " " << c.file;
    if (c.tried) {
      EXPECT_EQ(refusal.tried, c.tried) << c.plugin << " " << c.file;
    }
  }
  EXPECT_EQ(function_block_line("TON"), "lumo cannot run the function block TON; runa can");
}

TEST(RefusalDiagnosis, KnowsThePluginsByTheirFileNames) {
  struct Case {
    const char* plugin;
    const char* name;
    bool is;
  } cases[] = {
      {"runa", "runa", true},       {"runa.so", "runa", true},       {"/usr/lib/zelta/Runa.SO", "runa", true},
      {"./lumo.so", "lumo", true},  {"runa.so", "lumo", false},      {"myruna.so", "runa", false},
      {"runa.so.1", "runa", false}, {"runa/lumo.so", "runa", false}, {"", "runa", false},
  };
  for (const Case& c : cases) EXPECT_EQ(plugin_is(c.plugin, c.name), c.is) << c.plugin << " " << c.name;
}

}  // namespace
}  // namespace shp
