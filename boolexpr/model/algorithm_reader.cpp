// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/model/algorithm_reader.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "boolexpr/model/display_line.h"
#include "boolexpr/model/equation_compiler.h"
#include "core/code_page.h"
#include "platform/atomic_file.h"

namespace zelta::bxe {

namespace {

// Equal to kSectionCount, so it can never match a real section; it means a line is not a header,
// or that no header has been seen yet.
constexpr Section kNoSection = kSectionCount;

constexpr std::array<const char*, kSectionCount> kSectionNames = {"INPUT", "OUTPUT", "TEMP", "PROGRAM"};

// The line is already normalized, with blanks removed and letters upper-cased, so " Input : % c"
// arrives as "INPUT:" and matches.
Section header_of(const std::string& line) {
  for (int s = 0; s < kSectionCount; ++s) {
    if (line == std::string(kSectionNames[static_cast<std::size_t>(s)]) + ":") return static_cast<Section>(s);
  }
  return kNoSection;
}

// The numbered box of the reader: "ОШИБКА n:" and the table's text.
Message numbered_error(int number, const char* section) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "ОШИБКА %i:", number);
  std::string text = prefix;
  // Error 1 is a missing section and error 2 a repeated one; any other number gives the
  // text-before-header message, which ignores `section`.
  switch (number) {
    case 1: text += std::string(" block ") + section + " is absent !"; break;
    case 2: text += std::string(" descibe more then one block ") + section + " !"; break;
    default: text += " fisrt word of program must be key !"; break;
  }
  return Message{"ERROR", text, MessageIcon::kStop};
}

// The syntax box always comes last, after any box the caller passed in, which gives the order
// ReadResult documents.
ReadResult failure(std::vector<Message> boxes = {}) {
  boxes.push_back(syntax_error_message());
  return ReadResult{false, std::move(boxes)};
}

ReadResult name_failure(const char* caption, const std::string& name) {
  return failure({Message{caption, cp1251_to_utf8(name), MessageIcon::kStop}});
}

