// SPDX-License-Identifier: Apache-2.0
// The reference run-time computes what the simple engine computes: every
// built-in function of the catalogue at every arity it allows, on the same
// inputs, gives the same double.
#include "runtime/sh_plc.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/builtin.h"
#include "tests/compiler/cxx_build.h"
#include "tests/core/temp_dir.h"

namespace zelta {
namespace {

using testing_support::build_cxx;
using testing_support::run_program;
using testing_support::TempDir;

TEST(Runtime, BoolHoldsMinusOneOrZero) {
  SH_BOOL b = 5;
  EXPECT_EQ(static_cast<double>(b), -1.0);
  b = 0;
  EXPECT_EQ(static_cast<double>(b), 0.0);
  b = std::nan("");
  EXPECT_EQ(static_cast<double>(b), -1.0);
  b = add2(0.25, 0);  // a function's result
  EXPECT_EQ(static_cast<double>(b), -1.0);
  SH_INT n = b;  // other types keep what they are given
  n = n + 0.5;
  EXPECT_EQ(static_cast<double>(n), -0.5);
}

TEST(Runtime, TildeIsTheInversionOfALink) {
  const SH_REAL zero = 0, some = 2.5;
  EXPECT_EQ(static_cast<double>(~zero), -1.0);
  EXPECT_EQ(static_cast<double>(~some), 0.0);
  EXPECT_EQ(static_cast<double>(~gt2(1, 2)), -1.0);
  EXPECT_EQ(~0, -1);  // an unconnected inverted pin
}

TEST(Runtime, SecondsTimesInsecondAreWholeMilliseconds) {
  EXPECT_EQ(static_cast<double>(INSECOND), 1000.0);
  EXPECT_EQ(10 * INSECOND, 10000.0);
  EXPECT_EQ(1.0010 * INSECOND, 1001.0);  // 1.001 * 1000 is not 1001 in doubles
  // Every constant the compiler writes: whole milliseconds as "%4.4lf" seconds.
  for (unsigned long ms = 0; ms < 200000; ms += 7) {
    char text[32];
    std::snprintf(text, sizeof text, "%4.4lf", static_cast<double>(ms) / 1000.0);
    ASSERT_EQ(std::strtod(text, nullptr) * INSECOND, static_cast<double>(ms)) << text;
  }
}

TEST(Runtime, ClockCountsMillisecondsWhileItsInputIsOn) {
  EXPECT_EQ(static_cast<double>(clock1(0)), 0.0);
  EXPECT_EQ(static_cast<double>(clock1(0.5)), 0.0);
  const double first = clock1(-1);
  EXPECT_GE(first, 0.0);
  EXPECT_GE(static_cast<double>(clock1(1)), first);
}

// The inputs every function is tried with: the ordinary, the halves, the
// limits of the integer conversions, and what lies beyond them.
const std::vector<std::string> kValues = {
    "0",    "-1",    "1",       "5",       "-7",       "3",      "2.5",          "-2.5",
    "0.5",  "-0.5",  "32767.4", "32767.5", "-32768.6", "105536", "4294967301.0", "-2147483649.0",
    "1e19", "-1e19", "9.3e18",  "1e300",   "1e-300",   "NAN",    "INFINITY",     "-INFINITY",
    "100",  "-0.0",
};

// Input tuples of `arity` values, as indices into kValues.
std::vector<std::vector<std::size_t>> tuples(int arity) {
  const std::size_t n = kValues.size();
  std::vector<std::vector<std::size_t>> result;
  if (arity <= 2) {
    const std::size_t count = arity == 1 ? n : n * n;
    for (std::size_t t = 0; t < count; ++t) {
      result.push_back(arity == 1 ? std::vector<std::size_t>{t} : std::vector<std::size_t>{t / n, t % n});
    }
    return result;
  }
  for (std::size_t t = 0; t < 3 * n; ++t) {
    std::vector<std::size_t> tuple;
    for (int i = 0; i < arity; ++i) tuple.push_back((t * 7 + static_cast<std::size_t>(i) * (t + 3)) % n);
    result.push_back(tuple);
  }
  return result;
}

std::vector<int> arities(const BuiltinFunction& f) {
  switch (f.arity) {
    case Arity::kFixed1: return {1};
    case Arity::kFixed2: return {2};
    case Arity::kFixed3: return {3};
    case Arity::kExtensible: return {1, 2, 3, 4, 5, 6, 7, 8};
  }
  return {};
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Runtime, EveryBuiltInAtEveryArityComputesWhatTheEngineComputes) {
  TempDir dir;
  std::vector<double> values;
  for (const std::string& text : kValues) {
    values.push_back(text == "NAN"         ? std::numeric_limits<double>::quiet_NaN()
                     : text == "INFINITY"  ? HUGE_VAL
                     : text == "-INFINITY" ? -HUGE_VAL
                                           : std::strtod(text.c_str(), nullptr));
  }

  // One program calls every function by its run-time name on every tuple and
  // prints the results; the engine's results are computed here alongside.
  std::ostringstream program;
  program << "#include \"sh_plc.h\"\n#include <cmath>\n#include <cstdio>\n"
          << "static const double v[] = {";
  for (const std::string& text : kValues) program << text << ",";
  program << "};\nstatic void out(double x) { std::printf(\"%a\\n\", x); }\nint main() {\n";
  std::vector<double> expected;
  for (const BuiltinFunction& f : builtin_catalogue()) {
    for (int arity : arities(f)) {
      const std::string name = lower(f.name) + std::to_string(arity);
      program << "  { static const int t[][" << arity << "] = {";
      for (const std::vector<std::size_t>& tuple : tuples(arity)) {
        // CLOCK reads a clock; only its switched-off results are comparable.
        if (f.code == 38 && values[tuple[0]] != 0) continue;
        std::vector<double> inputs;
        program << "{";
        for (std::size_t i : tuple) {
          program << i << ",";
          inputs.push_back(values[i]);
        }
        program << "},";
        double result = 0;
        ASSERT_TRUE(evaluate_builtin(f.code, inputs, result)) << name;
        expected.push_back(result);
      }
      program << "};\n    for (const auto& x : t) out(" << name << "(";
      for (int i = 0; i < arity; ++i) program << (i ? "," : "") << "v[x[" << i << "]]";
      program << ")); }\n";
    }
  }
  program << "}\n";
  std::ofstream("all_functions.cpp") << program.str();

  const auto build = build_cxx("all_functions.cpp -o all_functions");
  ASSERT_EQ(build.exit_code, 0) << build.out.substr(0, 4000);
  const auto run = run_program("./all_functions");
  ASSERT_EQ(run.exit_code, 0);
  std::istringstream lines(run.out);
  std::string line;
  std::size_t i = 0;
  for (; std::getline(lines, line); ++i) {
    ASSERT_LT(i, expected.size());
    const double got = std::strtod(line.c_str(), nullptr);
    EXPECT_TRUE(same(got, expected[i])) << "result " << i << ": run-time " << line << ", engine " << expected[i];
  }
  EXPECT_EQ(i, expected.size());
}

}  // namespace
}  // namespace zelta
