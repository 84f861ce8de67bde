// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/flat_program.h"

#include <algorithm>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "plugins/runa/op_handlers.h"

namespace zelta::runa {

namespace {

// One operation of the unrolled program before copies are left out.
struct Step {
  enum class Kind : std::uint8_t { kCopy, kFunction, kBlock };
  Kind kind;
  Copy copy{};                               // kCopy
  CopyKind copy_kind{};                      // kCopy
  BoolInversion bool_inversion{};            // kCopy
  const FunctionObject* function = nullptr;  // kFunction
  const FunctionBlock* block = nullptr;      // kBlock
  const std::string* block_name = nullptr;   // kBlock
};

void append_copies(const CopyList& list, BoolInversion bool_inversion, std::vector<Step>& steps) {
  for (const CopyRun& run : list.runs) {
    for (const Copy& copy : run.copies) steps.push_back({Step::Kind::kCopy, copy, run.kind, bool_inversion});
  }
}

void unroll(const Program& program, std::vector<Step>& steps) {
  append_copies(program.input_copies, BoolInversion::kTrueIsMinusOne, steps);
  for (const Level& level : program.levels) {
    for (const FunctionObject& function : level.functions) {
      if (function.code != 0 && function.input_count != 0)
        steps.push_back({.kind = Step::Kind::kFunction, .function = &function});
    }
    for (const Program& nested : level.nested) unroll(nested, steps);
    for (std::size_t i = 0; i < level.blocks.size(); ++i) {
      steps.push_back({.kind = Step::Kind::kBlock, .block = &level.blocks[i], .block_name = &level.block_names[i]});
    }
    append_copies(level.copies, BoolInversion::kTrueIsOne, steps);
  }
}

std::uint64_t cell_key(CellRef cell) {
  return (std::uint64_t{static_cast<std::uint16_t>(cell.type)} << 32) | cell.index;
}

// The steps that write, or that read, each cell.
class CellUses {
 public:
  void add(CellRef cell, std::uint32_t at) { uses_.emplace_back(cell_key(cell), at); }
  void sort() { std::sort(uses_.begin(), uses_.end()); }

  // The steps using the cell, in order.
  std::span<const std::pair<std::uint64_t, std::uint32_t>> of(CellRef cell) const {
    const auto [first, last] = std::equal_range(uses_.begin(), uses_.end(), std::pair{cell_key(cell), 0u},
                                                [](const auto& a, const auto& b) { return a.first < b.first; });
    return {first, last};
  }

  // Whether a step strictly between `after` and `before` uses the cell.
  bool used_between(CellRef cell, std::uint32_t after, std::uint32_t before) const {
    const auto next = std::upper_bound(uses_.begin(), uses_.end(), std::pair{cell_key(cell), after});
    return next != uses_.end() && next->first == cell_key(cell) && next->second < before;
  }

