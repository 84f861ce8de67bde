// SPDX-License-Identifier: Apache-2.0
// Every built-in function at every arity, each input read plain, inverted or
// as BOOL, run through lumo and runa on fixed rows of input values: what the
// engines compute for each handler they choose, kept as reference text so
// that a faster handler must compute the same.
#pragma once

#include <string>
#include <vector>

namespace zelta::testing_support {

// How one input of a corpus block is fed: from an LREAL input over a plain
// link ('p') or an inverted link ('i'), or from a BOOL input ('b').
struct CorpusCase {
  std::string block_type;  // as placed: "SUB", or "ADD" with the arity's pins
  std::string reads;       // one letter per input
};

std::vector<CorpusCase> builtin_corpus_cases();

// One line of reference text: the case, then lumo's results for every row of
// inputs, then runa's. The current directory must be writable (the case's
// scheme is saved there). An engine that cannot load the case says so in the
// line.
std::string corpus_line(const CorpusCase& c);

}  // namespace zelta::testing_support
