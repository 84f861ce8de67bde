// SPDX-License-Identifier: Apache-2.0
#include "tests/plugins/lumo/builtin_corpus.h"

#include <cmath>
#include <cstdio>
#include <span>

#include "core/builtin.h"
#include "core/scheme_builder.h"
#include "plugins/lumo/sim_scheme.h"
#include "plugins/runa/simulation.h"

namespace zelta::testing_support {

namespace {

// The position of each letter matters: read_patterns turns each base-3 digit of a pattern number
// into a letter, so digit 0 gives 'p', 1 gives 'i' and 2 gives 'b'.
constexpr char kReads[] = {'p', 'i', 'b'};
constexpr int kMaxArity = 8;
constexpr int kRows = 8;
// Zero, signs, fractions, values beyond 16 and 32 bits, both sides of every
// comparison: row r gives input k the value kValues[(r + 3 * k) % size].
constexpr double kValues[] = {0, 1, -1, 2.5, -3.75, 7, 0.5, 40000.7, -2, 3e9, 0.25, -70000.5, 3, 1e-3};
// Both engines are given this same fixed clock, so CLOCK results stay the same from run to run and
// can be kept in the reference text.
constexpr std::uint32_t kClockMs = 12345;

// For example, row 2 and input 1 give (2 + 3) % 14 = 5, which is kValues[5] = 7. Moving to the
// next input shifts the index by three, so the inputs of one row rarely take the same value.
double value_at(int row, int input) { return kValues[static_cast<std::size_t>(row + 3 * input) % std::size(kValues)]; }

double fake_clock() { return kClockMs; }

// Every read pattern of `arity` inputs where all fit in few enough cases;
// for wider calls each input read each way with the others plain, and all
// read alike.
std::vector<std::string> read_patterns(int arity) {
  std::vector<std::string> patterns;
  // Arities 0 to 3 give all 3^arity patterns, with the first input as the lowest digit. For arity
  // 2, n = 5 gives 5 % 3 = 2 ('b') and then 1 ('i'), so the pattern is "bi".
  if (arity <= 3) {
    int combinations = 1;
    for (int i = 0; i < arity; ++i) combinations *= 3;
    for (int n = 0; n < combinations; ++n) {
      std::string reads;
      for (int i = 0, rest = n; i < arity; ++i, rest /= 3) reads += kReads[rest % 3];
      patterns.push_back(reads);
    }
    return patterns;
  }
  // Wider arities give the three uniform patterns plus two per input: arity 8 gives 3 + 16 = 19
  // patterns instead of 6561.
  for (const char read : kReads) patterns.push_back(std::string(static_cast<std::size_t>(arity), read));
  for (int i = 0; i < arity; ++i) {
    for (const char read : {'i', 'b'}) {
      std::string reads(static_cast<std::size_t>(arity), 'p');
      reads[static_cast<std::size_t>(i)] = read;
      patterns.push_back(reads);
    }
  }
  return patterns;
}

constexpr const char* kScheme = "corpus.y7";

bool save_case(const CorpusCase& c) {
  SchemeBuilder s("corpus");
  std::vector<SourceRef> pins;
  for (std::size_t i = 0; i < c.reads.size(); ++i) {
    const bool as_bool = c.reads[i] == 'b';
    // Each input gets its own y position, 2 * i, so no two inputs share a place.
    const SourceRef in = s.input("In" + std::to_string(i), as_bool ? "BOOL" : "LREAL", 0, static_cast<int>(2 * i));
    pins.push_back(c.reads[i] == 'i' ? inverted(in) : in);
  }
  // The case is a single block named F feeding the LREAL output Out, and pins holds its links in
  // input order.
  s.output("Out", "LREAL", 20, 0, block_output(s.block(c.block_type, "F", 10, 0, pins)));
  return s.save(kScheme) == 0;
}

void append_number(std::string& line, double value) {
  char text[40];
  // NaN's sign is no part of a result: engines may make either.
  if (std::isnan(value)) {
    line += " nan";
    return;
  }
  // %.17g prints enough digits to rebuild the exact double, so a one-bit difference between
  // handlers shows up in the text.
  std::snprintf(text, sizeof text, " %.17g", value);
  line += text;
}

void append_lumo(std::string& line, const CorpusCase& c) {
  line += " | lumo";
  lumo::SimScheme sim;
  // If lumo fails to load the case, only "unloaded" is written for it and no row values follow;
  // runa still gets its own part of the line.
  if (lumo::build_sim_scheme(sim, kScheme) != 0) {
    line += " unloaded";
    return;
  }
  for (int row = 0; row < kRows; ++row) {
    // The inputs are written in place before each evaluation, because the built tree reads them
    // through pointers.
    for (std::size_t i = 0; i < c.reads.size(); ++i) sim.inputs[i] = value_at(row, static_cast<int>(i));
    // The output value is still appended after "incomplete", so the line keeps one number per row.
    if (!lumo::evaluate(sim, fake_clock)) line += " incomplete";
    append_number(line, sim.outputs[0]);
  }
}

void append_runa(std::string& line, const CorpusCase& c) {
  line += " | runa";
  runa::Simulation simulation;
  // A load that gives no output cell also counts as unloaded, because the loop below reads that
  // cell on every row.
  if (runa::load(simulation, kScheme) != 0 || !simulation.program.outputs[0]) {
    line += " unloaded";
    return;
  }
  for (int row = 0; row < kRows; ++row) {
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
      // An empty input cell is skipped rather than stored.
      if (const runa::ItemCell& cell = simulation.program.inputs[i]) {
        simulation.cells.store(*cell, value_at(row, static_cast<int>(i)));
      }
    }
    runa::step(simulation, kClockMs);
    append_number(line, simulation.cells.read(*simulation.program.outputs[0]));
  }
}

}  // namespace

std::vector<CorpusCase> builtin_corpus_cases() {
  std::vector<CorpusCase> cases;
  for (const BuiltinFunction& f : builtin_catalogue()) {
    const int fixed = fixed_arity(f.arity);
    // A function with a fixed arity gets only that arity; any other function gets every arity from
    // 1 to kMaxArity.
    for (int arity = fixed ? fixed : 1; arity <= (fixed ? fixed : kMaxArity); ++arity) {
      for (const std::string& reads : read_patterns(arity)) cases.push_back({f.name, reads});
    }
  }
  return cases;
}

std::string corpus_line(const CorpusCase& c) {
  // The line begins with the type, arity and pattern, for example "ADD3 pib".
  std::string line = c.block_type + std::to_string(c.reads.size()) + " " + c.reads;
  // If the scheme cannot be saved, neither engine is run for this case.
  if (!save_case(c)) return line + " unsaved";
  append_lumo(line, c);
  append_runa(line, c);
  return line;
}

}  // namespace zelta::testing_support
