// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/io_map.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

#include "core/code_page.h"
#include "sender/ctl/file_names.h"

namespace zelta::sender {

namespace {

// Addresses are 16-bit, so each table spans 0..65535.
constexpr std::uint32_t kLastAddress = 65535;
// prefix_meaning tries kinds and types in these orders, which also set the order of types in error
// texts.
constexpr std::array kKinds = {VariableKind::output, VariableKind::input, VariableKind::temp};
constexpr std::array kTypes = {IoType::BOOL, IoType::INT, IoType::LREAL, IoType::TIME};

// The short table names a pinned address is written with.
struct PinName {
  IoTable table;
  const char* text;
};
// Read case-insensitively by parse_pin, and written back by pin_name and address_text.
constexpr PinName kPinNames[] = {{IoTable::coil, "coil"},
                                 {IoTable::discrete_input, "di"},
                                 {IoTable::holding_register, "hr"},
                                 {IoTable::input_register, "ir"}};

// Strips spaces, tabs and carriage returns at both ends; an all-blank text becomes empty.
std::string_view trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

bool is_comment(std::string_view text) { return text.empty() || text[0] == ';'; }

// Only ASCII letters are folded; other bytes must match exactly.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The program must be a scheme file of DIR: a plain file name, and no "=",
// which would make it an inline scheme.
bool is_program_name(std::string_view program) {
  // Needs at least one character before a case-insensitive ".y7": "A.Y7" passes, ".y7" alone does
  // not.
  if (program.size() <= 3 || !equal_ignoring_case(program.substr(program.size() - 3), ".y7")) return false;
  return std::none_of(program.begin(), program.end(), [](char c) {
    return c == '/' || c == '\\' || c == '=' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

// A second on= line is reported and dropped, and the first stays. An unfit name is still stored,
// with an error beside it.
void read_program_line(UserSection& section, int line, std::string_view value) {
  if (section.program_line != 0) {
    section.errors.push_back({line, "a second on= line, the first is on line " + std::to_string(section.program_line)});
    return;
  }
  section.program_line = line;
  section.program = std::string(value);
  if (!is_program_name(value)) {
    section.errors.push_back({line, "on=" + escaped(cp1251_to_utf8(value)) + " names no scheme file NAME.y7"});
  }
}

// type and name are ids resolved through the scheme's name(); index is the position within that
// kind's own list.
struct Item {
  VariableKind kind;
  int index;
  std::uint16_t type;
  std::uint16_t name;
};

// Outputs, then inputs, then temps, so find_item without a kind prefers them in that order.
std::vector<Item> scheme_items(const Scheme& scheme) {
  std::vector<Item> items;
  for (std::size_t i = 0; i < scheme.outputs.size(); ++i) {
    items.push_back({VariableKind::output, static_cast<int>(i), scheme.outputs[i].type, scheme.outputs[i].name});
  }
  for (std::size_t i = 0; i < scheme.inputs.size(); ++i) {
    items.push_back({VariableKind::input, static_cast<int>(i), scheme.inputs[i].type, scheme.inputs[i].name});
  }
  for (std::size_t i = 0; i < scheme.temps.size(); ++i) {
    items.push_back({VariableKind::temp, static_cast<int>(i), scheme.temps[i].type, scheme.temps[i].name});
  }
  return items;
}

// What a prefix of a variable line stands for: its kind and the types it takes.
struct PrefixMeaning {
  bool known = false;
  VariableKind kind = VariableKind::input;
  std::vector<IoType> types;
};

// Every kind and type pair is tried. A pair with no prefix gives nullptr and is skipped, and every
// type sharing the prefix text is collected.
PrefixMeaning prefix_meaning(std::string_view prefix) {
  PrefixMeaning meaning;
  for (const VariableKind kind : kKinds) {
    for (const IoType type : kTypes) {
      const char* text = variable_prefix(kind, type_name(type));
      if (text == nullptr || prefix != text) continue;
      meaning.known = true;
      meaning.kind = kind;
      meaning.types.push_back(type);
    }
  }
  return meaning;
}

// Joins with commas and a final "or": {INT, LREAL, TIME} gives "INT, LREAL or TIME", two give "INT
// or TIME".
std::string type_list(const std::vector<IoType>& types) {
  std::string text;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (i > 0) text += i + 1 == types.size() ? " or " : ", ";
    text += type_name(types[i]);
  }
  return text;
}

// Input BOOL goes to coil, other BOOL to discrete input; input words go to holding register,
// others to input register.
IoTable table_for(VariableKind kind, IoType type) {
  if (type == IoType::BOOL) return kind == VariableKind::input ? IoTable::coil : IoTable::discrete_input;
  return kind == VariableKind::input ? IoTable::holding_register : IoTable::input_register;
}

const char* pin_name(IoTable table) {
  for (const PinName& pin : kPinNames) {
    if (pin.table == table) return pin.text;
  }
  return "";
}

const char* article(VariableKind kind) { return kind == VariableKind::temp ? "a" : "an"; }

// A pinned address "TABLE:N"; false when the text is not one.
struct Pin {
  IoTable table = IoTable::coil;
  std::uint32_t address = 0;  // may lie beyond the last address
};

// No sign and no spaces inside the digits. "HR: 12" gives holding register 12.
bool parse_pin(std::string_view text, Pin& pin) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view table = trimmed(text.substr(0, colon));
  const std::string_view number = trimmed(text.substr(colon + 1));
  const PinName* found = std::find_if(std::begin(kPinNames), std::end(kPinNames),
                                      [&](const PinName& p) { return equal_ignoring_case(table, p.text); });
  if (found == std::end(kPinNames) || number.empty()) return false;
  std::uint32_t value = 0;
  for (const char c : number) {
    if (c < '0' || c > '9') return false;
    // Saturating at 65537 keeps long digit strings from overflowing while they still read as
    // beyond 65535.
    value = std::min<std::uint32_t>(value * 10 + static_cast<std::uint32_t>(c - '0'), kLastAddress + 2);
  }
  pin = {found->table, value};
  return true;
}

// "coil:5" for one word, "hr:10-11" for a two-word entry.
std::string address_text(IoTable table, std::uint32_t address, int width) {
  std::string text = std::string(pin_name(table)) + ":" + std::to_string(address);
  if (width == 2) text += "-" + std::to_string(address + 1);
  return text;
}

// A variable line that passed its checks; its entry has an address already
// when the line pins one.
struct Candidate {
  IoEntry entry;
  bool pinned = false;
};

class MapReader {
 public:
  MapReader(const Scheme& scheme, IoMapResult& result)
      : scheme_(scheme), items_(scheme_items(scheme)), result_(result) {}

  // The key ends at the first '=', and the prefix at the first '_' before it. The value is cut at
  // ';'. "P_Speed = hr:10 ; note" gives prefix "P", name "Speed" and value "hr:10".
  void read(const NumberedLine& line) {
    const std::string_view text = trimmed(line.text);
    const std::size_t equals = text.find('=');
    const std::size_t underscore = text.find('_');
    if (equals == std::string_view::npos) {
      error(line.line, "\"" + shown_name(text) + "\" is no variable line PREFIX_NAME=ADDRESS");
      return;
    }
    const std::string_view key = text.substr(0, equals);
    // Without an underscore before '=' there is no prefix, so the line is reported as an unknown
    // prefix.
    const PrefixMeaning meaning = underscore < equals ? prefix_meaning(key.substr(0, underscore)) : PrefixMeaning{};
    if (!meaning.known) {
      error(line.line, "unknown prefix in \"" + shown_name(key) + "\"");
      return;
    }
    const std::string name(trimmed(key.substr(underscore + 1)));
    std::string_view value = text.substr(equals + 1);
    value = trimmed(value.substr(0, value.find(';')));

    // A second search over all kinds tells a variable of another kind apart from one the scheme
    // lacks.
    const Item* item = find_item(meaning.kind, name);
    if (item == nullptr) {
      item = find_item(std::nullopt, name);
      if (item == nullptr) {
        error(line.line, "the scheme has no variable " + shown_name(name));
      } else {
        error(line.line, shown_name(name) + " is " + article(item->kind) + " " + kind_name(item->kind) +
                             " of the scheme, not " + article(meaning.kind) + " " + kind_name(meaning.kind));
      }
      return;
    }
    // The prefix's type that matches the scheme's type name decides the table and width below.
    const std::string& scheme_type = scheme_.name(item->type);
    const auto type =
        std::find_if(meaning.types.begin(), meaning.types.end(), [&](IoType t) { return scheme_type == type_name(t); });
    if (type == meaning.types.end()) {
      error(line.line, "the prefix " + std::string(key.substr(0, underscore)) + " wants " + type_list(meaning.types) +
                           ", the scheme's " + shown_name(name) + " is " + shown_name(scheme_type));
      return;
    }
    // The first line listing a variable keeps it; later ones are only reported.
    for (const Candidate& other : candidates_) {
      if (other.entry.kind == item->kind && other.entry.item == item->index) {
        error(line.line, shown_name(name) + " is listed twice, also on line " + std::to_string(other.entry.line));
        return;
      }
    }
    Candidate candidate;
    candidate.entry.table = table_for(item->kind, *type);
    // LREAL takes two consecutive words; every other type takes one.
    candidate.entry.width = *type == IoType::LREAL ? 2 : 1;
    candidate.entry.name = name;
    candidate.entry.kind = item->kind;
    candidate.entry.type = *type;
    candidate.entry.item = item->index;
    candidate.entry.line = line.line;
    // An empty value means the address is placed automatically. A bad pin drops the line, and
    // read_pin has reported why.
    if (!value.empty() && !read_pin(line.line, value, candidate)) return;
    candidates_.push_back(candidate);
  }

  // Pins first, so that a line without one never takes a pinned address.
  void place() {
    for (Candidate& candidate : candidates_) {
      if (candidate.pinned) take(candidate.entry, candidate.entry.address);
    }
    std::array<std::uint32_t, 4> next{};
    for (Candidate& candidate : candidates_) {
      if (candidate.pinned) continue;
      IoEntry& entry = candidate.entry;
      // Each table has its own cursor starting at 0, so unpinned entries fill free addresses
      // upward in line order.
      std::uint32_t& cursor = next[static_cast<std::size_t>(entry.table)];
      const std::uint32_t address = first_free(entry.table, cursor, entry.width);
      take(entry, address);
      cursor = address + static_cast<std::uint32_t>(entry.width);
    }
    // Clashing entries are copied too; any error makes read_io_map clear the entries.
    for (const Candidate& candidate : candidates_) result_.map.entries.push_back(candidate.entry);
  }

 private:
  const Item* find_item(std::optional<VariableKind> kind, const std::string& name) const {
    for (const Item& item : items_) {
      // Without a kind, any kind matches; the first hit in items_ order wins.
      if ((!kind || item.kind == *kind) && scheme_.name(item.name) == name) return &item;
    }
    return nullptr;
  }

  bool read_pin(int line, std::string_view value, Candidate& candidate) {
    IoEntry& entry = candidate.entry;
    Pin pin;
    if (!parse_pin(value, pin)) {
      error(line, "\"" + shown_name(value) + "\" is no address coil:N, di:N, hr:N or ir:N");
      return false;
    }
    // The table follows from kind and type, so a pin may only restate it: a BOOL input pinned to
    // di is refused.
    if (pin.table != entry.table) {
      error(line, shown_name(entry.name) + " is " + article(entry.kind) + " " + kind_name(entry.kind) + " of type " +
                      type_name(entry.type) + ": it belongs in " + pin_name(entry.table) + ", not " +
                      pin_name(pin.table));
      return false;
    }
    // pin.address is at most 65537, so the sum cannot overflow. An LREAL at hr:65535 fails as a
    // pair running beyond 65535, and hr:70000 fails as beyond 65535.
    if (pin.address + static_cast<std::uint32_t>(entry.width) - 1 > kLastAddress) {
      error(line, pin.address > kLastAddress
                      ? "address " + std::string(trimmed(value.substr(value.find(':') + 1))) + " is beyond 65535"
                      : "the pair " + address_text(pin.table, pin.address, entry.width) + " runs beyond 65535");
      return false;
    }
    entry.address = static_cast<std::uint16_t>(pin.address);
    candidate.pinned = true;
    return true;
  }

  // A scheme holds at most 256 items of each kind, two words each at most:
  // the tables never run out of addresses.
  std::uint32_t first_free(IoTable table, std::uint32_t from, int width) const {
    // Whenever a used word falls inside [address, address+width), the search restarts just past
    // it. Width 2 from 0 with word 1 used gives 2.
    const auto& used = used_[static_cast<std::size_t>(table)];
    const auto end = [width](std::uint32_t first) { return first + static_cast<std::uint32_t>(width); };
    std::uint32_t address = from;
    for (auto it = used.lower_bound(address); it != used.end() && it->first < end(address);
         it = used.lower_bound(address)) {
      address = it->first + 1;
    }
    return address;
  }

  // Claims the entry's words; a clash is an error on the later line.
  void take(IoEntry& entry, std::uint32_t address) {
    // On a clash the error names the earlier owner and the entry claims no word.
    auto& used = used_[static_cast<std::size_t>(entry.table)];
    for (int word = 0; word < entry.width; ++word) {
      const auto found = used.find(address + static_cast<std::uint32_t>(word));
      if (found == used.end()) continue;
      error(entry.line, address_text(entry.table, address, entry.width) + " of " + shown_name(entry.name) +
                            " overlaps " + shown_name(found->second->name) + " of line " +
                            std::to_string(found->second->line));
      return;
    }
    entry.address = static_cast<std::uint16_t>(address);
    // The stored pointers point into candidates_, which does not grow during place(), so they stay
    // valid.
    for (int word = 0; word < entry.width; ++word) used[address + static_cast<std::uint32_t>(word)] = &entry;
  }

  void error(int line, std::string text) { result_.errors.push_back({line, std::move(text)}); }

  const Scheme& scheme_;
  std::vector<Item> items_;
  IoMapResult& result_;
  std::vector<Candidate> candidates_;
  // For each table, each claimed word maps to the entry holding it.
  std::array<std::map<std::uint32_t, const IoEntry*>, 4> used_;
};

}  // namespace

// Names of variables are shown from code page 866, while the program name in read_program_line is
// shown from 1251.
std::string shown_name(std::string_view name) { return escaped(cp866_to_utf8(name)); }

// Line numbers start at 1. Any line with '[' in its first column starts a section. Only one
// starting "[a_user]" (case-sensitive, trailing text allowed) counts, and a second one is reported
// and its lines skipped. Variable lines keep their untrimmed text.
UserSection find_user_section(const TextList& lines) {
  UserSection section;
  bool inside = false;
  int number = 0;
  for (const TextLine& line : lines.lines()) {
    ++number;
    if (!line.text.empty() && line.text[0] == '[') {
      inside = line.text.starts_with("[a_user]");
      if (!inside) continue;
      if (section.header_line != 0) {
        section.errors.push_back(
            {number, "a second [a_user] section, the first is on line " + std::to_string(section.header_line)});
        inside = false;
        continue;
      }
      section.header_line = number;
      continue;
    }
    if (!inside) continue;
    const std::string_view text = trimmed(line.text);
    if (is_comment(text)) continue;
    if (text.starts_with("on=")) {
      read_program_line(section, number, trimmed(text.substr(3)));
    } else {
      section.variables.push_back({number, line.text});
    }
  }
  if (section.header_line == 0) {
    section.errors.push_back({0, "no [a_user] section"});
  } else if (section.program_line == 0) {
    section.errors.push_back({section.header_line, "the [a_user] section names no program on=NAME.y7"});
  }
  return section;
}

// Drops the last three characters: "PUMP.y7" gives "PUMP"; three characters or fewer give empty.
std::string program_stem(const std::string& program) {
  return program.size() > 3 ? program.substr(0, program.size() - 3) : std::string{};
}

IoMapResult read_io_map(const UserSection& section, const Scheme& scheme) {
  IoMapResult result;
  result.map.program = section.program;
  MapReader reader(scheme, result);
  for (const NumberedLine& line : section.variables) reader.read(line);
  reader.place();
  // The stable sort puts errors in line order, and at an equal line reader errors stay before
  // section errors. Any error clears the entries but keeps the program name.
  result.errors.insert(result.errors.end(), section.errors.begin(), section.errors.end());
  std::stable_sort(result.errors.begin(), result.errors.end(),
                   [](const IoMapError& a, const IoMapError& b) { return a.line < b.line; });
  if (!result.errors.empty()) result.map.entries.clear();
  return result;
}

const char* table_name(IoTable table) {
  // Unknown values give an empty name, as in type_name and kind_name.
  switch (table) {
    case IoTable::coil: return "coil";
    case IoTable::discrete_input: return "discrete input";
    case IoTable::holding_register: return "holding register";
    case IoTable::input_register: return "input register";
  }
  return "";
}

const char* type_name(IoType type) {
  switch (type) {
    case IoType::BOOL: return "BOOL";
    case IoType::INT: return "INT";
    case IoType::LREAL: return "LREAL";
    case IoType::TIME: return "TIME";
  }
  return "";
}

const char* kind_name(VariableKind kind) {
  switch (kind) {
    case VariableKind::output: return "output";
    case VariableKind::input: return "input";
    case VariableKind::temp: return "temp";
  }
  return "";
}

}  // namespace zelta::sender
