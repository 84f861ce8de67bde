#include "plugins/lumo/step_program.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace zelta::lumo {

namespace {

constexpr std::uint16_t kSelCode = 37;

template <Read R>
inline double read_value(const double* value) {
  if constexpr (R == Read::kInvert) {
    return *value == 0 ? -1.0 : 0.0;
  } else if constexpr (R == Read::kToBool) {
    return *value != 0 ? -1.0 : 0.0;
  } else {
    return *value;
  }
}

double read_value(const Argument& argument) {
  switch (argument.read) {
    case Read::kInvert: return read_value<Read::kInvert>(argument.value);
    case Read::kToBool: return read_value<Read::kToBool>(argument.value);
    case Read::kPlain: break;
  }
  return *argument.value;
}

// Each handler ends by running the next op of its run, as a tail call the
// compiler turns into a jump: every handler then has a jump of its own, whose
// target the processor learns, where one loop would share one between all.
inline void run_next(const Op* op, const Op* end, ClockMs clock_ms) {
  if (++op != end) op->run(op, end, clock_ms);
}

template <Read R>
void copy(const Op* op, const Op* end, ClockMs clock_ms) {
  *op->out = read_value<R>(op->in[0]);
  run_next(op, end, clock_ms);
}

// A call of F on up to three arguments, each read its own way: the function
// is inlined and its loops run a known number of times.
template <BuiltinFn F, Read... R, std::size_t... I>
inline double call_with(const Op* op, ClockMs clock_ms, std::index_sequence<I...>) {
  const double x[] = {read_value<R>(op->in[I])...};
  return F(x, sizeof...(R), clock_ms);
}

template <BuiltinFn F, Read... R>
void call(const Op* op, const Op* end, ClockMs clock_ms) {
  *op->out = call_with<F, R...>(op, clock_ms, std::make_index_sequence<sizeof...(R)>{});
  run_next(op, end, clock_ms);
}

// Any call, through its function pointer and argument list.
double wide_result(const Op* op, ClockMs clock_ms) {
  double x[kMaxPins];
  for (std::uint32_t i = 0; i < op->count; ++i) x[i] = read_value(op->arguments[i]);
  return op->function(x, op->count, clock_ms);
}

void wide_call(const Op* op, const Op* end, ClockMs clock_ms) {
  *op->out = wide_result(op, clock_ms);
  run_next(op, end, clock_ms);
}

// The handler of F for `count` arguments read as `reads` say, chosen one
// argument at a time; at most MaxCount arguments.
template <BuiltinFn F, std::size_t MaxCount, Read... Fixed>
OpHandler with_reads(const Read* reads, std::size_t count) {
  if constexpr (sizeof...(Fixed) > 0) {
    if (count == sizeof...(Fixed)) return call<F, Fixed...>;
  }
  if constexpr (sizeof...(Fixed) < MaxCount) {
    switch (reads[sizeof...(Fixed)]) {
      case Read::kPlain: return with_reads<F, MaxCount, Fixed..., Read::kPlain>(reads, count);
      case Read::kInvert: return with_reads<F, MaxCount, Fixed..., Read::kInvert>(reads, count);
      case Read::kToBool: return with_reads<F, MaxCount, Fixed..., Read::kToBool>(reads, count);
    }
  }
  return nullptr;
}

// The handler made for built-in Code on these arguments, or null where the
// wide call serves: one and two arguments read any way, SEL's three read any
// way, three plain arguments of the others.
template <std::size_t Code>
OpHandler handler_for_code(const Read* reads, std::size_t count) {
  if constexpr (!has_builtin_function(Code)) {
    return nullptr;
  } else {
    constexpr BuiltinFn F = kBuiltinFunctions[Code];
    constexpr std::size_t kMaxMixed = Code == kSelCode ? 3 : 2;
    if (count <= kMaxMixed) return with_reads<F, kMaxMixed>(reads, count);
    const bool plain = std::all_of(reads, reads + count, [](Read r) { return r == Read::kPlain; });
    if (count == 3 && plain) return call<F, Read::kPlain, Read::kPlain, Read::kPlain>;
    return nullptr;
  }
}

template <std::size_t... Code>
OpHandler handler_for(std::uint16_t code, const Read* reads, std::size_t count, std::index_sequence<Code...>) {
  static constexpr OpHandler (*kHandlers[])(const Read*, std::size_t) = {handler_for_code<Code>...};
  return kHandlers[code](reads, count);
}

OpHandler copy_handler(Read read) {
  switch (read) {
    case Read::kInvert: return copy<Read::kInvert>;
    case Read::kToBool: return copy<Read::kToBool>;
    case Read::kPlain: break;
  }
  return copy<Read::kPlain>;
}

bool is_copy(const Instruction& instruction) { return !instruction.is_call; }

BuiltinFn function_of(const Instruction& call) {
  return call.code < kBuiltinCodeCount && call.count > 0 && call.count <= kMaxPins ? kBuiltinFunctions[call.code]
                                                                                   : nullptr;
}

// Values only ever written by functions that give -1 or 0: reading one as
// BOOL changes nothing.
std::unordered_set<const double*> bool_valued(const std::vector<Instruction>& instructions) {
  std::unordered_set<const double*> only_bool, other;
  for (const Instruction& i : instructions) {
    (!is_copy(i) && gives_bool_value(i.code) ? only_bool : other).insert(i.out);
  }
  for (const double* value : other) only_bool.erase(value);
  return only_bool;
}

bool is_copy_op(const Op& op) {
  return op.run == copy<Read::kPlain> || op.run == copy<Read::kInvert> || op.run == copy<Read::kToBool>;
}

// Calls `f` with every value the op reads.
template <typename F>
void for_each_read(const Op& op, F f) {
  if (is_copy_op(op)) {
    f(op.in[0]);
  } else if (op.run == wide_call) {
    for (std::uint32_t i = 0; i < op.count; ++i) f(op.arguments[i].value);
  } else {
    for (std::uint32_t i = 0; i < op.count; ++i) f(op.in[i]);
  }
}

Read read_of_copy(const Op& op) {
  if (op.run == copy<Read::kInvert>) return Read::kInvert;
  return op.run == copy<Read::kToBool> ? Read::kToBool : Read::kPlain;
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
      if (next.run == copy<Read::kPlain> && next.in[0] == op.out && !observed.contains(op.out) && only_this_copy) {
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
      program.item_copies.push_back(ItemCopy{{op.in[0], read_of_copy(op)}, op.out});
    } else {
      kept.push_back(op);
    }
  }
  program.ops = std::move(kept);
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
    const auto source_written = last_write.find(source.value);
    if (source_written != last_write.end() && source_written->second > writer->second) return read;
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

}  // namespace

