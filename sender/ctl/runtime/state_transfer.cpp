// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/runtime/state_transfer.h"

#include <map>
#include <string>

namespace zelta::sender {

namespace {

// Both loops stop at the shorter of records and cells. If the running table has two items of one
// name, emplace keeps the first. A new item takes over only if its name exists in the old table
// with the same value type; otherwise it keeps the value it was loaded with.
template <class Records>
void match_items(const Scheme& old_scheme, const Records& old_records, const std::vector<runa::ItemCell>& old_cells,
                 const Scheme& new_scheme, const Records& new_records, const std::vector<runa::ItemCell>& new_cells,
                 StateTransfer& transfer) {
  std::map<std::string, runa::CellRef> running;
  for (std::size_t i = 0; i < old_records.size() && i < old_cells.size(); ++i) {
    if (old_cells[i]) running.emplace(old_scheme.name(old_records[i].name), *old_cells[i]);
  }
  for (std::size_t i = 0; i < new_records.size() && i < new_cells.size(); ++i) {
    if (!new_cells[i]) continue;
    const auto found = running.find(new_scheme.name(new_records[i].name));
    if (found != running.end() && found->second.type == new_cells[i]->type) {
      transfer.cells.emplace_back(found->second, *new_cells[i]);
    }
  }
}

// A block pairs with the old block of the same name only when the kind is also the same. Each of
// its output pins is then paired cell by cell with the type from the layout, so the outputs come
// over with the block's memory.
void match_blocks(const runa::FlatProgram& old_flat, const runa::FlatProgram& new_flat, StateTransfer& transfer) {
  std::map<std::string, std::uint32_t> running;
  for (std::uint32_t b = 0; b < old_flat.blocks.size(); ++b) running.emplace(old_flat.block_names[b], b);
  for (std::uint32_t b = 0; b < new_flat.blocks.size(); ++b) {
    const auto found = running.find(new_flat.block_names[b]);
    if (found == running.end()) continue;
    const runa::FunctionBlock& was = old_flat.blocks[found->second];
    const runa::FunctionBlock& now = new_flat.blocks[b];
    if (was.kind != now.kind) continue;
    transfer.blocks.emplace_back(found->second, b);
    const runa::BlockLayout& layout = runa::block_layout(now.kind);
    for (std::size_t pin = 0; pin < layout.outputs.size(); ++pin) {
      const runa::ValueType type = layout.outputs[pin].type;
      transfer.cells.emplace_back(runa::CellRef{type, was.out[pin]}, runa::CellRef{type, now.out[pin]});
    }
  }
}

}  // namespace

// The tables are matched separately, so an input never takes a value from a temp or output of the
// same name. Block pins are appended after the items.
StateTransfer match_state(const LoadedProgram& running, const LoadedProgram& fresh) {
  StateTransfer transfer;
  match_items(running.scheme, running.scheme.inputs, running.program.inputs, fresh.scheme, fresh.scheme.inputs,
              fresh.program.inputs, transfer);
  match_items(running.scheme, running.scheme.outputs, running.program.outputs, fresh.scheme, fresh.scheme.outputs,
              fresh.program.outputs, transfer);
  match_items(running.scheme, running.scheme.temps, running.program.temps, fresh.scheme, fresh.scheme.temps,
              fresh.program.temps, transfer);
  match_blocks(running.flat, fresh.flat, transfer);
  return transfer;
}

// The cell values are copied first and the block memory second. The block inputs are not touched,
// so the new wiring feeds them in the next cycle.
void apply_state(const StateTransfer& transfer, const LoadedProgram& running, LoadedProgram& fresh) {
  for (const auto& [from, to] : transfer.cells) fresh.cells.store(to, running.cells.read(from));
  for (const auto& [from, to] : transfer.blocks) {
    const runa::FunctionBlock& was = running.flat.blocks[from];
    runa::FunctionBlock& now = fresh.flat.blocks[to];
    now.was = was.was;
    now.timing = was.timing;
    now.start_ms = was.start_ms;
  }
}

}  // namespace zelta::sender
