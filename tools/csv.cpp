#include "tools/csv.h"

#include <array>
#include <cstdint>

namespace zelta {

namespace {

// One pass over the field: y7sim writes every value of every step through
// here, and find_first_of would search the four characters once per byte.
bool is_special(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }

bool needs_quotes(std::string_view field) {
  for (char c : field) {
    if (is_special(c)) return true;
  }
  return false;
}

}  // namespace

void append_csv_field(std::string& line, std::string_view field) {
  if (!needs_quotes(field)) {
    line += field;
    return;
  }
  line += '"';
  for (char c : field) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

void append_csv_text(std::string& line, const char* text, std::size_t size) {
  // What a byte is to the scan: 0 plain, 1 special, 2 the end. One table
  // look-up per byte; strlen's wide reads of bytes just stored would stall.
  static constexpr auto kClass = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned char c : {',', '"', '\r', '\n'}) table[c] = 1;
    table[0] = 2;
    return table;
  }();
  std::size_t length = 0;
  bool special = false;
  for (; length < size; ++length) {
    const std::uint8_t c = kClass[static_cast<unsigned char>(text[length])];
    if (c == 0) continue;
    if (c == 2) break;
    special = true;
  }
  if (special) {
    append_csv_field(line, std::string_view(text, length));
  } else {
    line.append(text, length);
  }
}

std::string csv_line(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    append_csv_field(line, fields[i]);
  }
  line += '\n';
  return line;
}

}  // namespace zelta
