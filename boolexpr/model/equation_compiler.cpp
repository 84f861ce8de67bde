// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/model/equation_compiler.h"

#include <cstdlib>
#include <span>

#include "boolexpr/model/display_line.h"

namespace zelta::bxe {

namespace {

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Gives -1 for any other character, which take_number uses both to test for a digit and to end its
// digit loop: 'C' or 'c' gives 12, 'G' gives -1.
int hex_digit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A term parser: recursive descent over the display characters, emitting
// postfix operations and tracking how many operands the stack holds.
class TermParser {
 public:
  // The span and both references are kept, not copied, so they must outlive the parser; index_
  // maps a name to its position in variables_.
  TermParser(std::span<const DisplayChar> chars, const std::vector<Variable>& variables, const VariableIndex& index)
      : chars_(chars), variables_(variables), index_(index) {}

  CompileResult parse(Term& term) {
    parse_or(0);
    // A term must consume every character and leave exactly one value on the stack. For "A&B", A
    // makes 1, B makes 2 and kAnd makes 1, which is accepted. A partial term still goes to `term`
    // on failure, and compile_expression then throws it away.
    if (result_.status == CompileStatus::kOk && (pos_ != chars_.size() || stack_ != 1)) syntax();
    term = std::move(ops_);
    return result_;
  }

 private:
  struct Operand {
    bool timer = false;
    int variable = 0;
    int inversions = 0;
  };

  bool failed() const { return result_.status != CompileStatus::kOk; }
  // Only the first error is kept, so an unknown name found earlier is not turned into a syntax
  // error.
  void syntax() {
    if (!failed()) result_.status = CompileStatus::kSyntax;
  }
  bool at(unsigned char c) const { return pos_ < chars_.size() && chars_[pos_].c == c; }

  // stack_ counts the values the postfix program leaves: operands push one, kAnd and kOr take two
  // and leave one, while kNot and kTimer work on the top value in place.
  void emit(Op::Kind kind, int index = 0, double number = 0) {
    ops_.push_back(Op{kind, index, number});
    if (kind == Op::kVariable || kind == Op::kNumber) ++stack_;
    if (kind == Op::kAnd || kind == Op::kOr) --stack_;
  }
  void emit_inversions(int count) {
    for (int i = 0; i < count; ++i) emit(Op::kNot);
  }

  // context is the depth of the enclosing "(", 0 at the top. An operand's inversions are its depth
  // beyond that. A "+" reaches this loop only inside parentheses, since compile_expression cuts
  // terms at every top-level "+".
  void parse_or(int context) {
    parse_and(context);
    while (!failed() && at('+')) {
      ++pos_;
      parse_and(context);
      emit(Op::kOr);
    }
  }

  void parse_and(int context) {
    // A timer may not open a term. Right of "&" it emits kTimer on the value already on the stack
    // instead of kAnd, then its own inversions: "A&T1" gives A, kTimer T1.
    if (take_operand(context).timer) return syntax();
    while (!failed() && at(kAndGlyph)) {
      ++pos_;
      const Operand right = take_operand(context);
      if (failed()) return;
      if (right.timer) {
        emit(Op::kTimer, right.variable);
        emit_inversions(right.inversions);
      } else {
        emit(Op::kAnd);
      }
    }
  }

  // Emits an operand, except a timer, which the caller places.
  Operand take_operand(int context) {
    Operand operand;
    if (pos_ >= chars_.size()) {
      syntax();
      return operand;
    }
    const DisplayChar first = chars_[pos_];
    // For "!(A+B)" at the top, "(" has depth 1 in context 0, which gives one kNot after the group.
    // A depth below the context has no meaning and is a syntax error.
    operand.inversions = first.depth - context;
    if (operand.inversions < 0) {
      syntax();
      return operand;
    }
    if (first.c == '(') {
      // The limit is checked before recursing, so deep nesting fails without growing the call
      // stack further.
      if (++nesting_ > kMaxNesting) {
        syntax();
        return operand;
      }
      ++pos_;
      // Inside the group, depths count from the group's own depth, so an inversion over the whole
      // group is emitted once, after ")".
      parse_or(first.depth);
      --nesting_;
      if (!at(')')) {
        syntax();
        return operand;
      }
      ++pos_;
    } else if (is_digit(first.c) || first.c == '-' || first.c == '#' || first.c == '\'') {
      take_number();
    } else if (is_name_char(first.c)) {
      std::string name;
      while (pos_ < chars_.size() && is_name_char(chars_[pos_].c)) {
        // Every character of a name must share the first one's depth, so a partly inverted name is
        // an error. The loop still reads the whole name.
        if (chars_[pos_].depth != first.depth) syntax();
        name += static_cast<char>(chars_[pos_++].c);
      }
      const auto found = index_.find(name);
      if (found == index_.end()) {
        if (!failed()) result_ = CompileResult{CompileStatus::kUnknownName, name};
        return operand;
      }
      const int variable = found->second;
      // A timer emits nothing here; parse_and places it after the value it gates.
      if (is_timer(variables_[static_cast<std::size_t>(variable)])) {
        operand.timer = true;
        operand.variable = variable;
        return operand;
      }
      emit(Op::kVariable, variable);
    } else {
      syntax();
      return operand;
    }
    emit_inversions(operand.inversions);
    return operand;
  }

