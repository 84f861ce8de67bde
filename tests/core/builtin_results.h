// SPDX-License-Identifier: Apache-2.0
// What the engines' tests compare their results with: a built-in's result as
// the catalogue computes it, compared bit for bit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/builtin.h"

namespace zelta::testing_support {

inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline double builtin_of_two(std::uint16_t code, double x0, double x1) {
  const double x[] = {x0, x1};
  double result = 0;
  EXPECT_TRUE(evaluate_builtin(code, x, result)) << code;
  return result;
}

}  // namespace zelta::testing_support
