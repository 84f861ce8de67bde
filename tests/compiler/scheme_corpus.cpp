// SPDX-License-Identifier: Apache-2.0
#include "tests/compiler/scheme_corpus.h"

#include <algorithm>
#include <numeric>
#include <random>

#include "core/scheme_builder.h"

namespace zelta::testing_support {

namespace {

// When a function's result is certain to be -1 or 0.
enum class Result {
  kNumber,   // never
  kBool,     // always (comparisons, NOT)
  kAllBool,  // when every pin is (AND, OR, XOR, MOVE, MAX, MIN)
  kSelect,   // when both data pins are (SEL)
};

struct Function {
  const char* name;
  int min_pins, max_pins;
  Result result;
};

const std::vector<Function> kLogic = {
    {"AND", 1, 4, Result::kAllBool}, {"OR", 1, 4, Result::kAllBool}, {"XOR", 1, 3, Result::kAllBool},
    {"NOT", 1, 1, Result::kBool},    {"SEL", 3, 3, Result::kSelect}, {"MOVE", 1, 1, Result::kAllBool},
    {"EQ", 2, 2, Result::kBool},     {"NE", 2, 2, Result::kBool},
};

const std::vector<Function> kArithmetic = {
    {"ADD", 1, 5, Result::kNumber},         {"MUL", 1, 3, Result::kNumber},
    {"SUB", 2, 2, Result::kNumber},         {"DIV", 2, 2, Result::kNumber},
    {"MOD", 2, 2, Result::kNumber},         {"ABS", 1, 1, Result::kNumber},
    {"EXPT", 2, 2, Result::kNumber},        {"SQRT", 1, 1, Result::kNumber},
    {"LN", 1, 1, Result::kNumber},          {"LOG", 1, 1, Result::kNumber},
    {"EXP", 1, 1, Result::kNumber},         {"SIN", 1, 1, Result::kNumber},
    {"COS", 1, 1, Result::kNumber},         {"TAN", 1, 1, Result::kNumber},
    {"ASIN", 1, 1, Result::kNumber},        {"ACOS", 1, 1, Result::kNumber},
    {"ATAN", 1, 1, Result::kNumber},        {"TRUNC", 1, 1, Result::kNumber},
    {"INT_TO_REAL", 1, 1, Result::kNumber}, {"DINT_TO_LREAL", 1, 1, Result::kNumber},
    {"REAL_TO_INT", 1, 1, Result::kNumber}, {"LREAL_TO_DINT", 1, 1, Result::kNumber},
    {"USUB", 1, 3, Result::kNumber},        {"UADD", 1, 3, Result::kNumber},
    {"MAX", 1, 4, Result::kAllBool},        {"MIN", 1, 4, Result::kAllBool},
    {"MOVE", 1, 1, Result::kAllBool},       {"DO_COMPLEX", 2, 2, Result::kNumber},
    {"RE", 1, 1, Result::kNumber},          {"IM", 1, 1, Result::kNumber},
    {"XABS", 1, 1, Result::kNumber},        {"XANGLE", 1, 1, Result::kNumber},
};

const std::vector<Function> kComparison = {
    {"GT", 2, 2, Result::kBool},     {"GE", 2, 2, Result::kBool},     {"LT", 2, 2, Result::kBool},
    {"LE", 2, 2, Result::kBool},     {"EQ", 2, 2, Result::kBool},     {"NE", 2, 2, Result::kBool},
    {"SEL", 3, 3, Result::kSelect},  {"MAX", 2, 3, Result::kAllBool}, {"MIN", 2, 3, Result::kAllBool},
    {"AND", 2, 2, Result::kAllBool}, {"OR", 2, 2, Result::kAllBool},  {"NOT", 1, 1, Result::kBool},
    {"SUB", 2, 2, Result::kNumber},  {"ADD", 2, 2, Result::kNumber},
};

std::vector<Function> joined(const std::vector<Function>& a, const std::vector<Function>& b) {
  std::vector<Function> all = a;
  all.insert(all.end(), b.begin(), b.end());
  return all;
}

// A value a pin can read, and where it comes from on the grid.
struct Value {
  SourceRef ref;
  int column = 0;
  bool boolean = false;        // certain to be -1 or 0
  bool late = false;           // a nested block's output or a temp: may feed a feedback link
  bool feedback_only = false;  // read over feedback links alone
};

// What a written scheme offers as a block type.
struct BlockType {
  std::string name;
  std::vector<std::string> input_types;
  std::vector<bool> boolean_outputs;
};

struct Recipe {
  std::vector<std::pair<std::string, std::string>> inputs;     // name, type
  std::vector<std::pair<std::string, std::string>> constants;  // type, text
  std::vector<Function> functions;
  std::vector<BlockType> nested;  // types that blocks may have besides the functions
  int blocks = 10;
  int outputs = 4;
  bool loops = false;  // feedback into nested blocks, and loops through temps
};

constexpr int kColumnStep = 8;

// Builds a scheme whose blocks stand left to right in the order they are
// planned, each reading values to its left, so that no link between
// functions feeds back; stored in the block table in a shuffled order, so
// that the link order comes from counting.
class DiagramPlan {
 public:
  DiagramPlan(const std::string& name, const Recipe& recipe, std::mt19937& random)
      : name_(name), recipe_(recipe), random_(random), builder_(name) {
    stored_at_.resize(static_cast<std::size_t>(recipe.blocks) * 3);  // room for the blocks of temp loops
    std::iota(stored_at_.begin(), stored_at_.end(), 0);
    std::shuffle(stored_at_.begin(), stored_at_.end(), random_);
  }