 private:
  std::vector<std::pair<std::uint64_t, std::uint32_t>> uses_;
};

// Calls `f` with every cell the step reads.
template <typename F>
void for_each_read(const Step& step, F f) {
  switch (step.kind) {
    case Step::Kind::kCopy: f(step.copy.from); break;
    case Step::Kind::kFunction:
      for (std::uint32_t i = 0; i < step.function->input_count; ++i) {
        f(CellRef{ValueType::kLreal, step.function->first_input + i});
      }
      break;
    case Step::Kind::kBlock: {
      // SR and RS read their output too.
      const BlockLayout& layout = block_layout(step.block->kind);
      for (std::size_t i = 0; i < layout.inputs.size(); ++i) f(CellRef{layout.inputs[i].type, step.block->in[i]});
      for (std::size_t i = 0; i < layout.outputs.size(); ++i) f(CellRef{layout.outputs[i].type, step.block->out[i]});
      break;
    }
  }
}

// Calls `f` with every cell the step writes.
template <typename F>
void for_each_write(const Step& step, F f) {
  switch (step.kind) {
    case Step::Kind::kCopy: f(step.copy.to); break;
    case Step::Kind::kFunction: f(CellRef{ValueType::kLreal, step.function->output}); break;
    case Step::Kind::kBlock: {
      const BlockLayout& layout = block_layout(step.block->kind);
      for (std::size_t i = 0; i < layout.outputs.size(); ++i) f(CellRef{layout.outputs[i].type, step.block->out[i]});
      break;
    }
  }
}

void note_uses(const std::vector<Step>& steps, CellUses& writes, CellUses& reads) {
  for (std::uint32_t at = 0; at < steps.size(); ++at) {
    for_each_read(steps[at], [&](CellRef cell) { reads.add(cell, at); });
    for_each_write(steps[at], [&](CellRef cell) { writes.add(cell, at); });
  }
  writes.sort();
  reads.sort();
}

// The input and output cells of every scheme nested in the program.
void collect_nested_pins(const Program& program, std::unordered_set<std::uint64_t>& pins) {
  for (const Level& level : program.levels) {
    for (const Program& nested : level.nested) {
      for (const std::vector<ItemCell>* cells : {&nested.inputs, &nested.outputs}) {
        for (const ItemCell& cell : *cells) {
          if (cell) pins.insert(cell_key(*cell));
        }
      }
      collect_nested_pins(nested, pins);
    }
  }
}

bool is_plain_copy(const Step& step) {
  return step.kind == Step::Kind::kCopy && step.copy.from.type == step.copy.to.type && !step.copy.inverted;
}

// A copy that reads a cell a plain copy wrote earlier in the cycle reads that
// copy's source instead, where nothing has written the source since: so a
// value passes into and out of a nested scheme without stopping at its pins.
// A copy into a nested scheme's pin that no step reads any more is then left
// out: nothing else sees those cells.
void follow_plain_copies(std::vector<Step>& steps, const std::unordered_set<std::uint64_t>& nested_pins) {
  std::unordered_map<std::uint64_t, std::size_t> last_write;  // so far, by step
  for (std::size_t at = 0; at < steps.size(); ++at) {
    Step& step = steps[at];
    if (step.kind == Step::Kind::kCopy) {
      const auto writer = last_write.find(cell_key(step.copy.from));
      if (writer != last_write.end() && is_plain_copy(steps[writer->second])) {
        const CellRef source = steps[writer->second].copy.from;
        const auto source_written = last_write.find(cell_key(source));
        if (source_written == last_write.end() || source_written->second < writer->second) step.copy.from = source;
      }
    }
    for_each_write(step, [&](CellRef cell) { last_write[cell_key(cell)] = at; });
  }

  std::unordered_map<std::uint64_t, int> readers;
  for (const Step& step : steps) for_each_read(step, [&](CellRef cell) { ++readers[cell_key(cell)]; });
  std::vector<bool> dead(steps.size(), false);
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t at = 0; at < steps.size(); ++at) {
      const Step& step = steps[at];
      if (dead[at] || step.kind != Step::Kind::kCopy) continue;
      const std::uint64_t target = cell_key(step.copy.to);
      if (readers[target] != 0 || !nested_pins.contains(target)) continue;
      dead[at] = true;
      --readers[cell_key(step.copy.from)];
      changed = true;
    }
  }
  std::size_t kept = 0;
  for (std::size_t at = 0; at < steps.size(); ++at) {
    if (!dead[at]) steps[kept++] = steps[at];
  }
  steps.resize(kept);
}

