// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/translation.h"

#include <algorithm>
#include <map>
#include <string>
#include <variant>

#include "core/builtin.h"
#include "core/literal.h"
#include "platform/file_lookup.h"
#include "plugins/runa/levels.h"

namespace zelta::runa {

namespace {

// One block of the scheme while it is translated: its object and the cells of
// its pins.
struct BlockObject {
  std::variant<FunctionObject, Program, FunctionBlock> object;
  std::vector<ItemCell> pins_in;
  std::vector<ItemCell> pins_out;
};

// Where a link's value comes from once temp variables are looked through.
struct Source {
  std::uint8_t kind;
  std::uint8_t index;
  bool inverted;
};

constexpr Source kUnconnected{kSourceInput, 255, false};

// A copy out of a block, kept until the block's level is known.
struct PendingCopy {
  CellRef from, to;
  bool inverted;
};

ItemCell sink_cell(const Program& program, const std::vector<BlockObject>& objects, const Link& link) {
  const std::vector<ItemCell>* cells;
  switch (link.sink_kind) {
    case kSinkOutput: cells = &program.outputs; break;
    case kSinkTemp: cells = &program.temps; break;
    default: cells = &objects[link.sink_kind].pins_in; break;
  }
  return link.sink_index < cells->size() ? (*cells)[link.sink_index] : std::nullopt;
}

std::string instance_name(const Scheme& scheme, std::size_t block) {
  const std::string& name = scheme.name(scheme.blocks[block].name);
  return name.empty() ? "#" + std::to_string(block) : name;
}

void prefix_block_names(Program& program, const std::string& holder) {
  for (Level& level : program.levels) {
    for (std::string& name : level.block_names) name.insert(0, holder + ".");
    for (Program& nested : level.nested) prefix_block_names(nested, holder);
  }
}

// Puts a block's object into its level. Blocks come in block order and each
// goes before those placed earlier, so every list runs from the last block to
// the first; function blocks stay grouped by kind.
void place(Level& level, std::variant<FunctionObject, Program, FunctionBlock>& object, std::string name) {
  if (auto* function = std::get_if<FunctionObject>(&object)) {
    level.functions.insert(level.functions.begin(), *function);
  } else if (auto* nested = std::get_if<Program>(&object)) {
    level.nested.insert(level.nested.begin(), std::move(*nested));
  } else {
    const FunctionBlock& block = std::get<FunctionBlock>(object);
    const auto at = std::lower_bound(level.blocks.begin(), level.blocks.end(), block.kind,
                                     [](const FunctionBlock& b, BlockKind kind) { return b.kind < kind; });
    level.block_names.insert(level.block_names.begin() + (at - level.blocks.begin()), std::move(name));
    level.blocks.insert(at, block);
  }
}

ItemCell cell_of_type(Cells& cells, const Scheme& scheme, std::uint16_t type_name) {
  const auto type = value_type_of(scheme.name(type_name));
  if (!type) return std::nullopt;
  return cells.add(*type);
}

// A link reading a temp takes over the source of the temp's own link; the
// joined link is inverted when exactly one of the two is, since two negations
// cancel. Temps that feed each other in a ring give no source.
Source look_through_temps(const Scheme& scheme, Source source) {
  for (std::size_t hops = 0; hops <= scheme.temps.size(); ++hops) {
    if (source.kind != kSourceTemp) return source;
    if (source.index >= scheme.temps.size()) return kUnconnected;
    const SourceRef& driver = scheme.temps[source.index].source;
    if (driver.mode == kLinkNotConnected) return kUnconnected;
    source = {driver.kind, driver.index, source.inverted != (driver.mode == kLinkInverted)};
  }
  return kUnconnected;
}

// A constant's value: its text read as a literal of its own type (a type the
// literal reader does not know falls back to the type of the cell it feeds).
double constant_value(const Scheme& scheme, std::uint8_t index, ValueType sink_type) {
  const ConstRec& constant = scheme.constants[index];
  const std::string& text = scheme.name(constant.text);
  std::string literal = normalise_literal(scheme.name(constant.type), text, kTicksPerMsFull);
  if (literal == "@1") literal = normalise_literal(value_type_name(sink_type), text, kTicksPerMsFull);
  return is_error_marker(literal) ? 0.0 : parse_number(literal);
}

class Translator {
 public:
  Translator(Cells& cells, const std::vector<std::string>& type_folders) : cells_(cells), type_folders_(type_folders) {}