  BlockType write() {
    int row = 0;
    for (const auto& [name, type] : recipe_.inputs) {
      inputs_.push_back(type);
      pool_.push_back({builder_.input(name, type, 0, row), 0, type == "BOOL"});
      row += 2;
    }
    for (const auto& [type, text] : recipe_.constants) {
      pool_.push_back({builder_.constant(type, text, 0, row), 0, type == "BOOL"});
      row += 2;
    }
    // With loops, the first nested block reads the last one over a feedback
    // link, and nothing else reads the last one.
    if (recipe_.loops) plan_nested_block(true, false);
    for (int i = 0; i < recipe_.blocks; ++i) {
      if (recipe_.loops && i % 4 == 3) {
        plan_temp_loop();
      } else if (!recipe_.nested.empty() && pick(3) == 0) {
        plan_nested_block();
      } else {
        pool_.push_back(plan_function(pick_from(recipe_.functions)));
        if (pick(4) == 0) through_temp();
      }
    }
    if (recipe_.loops) plan_nested_block(false, true);
    connect_late_pins();
    return emit();
  }

 private:
  struct PlannedBlock {
    std::string type;
    int column = 0;
    std::vector<SourceRef> pins;
  };

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  template <typename T>
  const T& pick_from(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))];
  }
  int next_column() const { return kColumnStep * (1 + static_cast<int>(blocks_.size())); }
  int stored(std::size_t logical) const { return stored_at_[logical]; }

  // A value to the left: mostly an input or a recent block, now and then a
  // constant; inverted now and then (never a constant: the compiled code
  // writes a constant as it is, whatever the link mode). With `boolean`, only
  // a value that is -1 or 0.
  std::pair<SourceRef, bool> pick_pin_source(bool boolean = false) {
    std::vector<const Value*> constants, recent, others;
    for (std::size_t i = 0; i < pool_.size(); ++i) {
      const Value& value = pool_[i];
      if (boolean && !value.boolean) continue;
      if (value.ref.kind == kSourceConstant) {
        constants.push_back(&value);
      } else if (i + 4 >= pool_.size()) {
        recent.push_back(&value);
      } else {
        others.push_back(&value);
      }
    }
    const int choice = pick(10);
    const std::vector<const Value*>& from = choice == 0 && !constants.empty() ? constants
                                            : choice < 5 && !recent.empty()   ? recent
                                            : !others.empty()                 ? others
                                            : !recent.empty()                 ? recent
                                                                              : constants;
    const Value& value = from.empty() ? pool_.front() : *pick_from(from);
    if (value.ref.kind != kSourceConstant && pick(4) == 0) return {inverted(value.ref), true};
    return {value.ref, value.boolean};
  }

  // A function block; `first` feeds pin 0 when given. With `boolean`, the
  // other pins read only values that are -1 or 0.
  Value plan_function(const Function& f, const Value* first = nullptr, bool boolean_pins = false) {
    PlannedBlock block{f.name, next_column(), {}};
    const int pins = f.min_pins + pick(f.max_pins - f.min_pins + 1);
    std::vector<bool> boolean;
    for (int p = 0; p < pins; ++p) {
      if (p == 0 && first) {
        block.pins.push_back(first->ref);
        boolean.push_back(first->boolean);
        continue;
      }
      const auto [ref, is_bool] = pick_pin_source(boolean_pins);
      block.pins.push_back(ref);
      boolean.push_back(is_bool);
    }
    const bool all_bool = std::all_of(boolean.begin(), boolean.end(), [](bool b) { return b; });
    bool result = false;
    switch (f.result) {
      case Result::kNumber: break;
      case Result::kBool: result = true; break;
      case Result::kAllBool: result = all_bool; break;
      case Result::kSelect: result = boolean[1] && boolean[2]; break;
    }
    const std::size_t logical = blocks_.size();
    blocks_.push_back(block);
    return {block_output(stored(logical)), block.column, result};
  }

  // The last function's value is read through a temp from now on.
  void through_temp() {
    Value& value = pool_.back();
    temps_.push_back({"T" + std::to_string(temps_.size()), value.boolean ? "BOOL" : "LREAL", value.ref});
    value.ref = SourceRef{kLinkDirect, kSourceTemp, static_cast<std::uint8_t>(temps_.size() - 1)};
    value.late = true;
  }

  void plan_nested_block(bool first_pin_late = false, bool feedback_only = false) {
    const BlockType& type = pick_from(recipe_.nested);
    PlannedBlock block{type.name, next_column(), {}};
    const std::size_t logical = blocks_.size();
    for (std::size_t p = 0; p < type.input_types.size(); ++p) {
      if ((p == 0 && first_pin_late) || (recipe_.loops && !feedback_only && pick(2) == 0)) {
        late_pins_.push_back({logical, p});
        block.pins.push_back(unconnected());
      } else {
        block.pins.push_back(pick_pin_source().first);
      }
    }
    blocks_.push_back(block);
    for (std::size_t out = 0; out < type.boolean_outputs.size(); ++out) {
      pool_.push_back({block_output(stored(logical), static_cast<int>(out)), block.column, type.boolean_outputs[out],
                       true, feedback_only});
    }
  }

  // A temp that feeds the first of a chain of functions, each read once, the
  // last of which drives the temp: a value carried from step to step.
  void plan_temp_loop() {
    const bool boolean = pick(2) == 0;
    const std::uint8_t temp = static_cast<std::uint8_t>(temps_.size());
    const Value state{SourceRef{kLinkDirect, kSourceTemp, temp}, 0, boolean};
    temps_.push_back({"S" + std::to_string(temp), boolean ? "BOOL" : "LREAL", unconnected()});
    const std::vector<Function> chain =
        boolean ? std::vector<Function>{{"XOR", 2, 2, Result::kAllBool}, {"AND", 2, 2, Result::kAllBool}}
                : std::vector<Function>{
                      {"ADD", 2, 3, Result::kNumber}, {"MIN", 2, 2, Result::kNumber}, {"MAX", 2, 2, Result::kNumber}};
    Value link = state;
    for (const Function& f : chain) link = plan_function(f, &link, boolean);
    temps_[temp].driver = link.ref;
    pool_.push_back({state.ref, link.column, boolean, true});
  }

  // Pins left open by plan_nested_block read a nested block's output or a temp
  // at or right of their block: feedback links.
  void connect_late_pins() {
    for (const auto& [logical, pin] : late_pins_) {
      std::vector<const Value*> candidates, feedback_only;
      for (const Value& value : pool_) {
        if (!value.late || value.column < blocks_[logical].column) continue;
        candidates.push_back(&value);
        if (value.feedback_only) feedback_only.push_back(&value);
      }
      const bool first = &late_pins_.front().first == &logical;
      blocks_[logical].pins[pin] = first && !feedback_only.empty() ? feedback_only.front()->ref
                                   : candidates.empty()            ? pool_[0].ref
                                                                   : pick_from(candidates)->ref;
    }
  }

  BlockType emit() {
    // Stored positions are a permutation of more slots than there are blocks;
    // compact them, keeping their order.
    std::vector<std::size_t> order(blocks_.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return stored(a) < stored(b); });
    std::vector<int> compact(stored_at_.size(), -1);
    for (std::size_t k = 0; k < order.size(); ++k)
      compact[static_cast<std::size_t>(stored(order[k]))] = static_cast<int>(k);
    auto fix = [&](SourceRef ref) {
      if (ref.mode != kLinkNotConnected && ref.kind <= kMaxBlockKind)
        ref.kind = static_cast<std::uint8_t>(compact[ref.kind]);
      return ref;
    };
    for (std::size_t k = 0; k < order.size(); ++k) {
      const PlannedBlock& block = blocks_[order[k]];
      std::vector<SourceRef> pins;
      for (const SourceRef& pin : block.pins) pins.push_back(fix(pin));
      builder_.block(block.type, "B" + std::to_string(order[k]), block.column, static_cast<int>(order[k] % 60) * 4,
                     pins);
    }
    for (const PlannedTemp& temp : temps_) builder_.temp(temp.name, temp.type, fix(temp.driver));

    BlockType type{name_, inputs_, {}};
    std::vector<const Value*> results;  // what blocks and temps give
    for (const Value& value : pool_) {
      if (value.column > 0 && !value.feedback_only) results.push_back(&value);
    }
    for (int o = 0; o < recipe_.outputs; ++o) {
      // The last value first, then any result.
      const Value& value = results.empty() ? pool_.front() : o == 0 ? *results.back() : *pick_from(results);
      builder_.output("Out" + std::to_string(o), value.boolean ? "BOOL" : "LREAL", 250, o * 2, fix(value.ref));
      type.boolean_outputs.push_back(value.boolean);
    }
    builder_.save(name_ + ".y7");
    return type;
  }

  struct PlannedTemp {
    std::string name, type;
    SourceRef driver;
  };

  std::string name_;
  const Recipe& recipe_;
  std::mt19937& random_;
  SchemeBuilder builder_;
  std::vector<int> stored_at_;  // logical block -> slot of the shuffled table
  std::vector<Value> pool_;
  std::vector<PlannedBlock> blocks_;
  std::vector<PlannedTemp> temps_;
  std::vector<std::pair<std::size_t, std::size_t>> late_pins_;  // logical block, pin
  std::vector<std::string> inputs_;
};

