// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/model/algorithm_writer.h"

#include <cstdio>

#include "boolexpr/model/display_line.h"
#include "platform/atomic_file.h"

namespace zelta::bxe {

namespace {

constexpr const char* kHeaders[kSectionCount] = {"input:", "output:", "temp:", "program:"};

std::string item(const Variable& variable) {
  if (variable.kind != VariableKind::kInput || variable.threshold == kDefaultThreshold) return variable.name;
  std::string value(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%4.4lf", variable.threshold)), '\0');
  std::snprintf(value.data(), value.size() + 1, "%4.4lf", variable.threshold);
  return variable.name + "=" + value;
}

void write_lines(std::string& text, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) text += line + "\n";
}

void write_header(std::string& text, const Algorithm& algorithm, Section section) {
  const Remarks& remarks = algorithm.headers[static_cast<std::size_t>(section)];
  write_lines(text, remarks.before);
  text += std::string(kHeaders[section]) + remarks.after + "\n";
}

// The variables of one kind in list order, each line as the user grouped
// them; a variable with remarks of its own begins a line, so none is lost.
void write_section(std::string& text, const Algorithm& algorithm, Section section) {
  write_header(text, algorithm, section);
  const auto kind = static_cast<VariableKind>(section + 1);
  const std::string* ending = nullptr;  // of the line being written
  for (const Variable& variable : algorithm.variables) {
    if (variable.kind != kind) continue;
    if (ending && variable.joined && variable.remarks == Remarks{}) {
      text += ", " + item(variable);
      continue;
    }
    if (ending) text += *ending + "\n";
    write_lines(text, variable.remarks.before);
    text += " " + item(variable);
    ending = &variable.remarks.after;
  }
  if (ending) text += *ending + "\n";
}

}  // namespace

std::string algorithm_text(const Algorithm& algorithm) {
  std::string text;
  write_section(text, algorithm, kInputs);
  write_section(text, algorithm, kOutputs);
  write_section(text, algorithm, kTemps);
  write_header(text, algorithm, kProgram);
  for (const DisplayLine& line : algorithm.program) {
    if (line.empty()) continue;
    // A comment line is written as it was read, an equation after one blank.
    text += (comment_start(line) == 0 ? "" : " ") + display_text(line) + "\n";
  }
  write_lines(text, algorithm.closing);
  return text;
}

bool write_algorithm_file(const std::string& path, const Algorithm& algorithm) {
  return platform::write_file_atomically(path, algorithm_text(algorithm)) == platform::WriteStatus::ok;
}

}  // namespace zelta::bxe
