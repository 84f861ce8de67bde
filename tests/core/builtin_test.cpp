// SPDX-License-Identifier: Apache-2.0
#include "core/builtin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/y7_file.h"

namespace zelta {
namespace {

// The catalogue must hold exactly 44 entries, and find_builtin must return the catalogue's own
// entry, at the same address, whether looked up by code or by name. Code 9 lies inside the
// numbering but belongs to no entry. Entries whose description is non-empty are counted: 39 of
// them have one.
TEST(BuiltinCatalogue, HoldsFortyFourFunctionsWithUniqueCodes) {
  const auto& catalogue = builtin_catalogue();
  ASSERT_EQ(catalogue.size(), 44u);
  EXPECT_EQ(find_builtin(std::uint16_t{9}), nullptr);
  int listed = 0;
  for (const BuiltinFunction& f : catalogue) {
    EXPECT_EQ(find_builtin(f.code), &f);
    EXPECT_EQ(find_builtin(f.name), &f);
    // Reading the first character counts an empty description as unlisted.
    if (*f.description) ++listed;
  }
  EXPECT_EQ(listed, 39);  // what the editor's library offers
}

// For each code from 0 through 49, builtin_function and has_builtin_function must agree with
// catalogue membership: a gap such as 9, or a code past the catalogue, gives null and false.
TEST(BuiltinFunctions, EveryCatalogueCodeAndNoOtherHasAFunction) {
  for (std::uint16_t code = 0; code < 50; ++code) {
    const bool listed = find_builtin(code) != nullptr;
    EXPECT_EQ(builtin_function(code) != nullptr, listed) << code;
    EXPECT_EQ(has_builtin_function(code), listed) << code;
  }
}

// One parameter row: the name given to build_prototype, the status it must leave, and the input
// count, which is checked only when that status is kLoaded.
struct PrototypeCase {
  const char* name;
  std::uint16_t status;
  int inputs;
};

class BuildPrototype : public testing::TestWithParam<PrototypeCase> {};

// is_prototype is expected on every row, failures included, while the input count is compared only
// after a successful load.
TEST_P(BuildPrototype, ParsesNameAndArity) {
  const PrototypeCase& c = GetParam();
  Scheme s;
  build_prototype(s, c.name);
  EXPECT_EQ(s.status, c.status);
  EXPECT_TRUE(s.is_prototype);
  if (c.status == kLoaded) {
    EXPECT_EQ(static_cast<int>(s.inputs.size()), c.inputs);
  }
}

// Rows shown: an extensible name needs an arity suffix, so ADD and ADD0 give kStatusNoArity, ADD9
// gives kStatusBadArity, and ADD1 and ADD8 load. A fixed-arity name loads whatever its suffix:
// SUB5 keeps 2 inputs and NOT7 keeps 1. Lower-case names, unknown names and the empty name are
// unknown built-ins.
INSTANTIATE_TEST_SUITE_P(
    Names, BuildPrototype,
    testing::Values(PrototypeCase{"ADD", kStatusNoArity, 0}, PrototypeCase{"ADD0", kStatusNoArity, 0},
                    PrototypeCase{"ADD9", kStatusBadArity, 0}, PrototypeCase{"ADD8", kLoaded, 8},
                    PrototypeCase{"ADD1", kLoaded, 1}, PrototypeCase{"SUB5", kLoaded, 2},
                    PrototypeCase{"SUB", kLoaded, 2}, PrototypeCase{"SEL", kLoaded, 3},
                    PrototypeCase{"NOT7", kLoaded, 1}, PrototypeCase{"add2", kStatusUnknownBuiltin, 0},
                    PrototypeCase{"Pump2", kStatusUnknownBuiltin, 0}, PrototypeCase{"", kStatusUnknownBuiltin, 0}));

// The prototype of ADD2 is compared with a fixed byte image, so any change to the file layout
// shows up here. The prototype also carries built-in code 1 and has no links.
TEST(BuildPrototype, Add2IsTheDocumentedFortyTwoBytes) {
  Scheme s;
  build_prototype(s, "ADD2");
  ASSERT_TRUE(s.ok());
  const std::vector<std::uint8_t> expected = {0x59, 0x37, 0x11, 0x00, 0x41, 0x44, 0x44, 0x00, 0x00, 0x41, 0x4E,
                                              0x59, 0x5F, 0x4E, 0x55, 0x4D, 0x00, 0x02, 0x02, 0x00, 0x01, 0x00,
                                              0x00, 0x02, 0x02, 0x02, 0x00, 0x01, 0x00, 0x00, 0x04, 0x03, 0x02,
                                              0x00, 0x01, 0x00, 0x0A, 0x02, 0xFF, 0x00, 0x00, 0x00};
  EXPECT_EQ(scheme_bytes(s), expected);
  EXPECT_EQ(s.builtin_code, 1);
  EXPECT_TRUE(s.links.empty());
}

// Each type name enters the name table once, at its first use in pin order, after the block name
// and an empty entry. SEL's pin 0 is BOOL at index 2; its other two inputs and its output share
// index 3. The third input sits at y 6.
TEST(BuildPrototype, TypesEnterTheNameTableInPinOrder) {
  Scheme sel;
  build_prototype(sel, "SEL");
  EXPECT_EQ(sel.names, (std::vector<std::string>{"SEL", "", "BOOL", "ANY_ELEMENTARY"}));
  EXPECT_EQ(sel.inputs[0].type, 2);
  EXPECT_EQ(sel.inputs[1].type, 3);
  EXPECT_EQ(sel.inputs[2].type, 3);
  EXPECT_EQ(sel.outputs[0].type, 3);
  EXPECT_EQ(sel.inputs[2].y, 6);

  Scheme clock;
  build_prototype(clock, "CLOCK");
  EXPECT_EQ(clock.names, (std::vector<std::string>{"CLOCK", "", "BOOL", "TIME"}));
  EXPECT_EQ(clock.builtin_code, 38);
}

// MOVE's prototype has no room for another input: add_input returns -1 and sets kStatusTableFull,
// which must be reset before the next call. There is room for exactly one more output, left
// unconnected, and one more name, which gets index 3.
TEST(BuildPrototype, LeavesRoomForOneMoreOutputAndNames) {
  Scheme s;
  build_prototype(s, "MOVE");
  EXPECT_EQ(add_input(s), -1);
  EXPECT_EQ(s.status, kStatusTableFull);
  s.status = kLoaded;
  EXPECT_EQ(add_output(s), 1);
  EXPECT_EQ(s.outputs[1].source.mode, kLinkNotConnected);
  EXPECT_EQ(add_output(s), -1);
  EXPECT_EQ(find_or_add_name(s, "X"), 3);
}

// A catalogue name, its inputs and the expected result. A NaN expectation is matched with isnan,
// because NaN never compares equal.
struct EvaluationCase {
  const char* function;
  std::vector<double> inputs;
  double result;
};

class EvaluateBuiltin : public testing::TestWithParam<EvaluationCase> {};

TEST_P(EvaluateBuiltin, ComputesTheSimpleEngineResult) {
  const EvaluationCase& c = GetParam();
  const BuiltinFunction* f = find_builtin(c.function);
  ASSERT_NE(f, nullptr);
  // The result starts at a sentinel, so a call that reports success without writing a result fails
  // the check.
  double result = 12345;
  ASSERT_TRUE(evaluate_builtin(f->code, c.inputs, result));
  if (std::isnan(c.result)) {
    EXPECT_TRUE(std::isnan(result));
  } else {
    EXPECT_DOUBLE_EQ(result, c.result);
  }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Catalogue, EvaluateBuiltin,
    testing::Values(
        EvaluationCase{"ADD", {1.5, 2.25, -1}, 2.75}, EvaluationCase{"MUL", {2, 3, 4}, 24},
        EvaluationCase{"AND", {-1, 5}, 5}, EvaluationCase{"AND", {6.9, 3}, 2}, EvaluationCase{"OR", {1, 2, 4}, 7},
        EvaluationCase{"XOR", {-1, 0}, -1}, EvaluationCase{"XOR", {5, 3}, 6}, EvaluationCase{"MAX", {5, 7, 7}, 7},
        EvaluationCase{"MIN", {2, 2}, 2}, EvaluationCase{"MIN", {3, -1, 2}, -1}, EvaluationCase{"SUB", {5, 7}, -2},
        EvaluationCase{"DIV", {1, 4}, 0.25}, EvaluationCase{"DIV", {1, 0}, kInf}, EvaluationCase{"DIV", {0, 0}, kNaN},
        EvaluationCase{"MOD", {-7, 3}, -1}, EvaluationCase{"MOD", {7, -3}, 1}, EvaluationCase{"MOD", {7.9, 3.9}, 1},
        EvaluationCase{"MOD", {7, 0}, 0}, EvaluationCase{"MOD", {-2147483648.0, -1}, 0},
        EvaluationCase{"EQ", {2, 2}, -1}, EvaluationCase{"NE", {2, 2}, 0}, EvaluationCase{"GT", {3, 2}, -1},
        EvaluationCase{"GE", {2, 2}, -1}, EvaluationCase{"LT", {2, 2}, 0}, EvaluationCase{"LE", {1, 2}, -1},
        EvaluationCase{"EXPT", {2, 10}, 1024}, EvaluationCase{"MOVE", {-3.5}, -3.5}, EvaluationCase{"ABS", {-3.5}, 3.5},
        EvaluationCase{"SQRT", {9}, 3}, EvaluationCase{"SQRT", {-1}, kNaN}, EvaluationCase{"LN", {1}, 0},
        EvaluationCase{"LOG", {1000}, 3}, EvaluationCase{"EXP", {0}, 1}, EvaluationCase{"SIN", {0}, 0},
        EvaluationCase{"COS", {0}, 1}, EvaluationCase{"TAN", {0}, 0}, EvaluationCase{"ASIN", {1}, M_PI / 2},
        EvaluationCase{"ACOS", {1}, 0}, EvaluationCase{"ATAN", {1}, M_PI / 4}, EvaluationCase{"NOT", {5}, 0},
        EvaluationCase{"NOT", {0}, -1}, EvaluationCase{"TRUNC", {-2.7}, -2},
        EvaluationCase{"TRUNC", {1e30}, 9223372036854775807.0}, EvaluationCase{"INT_TO_REAL", {40000.9}, 40000 - 65536},
        EvaluationCase{"INT_TO_REAL", {-3.5}, -3}, EvaluationCase{"DINT_TO_LREAL", {2147483648.0}, -2147483648.0},
        EvaluationCase{"REAL_TO_INT", {2.5}, 3}, EvaluationCase{"REAL_TO_INT", {-2.5}, -3},
        EvaluationCase{"REAL_TO_INT", {1e9}, 32767}, EvaluationCase{"REAL_TO_INT", {-1e9}, -32768},
        EvaluationCase{"LREAL_TO_DINT", {2.5}, 3}, EvaluationCase{"LREAL_TO_DINT", {-2.5}, -3},
        EvaluationCase{"SEL", {-1, 10, 20}, 20}, EvaluationCase{"SEL", {0, 10, 20}, 10},
        EvaluationCase{"CLOCK", {0.5}, 0}, EvaluationCase{"DO_COMPLEX", {1.5, 2}, 1.5}, EvaluationCase{"RE", {4}, 4},
        EvaluationCase{"IM", {4}, 4}, EvaluationCase{"XABS", {-4}, -4}, EvaluationCase{"XANGLE", {4}, 4},
        EvaluationCase{"USUB", {10.9, 3.2, 2}, 5}, EvaluationCase{"USUB", {3, 5}, -2},
        EvaluationCase{"UADD", {1.9, 2.9}, 3}));

// The optional fourth argument supplies the clock. An input of -1 returns the clock's reading,
// while 0.9 gives 0: a nonzero input alone does not switch the clock on.
TEST(EvaluateBuiltin, ClockReadsTheEngineClockOnlyWhenEnabled) {
  auto clock = [] { return 1234.0; };
  double result = -1;
  ASSERT_TRUE(evaluate_builtin(38, std::vector<double>{-1}, result, clock));
  EXPECT_EQ(result, 1234.0);
  ASSERT_TRUE(evaluate_builtin(38, std::vector<double>{0.9}, result, clock));
  EXPECT_EQ(result, 0.0);
}

// Codes without a catalogue entry make evaluate_builtin return false: 0, the gap at 9, and 46.
TEST(EvaluateBuiltin, RefusesCodesOutsideTheCatalogue) {
  double result = 0;
  EXPECT_FALSE(evaluate_builtin(9, std::vector<double>{1, 2}, result));
  EXPECT_FALSE(evaluate_builtin(46, std::vector<double>{1}, result));
  EXPECT_FALSE(evaluate_builtin(0, std::vector<double>{1}, result));
}

// NaN, the infinities and values beyond every integer range must still succeed and never yield NaN
// in functions that convert to integers. Each function is called with two copies of the value.
TEST(EvaluateBuiltin, IntegerConversionsAreDefinedForEveryDouble) {
  for (double v : {kNaN, kInf, -kInf, 1e300, -1e300}) {
    for (const char* f :
         {"AND", "TRUNC", "INT_TO_REAL", "DINT_TO_LREAL", "REAL_TO_INT", "LREAL_TO_DINT", "MOD", "UADD", "USUB"}) {
      double result = 0;
      EXPECT_TRUE(evaluate_builtin(find_builtin(f)->code, std::vector<double>{v, v}, result)) << f;
      EXPECT_FALSE(std::isnan(result)) << f << " of " << v;
    }
  }
}

// The functions that pick by branches, and ADD with its unrolled loop, give
// bit for bit what their plain definitions give: the sum from 0 (whose zero
// is never -0), the first of equal extremes, -1 for TRUE.
TEST(EvaluateBuiltin, SumsExtremesAndComparisonsGiveTheirDefinitionsBitForBit) {
  // The values include both zeros, both infinities, NaN and subnormals: the cases where operand
  // order and sign show in the bits.
  const double kValues[] = {0.0, -0.0, 1, -1, 2.5, -2.5, kInf, -kInf, kNaN, 1e-310, -1e-310};
  // Bits, but any NaN as one: which of two NaNs an addition passes on (and
  // with which sign) is the compiler's choice of operand order.
  auto bits = [](double v) {
    // Every NaN collapses to this one pattern, whatever its sign or payload.
    if (std::isnan(v)) return std::uint64_t{0x7ff8000000000000};
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  // A failed evaluation is reported, and the untouched 0 is still compared afterwards.
  auto result_of = [](const char* name, const std::vector<double>& inputs) {
    double result = 0;
    EXPECT_TRUE(evaluate_builtin(find_builtin(name)->code, inputs, result)) << name;
    return result;
  };
  auto truth = [](bool b) { return b ? -1.0 : 0.0; };
  // ADD of one input must equal 0.0 + a, so ADD(-0.0) gives +0.0.
  for (const double a : kValues) {
    EXPECT_EQ(bits(result_of("ADD", {a})), bits(0.0 + a)) << a;
    for (const double b : kValues) {
      EXPECT_EQ(bits(result_of("ADD", {a, b})), bits((0.0 + a) + b)) << a << ' ' << b;
      // b > a ? b : a keeps the first input when the two are equal or unordered. So MAX(0.0, -0.0)
      // gives 0.0, MAX(NaN, 1) gives NaN, and MAX(1, NaN) gives 1.
      EXPECT_EQ(bits(result_of("MAX", {a, b})), bits(b > a ? b : a)) << a << ' ' << b;
      EXPECT_EQ(bits(result_of("MIN", {a, b})), bits(b < a ? b : a)) << a << ' ' << b;
      EXPECT_EQ(bits(result_of("EQ", {a, b})), bits(truth(a == b))) << a << ' ' << b;
      EXPECT_EQ(bits(result_of("NE", {a, b})), bits(truth(a != b))) << a << ' ' << b;
      EXPECT_EQ(bits(result_of("GT", {a, b})), bits(truth(a > b))) << a << ' ' << b;
      EXPECT_EQ(bits(result_of("LE", {a, b})), bits(truth(a <= b))) << a << ' ' << b;
      // The selector counts as TRUE whenever it is nonzero, NaN included, since NaN != 0. SEL then
      // gives 7; otherwise it gives b.
      EXPECT_EQ(bits(result_of("SEL", {a, b, 7})), bits(a != 0 ? 7 : b)) << a << ' ' << b;
      for (const double c : kValues) {
        EXPECT_EQ(bits(result_of("ADD", {a, b, c})), bits(((0.0 + a) + b) + c)) << a << ' ' << b << ' ' << c;
      }
    }
  }
}

}  // namespace
}  // namespace zelta
