// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include "core/builtin.h"
#include "plugins/runa/own_functions.h"

namespace zelta::runa {
namespace {

// find_builtin's result is dereferenced at once, so each name used must be in the catalogue.
std::uint16_t code_of(const char* name) { return find_builtin(name)->code; }

struct FunctionCase {
  const char* name;
  std::vector<double> inputs;
  double result;
};

void PrintTo(const FunctionCase& c, std::ostream* os) {
  *os << c.name << '(';
  for (std::size_t i = 0; i < c.inputs.size(); ++i) *os << (i ? ", " : "") << c.inputs[i];
  *os << ')';
}

class RunaFunction : public ::testing::TestWithParam<FunctionCase> {};

// A few rows traced: XOR of -1 and 1 gives -2, and MOD folds as (100 mod 7) mod 4 = 2. USUB 1 - 2
// wraps to 4294967295, and UADD 4294967295 + 2 wraps to 1. CLOCK at 1234 ms with a nonzero input
// gives 123400 ticks.
TEST_P(RunaFunction, Computes) {
  const FunctionCase& c = GetParam();
  EXPECT_EQ(evaluate_function(code_of(c.name), c.inputs, 1234), c.result);
}

// Where runa differs from the simple engines, and one function it shares.
const FunctionCase kCases[] = {
    {"AND", {-1, 5}, 5},
    {"AND", {70000, -1}, 4464},  // 16-bit operands
    {"OR", {1, 2, 4}, 7},
    {"XOR", {-1, 1}, -2},
    {"MOD", {100, 7, 4}, 2},  // folds over every input
    {"MOD", {-7, 3}, -1},
    {"MOD", {5, 0}, 0},
    {"MOD", {70003, 10}, 7},  // 70003 is 4467 in 16 bits
    {"NOT", {5}, -6},         // bitwise, not logical
    {"NOT", {0}, -1},
    {"NOT", {-1}, 0},
    {"TRUNC", {2.7}, 2},
    {"TRUNC", {40000.5}, -25536},
    {"REAL_TO_INT", {2.7}, 2},  // truncates rather than rounds
    {"LREAL_TO_DINT", {-2.7}, -2},
    {"INT_TO_REAL", {40000}, 40000},  // copies without wrapping
    {"DINT_TO_LREAL", {3.5}, 3.5},
    {"USUB", {1, 2}, 4294967295.0},
    {"USUB", {10, 3, 5}, 7},  // only the first two inputs
    {"UADD", {4294967295.0, 2}, 1},
    {"ADD", {1, 2, 3}, 6},
    {"CLOCK", {0.5}, 123400},  // time of day in ticks of 10 us
    {"CLOCK", {0}, 0},
};

INSTANTIATE_TEST_SUITE_P(Catalogue, RunaFunction, ::testing::ValuesIn(kCases));

// For codes 0 to 49 and one to three inputs, own_function gives a function exactly when
// has_own_function says the code has one, whatever the input count.
TEST(RunaOwnFunctions, TheCodesWithAVersionOfTheirOwnAreTheOnesSaidSo) {
  for (std::uint16_t code = 0; code < 50; ++code) {
    for (std::size_t inputs = 1; inputs <= 3; ++inputs) {
      EXPECT_EQ(own_function(code, inputs) != nullptr, has_own_function(code)) << code << " of " << inputs;
    }
  }
}

// NOT and the truncations take a shorter way for whole numbers near INT;
// every value gives, bit for bit, what the 16-bit conversion gives.
TEST(RunaOwnFunctions, NotAndTruncationGiveWhatTheSixteenBitConversionGives) {
  // Values at and around the 16-bit and 32-bit limits, halves, signed zeros, huge and tiny values,
  // infinities and NaN. Bits are compared so that -0.0 against 0.0 and NaN against NaN are judged
  // exactly, which == cannot do.
  const double kValues[] = {
      0.0,      -0.0,    1,        -1,        2,        -2,         0.5,           -0.5,        7.9,   -7.9,
      32767,    32767.5, 32768,    -32768,    -32768.5, -32769,     65535,         65535.5,     65536, -65536,
      -65536.5, -65537,  40000.7,  -70000.5,  98303,    -98304,     3e9,           -3e9,        1e300, -1e300,
      1e-300,   -1e-300, INFINITY, -INFINITY, NAN,      2147483647, -2147483648.0, 2147483648.0};
  const std::uint16_t kNot = code_of("NOT");
  auto same_bits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (const double v : kValues) {
    // The reference NOT complements the to_int16 result and keeps it as int16, so 5 gives -6 and
    // -1 gives 0.
    const double expected_not = static_cast<std::int16_t>(~to_int16(v));
    const double expected_truncation = to_int16(v);
    EXPECT_TRUE(same_bits(own_function(kNot, 1)(&v, 1, 0), expected_not)) << "NOT " << v;
    for (const char* name : {"TRUNC", "REAL_TO_INT", "LREAL_TO_DINT"}) {
      EXPECT_TRUE(same_bits(own_function(code_of(name), 1)(&v, 1, 0), expected_truncation)) << name << ' ' << v;
    }
  }
}

// SUB reads 10 and 4 from its two input cells and writes 6 to its output cell.
TEST(RunaFunctionObject, ReadsItsInputCellsAndWritesItsResult) {
  Cells cells;
  const FunctionObject sub = make_function(code_of("SUB"), 2, cells);
  cells.lreals[sub.first_input] = 10;
  cells.lreals[sub.first_input + 1] = 4;
  run_function(sub, cells, 0);
  EXPECT_EQ(cells.lreals[sub.output], 6);
}

// Code 0 leaves the preset 42 in place and ignores the input 7.
TEST(RunaFunctionObject, AnUnknownTypeComputesNothing) {
  Cells cells;
  const FunctionObject unknown = make_function(0, 1, cells);
  cells.lreals[unknown.output] = 42;
  cells.lreals[unknown.first_input] = 7;
  run_function(unknown, cells, 0);
  EXPECT_EQ(cells.lreals[unknown.output], 42);
}

}  // namespace
}  // namespace zelta::runa
