// SPDX-License-Identifier: Apache-2.0
// The simple simulation engine: a scheme instantiated as a tree of SimSchemes,
// one per scheme and one per block, every value a double. One evaluation per
// step moves values along the ordered link table and computes each block the
// first time one of its outputs is read over a link that is not a feedback
// link. A feedback link reads what its block gave in the previous step, so
// every loop delays by exactly one step, whichever pin the loop enters by.
// The tree holds the values and the plan of each scheme; at load the plans are
// flattened into the root's one linear program, which the steps run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/builtin.h"
#include "core/scheme.h"
#include "platform/clock.h"
#include "plugins/lumo/step_program.h"

namespace zelta::lumo {

struct SimScheme;

// One link of the ordered table, resolved once at construction: where its
// value is read and written, and which block this read computes first.
struct Move {
  const double* source;  // a shared 0 for an unconnected link
  double* sink;
  SimScheme* compute_first;  // the block this link is the first non-feedback read of
  bool invert;               // link mode 1
  bool to_bool;              // the BOOL source flag of the link's order byte
};

struct SimScheme {
  SimScheme() = default;
  // Moves point into the tree: it is never copied, and its value arrays keep
  // their size after construction.
  SimScheme(const SimScheme&) = delete;
  SimScheme& operator=(const SimScheme&) = delete;
  SimScheme(SimScheme&&) = default;
  SimScheme& operator=(SimScheme&&) = default;

  Scheme scheme;                    // the file or built-in prototype evaluated here
  std::vector<SimScheme> children;  // one per block, in block table order
  std::vector<double> inputs;
  std::vector<double> outputs;
  std::vector<double> temps;
  std::vector<double> constants;  // computed once at construction
  std::vector<Move> moves;        // one per link, in evaluation order
  // Blocks read only over feedback links, computed at the end of the step
  // for the next step's reads.
  std::vector<SimScheme*> computed_last;
  // The root's plan and those of every block beneath it, in the order one
  // step runs them; empty below the root.
  StepProgram program;
  // The root's items by name, the first of each name as find_value takes it:
  // a host asks for every item by name at every step.
  std::map<std::string, const double*, std::less<>> items_by_name;
};

// Levels of blocks below the root that construction follows. A scheme that
// uses itself as a block type, directly or through other files, would
// otherwise be instantiated without end.
constexpr int kMaxNesting = 32;

// Blocks a whole tree may hold. Every block is instantiated on its own, so a
// few levels of schemes that each place a nested type twice would otherwise
// cost time and memory without bound.
constexpr std::size_t kMaxTotalBlocks = 100'000;

// Construction results beyond the core's load statuses.
constexpr std::uint16_t kStatusNestedTooDeep = 30;
// A link names a pin or an output that its block's type does not have (the
// block type file changed after the scheme was saved).
constexpr std::uint16_t kStatusPinMismatch = 31;
// A block of a standard function block type (TON, CTU...): the engine does not
// simulate them, and a scheme that places one would run with its outputs
// stuck at 0, so it is refused whatever file of that name lies around.
constexpr std::uint16_t kStatusFunctionBlock = 32;
// The tree would hold more than kMaxTotalBlocks blocks.
constexpr std::uint16_t kStatusTreeTooLarge = 33;

// Builds the tree for a scheme load name: the file, else the built-in of that
// name; a block of type T with n pins is the file T, else the file or
// built-in "Tn". Block type files are looked up in the current directory.
// Returns 0 when the whole tree is usable, else the status of the first part
// that is not (construction stops there); kStatusTreeTooLarge when the tree
// would hold more than max_blocks blocks.
std::uint16_t build_sim_scheme(SimScheme& sim, const std::string& load_name, std::size_t max_blocks = kMaxTotalBlocks);

// One step: true when every block of the tree evaluated. Allocates nothing.
// CLOCK reads clock_ms.
bool evaluate(SimScheme& sim, ClockMs clock_ms = platform::process_clock_ms);

// The value of the input, else output, else temp of that exact name; null
// when there is none.
const double* find_value(const SimScheme& sim, std::string_view name);

}  // namespace zelta::lumo
