// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/stimulus_file.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "core/literal.h"
#include "core/text_lines.h"

namespace zelta::runa {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trim_blanks(std::string_view text) {
  text = skip_blanks(text);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

bool is_comment(std::string_view line) {
  line = skip_blanks(line);
  return line.empty() || line.front() == '%';
}

double number_of(std::string_view text) { return parse_number(std::string(text)); }

// The period after "=", read as a value is: a number up to the first blank or
// "%". Empty text or text that is no number is no period.
std::optional<double> period_of(std::string_view text) {
  text = skip_blanks(text);
  std::size_t end = 0;
  while (end < text.size() && !is_blank(text[end]) && text[end] != '%') ++end;
  std::string_view number = text.substr(0, end);
  if (number.starts_with('+')) number.remove_prefix(1);
  double period = 0;
  const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), period);
  if (number.empty() || error != std::errc() || stop != number.data() + number.size()) return std::nullopt;
  return period;
}

// A step line "N:". Only blanks or a comment may follow the colon; a step line
// with other text after it, or with a step beyond 32 bits, is malformed.
struct StepLine {
  bool is_step = false;
  bool malformed = false;
  std::uint32_t step = 0;
};

StepLine read_step_line(std::string_view line) {
  line = skip_blanks(line);
  std::size_t digits = 0;
  std::uint64_t step = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
    step = step * 10 + static_cast<std::uint64_t>(line[digits] - '0');
    if (step > UINT32_MAX) return {true, true, 0};
    ++digits;
  }
  if (digits == 0 || digits >= line.size() || line[digits] != ':') return {};
  if (!is_comment(line.substr(digits + 1))) return {true, true, 0};
  return {true, false, static_cast<std::uint32_t>(step)};
}

// name "=" value; the value ends at a blank, a "%" or the line end.
StimulusAssignment read_assignment(std::string_view line, std::size_t equals) {
  std::string_view value = skip_blanks(line.substr(equals + 1));
  std::size_t end = 0;
  while (end < value.size() && !is_blank(value[end]) && value[end] != '%') ++end;
  return {std::string(trim_blanks(line.substr(0, equals))), number_of(value.substr(0, end))};
}

}  // namespace

StimulusStatus parse_stimulus(std::string_view text, StimulusFile& file) {
  file = StimulusFile{};
  const std::vector<std::string_view> lines = split_lines(text);

  std::vector<std::string_view> header;
  for (std::string_view line : lines) {
    if (is_comment(line)) continue;
    header.push_back(line);
    if (header.size() == 2) break;
  }
  if (header.empty()) return StimulusStatus::kEmpty;
  file.scheme = std::string(trim_blanks(header[0]));
  if (header.size() < 2) return StimulusStatus::kFormatError;
  const std::size_t equals = header[1].find('=');
  if (equals == std::string_view::npos) return StimulusStatus::kFormatError;
  const std::optional<double> period = period_of(header[1].substr(equals + 1));
  if (!period || !std::isfinite(*period) || *period < 0) return StimulusStatus::kFormatError;
  file.period = *period;

  // The blocks start at the first line "0:", wherever it stands.
  std::size_t line = 0;
  while (line < lines.size() && skip_blanks(lines[line]).substr(0, 2) != "0:") ++line;
  if (line == lines.size()) return StimulusStatus::kEmpty;

  for (; line < lines.size(); ++line) {
    const std::string_view text_line = lines[line];
    if (is_comment(text_line)) continue;
    const StepLine step = read_step_line(text_line);
    if (step.is_step) {
      if (step.malformed) return StimulusStatus::kFormatError;
      if (!file.blocks.empty() && step.step < file.blocks.back().step) return StimulusStatus::kFormatError;
      file.blocks.push_back({step.step, {}});
      continue;
    }
    const std::size_t assignment = text_line.find('=');
    if (assignment == std::string_view::npos) return StimulusStatus::kFormatError;
    file.blocks.back().assignments.push_back(read_assignment(text_line, assignment));
  }
  return StimulusStatus::kOk;
}

}  // namespace zelta::runa
