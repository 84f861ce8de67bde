#include "sender/ctl/runtime/loaded_program.h"

#include <fstream>
#include <iterator>

#include "core/builtin.h"
#include "core/code_page.h"
#include "plugins/runa/translation.h"
#include "sender/ctl/controller_status.h"
#include "sender/ctl/io_map_load.h"
#include "sender/ctl/io_map_text.h"

namespace zelta::sender {

namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = lower_ascii(c);
  return result;
}

std::optional<IoType> io_type_of(std::string_view type_name) {
  const std::optional<runa::ValueType> type = runa::value_type_of(type_name);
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
  std::vector<ShapeItem> items;
  items.reserve(records.size());
  for (const auto& record : records) {
    const std::string& type = scheme.name(record.type);
    items.push_back({scheme.name(record.name), type, io_type_of(type)});
  }
  return items;
}

std::uint64_t file_digest(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return scheme_digest(bytes);
}

// Why translation refused: the first block type that has no usable file.
std::string translation_error(const std::map<std::string, std::uint16_t>& type_statuses) {
  for (const auto& [type, status] : type_statuses) {
    if (status == kLoaded) continue;
    if (status == kStatusCannotOpen && find_builtin(type)) continue;
    if (status == kStatusCannotOpen) return "the block type " + shown_name(type) + " is not in the folder or the library";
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

ProgramLoad load_program(const std::string& folder, const std::vector<std::string>& type_folders) {
  ProgramLoad load;
  NamedProgram named = load_named_program(folder);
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
  if (!runa::translate(program->scheme, program->cells, program->program, type_folders, &program->type_statuses)) {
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
  program->shape = std::move(shape);
  program->digest = file_digest(named.path);
  load.program = std::move(program);
  return load;
}

bool concerns_program(const LoadedProgram& program, const std::string& file_name) {
  const std::string name = lowered(file_name);
  if (name == "mox.ini") return true;
  if (!name.ends_with(".y7")) return false;
  // Names in MOX.INI are in code page 1251 and in schemes in 866, while the
  // folder's names may be in UTF-8: either form counts.
  const std::string stem = name.substr(0, name.size() - 3);
  const std::string program_name = program_stem(program.shape->program);
  if (stem == lowered(program_name) || stem == lowered(cp1251_to_utf8(program_name))) return true;
  for (const auto& [type, status] : program.type_statuses) {
    if (stem == lowered(type) || stem == lowered(cp866_to_utf8(type))) return true;
  }
  return false;
}

}  // namespace zelta::sender
