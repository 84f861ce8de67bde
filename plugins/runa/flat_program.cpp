#include "plugins/runa/flat_program.h"

#include <algorithm>
#include <span>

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
    for (const FunctionBlock& block : level.blocks) steps.push_back({.kind = Step::Kind::kBlock, .block = &block});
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

void note_uses(const std::vector<Step>& steps, CellUses& writes, CellUses& reads) {
  for (std::uint32_t at = 0; at < steps.size(); ++at) {
    const Step& step = steps[at];
    switch (step.kind) {
      case Step::Kind::kCopy:
        reads.add(step.copy.from, at);
        writes.add(step.copy.to, at);
        break;
      case Step::Kind::kFunction:
        for (std::uint32_t i = 0; i < step.function->input_count; ++i)
          reads.add({ValueType::kLreal, step.function->first_input + i}, at);
        writes.add({ValueType::kLreal, step.function->output}, at);
        break;
      case Step::Kind::kBlock: {
        // SR and RS read their output too.
        const BlockLayout& layout = block_layout(step.block->kind);
        for (std::size_t i = 0; i < layout.inputs.size(); ++i) reads.add({layout.inputs[i].type, step.block->in[i]}, at);
        for (std::size_t i = 0; i < layout.outputs.size(); ++i) {
          reads.add({layout.outputs[i].type, step.block->out[i]}, at);
          writes.add({layout.outputs[i].type, step.block->out[i]}, at);
        }
        break;
      }
    }
  }
  writes.sort();
  reads.sort();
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
    flat.ops.push_back({OpKind::kCopies, step.copy_kind, step.bool_inversion,
                        static_cast<std::uint32_t>(flat.copies.size()), 1, 0, {}, {}});
  }
  flat.copies.push_back(step.copy);
}

void add_function_op(FlatProgram& flat, const FunctionObject& function, const std::vector<std::uint32_t>& targets) {
  Op op{OpKind::kZeroFunction, {}, {}, function.first_input, function.input_count, function.output, {}, {}};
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
            {OpKind::kFunctionBlock, {}, {}, static_cast<std::uint32_t>(flat.blocks.size()), 0, 0, {}, {}});
        flat.blocks.push_back(*step.block);
        break;
    }
  }
  flat.ops.push_back({OpKind::kEnd, {}, {}, 0, 0, 0, {}, {}});
  return flat;
}

}  // namespace zelta::runa