Recipe numbers_recipe(const std::vector<Function>& functions) {
  Recipe r;
  r.inputs = {{"A", "LREAL"}, {"B", "LREAL"}, {"N", "INT"}, {"M", "DINT"}, {"Span", "TIME"}, {"On", "BOOL"}};
  r.constants = {{"LREAL", "2.5"}, {"LREAL", "-3"}, {"INT", "7"}, {"INT", "0"}, {"TIME", "T#1.5s"}, {"TIME", "2"}};
  r.functions = functions;
  return r;
}

// An accumulator with a reset: Sum adds X every step, up to 1000, until R
// clears it; High says whether Sum is over 50.
BlockType write_accumulator(const std::string& name) {
  SchemeBuilder s(name);
  const SourceRef x = s.input("X", "LREAL", 0, 2);
  const SourceRef r = s.input("R", "BOOL", 0, 4);
  const SourceRef top = s.constant("LREAL", "1000", 0, 6);
  const SourceRef zero = s.constant("LREAL", "0", 0, 8);
  const SourceRef fifty = s.constant("LREAL", "50", 0, 10);
  const int add = s.block("ADD", "Add", 10, 2, {unconnected(), x});
  const int clamp = s.block("MIN", "Clamp", 20, 2, {block_output(add), top});
  const int reset = s.block("SEL", "Reset", 30, 2, {r, block_output(clamp), zero});
  const SourceRef sum = s.temp("Total", "LREAL", block_output(reset));
  s.connect(add, 0, sum);
  s.output("Sum", "LREAL", 40, 2, sum);
  s.output("High", "BOOL", 40, 4, block_output(s.block("GT", "Over", 35, 4, {sum, fifty})));
  s.save(name + ".y7");
  return {name, {"LREAL", "BOOL"}, {false, true}};
}

}  // namespace

