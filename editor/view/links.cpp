// SPDX-License-Identifier: Apache-2.0
#include "editor/view/links.h"

#include <optional>

#include "editor/document/builtin_types.h"

namespace zelta::view {
namespace {

// Comparison blocks give BOOL whatever they compare, so their temp variables
// say nothing about the type they work on.
constexpr int kFirstComparisonSlot = 14;
constexpr int kLastComparisonSlot = 19;

// block lets append_link spot a link that leaves the very block it enters.
struct Source {
  Cell cell;
  std::uint16_t id = 0;
  int block = -1;  // the block whose output it is, or -1
};

// The cell and identifier of what REF names; nothing when it names nothing.
std::optional<Source> source_of(const editor::Scheme& scheme, const Diagram& diagram, const SourceRef& ref) {
  const auto count = [](const auto& table) { return static_cast<int>(table.size()); };
  // kind names the table: the input, constant or temp code, or else a block number, with index as
  // its output pin.
  switch (ref.kind) {
    case kSourceInput:
      if (ref.index >= count(scheme.inputs)) return std::nullopt;
      return Source{input_pin_cell(scheme.inputs[ref.index]), input_source_id(ref.index)};
    case kSourceConstant:
      if (ref.index >= count(scheme.constants)) return std::nullopt;
      return Source{constant_pin_cell(scheme.constants[ref.index]), constant_source_id(ref.index)};
    case kSourceTemp: {
      if (ref.index >= count(scheme.temps)) return std::nullopt;
      const SourceRef& feed = scheme.temps[ref.index].source;
      // A temp's own source names its block in kind and its output pin in index. A kind past
      // kMaxBlockKind is not a block.
      if (feed.kind >= count(scheme.blocks) || feed.kind > kMaxBlockKind) return std::nullopt;
      const editor::Block& block = scheme.blocks[feed.kind];
      // As in block_output_cell, the pin sits past the temp's label: x = block.x + width + label
      // width + 1.
      const int x = block.x + block.width + diagram.temp_widths[ref.index] + 1;
      // A temp uses its block pin's identifier, so its links share that pin's route.
      return Source{Cell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(block.y + 1 + feed.index)},
                    block_source_id(feed.kind, feed.index), feed.kind};
    }
    default: {
      if (ref.kind >= count(scheme.blocks)) return std::nullopt;
      const editor::Block& block = scheme.blocks[ref.kind];
      // A pin number past the block's outputs gives no source.
      if (ref.index >= block.output_count) return std::nullopt;
      return Source{
          Cell{static_cast<std::uint8_t>(block.x + block.width), static_cast<std::uint8_t>(block.y + 1 + ref.index)},
          block_source_id(ref.kind, ref.index), ref.kind};
    }
  }
}

// SINK_BLOCK: the block whose input the sink is, or -1 for a scheme output.
void append_link(const editor::Scheme& scheme, Diagram& diagram, Cell sink, int sink_block, const SourceRef& ref) {
  const std::optional<Source> source = source_of(scheme, diagram, ref);
  if (!source) return;
  Link link;
  link.sink = sink;
  link.source = source->cell;
  // Routing starts from the sink end.
  link.current = sink;
  link.source_id = source->id;
  // A link is assumed mistyped until the type check at the end of rebuild_links clears it.
  link.type_error = 1;
  // Only a block input can loop back to its own block; a scheme output (-1) never does.
  link.own_block = sink_block >= 0 && source->block == sink_block;
  diagram.links.push_back(std::move(link));
}

struct Sink {
  std::string type;
  const SourceRef* ref = nullptr;
};

// The element whose pin cell is CELL: first the scheme outputs, then the
// block inputs.
std::optional<Sink> sink_at(const editor::Scheme& scheme, const Diagram& diagram, Cell cell) {
  for (const editor::Output& output : scheme.outputs)
    if (output_pin_cell(output) == cell) return Sink{scheme.name(output.type), &output.source};
  for (std::size_t b = 0; b < scheme.blocks.size(); ++b) {
    const editor::Block& block = scheme.blocks[b];
    for (std::size_t j = 0; j < block.pins.size(); ++j) {
      if (!(block_input_cell(block, static_cast<int>(j)) == cell)) continue;
      // An input with no listed type gets an empty type.
      std::string type = j < block.input_types.size() ? block.input_types[j] : std::string();
      // A generic input takes the type resolved for its block from a temp, so resolved_types must
      // be filled before this runs.
      if (is_generic_type(type) && !diagram.resolved_types[b].empty()) type = diagram.resolved_types[b];
      return Sink{type, &block.pins[j]};
    }
  }
  return std::nullopt;
}

bool types_match(const editor::Scheme& scheme, const Diagram& diagram, const Sink& sink) {
  const SourceRef& ref = *sink.ref;
  // A generic sink type matches whatever it is fed.
  const auto named = [&](std::uint16_t type_index) {
    return sink.type == scheme.name(type_index) || is_generic_type(sink.type);
  };
  switch (ref.kind) {
    case kSourceInput: return ref.index < scheme.inputs.size() && named(scheme.inputs[ref.index].type);
    case kSourceConstant: return ref.index < scheme.constants.size() && named(scheme.constants[ref.index].type);
    case kSourceTemp: return ref.index < scheme.temps.size() && named(scheme.temps[ref.index].type);
    default: {
      if (ref.kind >= scheme.blocks.size()) return false;
      const editor::Block& block = scheme.blocks[ref.kind];
      if (ref.index >= block.output_count || ref.index >= block.output_types.size()) return false;
      const std::string& pin_type = block.output_types[ref.index];
      // A block output matches on its own type, on its block's resolved type, or when either side
      // is generic.
      return sink.type == pin_type || sink.type == diagram.resolved_types[ref.kind] || is_generic_type(sink.type) ||
             is_generic_type(pin_type);
    }
  }
}

}  // namespace