bool is_name(const std::string& name) {
  // A leading digit is refused, so "A1" is a name and "1A" is not.
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (const char c : name) {
    if (!is_name_char(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Rejects empty text, trailing characters ("1.5X"), out-of-range values (errno set) and infinities
// or NaN; "0.5" gives 0.5.
bool parse_threshold(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && *end == '\0' && std::isfinite(value);
}

// One line of the inputs, outputs or temps section: names separated by ",",
// an input name maybe followed by "=" and its threshold. False on a bad name,
// a bad threshold or a name given twice. The line's remarks go with its first
// variable; the others are joined to it.
bool read_variables(const std::string& line, VariableKind kind, Remarks remarks, Algorithm& algorithm,
                    VariableIndex& names) {
  // Variables from index `first` on come from this line; the first of them gets the remarks and
  // the rest are marked joined.
  const std::size_t first = algorithm.variables.size();
  std::size_t start = 0;
  // `<=` lets the item after the last comma be read; "A,,B=2.5," yields "A" and "B=2.5", and the
  // empty items are skipped.
  while (start <= line.size()) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string::npos) comma = line.size();
    std::string item = line.substr(start, comma - start);
    start = comma + 1;
    if (item.empty()) continue;
    Variable variable{item, kind, kDefaultThreshold, algorithm.variables.size() > first, {}};
    const std::size_t equals = item.find('=');
    if (equals != std::string::npos) {
      // Only inputs may carry "=threshold"; "Y=2" in the outputs fails.
      if (kind != VariableKind::kInput) return false;
      variable.name = item.substr(0, equals);
      if (!parse_threshold(item.substr(equals + 1), variable.threshold)) return false;
    }
    if (!is_name(variable.name)) return false;
    // One map serves every section, so a name may appear only once across inputs, outputs and
    // temps.
    if (!names.emplace(variable.name, static_cast<int>(algorithm.variables.size())).second) return false;
    algorithm.variables.push_back(variable);
  }
  if (algorithm.variables.size() > first) algorithm.variables[first].remarks = std::move(remarks);
  return true;
}

// A program line ends with its comment, as the user wrote it.
DisplayLine commented(DisplayLine line, const std::string& comment) {
  // Comment bytes go in at depth 0 after the expression; comment_start later finds where they
  // begin because the normalized expression has no blanks.
  for (const char c : comment) line.push_back(DisplayChar{static_cast<unsigned char>(c), 0});
  return line;
}

ReadResult read_program_line(const std::string& line, const std::string& comment, Algorithm& algorithm,
                             const VariableIndex& names) {
  // The line is normalized, so "Y = a & b" arrives as "Y=A&B" and the target is "Y".
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return failure();
  const std::string target = line.substr(0, equals);
  const auto found = names.find(target);
  if (found == names.end()) return name_failure("Not Exist", target);
  const int index = found->second;
  // An input can be read but never assigned.
  if (algorithm.variables[static_cast<std::size_t>(index)].kind == VariableKind::kInput) {
    return name_failure("IS INPUT", target);
  }
  const std::optional<DisplayLine> display = line_display(line);
  if (!display) return failure();
  Equation equation{index, {}};
  // line_display copies the text up to '=' one byte per character, so display index equals+1 is
  // where the expression begins.
  const DisplayLine expression(display->begin() + static_cast<std::ptrdiff_t>(equals) + 1, display->end());
  const CompileResult compiled = compile_expression(expression, algorithm.variables, names, equation.pieces);
  // An unknown operand gets its own "Not Exist" box; every other compile failure gives only the
  // syntax box.
  if (compiled.status == CompileStatus::kUnknownName) return name_failure("Not Exist", compiled.name);
  if (compiled.status != CompileStatus::kOk) return failure();
  // A program line and its equation are added together and only after compiling succeeds.
  algorithm.program.push_back(commented(*display, comment));
  algorithm.equations.push_back(std::move(equation));
  return ReadResult{true, {}};
}

}  // namespace

Message syntax_error_message() { return Message{"Error", "Syntax Error", MessageIcon::kStop}; }

ReadResult read_algorithm(std::string_view text, Algorithm& algorithm) {
  // Cleared first; on failure the caller keeps whatever was read up to the error.
  algorithm = Algorithm{};
  std::vector<std::string_view> raw_lines;
  std::vector<std::string> lines;
  // Splits on '\n' only, and '\r' is cut later; a final newline adds no empty line, since the loop
  // stops when `start` reaches the end.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    raw_lines.push_back(text.substr(start, end - start));
    lines.push_back(normalize_line(raw_lines.back()));
    start = end + 1;
  }

  // First pass: count the headers and note any real text before the first one. Comment-only lines
  // normalize to empty, so they may come before a header.
  std::array<int, kSectionCount> counts{};
  bool text_before_header = false;
  for (const std::string& line : lines) {
    const Section header = header_of(line);
    if (header != kNoSection) {
      ++counts[header];
    } else if (!line.empty() && counts == std::array<int, kSectionCount>{}) {
      text_before_header = true;
    }
  }
  // Checks run in this order: absent sections in section order, then repeated ones, then stray
  // text. A file lacking INPUT and repeating OUTPUT reports error 1 for INPUT.
  for (int s = 0; s < kSectionCount; ++s) {
    if (counts[static_cast<std::size_t>(s)] == 0)
      return failure({numbered_error(1, kSectionNames[static_cast<std::size_t>(s)])});
  }
  for (int s = 0; s < kSectionCount; ++s) {
    if (counts[static_cast<std::size_t>(s)] > 1)
      return failure({numbered_error(2, kSectionNames[static_cast<std::size_t>(s)])});
  }
  if (text_before_header) return failure({numbered_error(3, "")});

  Section section = kNoSection;
  VariableIndex names;
  // Comment and blank lines wait for the line they stand before; in the
  // program they are lines of their own, where the editor shows them.
  std::vector<std::string> waiting;
  // Hands the waiting lines to the line being read and leaves the queue empty, together with that
  // line's own trailing comment.
  const auto take_remarks = [&waiting](std::string_view raw) {
    return Remarks{std::exchange(waiting, {}), line_comment(raw)};
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string_view raw = raw_lines[i];
    const Section header = header_of(line);
    if (header != kNoSection) {
      section = header;
      algorithm.headers[static_cast<std::size_t>(header)] = take_remarks(raw);
      continue;
    }
    // The line is blank or only a comment. Outside the program it waits for the next line. Inside,
    // a comment line is kept whole as a program line, and a blank one is dropped.
    if (line.empty()) {
      if (section != kProgram) {
        waiting.emplace_back(line_body(raw));
      } else if (!line_comment(raw).empty()) {
        algorithm.program.push_back(commented({}, std::string(line_body(raw))));
      }
      continue;
    }
    switch (section) {
      case kInputs:
      case kOutputs:
      case kTemps:
        // section + 1 maps kInputs, kOutputs and kTemps to VariableKind's values 1, 2 and 3.
        if (!read_variables(line, static_cast<VariableKind>(section + 1), take_remarks(raw), algorithm, names)) {
          return failure();
        }
        break;
      // Only kProgram reaches here: stray text before the first header was already rejected.
      default: {
        ReadResult result = read_program_line(line, line_comment(raw), algorithm, names);
        if (!result.ok) return result;
      }
    }
  }
  // Lines still waiting when the text ends have no line to belong to, so they are kept as closing
  // lines.
  algorithm.closing = std::move(waiting);
  return ReadResult{true, {}};
}

ReadResult read_algorithm_file(const std::string& path, Algorithm& algorithm) {
  std::string text;
  // An unreadable file gives an empty algorithm and only the syntax box.
  if (!platform::read_regular_file(path, text)) {
    algorithm = Algorithm{};
    return failure();
  }
  return read_algorithm(text, algorithm);
}

}  // namespace zelta::bxe
