// SPDX-License-Identifier: Apache-2.0
// A signal file's samples as text other tools read: CSV or a value change dump.
#pragma once

#include <string>
#include <vector>

#include "scope/model/sg2_format.h"

namespace zelta::scope {

// One recorded channel, in channel-number order.
struct Column {
  std::string name;  // trimmed of the padding, shown in UTF-8
  bool digital = false;
  std::size_t descriptor = 0;  // into the file's analogs or digitals
};

std::vector<Column> columns_of(const sg2::File& file);

// The value of a column in one step: engineering units, or 0/1 for bits.
double column_value(const sg2::File& file, const Column& column, const std::string& step);

// "step,time,NAME..." and one row per step.
std::string to_csv(const sg2::File& file);

// A value change dump: one wire per bit, one real per number, time in a unit
// chosen from the step rate.
std::string to_vcd(const sg2::File& file);

}  // namespace zelta::scope