// For each step, the cells its function stores into besides its output, in
// place of the copies marked as left out.
std::vector<std::vector<std::uint32_t>> function_targets(const std::vector<Step>& steps, std::vector<bool>& left_out) {
  CellUses writes, reads;
  note_uses(steps, writes, reads);
  std::vector<std::vector<std::uint32_t>> targets(steps.size());
  left_out.assign(steps.size(), false);
  // For a copy left out, the function that stores its value instead: a copy
  // of that copy can then be left out too.
  std::vector<std::uint32_t> stored_by(steps.size());
  for (std::uint32_t at = 0; at < steps.size(); ++at) {
    const Step& step = steps[at];
    if (step.kind != Step::Kind::kCopy || step.copy_kind != CopyKind::kPlainLreal) continue;
    const auto source_writes = writes.of(step.copy.from);
    if (source_writes.size() != 1 || writes.of(step.copy.to).size() != 1) continue;
    std::uint32_t function_at = source_writes.front().second;
    if (left_out[function_at]) function_at = stored_by[function_at];
    if (function_at > at || steps[function_at].kind != Step::Kind::kFunction) continue;
    if (targets[function_at].size() == kMaxTargets || reads.used_between(step.copy.to, function_at, at)) continue;
    targets[function_at].push_back(step.copy.to.index);
    left_out[at] = true;
    stored_by[at] = function_at;
  }
  return targets;
}

void add_copy_op(FlatProgram& flat, const Step& step) {
  Op* last = flat.ops.empty() ? nullptr : &flat.ops.back();
  // Copies of one kind that follow each other run as one operation.
  if (last && last->kind == OpKind::kCopies && last->copy_kind == step.copy_kind &&
      last->bool_inversion == step.bool_inversion) {
    ++last->count;
  } else {
    flat.ops.push_back({nullptr,
                        OpKind::kCopies,
                        0,
                        step.copy_kind,
                        step.bool_inversion,
                        static_cast<std::uint32_t>(flat.copies.size()),
                        1,
                        0,
                        {},
                        {}});
  }
  flat.copies.push_back(step.copy);
}

void add_function_op(FlatProgram& flat, const FunctionObject& function, const std::vector<std::uint32_t>& targets) {
  Op op{nullptr,
        OpKind::kZeroFunction,
        function.code,
        {},
        {},
        function.first_input,
        function.input_count,
        function.output,
        {},
        {}};
  op.targets.fill(function.output);
  std::copy(targets.begin(), targets.end(), op.targets.begin());
  const auto with_targets = [&](OpKind kind) {
    return static_cast<OpKind>(static_cast<std::size_t>(kind) + targets.size());
  };
  if (function.own) {
    op.kind = with_targets(OpKind::kOwnFunction);
    op.own = function.own;
  } else if (function.builtin) {
    op.kind = with_targets(OpKind::kBuiltinFunction);
    op.builtin = function.builtin;
  }
  flat.ops.push_back(op);
}

}  // namespace

FlatProgram flatten(const Program& program) {
  std::vector<Step> steps;
  unroll(program, steps);
  std::unordered_set<std::uint64_t> nested_pins;
  collect_nested_pins(program, nested_pins);
  // The root's blocks' outputs are shown beside their pins: they keep their
  // values, read or not.
  for (const std::vector<ItemCell>& pins : program.block_outputs) {
    for (const ItemCell& cell : pins) {
      if (cell) nested_pins.erase(cell_key(*cell));
    }
  }
  follow_plain_copies(steps, nested_pins);
  std::vector<bool> left_out;
  const std::vector<std::vector<std::uint32_t>> targets = function_targets(steps, left_out);

  FlatProgram flat;
  for (std::size_t at = 0; at < steps.size(); ++at) {
    const Step& step = steps[at];
    switch (step.kind) {
      case Step::Kind::kCopy:
        if (!left_out[at]) add_copy_op(flat, step);
        break;
      case Step::Kind::kFunction: add_function_op(flat, *step.function, targets[at]); break;
      case Step::Kind::kBlock:
        flat.ops.push_back(
            {nullptr, OpKind::kFunctionBlock, 0, {}, {}, static_cast<std::uint32_t>(flat.blocks.size()), 0, 0, {}, {}});
        flat.blocks.push_back(*step.block);
        flat.block_names.push_back(*step.block_name);
        break;
    }
  }
  choose_handlers(flat);
  return flat;
}

}  // namespace zelta::runa
