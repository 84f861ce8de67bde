// SPDX-License-Identifier: Apache-2.0
#include "scope/sg2conv/sg2_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/code_page.h"
#include "core/csv.h"

namespace zelta::scope {

namespace {

// Strips only spaces, not tabs. An all-blank name becomes empty, and "   U1 " becomes "U1".
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string number(double value) {
  char text[64];
  // `to_chars` with no precision writes the shortest text that reads back to the same double, for
  // example "0.1".
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Seconds per step; a rate that is no rate counts as one step a second.
double step_seconds(const sg2::File& file) {
  const double rate = file.header.rate;
  // A rate that is NaN, infinite, zero or negative gives one second per step.
  return std::isfinite(rate) && rate > 0 ? 1.0 / rate : 1.0;
}

struct TimeUnit {
  const char* name;
  double seconds;
};

// The coarsest unit in which a step is a whole number of units.
TimeUnit time_unit(double step) {
  static const TimeUnit units[] = {{"1 s", 1},       {"100 ms", 1e-1}, {"10 ms", 1e-2}, {"1 ms", 1e-3},
                                   {"100 us", 1e-4}, {"10 us", 1e-5},  {"1 us", 1e-6},  {"100 ns", 1e-7},
                                   {"10 ns", 1e-8},  {"1 ns", 1e-9}};
  for (const TimeUnit& unit : units) {
    const double count = step / unit.seconds;
    if (count >= 1 && std::fabs(count - std::round(count)) < 1e-6) return unit;
  }
  return units[std::size(units) - 1];
}

// Short identifiers of the printable characters '!' to '~'.
std::string vcd_id(std::size_t index) {
  // Base 94, least significant digit first. Index 0 is "!", 93 is "~", and 94 is '!' followed by
  // '"'.
  std::string id;
  do {
    id.push_back(static_cast<char>('!' + index % 94));
    index /= 94;
  } while (index > 0);
  return id;
}

// A name without the blanks a dump cannot hold.
std::string vcd_name(const std::string& name) {
  // An empty name becomes "_".
  std::string out = name.empty() ? "_" : name;
  for (char& c : out) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') c = '_';
  }
  return out;
}

}  // namespace

// Analogs are gathered first, then digitals. The stable sort by channel number keeps that order
// when two descriptors share a number.
std::vector<Column> columns_of(const sg2::File& file) {
  std::vector<std::pair<int, Column>> numbered;
  for (std::size_t i = 0; i < file.analogs.size(); ++i) {
    // Stored names are cp1251; padding is trimmed before converting to UTF-8.
    numbered.push_back({file.analogs[i].channel, {cp1251_to_utf8(trimmed(file.analogs[i].name)), false, i}});
  }
  for (std::size_t i = 0; i < file.digitals.size(); ++i) {
    numbered.push_back({file.digitals[i].channel, {cp1251_to_utf8(trimmed(file.digitals[i].name)), true, i}});
  }
  std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Column> columns;
  for (auto& [channel, column] : numbered) columns.push_back(std::move(column));
  return columns;
}

double column_value(const sg2::File& file, const Column& column, const std::string& step) {
  if (column.digital) {
    // Offsets were checked by `read_file` against `bytes_per_step`, the length of every step it
    // keeps.
    const sg2::Digital& digital = file.digitals[column.descriptor];
    return (static_cast<unsigned char>(step[static_cast<std::size_t>(digital.offset)]) & digital.mask) ? 1 : 0;
  }
  const sg2::Analog& analog = file.analogs[column.descriptor];
  std::int16_t sample = 0;
  // Reads in native byte order, the same way the recorder writes.
  std::memcpy(&sample, step.data() + analog.offset, sizeof sample);
  return sg2::analog_value(sample, analog);
}

std::string to_csv(const sg2::File& file) {
  const std::vector<Column> columns = columns_of(file);
  std::vector<std::string> header = {"step", "time"};
  for (const Column& column : columns) header.push_back(column.name);
  std::string out = csv_line(header);
  const double seconds = step_seconds(file);
  for (std::size_t s = 0; s < file.steps.size(); ++s) {
    // Nine digits: the time of a step without the noise of the division.
    char time[32];
    // For example, step 3 at 1000 steps per second prints 0.003 rather than the division's
    // trailing digits.
    std::snprintf(time, sizeof time, "%.9g", static_cast<double>(s) * seconds);
    std::vector<std::string> row = {std::to_string(s), time};
    for (const Column& column : columns) row.push_back(number(column_value(file, column, file.steps[s])));
    out += csv_line(row);
  }
  return out;
}

std::string to_vcd(const sg2::File& file) {
  const std::vector<Column> columns = columns_of(file);
  const double seconds = step_seconds(file);
  const TimeUnit unit = time_unit(seconds);
  // For example, 0.002 s in "1 ms" gives 2 units per step.
  const double units_per_step = seconds / unit.seconds;
  std::string out = "$version Zelta sg2conv $end\n$timescale " + std::string(unit.name) + " $end\n";
  if (!file.text.empty()) out += "$comment " + cp1251_to_utf8(file.text) + " $end\n";
  out += "$scope module oscillograph $end\n";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    out += std::string("$var ") + (columns[i].digital ? "wire 1 " : "real 64 ") + vcd_id(i) + " " +
           vcd_name(columns[i].name) + " $end\n";
  }
  out += "$upscope $end\n$enddefinitions $end\n";
  // Holds each column's last written line; empty to start, so every column is written at step 0.
  std::vector<std::string> last(columns.size());
  for (std::size_t s = 0; s < file.steps.size(); ++s) {
    std::string changes;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const double value = column_value(file, columns[i], file.steps[s]);
      const std::string text =
          columns[i].digital ? (value != 0 ? "1" : "0") + vcd_id(i) : "r" + number(value) + " " + vcd_id(i);
      if (text == last[i]) continue;
      changes += text + "\n";
      last[i] = text;
    }
    // Step 0 dumps every value at time 0. Later steps appear only when something changed,
    // timestamped llround(s × units_per_step). With no steps, no $dumpvars section is written.
    if (s == 0) {
      out += "#0\n$dumpvars\n" + changes + "$end\n";
    } else if (!changes.empty()) {
      out += "#" + std::to_string(std::llround(static_cast<double>(s) * units_per_step)) + "\n" + changes;
    }
  }
  return out;
}

}  // namespace zelta::scope
