// SPDX-License-Identifier: Apache-2.0
// Y7 -> PLCopen XML -> Y7 gives back the same scheme, for every example and
// a generated corpus; the XML of each example validates against the schema.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/code_page.h"
#include "interop/plcopen/export.h"
#include "interop/plcopen/import.h"
#include "tests/compiler/scheme_corpus.h"
#include "tests/core/temp_dir.h"
#include "tests/interop/plcopen/plcopen_support.h"

namespace zelta::interop::plcopen {
namespace {

using testing::describe;
using testing::Loaded;

std::vector<std::string> example_files() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(testing::examples_dir())) {
    if (entry.path().extension() == ".y7") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

void compare_round_trip(const std::string& path, const Loaded& loaded, const std::string& xml);

// Exports the scheme at PATH, imports the XML with the same library and
// compares every POU with the scheme or block type it came from. False when
// the editor cannot load the scheme.
bool round_trip(const std::string& path, const std::vector<std::string>& dirs) {
  SCOPED_TRACE(path);
  Loaded loaded;
  if (!testing::load(path, dirs, loaded)) return false;
  std::string xml, error;
  // A block type placing blocks of no known type cannot go out.
  if (!export_project(loaded.scheme, stem(path), loaded.types, xml, error)) {
    EXPECT_TRUE(error.starts_with("no block type ")) << error;
    return false;
  }
  compare_round_trip(path, loaded, xml);
  return true;
}

void compare_round_trip(const std::string& path, const Loaded& loaded, const std::string& xml) {
  const ImportResult result = import_project(xml, loaded.types);
  ASSERT_TRUE(result.readable) << result.error;
  ASSERT_FALSE(result.pous.empty());
  for (const ImportedPou& pou : result.pous) {
    ASSERT_TRUE(pou.ok) << pou.name << ": " << pou.reason;
    const bool root = pou.name == stem(path);
    const int slot = loaded.types.find(utf8_to_cp1251(pou.name).value_or(""));
    ASSERT_TRUE(root || slot >= 0) << pou.name;
    const editor::Scheme& original = root ? loaded.scheme : *loaded.types.slots[static_cast<std::size_t>(slot)];
    EXPECT_EQ(describe(pou.scheme), describe(original)) << pou.name << "\n" << xml;
    EXPECT_EQ(pou.scheme.name(0), root ? utf8_to_cp1251(stem(path)).value() : original.name(0));
  }
}

TEST(PlcopenRoundTrip, EveryExampleComesBackTheSame) {
  const std::vector<std::string> files = example_files();
  ASSERT_GE(files.size(), 5u);
  for (const std::string& file : files) {
    EXPECT_TRUE(round_trip(file, {testing::standard_library_dir(), testing::examples_dir()})) << file;
  }
}

TEST(PlcopenRoundTrip, GeneratedSchemesComeBackTheSame) {
  using testing_support::CorpusKind;
  testing_support::TempDir dir;
  int tried = 0;
  for (CorpusKind kind : {CorpusKind::kLogic, CorpusKind::kArithmetic, CorpusKind::kComparison, CorpusKind::kNested,
                          CorpusKind::kFeedback}) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
      const std::string name = "c" + std::to_string(static_cast<int>(kind)) + "_" + std::to_string(seed);
      testing_support::write_corpus_scheme(name, kind, seed);
      // Some generated schemes use functions the editor does not offer.
      tried += round_trip(dir.path().string() + "/" + name + ".y7", {dir.path().string()}) ? 1 : 0;
    }
  }
  EXPECT_GE(tried, 25);
}

// The exported XML of every example is a valid TC6 2.01 document.
TEST(PlcopenExport, EveryExampleValidatesAgainstTheSchema) {
  testing_support::TempDir dir;
  for (const std::string& file : example_files()) {
    SCOPED_TRACE(file);
    Loaded loaded;
    ASSERT_TRUE(testing::load(file, {testing::standard_library_dir(), testing::examples_dir()}, loaded));
    std::string xml, error;
    ASSERT_TRUE(export_project(loaded.scheme, stem(file), loaded.types, xml, error)) << error;
    const std::string out = stem(file) + ".xml";
    std::ofstream(out, std::ios::binary) << xml;
    const std::string command =
        "xmllint --noout --schema '" + std::string(ZELTA_PLCOPEN_XSD) + "' " + out + " 2>lint.txt";
    EXPECT_EQ(std::system(command.c_str()), 0) << testing::read_text("lint.txt");
  }
}

// So that the hand-written files test the importer, not a malformed file.
TEST(PlcopenExport, TheHandWrittenTestFilesValidateToo) {
  for (const char* name : {"elements.xml", "connectors.xml", "functions.xml", "user_fb.xml", "refusals.xml"}) {
    const std::string command = "xmllint --noout --schema '" + std::string(ZELTA_PLCOPEN_XSD) + "' '" +
                                testing::data_file(name) + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << name;
  }
}

}  // namespace
}  // namespace zelta::interop::plcopen
