// SPDX-License-Identifier: Apache-2.0
// Both engines on every built-in function, arity and way of reading an input
// against the reference text written before their handlers were last made
// faster (write_builtin_reference): a handler that computes anything else
// shows here, with its case.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/core/temp_dir.h"
#include "tests/plugins/lumo/builtin_corpus.h"

namespace zelta::testing_support {
namespace {

std::vector<std::string> reference_lines() {
  std::ifstream in(BUILTIN_REFERENCE, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(BuiltinCorpus, EveryCaseGivesItsReferenceResultsInBothEngines) {
  const std::vector<std::string> reference = reference_lines();
  const std::vector<CorpusCase> cases = builtin_corpus_cases();
  ASSERT_EQ(reference.size(), cases.size()) << BUILTIN_REFERENCE;
  TempDir dir;
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(corpus_line(cases[i]), reference[i]);
}

// The corpus reaches every way a handler can read: a line that does not load
// or leaves a block uncomputed would compare its failure with itself.
TEST(BuiltinCorpus, EveryReferenceCaseLoadsAndComputesInBothEngines) {
  for (const std::string& line : reference_lines()) {
    EXPECT_EQ(line.find("unloaded"), std::string::npos) << line;
    EXPECT_EQ(line.find("incomplete"), std::string::npos) << line;
    EXPECT_EQ(line.find("unsaved"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace zelta::testing_support
