// SPDX-License-Identifier: Apache-2.0
// Numbers with a fixed count of decimals, written as printf's "%.Nf" writes
// them in the "C" locale, byte for byte, without its cost: the simulators
// write such texts for every value at every step.
#pragma once

namespace zelta {

// The most decimals write_fixed takes.
constexpr int kMaxFixedDecimals = 4;

// Writes `value` with `decimals` (0..kMaxFixedDecimals) decimals into
// [first, last), rounded to nearest with ties to even on its exact binary
// value; NaN and infinities as "nan", "-nan", "inf", "-inf". Returns the end
// of the text, or nullptr when it does not fit.
char* write_fixed(char* first, char* last, double value, int decimals);

}  // namespace zelta
