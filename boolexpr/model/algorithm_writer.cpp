#include "boolexpr/model/algorithm_writer.h"

#include <cstdio>

#include "boolexpr/model/display_line.h"
#include "platform/atomic_file.h"

namespace zelta::bxe {

namespace {

void write_section(std::string& text, const char* header, const Algorithm& algorithm, VariableKind kind) {
  text += header;
  text += '\n';
  for (const Variable& variable : algorithm.variables) {
    if (variable.kind != kind) continue;
    if (kind == VariableKind::kInput && variable.threshold != kDefaultThreshold) {
      std::string value(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%4.4lf", variable.threshold)), '\0');
      std::snprintf(value.data(), value.size() + 1, "%4.4lf", variable.threshold);
      text += " " + variable.name + "=" + value + "\n";
    } else {
      text += " " + variable.name + "\n";
    }
  }
}

}  // namespace

std::string algorithm_text(const Algorithm& algorithm) {
  std::string text;
  write_section(text, "input:", algorithm, VariableKind::kInput);
  write_section(text, "output:", algorithm, VariableKind::kOutput);
  write_section(text, "temp:", algorithm, VariableKind::kTemp);
  text += "program:\n";
  for (const DisplayLine& line : algorithm.program) {
    if (!line.empty()) text += " " + display_text(line) + "\n";
  }
  return text;
}

bool write_algorithm_file(const std::string& path, const Algorithm& algorithm) {
  return platform::write_file_atomically(path, algorithm_text(algorithm)) == platform::WriteStatus::ok;
}

}  // namespace zelta::bxe
