// SPDX-License-Identifier: Apache-2.0
// Generated schemes for comparing compiled step() with the simple engine:
// random block diagrams of logic, arithmetic and comparisons, with nested
// scheme blocks and with loops that carry values from step to step. They keep
// to the diagrams on which both agree by design (see differential_test.cpp).
#pragma once

#include <string>
#include <vector>

namespace zelta::testing_support {

enum class CorpusKind { kLogic, kArithmetic, kComparison, kNested, kFeedback };

// Writes the scheme `name` (and the block type files it nests, named after
// it) into the working directory.
void write_corpus_scheme(const std::string& name, CorpusKind kind, unsigned seed);

}  // namespace zelta::testing_support