  // 'c' (escapes \n, \r, \t), 0x or # with hexadecimal digits, or an
  // optionally signed decimal number.
  void take_number() {
    // Past the end this gives 0, which matches no digit, quote or letter, so every look-ahead
    // below stays in range.
    const auto c = [this](std::size_t k) -> unsigned char { return k < chars_.size() ? chars_[k].c : 0; };
    double value = 0;
    // A character literal: 'A' gives 65 and '\t' gives 9. Escapes are accepted in either case. Any
    // other escaped character stands for itself.
    if (c(pos_) == '\'') {
      std::size_t k = pos_ + 1;
      unsigned char ch = c(k);
      if (ch == '\\') {
        ++k;
        switch (c(k)) {
          case 'N':
          case 'n': ch = '\n'; break;
          case 'R':
          case 'r': ch = '\r'; break;
          case 'T':
          case 't': ch = '\t'; break;
          default: ch = c(k);
        }
      }
      if (k >= chars_.size() || c(k + 1) != '\'') return syntax();
      value = ch;
      pos_ = k + 2;
    } else if (c(pos_) == '#' || (c(pos_) == '0' && (c(pos_ + 1) == 'X' || c(pos_ + 1) == 'x'))) {
      pos_ += c(pos_) == '#' ? 1 : 2;
      if (hex_digit(c(pos_)) < 0) return syntax();
      while (hex_digit(c(pos_)) >= 0) value = value * 16 + hex_digit(c(pos_++));
    } else {
      // "-12" gives -12. There is no fraction or exponent.
      const bool negative = c(pos_) == '-';
      if (negative) ++pos_;
      if (!is_digit(c(pos_))) return syntax();
      while (is_digit(c(pos_))) value = value * 10 + (c(pos_++) - '0');
      if (negative) value = -value;
    }
    // A number that runs into a name character, as in "12AB" or "#1FG", is a syntax error, not a
    // number followed by a name.
    if (pos_ < chars_.size() && is_name_char(chars_[pos_].c)) return syntax();
    emit(Op::kNumber, 0, value);
  }

  std::span<const DisplayChar> chars_;
  const std::vector<Variable>& variables_;
  const VariableIndex& index_;
  std::size_t pos_ = 0;
  int nesting_ = 0;  // parentheses open around pos_
  int stack_ = 0;
  Term ops_;
  CompileResult result_;
};

// Splits at the positions where `is_cut` holds outside parentheses.
template <typename Cut>
std::vector<std::span<const DisplayChar>> split(std::span<const DisplayChar> chars, Cut is_cut) {
  // Parentheses raise the level, and cuts count only at level 0. There is always at least one
  // part: "A+B" gives "A" and "B". A cut at the end leaves an empty last part, which TermParser
  // then rejects.
  std::vector<std::span<const DisplayChar>> parts;
  int level = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i].c == '(') ++level;
    if (chars[i].c == ')') --level;
    if (level == 0 && is_cut(chars[i].c)) {
      parts.push_back(chars.subspan(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(chars.subspan(start));
  return parts;
}

bool is_arrow(unsigned char c) { return c == kArrowGlyph || c == kDoubleArrowGlyph; }

}  // namespace

CompileResult compile_expression(const DisplayLine& expression, const std::vector<Variable>& variables,
                                 const VariableIndex& index, std::vector<Piece>& pieces) {
  pieces.clear();
  const std::span<const DisplayChar> chars(expression);
  // Piece 0 is kFirstPiece, and each later piece takes the mode of the arrow before it: "A->B=>C"
  // gives First, AfterArrow, AfterDoubleArrow. A line with no arrow is one piece of
  // kAfterDoubleArrow.
  std::vector<int> modes = {kFirstPiece};
  for (const DisplayChar& dc : expression) {
    if (dc.c == kArrowGlyph) modes.push_back(kAfterArrow);
    if (dc.c == kDoubleArrowGlyph) modes.push_back(kAfterDoubleArrow);
  }
  if (modes.size() == 1) modes[0] = kAfterDoubleArrow;
  const auto piece_spans = split(chars, is_arrow);
  for (std::size_t p = 0; p < piece_spans.size(); ++p) {
    Piece piece;
    piece.mode = modes[p];
    for (const auto term_span : split(piece_spans[p], [](unsigned char c) { return c == '+'; })) {
      Term term;
      const CompileResult result = TermParser(term_span, variables, index).parse(term);
      if (result.status != CompileStatus::kOk) {
        // On the first failing term every piece is dropped, so the caller never gets a partial
        // compilation.
        pieces.clear();
        return result;
      }
      piece.terms.push_back(std::move(term));
    }
    pieces.push_back(std::move(piece));
  }
  return {};
}

}  // namespace zelta::bxe
