// SPDX-License-Identifier: Apache-2.0
// Any text as the controller's MOX.INI, through the process-image map: a map
// that is taken must hold each scheme item once, in its own table, with no two
// variables on one address; a refused one holds nothing and says where.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/scheme_builder.h"
#include "sender/ctl/io_map.h"
#include "sender/ctl/io_map_text.h"

namespace {

// Passed to TextList as its callback; it ignores both arguments, so nothing is printed for any
// input.
void quiet(unsigned, const char*) {}

// Built once, on the first call, and shared by every run. Its five inputs span BOOL, INT, TIME,
// LREAL and REAL, and its outputs and temps add both other kinds, so arbitrary text can reach the
// kind checks and the type checks.
const zelta::Scheme& plant() {
  static const zelta::Scheme scheme = [] {
    zelta::SchemeBuilder plant("plant");
    const zelta::SourceRef start = plant.input("Start", "BOOL", 0, 0);
    plant.input("Limit", "INT", 0, 2);
    plant.input("Delay", "TIME", 0, 4);
    const zelta::SourceRef sp = plant.input("SP", "LREAL", 0, 6);
    plant.input("Ratio", "REAL", 0, 8);
    plant.output("Run", "BOOL", 20, 0, start);
    plant.output("Level", "LREAL", 20, 4, sp);
    plant.temp("Flag", "BOOL", start);
    plant.temp("Acc", "LREAL", sp);
    return plant.scheme();
  }();
  return scheme;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelta;
  using namespace zelta::sender;
  zelta::TextList lines(quiet);
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  // Splits on '\n' as a file's lines. Whatever follows the last newline becomes one more line,
  // even if it is empty: "a\n" gives "a" and "", and empty input gives one empty line.
  for (;;) {
    const std::size_t end = rest.find('\n');
    lines.append(std::string(rest.substr(0, end)));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  const IoMapResult result = read_io_map(find_user_section(lines), plant());
  if (!result.ok()) {
    if (!result.map.entries.empty()) std::abort();
    int previous = 0;
    for (const IoMapError& error : result.errors) {
      if (error.line < previous || error.line > lines.count() || error.text.empty()) std::abort();
      previous = error.line;
    }
    return 0;
  }
  // items catches a scheme item entered twice, keyed by (kind, item). words holds every occupied
  // (table, address), so an LREAL's second word also collides with a neighbour.
  std::set<std::pair<int, int>> items;
  std::map<std::pair<int, std::uint32_t>, int> words;
  for (const IoEntry& entry : result.map.entries) {
    if (!items.insert({static_cast<int>(entry.kind), entry.item}).second) std::abort();
    const bool input = entry.kind == VariableKind::input;
    // BOOL inputs belong in coils and other inputs in holding registers. BOOL outputs and temps
    // belong in discrete inputs and the rest in input registers. Only LREAL is two words wide.
    const IoTable table = entry.type == IoType::BOOL ? (input ? IoTable::coil : IoTable::discrete_input)
                                                     : (input ? IoTable::holding_register : IoTable::input_register);
    if (entry.table != table || entry.width != (entry.type == IoType::LREAL ? 2 : 1)) std::abort();
    // The entry's last word must still be a 16-bit address: a pair at 65535 would end at 65536.
    if (entry.address + entry.width - 1 > 65535) std::abort();
    for (int word = 0; word < entry.width; ++word) {
      if (!words.insert({{static_cast<int>(table), entry.address + static_cast<std::uint32_t>(word)}, 0}).second) {
        std::abort();
      }
    }
  }
  // The printed table must have one heading row plus one row per entry, counted by its newlines.
  const std::string table = io_map_table(result.map);
  std::size_t rows = 0;
  for (const char c : table) rows += c == '\n';
  if (rows != result.map.entries.size() + 1) std::abort();
  return 0;
}
