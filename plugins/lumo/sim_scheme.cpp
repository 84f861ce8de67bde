// SPDX-License-Identifier: Apache-2.0
#include "plugins/lumo/sim_scheme.h"

#include <map>
#include <optional>
#include <unordered_set>

#include "core/literal.h"
#include "library/standard_blocks.h"
#include "platform/clock.h"
#include "platform/file_lookup.h"

namespace zelta::lumo {

namespace {

// What an unconnected link reads.
constexpr double kNothing = 0.0;

void evaluate_constants(SimScheme& sim) {
  const Scheme& s = sim.scheme;
  sim.constants.resize(s.constants.size());
  for (std::size_t i = 0; i < s.constants.size(); ++i) {
    std::string_view text = s.name(s.constants[i].text);
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    const std::string normalised = normalise_literal(s.name(s.constants[i].type), text);
    sim.constants[i] = is_error_marker(normalised) ? 0.0 : parse_number(normalised);
  }
}

bool is_connected(const Link& link) { return link.mode != kLinkNotConnected; }

bool is_block(std::uint8_t kind) { return kind <= kMaxBlockKind; }

// A link from a scheme input reads one that exists. Input 255 is the
// unconnected reference (0, 255, 255), which reads 0 even in a scheme that
// has a 256th input.
bool reads_existing_input(const Link& link, std::size_t input_count) {
  return link.source_index != 255 && link.source_index < input_count;
}

// Every pin a link writes and every block output it reads exists in the
// block's type.
bool links_fit_blocks(const SimScheme& sim) {
  for (const Link& link : sim.scheme.links) {
    if (is_block(link.sink_kind) && link.sink_index >= sim.children[link.sink_kind].inputs.size()) {
      return false;
    }
    if (is_connected(link) && is_block(link.source_kind) &&
        link.source_index >= sim.children[link.source_kind].outputs.size()) {
      return false;
    }
  }
  return true;
}

const std::string& source_type(const SimScheme& sim, const Link& link) {
  static const std::string kNone;
  const Scheme& s = sim.scheme;
  if (!is_connected(link)) return kNone;
  switch (link.source_kind) {
    case kSourceConstant: return s.name(s.constants[link.source_index].type);
    case kSourceTemp: return s.name(s.temps[link.source_index].type);
    case kSourceInput:
      return reads_existing_input(link, s.inputs.size()) ? s.name(s.inputs[link.source_index].type) : kNone;
    default: {
      const Scheme& block_type = sim.children[link.source_kind].scheme;
      return block_type.name(block_type.outputs[link.source_index].type);
    }
  }
}

// The order byte of a link is free once the table is ordered; it now says
// whether the value read comes from a BOOL item and is made -1 or 0.
void mark_bool_sources(SimScheme& sim) {
  for (Link& link : sim.scheme.links) link.order = source_type(sim, link) == "BOOL" ? 1 : 0;
}

const double* source_of(SimScheme& sim, const Link& link) {
  if (!is_connected(link)) return &kNothing;
  switch (link.source_kind) {
    case kSourceConstant: return &sim.constants[link.source_index];
    case kSourceTemp: return &sim.temps[link.source_index];
    case kSourceInput:
      return reads_existing_input(link, sim.inputs.size()) ? &sim.inputs[link.source_index] : &kNothing;
    default: return &sim.children[link.source_kind].outputs[link.source_index];
  }
}

double* sink_of(SimScheme& sim, const Link& link) {
  switch (link.sink_kind) {
    case kSinkTemp: return &sim.temps[link.sink_index];
    case kSinkOutput: return &sim.outputs[link.sink_index];
    default: return &sim.children[link.sink_kind].inputs[link.sink_index];
  }
}

// Resolves the ordered links. Counting puts every link into a block before
// the block's first non-feedback read, which computes the block; a feedback
// read takes what the block gave in the previous step. A block read only
// over feedback links is computed after the last link.
void plan_moves(SimScheme& sim) {
  std::vector<std::uint8_t> read(sim.children.size(), 0);
  std::vector<std::uint8_t> read_over_feedback(sim.children.size(), 0);
  for (const Link& link : sim.scheme.links) {
    Move move{source_of(sim, link), sink_of(sim, link), nullptr, link.mode == kLinkInverted, link.order != 0};
    if (is_connected(link) && is_block(link.source_kind)) {
      const std::uint8_t block = link.source_kind;
      if (link.feedback) {
        read_over_feedback[block] = 1;
      } else if (!read[block]) {
        read[block] = 1;
        move.compute_first = &sim.children[block];
      }
    }
    sim.moves.push_back(move);
  }
  for (std::size_t block = 0; block < sim.children.size(); ++block) {
    if (read_over_feedback[block] && !read[block]) sim.computed_last.push_back(&sim.children[block]);
  }
}

// What the construction of one tree has used so far, and the block types it
// has read: files do not change during a load, so each name is read once
// however many blocks use it, and each folder listed once however many names
// miss in it.
struct BuildContext {
  std::size_t blocks = 0;
  std::size_t max_blocks;
  std::map<std::string, Scheme> files;
  std::map<std::string, Scheme> builtins;
  platform::FolderListings listings;
};

const Scheme& cached(BuildContext& context, const std::string& name, bool builtin) {
  std::map<std::string, Scheme>& cache = builtin ? context.builtins : context.files;
  auto found = cache.find(name);
  if (found == cache.end()) found = cache.emplace(name, construct(name, builtin, &context.listings)).first;
  return found->second;
}

// A scheme by name: the file, else the built-in of that name.
const Scheme& file_or_builtin(BuildContext& context, const std::string& name) {
  const Scheme& file = cached(context, name, false);
  return file.ok() ? file : cached(context, name, true);
}

std::uint16_t instantiate(SimScheme& sim, Scheme scheme, int depth, BuildContext& context);

std::uint16_t instantiate_block(SimScheme& child, const std::string& type, std::size_t pins, int depth,
                                BuildContext& context) {
  if (depth > kMaxNesting) return kStatusNestedTooDeep;
  if (library::find_standard_block(type)) return kStatusFunctionBlock;
  const Scheme& probe = cached(context, type, false);
  if (probe.ok()) return instantiate(child, probe, depth, context);
  return instantiate(child, file_or_builtin(context, type + std::to_string(pins)), depth, context);
}

std::uint16_t instantiate(SimScheme& sim, Scheme scheme, int depth, BuildContext& context) {
  if (!scheme.ok()) return scheme.status;
  context.blocks += scheme.blocks.size();
  if (context.blocks > context.max_blocks) return kStatusTreeTooLarge;
  sim.scheme = std::move(scheme);
  const Scheme& s = sim.scheme;
  sim.inputs.assign(s.inputs.size(), 0.0);
  sim.outputs.assign(s.outputs.size(), 0.0);
  sim.temps.assign(s.temps.size(), 0.0);
  sim.children.resize(s.blocks.size());
  for (std::size_t i = 0; i < s.blocks.size(); ++i) {
    const BlockRec& block = s.blocks[i];
    const std::uint16_t status =
        instantiate_block(sim.children[i], s.name(block.type), block.pins.size(), depth + 1, context);
    if (status != kLoaded) return status;
  }
  if (!links_fit_blocks(sim)) return kStatusPinMismatch;
  evaluate_constants(sim);
  mark_bool_sources(sim);
  plan_moves(sim);
  return kLoaded;
}

Read copy_read(const Move& move) {
  if (move.invert) return Read::kInvert;  // already -1 or 0
  return move.to_bool ? Read::kToBool : Read::kPlain;
}

// Appends what one evaluation of the scheme does, each block inlined where
// the plan computes it.
void flatten(SimScheme& sim, std::vector<Instruction>& step) {
  if (sim.scheme.is_prototype) {
    step.push_back(Instruction{true, sim.inputs.data(), sim.outputs.data(), sim.scheme.builtin_code,
                               static_cast<std::uint32_t>(sim.inputs.size()), Read::kPlain});
    return;
  }
  for (const Move& move : sim.moves) {
    if (move.compute_first) flatten(*move.compute_first, step);
    step.push_back(Instruction{false, move.source, move.sink, 0, 0, copy_read(move)});
  }
  for (SimScheme* block : sim.computed_last) flatten(*block, step);
}

// The values of every scheme's items in the tree, nested ones too: all a
// host or a look into the tree may read. Built-ins' pins and results are
// read by the step alone.
void collect_items(const SimScheme& sim, std::unordered_set<const double*>& items) {
  for (const std::vector<double>* values : {&sim.inputs, &sim.outputs, &sim.temps}) {
    for (const double& value : *values) items.insert(&value);
  }
  for (const SimScheme& child : sim.children) {
    if (!child.scheme.is_prototype) collect_items(child, items);
  }
}

// The outputs of the root's blocks: a host may show them beside the pins.
void collect_block_outputs(const SimScheme& sim, std::unordered_set<const double*>& values) {
  for (const SimScheme& child : sim.children) {
    for (const double& value : child.outputs) values.insert(&value);
  }
}

// Inputs, then outputs, then temps, each from its first entry: the first of
// a name stays.
void index_items(SimScheme& sim) {
  const Scheme& s = sim.scheme;
  for (std::size_t i = 0; i < s.inputs.size(); ++i) sim.items_by_name.emplace(s.name(s.inputs[i].name), &sim.inputs[i]);
  for (std::size_t i = 0; i < s.outputs.size(); ++i) {
    sim.items_by_name.emplace(s.name(s.outputs[i].name), &sim.outputs[i]);
  }
  for (std::size_t i = 0; i < s.temps.size(); ++i) sim.items_by_name.emplace(s.name(s.temps[i].name), &sim.temps[i]);
}

}  // namespace

std::uint16_t build_sim_scheme(SimScheme& sim, const std::string& load_name, std::size_t max_blocks) {
  sim = SimScheme{};
  BuildContext context{0, max_blocks, {}, {}, {}};
  const std::uint16_t status = instantiate(sim, file_or_builtin(context, load_name), 0, context);
  if (status == kLoaded) {
    std::vector<Instruction> step;
    flatten(sim, step);
    std::unordered_set<const double*> items;
    collect_items(sim, items);
    collect_block_outputs(sim, items);
    sim.program = compile_program(step, items);
    index_items(sim);
  }
  return status;
}

bool evaluate(SimScheme& sim, ClockMs clock_ms) {
  run_program(sim.program, clock_ms);
  return sim.program.complete;
}

const double* find_value(const SimScheme& sim, std::string_view name) {
  const auto found = sim.items_by_name.find(name);
  return found == sim.items_by_name.end() ? nullptr : found->second;
}

}  // namespace zelta::lumo
