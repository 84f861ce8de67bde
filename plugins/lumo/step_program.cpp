// SPDX-License-Identifier: Apache-2.0
#include "plugins/lumo/step_program.h"

#include <algorithm>
#include <array>
#include <bit>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/op_pairs.h"
#include "plugins/lumo/op_handler_parts.h"
#include "plugins/lumo/pair_handlers.h"

namespace zelta::lumo {

namespace {

constexpr std::uint16_t kSelCode = 37;

double read_value(const Argument& argument) {
  switch (argument.read) {
    case Read::kInvert: return read_as<Read::kInvert>(*argument.value);
    case Read::kToBool: return read_as<Read::kToBool>(*argument.value);
    case Read::kPlain: break;
  }
  return *argument.value;
}

// The op after the last of a run: it ends the run.
void end_of_run(const Op*, ClockMs, double, double) {}

template <Read R, Source S>
void copy(const Op* op, ClockMs clock_ms, double last, double before) {
  const OpHandler next = next_handler(op);
  const double value = argument(Pin<R, S>{}, op->in[0], last, before);
  store_and_run_next(op, next, clock_ms, value, last);
}

template <BuiltinFn F, typename... P>
void call(const Op* op, ClockMs clock_ms, double last, double before) {
  const OpHandler next = next_handler(op);
  const double result = call_with<F, P...>(op, clock_ms, last, before, std::index_sequence_for<P...>{});
  store_and_run_next(op, next, clock_ms, result, last);
}

// Any call, through its function pointer and argument list.
double wide_result(const Op* op, ClockMs clock_ms) {
  double x[kMaxPins];
  for (std::uint32_t i = 0; i < op->count; ++i) x[i] = read_value(op->arguments[i]);
  return op->function(x, op->count, clock_ms);
}

void wide_call(const Op* op, ClockMs clock_ms, double last, double) {
  const OpHandler next = next_handler(op);
  const double result = wide_result(op, clock_ms);
  store_and_run_next(op, next, clock_ms, result, last);
}

// A wide call of F on N arguments all read as they are: the function is
// inlined and its loops run a known number of times.
template <BuiltinFn F, std::size_t... I>
inline double plain_wide_result(const Op* op, ClockMs clock_ms, std::index_sequence<I...>) {
  const double x[] = {*op->arguments[I].value...};
  return F(x, sizeof...(I), clock_ms);
}

template <BuiltinFn F, std::size_t N>
void plain_wide_call(const Op* op, ClockMs clock_ms, double last, double) {
  const OpHandler next = next_handler(op);
  const double result = plain_wide_result<F>(op, clock_ms, std::make_index_sequence<N>{});
  store_and_run_next(op, next, clock_ms, result, last);
}

constexpr std::size_t kFirstWide = 4;
constexpr std::size_t kWideCounts = kMaxPins - kFirstWide + 1;

template <std::size_t Code, std::size_t... N>
constexpr std::array<OpHandler, kWideCounts> plain_wide_calls(std::index_sequence<N...>) {
  if constexpr (has_builtin_function(Code)) {
    return {plain_wide_call<kBuiltinFunctions[Code], kFirstWide + N>...};
  } else {
    return {};
  }
}

template <std::size_t... Code>
constexpr auto plain_wide_table(std::index_sequence<Code...>) {
  return std::array<std::array<OpHandler, kWideCounts>, sizeof...(Code)>{
      plain_wide_calls<Code>(std::make_index_sequence<kWideCounts>{})...};
}

// Entry [code][count - 4].
constexpr auto kPlainWideCalls = plain_wide_table(std::make_index_sequence<kBuiltinCodeCount>{});

template <BuiltinFn F, std::size_t MaxCount, bool AnyRead, typename... Fixed>
OpHandler with_pins(const Read* reads, const Source* sources, std::size_t count);

template <BuiltinFn F, std::size_t MaxCount, bool AnyRead, Source S, typename... Fixed>
OpHandler with_read(const Read* reads, const Source* sources, std::size_t count) {
  if constexpr (!AnyRead) {
    return with_pins<F, MaxCount, AnyRead, Fixed..., Pin<Read::kPlain, S>>(reads, sources, count);
  } else {
    switch (reads[sizeof...(Fixed)]) {
      case Read::kInvert:
        return with_pins<F, MaxCount, AnyRead, Fixed..., Pin<Read::kInvert, S>>(reads, sources, count);
      case Read::kToBool:
        return with_pins<F, MaxCount, AnyRead, Fixed..., Pin<Read::kToBool, S>>(reads, sources, count);
      case Read::kPlain: break;
    }
    return with_pins<F, MaxCount, AnyRead, Fixed..., Pin<Read::kPlain, S>>(reads, sources, count);
  }
}

// The handler of F for `count` arguments read and taken as `reads` and
// `sources` say, chosen one argument at a time; at most MaxCount arguments,
// read any way or (AnyRead false) all plain.
template <BuiltinFn F, std::size_t MaxCount, bool AnyRead, typename... Fixed>
OpHandler with_pins(const Read* reads, const Source* sources, std::size_t count) {
  if constexpr (sizeof...(Fixed) > 0) {
    if (count == sizeof...(Fixed)) return call<F, Fixed...>;
  }
  if constexpr (sizeof...(Fixed) < MaxCount) {
    switch (sources[sizeof...(Fixed)]) {
      case Source::kLast: return with_read<F, MaxCount, AnyRead, Source::kLast, Fixed...>(reads, sources, count);
      case Source::kBefore: return with_read<F, MaxCount, AnyRead, Source::kBefore, Fixed...>(reads, sources, count);
      case Source::kMemory: break;
    }
    return with_read<F, MaxCount, AnyRead, Source::kMemory, Fixed...>(reads, sources, count);
  }
  return nullptr;
}

// The handler made for built-in Code on these arguments, or null where the
// wide call serves: one and two arguments read any way, SEL's three read any
// way, three plain arguments of the others.
template <std::size_t Code>
OpHandler handler_for_code(const Read* reads, const Source* sources, std::size_t count) {
  if constexpr (!has_builtin_function(Code)) {
    return nullptr;
  } else {
    constexpr BuiltinFn F = kBuiltinFunctions[Code];
    constexpr std::size_t kMaxMixed = Code == kSelCode ? 3 : 2;
    if (count <= kMaxMixed) return with_pins<F, kMaxMixed, true>(reads, sources, count);
    const bool plain = std::all_of(reads, reads + count, [](Read r) { return r == Read::kPlain; });
    if (count == 3 && plain) return with_pins<F, 3, false>(reads, sources, count);
    return nullptr;
  }
}

template <std::size_t... Code>
OpHandler handler_for(std::uint16_t code, const Read* reads, const Source* sources, std::size_t count,
                      std::index_sequence<Code...>) {
  static constexpr OpHandler (*kHandlers[])(const Read*, const Source*, std::size_t) = {handler_for_code<Code>...};
  return kHandlers[code](reads, sources, count);
}

OpHandler call_handler(std::uint16_t code, const Read* reads, const Source* sources, std::size_t count) {
  return handler_for(code, reads, sources, count, std::make_index_sequence<kBuiltinCodeCount>{});
}

template <Source S>
OpHandler copy_handler(Read read) {
  switch (read) {
    case Read::kInvert: return copy<Read::kInvert, S>;
    case Read::kToBool: return copy<Read::kToBool, S>;
    case Read::kPlain: break;
  }
  return copy<Read::kPlain, S>;
}

OpHandler copy_handler(Read read, Source source) {
  switch (source) {
    case Source::kLast: return copy_handler<Source::kLast>(read);
    case Source::kBefore: return copy_handler<Source::kBefore>(read);
    case Source::kMemory: break;
  }
  return copy_handler<Source::kMemory>(read);
}

// Where each argument of ops[i] is taken from.
std::array<Source, 3> sources_of(const std::vector<Op>& ops, std::size_t i) {
  std::array<Source, 3> sources{};
  const Op& op = ops[i];
  if (op.kind == OpKind::kWideCall) return sources;
  for (std::size_t pin = 0; pin < op.count; ++pin) {
    if (i >= 1 && op.in[pin] == ops[i - 1].out) {
      sources[pin] = Source::kLast;
    } else if (i >= 2 && op.in[pin] == ops[i - 2].out) {
      sources[pin] = Source::kBefore;
    }
  }
  return sources;
}

// A wide call of four or more arguments all read as they are has a handler
// made for its function and count; any other the general one.
OpHandler wide_handler(const Op& wide) {
  const bool plain = std::all_of(wide.arguments, wide.arguments + wide.count,
                                 [](const Argument& a) { return a.read == Read::kPlain; });
  const OpHandler made =
      plain && wide.count >= kFirstWide ? kPlainWideCalls[wide.code][wide.count - kFirstWide] : nullptr;
  return made ? made : wide_call;
}

// Every op's handler, made for its kind, its reads and the arguments that
// the two ops before it hand on; where two neighbouring calls make a pair,
// the first runs both.
void choose_handlers(StepProgram& program) {
  std::vector<std::array<Source, 3>> sources(program.ops.size());
  for (std::size_t i = 0; i < program.ops.size(); ++i) {
    Op& op = program.ops[i];
    sources[i] = sources_of(program.ops, i);
    switch (op.kind) {
      case OpKind::kCopy: op.run = copy_handler(op.reads[0], sources[i][0]); break;
      case OpKind::kCall: op.run = call_handler(op.code, op.reads.data(), sources[i].data(), op.count); break;
      case OpKind::kWideCall: op.run = wide_handler(op); break;
    }
  }
  const std::vector<bool> starts =
      pair_starts(program.ops.size(), [&](std::size_t i) { return may_pair(program.ops[i]); });
  for (std::size_t i = 0; i < program.ops.size(); ++i) {
    if (starts[i]) {
      program.ops[i].run = pair_handler(program.ops[i], program.ops[i + 1], sources[i].data(), sources[i + 1].data());
    }
  }
}

bool is_copy(const Instruction& instruction) { return !instruction.is_call; }

BuiltinFn function_of(const Instruction& call) {
  return call.code < kBuiltinCodeCount && call.count > 0 && call.count <= kMaxPins ? kBuiltinFunctions[call.code]
                                                                                   : nullptr;
}

// Values only ever written by functions that give -1 or 0, or by copies
// that invert or read as BOOL: reading one as BOOL changes nothing.
std::unordered_set<const double*> bool_valued(const std::vector<Instruction>& instructions) {
  std::unordered_set<const double*> only_bool, other;
  for (const Instruction& i : instructions) {
    const bool gives_bool = is_copy(i) ? i.read != Read::kPlain : gives_bool_value(i.code);
    (gives_bool ? only_bool : other).insert(i.out);
  }
  for (const double* value : other) only_bool.erase(value);
  return only_bool;
}

bool is_copy_op(const Op& op) { return op.kind == OpKind::kCopy; }

// Calls `f` with every value the op reads.
template <typename F>
void for_each_read(const Op& op, F f) {
  if (is_copy_op(op)) {
    f(op.in[0]);
  } else if (op.kind == OpKind::kWideCall) {
    for (std::uint32_t i = 0; i < op.count; ++i) f(op.arguments[i].value);
  } else {
    for (std::uint32_t i = 0; i < op.count; ++i) f(op.in[i]);
  }
}

// A call whose result is copied as it is right after the call, by the only
// copy that writes its destination, writes the destination itself: the two
// values are equal at every moment outside the step between the call and the
// copy, so everything that reads the result reads the destination instead.
void store_results_where_copied(StepProgram& program, const std::unordered_set<const double*>& observed) {
  std::unordered_map<const double*, int> writers;
  for (const Op& op : program.ops) ++writers[op.out];
  std::unordered_map<const double*, double*> moved;  // result -> its destination
  std::vector<Op> kept;
  for (std::size_t i = 0; i < program.ops.size(); ++i) {
    Op op = program.ops[i];
    if (!is_copy_op(op) && i + 1 < program.ops.size()) {
      const Op& next = program.ops[i + 1];
      const bool only_this_copy = writers[op.out] == 1 && writers[next.out] == 1;
      const bool plain_copy = is_copy_op(next) && next.reads[0] == Read::kPlain;
      if (plain_copy && next.in[0] == op.out && !observed.contains(op.out) && only_this_copy) {
        moved[op.out] = next.out;
        op.out = next.out;
        ++i;
      }
    }
    kept.push_back(op);
  }
  auto redirect = [&](const double*& value) {
    const auto found = moved.find(value);
    if (found != moved.end()) value = found->second;
  };
  for (Op& op : kept) {
    for (const double*& in : op.in) redirect(in);
  }
  for (Argument& argument : program.arguments) redirect(argument.value);
  program.ops = std::move(kept);
}

std::vector<ItemCopy>& copies_reading(ItemCopies& copies, Read read) {
  switch (read) {
    case Read::kInvert: return copies.inverted;
    case Read::kToBool: return copies.to_bool;
    case Read::kPlain: break;
  }
  return copies.plain;
}

// A copy whose destination no op reads and no other op writes, from a source
// no later op writes, gives the same value at the end of the step: the
// copies of nested schemes' items to and from their parents go there.
void defer_item_copies(StepProgram& program) {
  std::unordered_set<const double*> read;
  std::unordered_map<const double*, int> writers;
  std::unordered_map<const double*, std::size_t> last_write;
  for (std::size_t i = 0; i < program.ops.size(); ++i) {
    const Op& op = program.ops[i];
    for_each_read(op, [&](const double* value) { read.insert(value); });
    ++writers[op.out];
    last_write[op.out] = i;
  }
  std::vector<Op> kept;
  for (std::size_t i = 0; i < program.ops.size(); ++i) {
    const Op& op = program.ops[i];
    const auto source_written = last_write.find(op.in[0]);
    if (is_copy_op(op) && !read.contains(op.out) && writers[op.out] == 1 &&
        (source_written == last_write.end() || source_written->second < i)) {
      copies_reading(program.item_copies, op.reads[0]).push_back(ItemCopy{op.in[0], op.out});
    } else {
      kept.push_back(op);
    }
  }
  program.ops = std::move(kept);
}

// TRUE (-1) where `is_true`, else FALSE (0), by a mask: an item copy's result
// is on no op's path, so nothing waits for it, but a branch on a value that
// changes from step to step would be mispredicted.
inline double bool_by_mask(bool is_true) {
  return std::bit_cast<double>(-static_cast<std::uint64_t>(is_true) & std::bit_cast<std::uint64_t>(-1.0));
}

// No item copy reads what another writes, so they may run in any order: each
// way of reading in a loop of its own.
void copy_items(const ItemCopies& copies) {
  for (const ItemCopy& c : copies.plain) *c.to = *c.from;
  for (const ItemCopy& c : copies.inverted) *c.to = bool_by_mask(*c.from == 0.0);
  for (const ItemCopy& c : copies.to_bool) *c.to = bool_by_mask(*c.from != 0.0);
}

// The read of a value read `outer` way whose writer read its own source
// `inner` way.
Read composed(Read outer, Read inner) {
  if (outer == Read::kPlain) return inner;
  if (inner == Read::kPlain) return outer;
  // Both give -1 or 0: inverting twice tests for non-zero, and a BOOL read of
  // an inversion changes nothing.
  if (outer == Read::kInvert && inner == Read::kInvert) return Read::kToBool;
  return outer == Read::kToBool ? inner : Read::kInvert;
}

// What every instruction reads (a copy its source, a call its pins), each
// read followed back through the copies that wrote it in this step: where a
// copy wrote the value read and nothing has written that copy's source
// since, the source is read instead.
std::vector<std::vector<Argument>> follow_copies(const std::vector<Instruction>& instructions) {
  std::vector<std::vector<Argument>> reads(instructions.size());
  std::unordered_map<const double*, std::size_t> last_write;  // so far, by position
  auto follow = [&](Argument read) {
    const auto writer = last_write.find(read.value);
    if (writer == last_write.end() || !is_copy(instructions[writer->second])) return read;
    const Argument source = reads[writer->second][0];
    // A source written since, or by the copy itself (an inverting copy of a
    // value onto itself), no longer holds what the copy read.
    const auto source_written = last_write.find(source.value);
    if (source_written != last_write.end() && source_written->second >= writer->second) return read;
    return Argument{source.value, composed(read.read, source.read)};
  };
  for (std::size_t j = 0; j < instructions.size(); ++j) {
    const Instruction& instruction = instructions[j];
    if (is_copy(instruction)) {
      reads[j].push_back(follow({instruction.in, instruction.read}));
    } else if (function_of(instruction)) {
      for (std::uint32_t pin = 0; pin < instruction.count; ++pin) {
        reads[j].push_back(follow({instruction.in + pin, Read::kPlain}));
      }
    }
    last_write[instruction.out] = j;
  }
  return reads;
}

// Which instructions matter: those that write an observed value or a value
// some instruction that matters reads.
std::vector<bool> find_live(const std::vector<Instruction>& instructions,
                            const std::vector<std::vector<Argument>>& reads,
                            const std::unordered_set<const double*>& observed) {
  std::unordered_map<const double*, int> readers;
  std::unordered_multimap<const double*, std::size_t> writers;
  for (std::size_t j = 0; j < instructions.size(); ++j) {
    for (const Argument& read : reads[j]) ++readers[read.value];
    writers.emplace(instructions[j].out, j);
  }
  std::vector<bool> live(instructions.size(), true);
  std::vector<std::size_t> dead;
  auto unused = [&](const double* value) { return !observed.contains(value) && readers[value] == 0; };
  for (std::size_t j = 0; j < instructions.size(); ++j) {
    if (unused(instructions[j].out)) dead.push_back(j);
  }
  while (!dead.empty()) {
    const std::size_t j = dead.back();
    dead.pop_back();
    if (!live[j]) continue;
    live[j] = false;
    for (const Argument& read : reads[j]) {
      if (--readers[read.value] == 0 && unused(read.value)) {
        const auto [first, last] = writers.equal_range(read.value);
        for (auto w = first; w != last; ++w) dead.push_back(w->second);
      }
    }
  }
  return live;
}

// The step with every call that gives its first input, as it is or inverted
// (NOT), made a copy of that input read so, which the folding of copies then
// follows through.
std::vector<Instruction> with_copies_for_copying_calls(std::vector<Instruction> instructions) {
  for (Instruction& i : instructions) {
    if (is_copy(i) || !function_of(i)) continue;
    if (gives_first_input(i.code)) {
      i = Instruction{false, i.in, i.out, 0, 0, Read::kPlain};
    } else if (gives_first_input_inverted(i.code)) {
      i = Instruction{false, i.in, i.out, 0, 0, Read::kInvert};
    }
  }
  return instructions;
}

}  // namespace

StepProgram compile_program(const std::vector<Instruction>& given_instructions,
                            const std::unordered_set<const double*>& observed) {
  const std::vector<Instruction> instructions = with_copies_for_copying_calls(given_instructions);
  const std::unordered_set<const double*> bools = bool_valued(instructions);
  auto plain_if_bool = [&](Argument a) {
    if (a.read == Read::kToBool && bools.contains(a.value)) a.read = Read::kPlain;
    return a;
  };
  const std::vector<std::vector<Argument>> reads = follow_copies(instructions);
  const std::vector<bool> live = find_live(instructions, reads, observed);

  constexpr std::array<Source, kMaxPins> kFromMemory{};
  StepProgram program;
  std::vector<std::pair<std::size_t, std::size_t>> wide;  // op, first argument
  for (std::size_t j = 0; j < instructions.size(); ++j) {
    const Instruction& instruction = instructions[j];
    if (is_copy(instruction)) {
      if (!live[j]) continue;
      const Argument source = plain_if_bool(reads[j][0]);
      program.ops.push_back(
          Op{nullptr, instruction.out, {source.value}, nullptr, nullptr, 1, 0, OpKind::kCopy, {source.read}});
      continue;
    }
    const BuiltinFn function = function_of(instruction);
    if (!function) {
      program.complete = false;
      continue;
    }
    if (!live[j]) continue;
    std::array<Argument, kMaxPins> arguments{};
    std::array<Read, kMaxPins> pin_reads{};
    for (std::uint32_t pin = 0; pin < instruction.count; ++pin) {
      arguments[pin] = plain_if_bool(reads[j][pin]);
      pin_reads[pin] = arguments[pin].read;
    }
    Op op{nullptr,          instruction.out, {}, nullptr, function, static_cast<std::uint16_t>(instruction.count),
          instruction.code, OpKind::kCall,   {}};
    if (call_handler(instruction.code, pin_reads.data(), kFromMemory.data(), instruction.count)) {
      for (std::uint32_t pin = 0; pin < instruction.count; ++pin) {
        op.in[pin] = arguments[pin].value;
        op.reads[pin] = arguments[pin].read;
      }
    } else {
      op.kind = OpKind::kWideCall;
      wide.emplace_back(program.ops.size(), program.arguments.size());
      program.arguments.insert(program.arguments.end(), arguments.begin(), arguments.begin() + instruction.count);
    }
    program.ops.push_back(op);
  }
  // The argument list has its final place only now.
  for (const auto& [op, first] : wide) program.ops[op].arguments = program.arguments.data() + first;
  store_results_where_copied(program, observed);
  defer_item_copies(program);
  choose_handlers(program);
  Op stop{};
  stop.run = end_of_run;
  program.runs = in_runs(program.ops, stop);
  return program;
}

void run_program(const StepProgram& program, ClockMs clock_ms) {
  const Op* const ops = program.ops.data();
  const std::size_t count = program.ops.size();
  const Op* run = program.runs.data();
  for (std::size_t first = 0; first < count; first += kOpsPerRun, run += kOpsPerRun + 1) {
    // What the two ops before the run stored, as they would have handed it on.
    const double last = first >= 1 ? *ops[first - 1].out : 0.0;
    const double before = first >= 2 ? *ops[first - 2].out : 0.0;
    run->run(run, clock_ms, last, before);
  }
  copy_items(program.item_copies);
}

}  // namespace zelta::lumo