  bool translate(const Scheme& scheme, Program& program, int depth) {
    for (const InputRec& input : scheme.inputs) program.inputs.push_back(cell_of_type(cells_, scheme, input.type));
    for (const OutputRec& output : scheme.outputs) program.outputs.push_back(cell_of_type(cells_, scheme, output.type));
    for (const TempVarRec& temp : scheme.temps) program.temps.push_back(cell_of_type(cells_, scheme, temp.type));

    total_blocks_ += scheme.blocks.size();
    if (total_blocks_ > kMaxTotalBlocks) return false;
    std::vector<BlockObject> objects;
    objects.reserve(scheme.blocks.size());
    for (const BlockRec& block : scheme.blocks) {
      objects.emplace_back();
      if (!make_object(scheme, block, objects.back(), depth)) return false;
    }

    for (const BlockObject& object : objects) program.block_outputs.push_back(object.pins_out);
    Routes routes(scheme.blocks.size());
    for (const Link& link : scheme.links) route(scheme, link, program, objects, routes);
    place_in_levels(scheme, objects, routes, program);
    return true;
  }

  void record_type_statuses(std::map<std::string, std::uint16_t>& statuses) const {
    for (const auto& [type, scheme] : types_) statuses[type] = scheme.status;
  }

 private:
  // What the links of a scheme make of its blocks: on which blocks each
  // depends, and the copies out of each.
  struct Routes {
    explicit Routes(std::size_t blocks) : dependencies(blocks), copies(blocks) {}
    std::vector<BlockDependencies> dependencies;
    std::vector<std::vector<PendingCopy>> copies;
  };

  // Turns one link into a dependency and a copy: from an input into the
  // scheme's input-side copies, from a block into that block's copies; a
  // constant is stored into its sink at once.
  void route(const Scheme& scheme, const Link& link, Program& program, const std::vector<BlockObject>& objects,
             Routes& routes) {
    if (link.mode == kLinkNotConnected) return;
    const Source source = look_through_temps(scheme, {link.source_kind, link.source_index, link.mode == kLinkInverted});
    if (link.sink_kind <= kMaxBlockKind) {
      BlockDependencies& sink = routes.dependencies[link.sink_kind];
      sink.has_input = true;
      if (source.kind <= kMaxBlockKind && !link.feedback) sink.sources.push_back(source.kind);
    }
    const ItemCell to = sink_cell(program, objects, link);
    if (!to) return;
    if (source.kind == kSourceConstant) {
      store_constant(scheme, source, *to);
    } else if (source.kind == kSourceInput) {
      if (source.index < program.inputs.size() && program.inputs[source.index])
        add_copy(program.input_copies, *program.inputs[source.index], *to, source.inverted);
    } else if (source.kind <= kMaxBlockKind) {
      const std::vector<ItemCell>& pins = objects[source.kind].pins_out;
      if (source.index < pins.size() && pins[source.index])
        routes.copies[source.kind].push_back({*pins[source.index], *to, source.inverted});
    }
  }

  static void place_in_levels(const Scheme& scheme, std::vector<BlockObject>& objects, const Routes& routes,
                              Program& program) {
    const std::vector<int> levels = assign_levels(routes.dependencies);
    int level_count = 0;
    for (int level : levels) level_count = std::max(level_count, level);
    program.levels.resize(static_cast<std::size_t>(level_count));
    for (std::size_t b = 0; b < objects.size(); ++b) {
      if (levels[b] == 0) continue;  // no input pins: never evaluated
      Level& level = program.levels[static_cast<std::size_t>(levels[b] - 1)];
      place(level, objects[b].object, instance_name(scheme, b));
      for (const PendingCopy& copy : routes.copies[b]) add_copy(level.copies, copy.from, copy.to, copy.inverted);
    }
  }