bool is_generic_type(std::string_view type) { return editor::type_class_members(type) != nullptr; }

void rebuild_links(const editor::Scheme& scheme, Diagram& diagram) {
  // Links are rebuilt from scratch, so any drag in progress and its drop target are dropped.
  diagram.links.clear();
  diagram.drop_target.reset();
  // temp_widths is padded with zeros when it is shorter than the temps table, because source_of
  // indexes it by temp.
  if (diagram.temp_widths.size() != scheme.temps.size()) diagram.temp_widths.resize(scheme.temps.size(), 0);
  for (std::size_t b = 0; b < scheme.blocks.size(); ++b) {
    const editor::Block& block = scheme.blocks[b];
    for (std::size_t j = 0; j < block.pins.size(); ++j)
      append_link(scheme, diagram, block_input_cell(block, static_cast<int>(j)), static_cast<int>(b), block.pins[j]);
  }
  for (const editor::Output& output : scheme.outputs)
    append_link(scheme, diagram, output_pin_cell(output), -1, output.source);

  // Resolved types are filled after the links are built and before the type check, which reads
  // them.
  diagram.resolved_types.assign(scheme.blocks.size(), std::string());
  for (const editor::TempVar& temp : scheme.temps) {
    const int b = temp.source.kind;
    // A temp whose source is not a block is skipped. A later temp on the same block overwrites an
    // earlier one.
    if (b >= static_cast<int>(scheme.blocks.size()) || b > kMaxBlockKind) continue;
    const int slot = scheme.blocks[b].prototype;
    if (slot >= kFirstComparisonSlot && slot <= kLastComparisonSlot) continue;
    diagram.resolved_types[b] = scheme.name(temp.type);
  }

  for (Link& link : diagram.links) {
    const std::optional<Sink> sink = sink_at(scheme, diagram, link.sink);
    // The error is cleared only when a sink is found at the link's cell and its type matches. A
    // link whose cell holds no sink stays flagged.
    if (sink && types_match(scheme, diagram, *sink)) link.type_error = 0;
  }
}

}  // namespace zelta::view
