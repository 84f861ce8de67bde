// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/runtime/loaded_program.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/builtin.h"
#include "core/code_page.h"
#include "core/y7_file.h"
#include "plugins/runa/translation.h"
#include "sender/ctl/io_map_load.h"
#include "sender/ctl/io_map_text.h"
#include "sender/protocol/controller_status.h"

namespace zelta::sender {

namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only ASCII letters are lowered; bytes of other code pages stay as they are.
std::string lowered(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = lower_ascii(c);
  return result;
}

// The stem's file in both spellings: as named, and converted to UTF-8.
void add_file(std::vector<std::string>& files, const std::string& stem, std::string (*to_utf8)(std::string_view)) {
  // Watched names are lowered and given .y7. The UTF-8 form is added only when it differs, so a
  // plain ASCII stem gives one entry.
  files.push_back(lowered(stem) + ".y7");
  const std::string utf8 = lowered(to_utf8(stem)) + ".y7";
  if (utf8 != files.back()) files.push_back(utf8);
}

// No type, or one outside the four handled here, gives no IoType.
std::optional<IoType> io_type_of(std::optional<runa::ValueType> type) {
  if (!type) return std::nullopt;
  switch (*type) {
    case runa::ValueType::kBool: return IoType::BOOL;
    case runa::ValueType::kInt: return IoType::INT;
    case runa::ValueType::kLreal: return IoType::LREAL;
    case runa::ValueType::kTime: return IoType::TIME;
  }
  return std::nullopt;
}

template <class Records>
std::vector<ShapeItem> shape_items(const Scheme& scheme, const Records& records) {
  // Items keep the order of the records, and add_items in the runtime pairs item i with published
  // value i.
  std::vector<ShapeItem> items;
  items.reserve(records.size());
  for (const auto& record : records) {
    const std::string& type = scheme.name(record.type);
    items.push_back({scheme.name(record.name), type, io_type_of(runa::value_type_of(type))});
  }
  return items;
}

// Each top-level block's output pins: their types into the shape, their cells
// into one list.
void add_block_pins(const runa::Program& program, ProgramShape& shape, std::vector<runa::ItemCell>& cells) {
  // types and cells grow together, one entry per pin, so pin_values can walk the flat list block
  // by block. A pin without a cell keeps its place with no type.
  for (const std::vector<runa::ItemCell>& pins : program.block_outputs) {
    std::vector<std::optional<IoType>>& types = shape.block_pins.emplace_back();
    for (const runa::ItemCell& pin : pins) {
      types.push_back(pin ? io_type_of(pin->type) : std::nullopt);
      cells.push_back(pin);
    }
  }
}

// A file that cannot be opened gives an empty string.
std::string file_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Everything a load read: the map, and each block type's file as the
// translation found it (the first folder that has it).
std::uint64_t content_digest(const std::string& scheme_bytes, const IoMap& map,
                             const std::map<std::string, std::uint16_t>& type_statuses,
                             const std::vector<std::string>& type_folders) {
  // Zero bytes separate the parts, so moving bytes from one part to the next changes the digest.
  // std::map visits the types sorted by name, so the order is the same from load to load.
  std::string content = scheme_bytes + '\0' + io_map_table(map);
  for (const auto& [type, status] : type_statuses) {
    if (status != kLoaded) continue;
    content += '\0' + type + '\0';
    for (const std::string& folder : type_folders) {
      const std::string path = scheme_file_path(folder + "/" + type);
      if (!std::filesystem::is_regular_file(path)) continue;
      content += file_bytes(path);
      break;
    }
  }
  return scheme_digest(content);
}

// Why translation refused: the first block type that has no usable file.
std::string translation_error(const std::map<std::string, std::uint16_t>& type_statuses) {
  // A type that cannot be opened but is built in is not the cause and is skipped. When no status
  // explains the refusal, the remaining causes are named together.
  for (const auto& [type, status] : type_statuses) {
    if (status == kLoaded) continue;
    if (status == kStatusCannotOpen && find_builtin(type)) continue;
    if (status == kStatusCannotOpen)
      return "the block type " + shown_name(type) + " is not in the folder or the library";
    return "the block type " + shown_name(type) + " cannot be loaded (status " + std::to_string(status) + ")";
  }
  return "a block type uses itself, or the program holds more blocks than a controller runs";
}

std::string joined_errors(const std::vector<IoMapError>& errors) {
  std::string text;
  for (const IoMapError& error : errors) {
    if (!text.empty()) text += "; ";
    text += io_map_error_line(error);
  }
  return text;
}

}  // namespace

// mox.ini is watched in every case, and the program's file is watched as soon as the section names
// it. Each step returns at its first failure with the files gathered so far, so fixing a later
// file still brings a new load.
ProgramLoad load_program(const std::string& folder, const std::vector<std::string>& type_folders) {
  ProgramLoad load;
  load.files.push_back("mox.ini");
  NamedProgram named = load_named_program(folder);
  if (named.section.program_line != 0) add_file(load.files, program_stem(named.section.program), cp1251_to_utf8);
  if (!named.errors.empty()) {
    load.nothing_named = named.nothing_named;
    load.error = joined_errors(named.errors);
    return load;
  }
  IoMapResult map = read_io_map(named.section, named.scheme);
  if (!map.ok()) {
    load.error = joined_errors(map.errors);
    return load;
  }
  auto program = std::make_unique<LoadedProgram>();
  program->scheme = std::move(named.scheme);
  const bool translated =
      runa::translate(program->scheme, program->cells, program->program, type_folders, &program->type_statuses);
  // Every type the translation looked at is watched, loaded or not, so a block type file that
  // arrives later triggers a load.
  for (const auto& [type, status] : program->type_statuses) add_file(load.files, type, cp866_to_utf8);
  if (!translated) {
    load.error = program_stem(named.section.program) + ".y7: " + translation_error(program->type_statuses);
    return load;
  }
  program->flat = runa::flatten(program->program);
  auto shape = std::make_shared<ProgramShape>();
  shape->program = named.section.program;
  shape->inputs = shape_items(program->scheme, program->scheme.inputs);
  shape->outputs = shape_items(program->scheme, program->scheme.outputs);
  shape->temps = shape_items(program->scheme, program->scheme.temps);
  shape->map = std::move(map.map);
  add_block_pins(program->program, *shape, program->pin_cells);
  // The program file is read again for the digests: digest covers that file alone, while
  // content_digest covers everything the load used, and the runtime compares only content_digest
  // before a handover.
  const std::string bytes = file_bytes(named.path);
  program->digest = scheme_digest(bytes);
  program->content_digest = content_digest(bytes, shape->map, program->type_statuses, type_folders);
  program->shape = std::move(shape);
  load.program = std::move(program);
  return load;
}

// file_name is lowered to match the lowered entries; the comparison is of whole strings.
bool concerns(const std::vector<std::string>& files, const std::string& file_name) {
  return std::find(files.begin(), files.end(), lowered(file_name)) != files.end();
}

}  // namespace zelta::sender
