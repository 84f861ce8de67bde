// SPDX-License-Identifier: Apache-2.0
#include "bench/compiler/chain_cases.h"

#include <cstdio>
#include <random>
#include <string_view>

#include "core/builtin.h"
#include "core/scheme_builder.h"

namespace zelta::bench {

namespace {

constexpr std::uint16_t kClock = 38;
constexpr unsigned kMixSeeds = 4;
// Where it matters which handler an extensible function takes: two and three
// inputs are made for, more go through the general call.
constexpr int kExtensibleArities[] = {2, 3, 5};

// The value types a pin of that type takes that the engines hold apart:
// numbers, 16-bit integers (runa's INT cells) and BOOL.
std::vector<std::string> value_types(std::string_view pin_type) {
  if (pin_type == "ANY_NUM" || pin_type == "ANY_MAGNITUDE") return {"LREAL", "INT"};
  if (pin_type == "ANY_BIT") return {"INT", "BOOL"};
  if (pin_type == "ANY_ELEMENTARY") return {"LREAL", "INT", "BOOL"};
  if (pin_type == "ANY_REAL" || pin_type == "COMPLEX") return {"LREAL"};
  return {std::string(pin_type)};
}

// Mixes draw from every function but CLOCK, whose result follows the clock.
std::uint16_t random_code(std::mt19937& random) {
  const std::vector<BuiltinFunction>& catalogue = builtin_catalogue();
  for (;;) {
    const BuiltinFunction& f = catalogue[random() % catalogue.size()];
    if (f.code != kClock) return f.code;
  }
}

}  // namespace

std::vector<ChainCase> chain_cases() {
  std::vector<ChainCase> cases;
  auto add = [&](std::string label, std::uint16_t code, int arity, std::string type, unsigned seed) {
    char scheme[16];
    std::snprintf(scheme, sizeof scheme, "ch%03zu", cases.size());
    cases.push_back({std::move(label), scheme, code, arity, std::move(type), seed});
  };
  for (const BuiltinFunction& f : builtin_catalogue()) {
    const int fixed = fixed_arity(f.arity);
    std::vector<int> arities = fixed ? std::vector<int>{fixed}
                                     : std::vector<int>(std::begin(kExtensibleArities), std::end(kExtensibleArities));
    // SEL's selector is BOOL; its inputs take any type.
    const char* pin_type = f.code == 37 ? f.input_types[1] : f.input_types[0];
    for (const int arity : arities) {
      for (const std::string& type : value_types(pin_type)) {
        add(std::string(f.name) + (fixed ? "" : std::to_string(arity)) + " " + type, f.code, arity, type, 0);
      }
    }
  }
  for (unsigned seed = 1; seed <= kMixSeeds; ++seed) add("MIX seed " + std::to_string(seed), 0, 0, "LREAL", seed);
  return cases;
}

Scheme chain_scheme(const ChainCase& c) {
  SchemeBuilder b(c.scheme);
  const SourceRef in0 = b.input("In0", c.input_type, 0, 0);
  const SourceRef in1 = b.input("In1", c.input_type, 0, 2);
  std::mt19937 random(c.seed);
  SourceRef before = in1, last = in0;  // the two blocks before
  int column = 1;
  // Each block stands right of the blocks it reads, so no read is a feedback.
  auto place = [&](const char* type, const std::vector<SourceRef>& pins) {
    const int block = b.block(type, "B" + std::to_string(column), column, (column % 8) * 8, pins);
    ++column;
    before = last;
    last = block_output(block);
  };
  for (int k = 0; k < kChainBlocks; ++k) {
    std::uint16_t code = c.code;
    int arity = c.arity;
    if (code == 0) {
      code = random_code(random);
      const int fixed = fixed_arity(find_builtin(code)->arity);
      arity = fixed ? fixed : 2 + static_cast<int>(random() % 2);
    }
    std::vector<SourceRef> pins;
    for (int pin = 0; pin < arity; ++pin) pins.push_back(pin % 2 == 0 ? last : before);
    place(find_builtin(code)->name, pins);
    if (c.code != 0 && k + 1 < kChainBlocks) place("ADD", {last, before});
  }
  b.output("Out", "LREAL", 250, 0, last);
  return b.scheme();
}

std::vector<std::string> chain_input_texts(const ChainCase& c) {
  if (c.input_type == "BOOL") return {"TRUE", "FALSE"};
  return {"1", "-1"};
}

bool chooses(const ChainCase& c) {
  const char* name = c.code == 0 ? "" : find_builtin(c.code)->name;
  for (const char* choosing : {"EQ", "NE", "GT", "GE", "LT", "LE", "SEL", "MAX", "MIN", "NOT"}) {
    if (std::string_view(name) == choosing) return true;
  }
  return c.code == 0;
}

std::vector<std::vector<std::string>> varying_input_texts(const ChainCase& c) {
  constexpr int kSteps = 64;
  const std::vector<std::string> values = c.input_type == "BOOL" ? std::vector<std::string>{"TRUE", "FALSE"}
                                                                 : std::vector<std::string>{"-1", "0", "1", "2"};
  std::mt19937 random(7);
  std::vector<std::vector<std::string>> steps;
  for (int step = 0; step < kSteps; ++step) {
    steps.push_back({values[random() % values.size()], values[random() % values.size()]});
  }
  return steps;
}

}  // namespace zelta::bench