StepProgram compile_program(const std::vector<Instruction>& instructions,
                            const std::unordered_set<const double*>& observed) {
  const std::unordered_set<const double*> bools = bool_valued(instructions);
  auto plain_if_bool = [&](Argument a) {
    if (a.read == Read::kToBool && bools.contains(a.value)) a.read = Read::kPlain;
    return a;
  };
  const std::vector<std::vector<Argument>> reads = follow_copies(instructions);
  const std::vector<bool> live = find_live(instructions, reads, observed);

  StepProgram program;
  std::vector<std::pair<std::size_t, std::size_t>> wide;  // op, first argument
  for (std::size_t j = 0; j < instructions.size(); ++j) {
    const Instruction& instruction = instructions[j];
    if (is_copy(instruction)) {
      if (!live[j]) continue;
      const Argument source = plain_if_bool(reads[j][0]);
      program.ops.push_back(Op{copy_handler(source.read), instruction.out, {source.value}, nullptr, nullptr, 0});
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
    Op op{handler_for(instruction.code, pin_reads.data(), instruction.count,
                      std::make_index_sequence<kBuiltinCodeCount>{}),
          instruction.out, {}, nullptr, function, instruction.count};
    if (op.run) {
      for (std::uint32_t pin = 0; pin < instruction.count; ++pin) op.in[pin] = arguments[pin].value;
    } else {
      op.run = wide_call;
      wide.emplace_back(program.ops.size(), program.arguments.size());
      program.arguments.insert(program.arguments.end(), arguments.begin(), arguments.begin() + instruction.count);
    }
    program.ops.push_back(op);
  }
  // The argument list has its final place only now.
  for (const auto& [op, first] : wide) program.ops[op].arguments = program.arguments.data() + first;
  store_results_where_copied(program, observed);
  defer_item_copies(program);
  return program;
}

void run_program(const StepProgram& program, ClockMs clock_ms) {
  // Runs of a bounded length, so that a build that does not turn the tail
  // calls into jumps still needs little stack.
  constexpr std::size_t kRun = 64;
  const Op* const ops = program.ops.data();
  const std::size_t count = program.ops.size();
  for (std::size_t first = 0; first < count; first += kRun) {
    ops[first].run(ops + first, ops + std::min(first + kRun, count), clock_ms);
  }
  for (const ItemCopy& copy : program.item_copies) *copy.to = read_value(copy.from);
}

}  // namespace zelta::lumo