  // Constants are resolved here, once: the sink keeps the value for good.
  void store_constant(const Scheme& scheme, const Source& source, CellRef to) {
    if (source.index >= scheme.constants.size()) return;
    store_converted(cells_, to, constant_value(scheme, source.index, to.type));
    if (source.inverted) cells_.store(to, inverted_value(cells_, to, BoolInversion::kTrueIsOne));
  }

  // A function block by its type; else a function when the instance name is
  // empty; else a nested scheme from the type's file. A named block whose
  // type has no file but is a built-in runs as that function, as every other
  // tool would run it.
  bool make_object(const Scheme& scheme, const BlockRec& block, BlockObject& object, int depth) {
    const std::string& type = scheme.name(block.type);
    if (const BlockLayout* layout = find_function_block(type)) {
      make_function_block_object(*layout, object);
      return true;
    }
    const BuiltinFunction* builtin = find_builtin(type);
    const auto pin_count = static_cast<std::uint32_t>(block.pins.size());
    if (!scheme.name(block.name).empty()) {
      const Scheme* type_scheme = type_file(type, depth);
      if (type_scheme && type_scheme->ok())
        return make_nested(type, scheme.name(block.name), *type_scheme, object, depth);
      if (!type_scheme || type_scheme->status != kStatusCannotOpen || !builtin) return false;
    }
    make_function_object(builtin ? builtin->code : 0, pin_count, object);
    return true;
  }

  void make_function_block_object(const BlockLayout& layout, BlockObject& object) {
    const FunctionBlock function_block = make_function_block(layout.kind, cells_);
    for (std::size_t i = 0; i < layout.inputs.size(); ++i)
      object.pins_in.push_back(CellRef{layout.inputs[i].type, function_block.in[i]});
    for (std::size_t i = 0; i < layout.outputs.size(); ++i)
      object.pins_out.push_back(CellRef{layout.outputs[i].type, function_block.out[i]});
    object.object = function_block;
  }

  void make_function_object(std::uint16_t code, std::uint32_t pin_count, BlockObject& object) {
    const FunctionObject function = make_function(code, pin_count, cells_);
    for (std::uint32_t i = 0; i < pin_count; ++i)
      object.pins_in.push_back(CellRef{ValueType::kLreal, function.first_input + i});
    object.pins_out.push_back(CellRef{ValueType::kLreal, function.output});
    object.object = function;
  }

  // The scheme of a block type, read once per translation; nullptr when the
  // type would nest too deep or uses itself.
  const Scheme* type_file(const std::string& type, int depth) {
    if (depth >= kMaxNesting) return nullptr;
    if (std::find(open_types_.begin(), open_types_.end(), type) != open_types_.end()) return nullptr;
    auto [entry, fresh] = types_.try_emplace(type);
    if (!fresh) return &entry->second;
    if (type_folders_.empty()) construct(entry->second, type, false, &listings_);
    for (const std::string& folder : type_folders_) {
      construct(entry->second, folder + "/" + type, false, &listings_);
      if (entry->second.status != kStatusCannotOpen) break;
    }
    return &entry->second;
  }

  bool make_nested(const std::string& type, const std::string& instance_name, const Scheme& type_scheme,
                   BlockObject& object, int depth) {
    Program nested;
    open_types_.push_back(type);
    const bool translated = translate(type_scheme, nested, depth + 1);
    open_types_.pop_back();
    if (!translated) return false;
    prefix_block_names(nested, instance_name);
    object.pins_in = nested.inputs;
    object.pins_out = nested.outputs;
    object.object = std::move(nested);
    return true;
  }

  Cells& cells_;
  const std::vector<std::string>& type_folders_;
  std::map<std::string, Scheme> types_;  // block type files read so far
  platform::FolderListings listings_;    // each folder read once per translation
  std::vector<std::string> open_types_;  // types being translated, outermost first
  std::size_t total_blocks_ = 0;
};

}  // namespace

bool translate(const Scheme& scheme, Cells& cells, Program& program, const std::vector<std::string>& type_folders,
               std::map<std::string, std::uint16_t>* type_statuses) {
  Translator translator(cells, type_folders);
  const bool translated = translator.translate(scheme, program, 0);
  if (type_statuses) translator.record_type_statuses(*type_statuses);
  return translated;
}

}  // namespace zelta::runa