void write_corpus_scheme(const std::string& name, CorpusKind kind, unsigned seed) {
  std::mt19937 random(seed);
  Recipe recipe;
  switch (kind) {
    case CorpusKind::kLogic:
      recipe.inputs = {{"A", "BOOL"}, {"B", "BOOL"}, {"C", "BOOL"}, {"D", "BOOL"}};
      recipe.constants = {{"BOOL", "TRUE"}, {"BOOL", "0"}};
      recipe.functions = kLogic;
      recipe.blocks = 14;
      break;
    case CorpusKind::kArithmetic: recipe = numbers_recipe(kArithmetic); break;
    case CorpusKind::kComparison:
      recipe = numbers_recipe(kComparison);
      recipe.blocks = 12;
      break;
    case CorpusKind::kNested: {
      Recipe leaf = numbers_recipe(joined(kArithmetic, kComparison));
      leaf.inputs.resize(3);
      leaf.blocks = 5;
      leaf.outputs = 2;
      const BlockType leaf_type = DiagramPlan(name + "_leaf", leaf, random).write();
      Recipe mid = numbers_recipe(kComparison);
      mid.inputs.resize(4);
      mid.nested = {leaf_type};
      mid.blocks = 6;
      mid.outputs = 3;
      const BlockType mid_type = DiagramPlan(name + "_mid", mid, random).write();
      recipe = numbers_recipe(joined(kComparison, kLogic));
      recipe.nested = {leaf_type, mid_type};
      recipe.blocks = 10;
      break;
    }
    case CorpusKind::kFeedback:
      recipe = numbers_recipe(joined(kComparison, kLogic));
      recipe.nested = {write_accumulator(name + "_acc")};
      recipe.loops = true;
      recipe.blocks = 14;
      break;
  }
  DiagramPlan(name, recipe, random).write();
}

}  // namespace zelta::testing_support
