// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/controller_ini.h"

#include <optional>
#include <string_view>
#include <vector>

#include "core/code_page.h"

namespace zelta::sender {

namespace {

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of throwing.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// An empty line counts as a comment. mark_old_lines skips it, and mark_user_section never extends
// the section down to it.
bool is_comment(const std::string& text) { return text.empty() || text[0] == ';'; }

bool is_header(const std::string& text) { return !text.empty() && text[0] == '['; }

std::string_view after_blanks(std::string_view text) {
  // Only spaces and tabs are skipped. An all-blank text gives an empty view.
  const std::size_t start = text.find_first_not_of(" \t");
  return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

void trim_trailing_blanks(std::string& text) {
  const std::size_t end = text.find_last_not_of(" \t");
  // For an all-blank text, npos makes the erase start at 0, so the text ends up empty.
  text.erase(end == std::string::npos ? 0 : end + 1);
}

// Only the header's prefix is tested, so "[achan12]" and "[achanX]" both count as channel
// sections.
bool is_channel_header(std::string_view text) { return starts_with(text, "[achan") || starts_with(text, "[dchan"); }

// The number at the start of a text as atol reads it, held at the limits
// instead of overflowing.
long leading_number(std::string_view text) {
  text = after_blanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Digits past the point where the value reaches 1000000000 are still read, but they no longer
    // change it.
    if (value < 1000000000L) value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

void mark(std::string& text) {
  // A line that already starts with "!" is not marked twice. Empty lines are never marked, so
  // remove_marked keeps them.
  if (!text.empty() && text[0] != '!') text.insert(0, "!");
}

// Every non-empty line from the header at `first` to the next header.
void mark_section(TextList& lines, int first) {
  for (int i = first; i < lines.count(); ++i) {
    std::string& text = lines.get(i)->text;
    // The header at `first` is marked itself. The loop stops at the next header, which stays
    // unmarked.
    if (i > first && is_header(text)) break;
    mark(text);
  }
}

// The old user section runs to its last non-comment line before the next
// header (or the end): comments just above the next header stay with it.
void mark_user_section(TextList& lines, int first) {
  // last starts at the header. An "[a_user]" followed only by comments therefore loses just its
  // header line.
  int last = first;
  for (int i = first + 1; i < lines.count(); ++i) {
    const std::string& text = lines.get(i)->text;
    if (is_header(text)) break;
    if (!is_comment(text)) last = i;
  }
  for (int i = first; i <= last; ++i) mark(lines.get(i)->text);
}

// section holds the latest header seen. Lines before any header leave it empty, and an empty
// section is never a channel section.
void mark_old_lines(TextList& lines) {
  std::string section;
  int section_start = 0;
  for (int i = 0; i < lines.count(); ++i) {
    std::string& text = lines.get(i)->text;
    if (is_comment(text)) continue;
    if (is_header(text)) {
      section = text;
      section_start = i;
    }
    // Every non-comment line under a channel header is trimmed at its end. An "id=" line with a
    // number above kLastSystemChannelId marks the whole section from its header. For example,
    // "[dchan4]" followed by " id=30001" loses all of its lines.
    if (is_channel_header(section)) {
      trim_trailing_blanks(text);
      const std::string_view rest = after_blanks(text);
      if (starts_with(rest, "id=") && leading_number(rest.substr(3)) > kLastSystemChannelId) {
        mark_section(lines, section_start);
      }
    }
    // Only a line that begins exactly with "[a_user]" is matched, so a leading blank keeps the
    // section.
    if (starts_with(text, "[a_user]")) mark_user_section(lines, i);
  }
}

void remove_marked(TextList& lines) {
  // Walking backwards keeps the indexes still to be visited valid after each removal.
  for (int i = lines.count() - 1; i >= 0; --i) {
    if (starts_with(lines.get(i)->text, "!")) lines.remove(i);
  }
}

std::string as_cp1251(const std::string& text) {
  const std::optional<std::string> converted = utf8_to_cp1251(text);
  // A text that does not convert is kept as it is, which lets a name already in code page 1251
  // pass unchanged.
  return converted ? *converted : text;
}

}  // namespace

ChannelCounts remove_old_algorithm(TextList& lines) {
  // All marking finishes before anything is removed, so section boundaries are found in the layout
  // as loaded.
  mark_old_lines(lines);
  remove_marked(lines);
  ChannelCounts counts;
  for (int i = 0; i < lines.count(); ++i) {
    std::string& text = lines.get(i)->text;
    // Surviving headers are renumbered in file order from 0. With "[achan0]" "[achan1]" "[achan2]"
    // and the middle one dropped, the rest become "[achan0]" "[achan1]" and analogue ends at 2.
    // The whole header line is replaced, so anything after "]" is lost.
    if (starts_with(text, "[achan")) text = "[achan" + std::to_string(counts.analogue++) + "]";
    if (starts_with(text, "[dchan")) text = "[dchan" + std::to_string(counts.discrete++) + "]";
  }
  bool in_main = false;
  for (int i = 0; i < lines.count(); ++i) {
    std::string& text = lines.get(i)->text;
    if (is_header(text)) {
      // in_main stays set until the next header, so only lines inside "[main]" are rewritten.
      in_main = starts_with(text, "[main]");
      continue;
    }
    if (!in_main) continue;
    const std::string_view rest = after_blanks(text);
    // The line is replaced whole, with one leading blank, so any comment after the old value is
    // dropped.
    if (starts_with(rest, "anum="))
      text = " anum=" + std::to_string(counts.analogue);
    else if (starts_with(rest, "dnum="))
      text = " dnum=" + std::to_string(counts.discrete);
  }
  return counts;
}

const char* variable_prefix(VariableKind kind, const std::string& type) {
  struct Row {
    const char* type;
    const char* output;
    const char* input;
    const char* temp;
  };
  static constexpr Row kPrefixes[] = {
      {"BOOL", "kdo", "kdi", "kdt"},
      {"INT", "kao", "con", "kat"},
      {"LREAL", "kao", "kai", "kat"},
      {"TIME", "kao", "cot", "kat"},
  };
  // Type names must match exactly, case included. Any other type falls through the table and gives
  // nullptr.
  for (const Row& row : kPrefixes) {
    if (type != row.type) continue;
    switch (kind) {
      case VariableKind::output: return row.output;
      case VariableKind::input: return row.input;
      case VariableKind::temp: return row.temp;
    }
  }
  return nullptr;
}

bool append_algorithm(TextList& lines, const Scheme& scheme, const std::string& algorithm, std::string& refused_type) {
  // Variable lines are only collected here and appended after every type has passed, so a refusal
  // leaves `lines` untouched.
  std::vector<std::string> variables;
  auto add = [&](VariableKind kind, std::uint16_t type, std::uint16_t name) {
    const char* prefix = variable_prefix(kind, scheme.name(type));
    if (!prefix) {
      refused_type = scheme.name(type);
      return false;
    }
    // An LREAL input named "T1", for example, gives the line " kai_T1=".
    variables.push_back(" " + std::string(prefix) + "_" + scheme.name(name) + "=");
    return true;
  };
  for (const OutputRec& output : scheme.outputs) {
    if (!add(VariableKind::output, output.type, output.name)) return false;
  }
  for (const InputRec& input : scheme.inputs) {
    if (!add(VariableKind::input, input.type, input.name)) return false;
  }
  for (const TempVarRec& temp : scheme.temps) {
    if (!add(VariableKind::temp, temp.type, temp.name)) return false;
  }
  const std::string name = as_cp1251(algorithm);
  // The header, with its Cyrillic comment, is converted to code page 1251. The variable names go
  // in as the scheme stores them, without conversion.
  lines.append(as_cp1251("[a_user] ; Пользовательский алгоритм (") + name + ")");
  // The "on=" line names the program file, which is the algorithm name plus ".y7".
  lines.append(" on=" + name + ".y7");
  for (const std::string& line : variables) lines.append(line);
  return true;
}

}  // namespace zelta::sender
