// SPDX-License-Identifier: Apache-2.0
// An algorithm of boolean equations: its variables and its program lines, and
// the equations compiled from those lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelta::bxe {

enum class VariableKind : std::uint8_t { kInput = 1, kOutput = 2, kTemp = 3 };

constexpr double kDefaultThreshold = 1.0;

// The user's own text that the reader does not take in, kept so that saving
// gives it back: whole comment (or blank) lines before a line of the file,
// and the comment that ends the line, from the blanks before its "%".
struct Remarks {
  std::vector<std::string> before;
  std::string after;

  bool operator==(const Remarks&) const = default;
};

struct Variable {
  std::string name;  // code page 1251, upper case
  VariableKind kind = VariableKind::kInput;
  double threshold = kDefaultThreshold;  // inputs only
  // Written on the line of the variable of its kind before it, as it was read.
  bool joined = false;
  Remarks remarks{};  // of the line it begins

  bool operator==(const Variable&) const = default;
};

// The four sections of a file, in the order the writer puts them.
enum Section { kInputs, kOutputs, kTemps, kProgram, kSectionCount };

// Bytes of the display form that stand for the operators.
constexpr unsigned char kAndGlyph = 249;
constexpr unsigned char kArrowGlyph = 26;        // "->"
constexpr unsigned char kDoubleArrowGlyph = 29;  // "=>"

// One character of a program line as the editor holds it, with the number of
// inversions that cover it.
struct DisplayChar {
  unsigned char c = 0;
  int depth = 0;

  bool operator==(const DisplayChar&) const = default;
};
using DisplayLine = std::vector<DisplayChar>;

// One postfix instruction of a compiled term.
struct Op {
  enum Kind : std::uint8_t {
    kVariable,  // push the variable `index`
    kNumber,    // push `number`
    kAnd,       // two operands to one
    kOr,        // two operands to one ("+" inside parentheses)
    kNot,       // inverts the topmost operand
    kTimer,     // the topmost operand through the timer of input `index`
  };
  Kind kind = kVariable;
  int index = 0;
  double number = 0;

  bool operator==(const Op&) const = default;
};
using Term = std::vector<Op>;

// Modes of the pieces cut by the arrows.
constexpr int kFirstPiece = 0;
constexpr int kAfterArrow = 1;
constexpr int kAfterDoubleArrow = 2;

struct Piece {
  int mode = kFirstPiece;
  std::vector<Term> terms;  // cut at every "+" outside parentheses

  bool operator==(const Piece&) const = default;
};

struct Equation {
  int target = 0;  // index into the variables
  std::vector<Piece> pieces;

  bool operator==(const Equation&) const = default;
};

struct Algorithm {
  std::vector<Variable> variables;
  // Whole lines "Y=...", display form, each maybe ending in its comment; and
  // the comment lines among them.
  std::vector<DisplayLine> program;
  std::vector<Equation> equations;  // one per program line that compiled
  std::array<Remarks, kSectionCount> headers;
  std::vector<std::string> closing;  // comment lines after the last variable line of the file

  bool operator==(const Algorithm&) const = default;
};

// The index of each variable by its name: lookups stay cheap however many
// variables and operands an algorithm has.
using VariableIndex = std::unordered_map<std::string, int>;

// A timer input: an input whose name begins with the letter T.
bool is_timer(const Variable& variable);
// An analog input: a threshold other than 1.0 (timers aside).
bool is_analog(const Variable& variable);

}  // namespace zelta::bxe
