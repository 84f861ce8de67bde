// SPDX-License-Identifier: Apache-2.0
#include "plugins/basra/basic_interpreter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/integer_conversion.h"
#include "plugins/basra/basic_lexer.h"
#include "plugins/basra/clock_text.h"

namespace zelta::basra {

namespace {

// Written once before a run's statements and once after a run that ends without a stop request or
// an error.
constexpr std::string_view kSeparator = "---------------------------\n";

// Indexed by the ScriptError numbers, so entry n must stay the message for error n.
constexpr std::array<const char*, 17> kErrorTexts = {
    "syntax error",
    "unbalanced parentheses",
    "no expression present",
    "equals sign expected",
    "not a variable",
    "label table full",
    "duplicate label",
    "undefined label",
    "THEN expected",
    "TO expected",
    "too many nested FOR loops",
    "NEXT without FOR",
    "too many nested GOSUBs",
    "RETURN without GOSUB",
    "invalid row number",
    "invalid column number",
    "unbalanced double quotes",
};

// Thrown inside the machine to abandon the run: a script error, the end of
// the text inside a token, or a stop request.
struct Abandon {
  // kError, kTextEnd or kStopped, and run() decides from it whether to print a message or a
  // closing separator.
  RunEnd end;
  // A ScriptError number, read only when end is kError.
  int error;
};

struct Label {
  std::string text;
  // The offset just past the label's number, where a jump resumes reading.
  std::size_t position;
};

struct ForLoop {
  int variable;
  double limit;
  // The offset just after the limit expression: each NEXT that repeats the loop jumps back here,
  // so the body starts with the rest of the FOR line.
  std::size_t position;
};

// Always three decimals, so 2 prints as "2.000" and 1.5 as "1.500"; the width 3 pads short numbers
// such as 0.5 only up to "0.500".
std::string number_text(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%3.3f", value);
  return text;
}

// Columns a UTF-8 text takes: continuation bytes take none.
std::size_t columns_of(std::string_view text) {
  // For example, "é" is two bytes but counts as one column, because its second byte has the form
  // 10xxxxxx.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

constexpr std::size_t kTabWidth = 8;

// A single run of one script: the cursor, variables, labels and stacks live here and start empty,
// so nothing carries over from one run to the next.
class Machine {
 public:
  Machine(const std::string& text, const std::string& script_name, ScriptEnvironment& env)
      : text_(text), script_name_(script_name), env_(env) {}

  RunEnd run() {
    try {
      // Labels are gathered before anything is printed, so a duplicate label or a full label table
      // fails before the first separator.
      scan_labels();
      env_.write(kSeparator);
      const RunEnd end = run_statements();
      if (end == RunEnd::kEndStatement) out("BASIC: End of program\n");
      // After a stop request no closing separator is written; after kTextEnd and kEndStatement it
      // is.
      if (end != RunEnd::kStopped) env_.write(kSeparator);
      return end;
    } catch (const Abandon& abandon) {
      // An error prints its message without a closing separator; a string cut off by the end of
      // the text closes like a normal text end.
      if (abandon.end == RunEnd::kError) {
        out(std::string("\nBASIC: ") + error_text(abandon.error) + "\n");
      } else if (abandon.end == RunEnd::kTextEnd) {
        env_.write(kSeparator);
      }
      return abandon.end;
    }
  }

 private:
  // Never returns, so callers such as operand() and primary() may end with it and not return a
  // value.
  [[noreturn]] static void fail(int error) { throw Abandon{RunEnd::kError, error}; }

  // Console output, keeping count of the column for the tab stops of print.
  // Only the place within a tab stop matters, so only that is kept: a line
  // of any length cannot overflow it.
  void out(std::string_view text) {
    const std::size_t line_end = text.rfind('\n');
    const std::size_t columns =
        line_end == std::string_view::npos ? column_ + columns_of(text) : columns_of(text.substr(line_end + 1));
    // A worked case: with column_ 6, "ab" gives 8 % 8 = 0; with "xy\nabc", only "abc" counts, so
    // column_ becomes 3.
    column_ = columns % kTabWidth;
    env_.write(text);
  }

  // A number at the start of a line labels the position after it.
  void scan_labels() {
    // Each pass looks at one line; only a digit that is the first non-blank character makes a
    // label.
    for (std::size_t line = 0; line < text_.size();) {
      std::size_t pos = line;
      while (pos < text_.size() && (text_[pos] == ' ' || text_[pos] == '\t')) ++pos;
      if (pos < text_.size() && text_[pos] >= '0' && text_[pos] <= '9') {
        std::size_t end = pos;
        while (end < text_.size() && !ends_word(text_[end])) ++end;
        // The stored text is cut to kMaxLabelLength, but the position is taken past the whole
        // word.
        add_label(text_.substr(pos, std::min(end - pos, kMaxLabelLength)), end);
      }
      const std::size_t next = text_.find('\n', line);
      if (next == std::string::npos) break;
      line = next + 1;
    }
  }

  void add_label(const std::string& text, std::size_t position) {
    // Duplicates are checked against the cut text, so two labels whose first 31 characters match
    // count as the same.
    if (find_label(text)) fail(kDuplicateLabel);
    if (labels_.size() == kMaxLabels) fail(kLabelTableFull);
    labels_.push_back({text, position});
  }

  const Label* find_label(std::string_view text) const {
    // Cut like the stored texts so that a long label in a jump still matches.
    const std::string_view key = text.substr(0, kMaxLabelLength);
    for (const Label& label : labels_) {
      if (label.text == key) return &label;
    }
    return nullptr;
  }

  Token next() {
    Token token;
    switch (read_token(text_, pos_, token)) {
      case LexResult::kOk: return token;
      case LexResult::kUnbalancedQuotes: fail(kUnbalancedQuotes);
      // A string that the end of the text cuts off ends the run the way the end of the text does,
      // rather than as an error.
      case LexResult::kCutOff: throw Abandon{RunEnd::kTextEnd, 0};
    }
    return token;
  }

  // read_token sets start after the leading blanks, so the next read gives back this very token.
  void put_back(const Token& token) { pos_ = token.start; }

  void skip_line() {
    const std::size_t end = text_.find('\n', pos_);
    pos_ = end == std::string::npos ? text_.size() : end + 1;
  }

  void expect(char delimiter, int error) {
    if (!next().is(delimiter)) fail(error);
  }

  RunEnd run_statements() {
    for (;;) {
      // The stop request is checked only between statements.
      if (env_.stop_requested()) return RunEnd::kStopped;
      const Token token = next();
      switch (token.kind) {
        case TokenKind::kFinished: return RunEnd::kTextEnd;
        case TokenKind::kName:
          put_back(token);
          assignment();
          break;
        case TokenKind::kKeyword:
          if (token.keyword == kEnd) return RunEnd::kEndStatement;
          statement(token.keyword);
          break;
        // A label is read as a number token and lands here, so lines that start with one run as
        // plain statements.
        default: break;  // labels, stray delimiters and texts do nothing
      }
    }
  }

  void statement(Keyword keyword) {
    switch (keyword) {
      case kPrint: print(); break;
      case kInput: input(); break;
      case kIf: if_then(); break;
      case kFor: for_loop(); break;
      case kNext: next_loop(); break;
      case kGoto: jump(false); break;
      case kGosub: jump(true); break;
      case kReturn: return_from_gosub(); break;
      case kShell: shell(); break;
      case kMove: move(); break;
      case kCls:
        // ANSI clear-screen and cursor-home; the cursor is then at column 0.
        env_.write("\x1b[2J\x1b[H");
        column_ = 0;
        break;
      case kRem: skip_line(); break;
      case kBeep: beep(); break;
      case kSleep: env_.pause(optional_operand(1)); break;
      case kTime: out(time_text(env_.local_time())); break;
      case kDate: out(date_text(env_.local_time())); break;
      case kScheme: scheme(); break;
      case kWait: env_.wait(expression()); break;
      default: break;  // then, to, step and functions used as statements do nothing
    }
  }

  // variable "=" expression
  void assignment() {
    // run_statements put back a name token, so this read is always that name.
    const Token name = next();
    expect('=', kEqualsExpected);
    store(name.text, expression());
  }

  void store(const std::string& name, double value) {
    if (name.size() == 1) {
      // Single-letter names are the 26 built-in variables; longer names go to the environment's
      // items.
      variables_[variable_index(name)] = value;
    } else {
      env_.set_item(name, value);
    }
  }

  // The lexer lower-cases names and starts them with a letter, so a one-letter name maps into 0 to
  // 25.
  static int variable_index(const std::string& name) { return name[0] - 'a'; }

  // A token that must be a variable name.
  Token variable() {
    Token token = next();
    if (token.kind != TokenKind::kName) fail(kNotAVariable);
    return token;
  }

  // last holds the separator after the final item; a trailing ',' or ';' suppresses the newline,
  // so print "a"; leaves the cursor after "a".
  void print() {
    char last = '\0';
    for (;;) {
      Token token = next();
      if (token.ends_line()) break;
      if (token.kind == TokenKind::kString) {
        out(token.text);
      } else {
        put_back(token);
        out(number_text(expression()));
      }
      token = next();
      if (token.is(',')) {
        // Pads to the next multiple of 8: after "abc" column_ is 3, so 5 spaces are written; at
        // column 0 a whole 8.
        out(std::string(kTabWidth - column_, ' '));
      } else if (!token.is(';')) {
        if (!token.ends_line()) fail(kSyntaxError);
        last = '\0';
        break;
      }
      last = token.text[0];
    }
    // Also true for a bare print with no items, which prints an empty line.
    if (last == '\0') out("\n");
  }

  void input() {
    Token token = next();
    if (token.kind == TokenKind::kString) {
      out(token.text);
      expect(',', kSyntaxError);
    } else {
      put_back(token);
      out("? ");
    }
    const Token name = variable();
    const std::optional<std::string> line = env_.read_line();
    // The reply is taken to end with Enter, so the next output starts at a line start.
    column_ = 0;
    // strtod reads the leading number of the reply; a reply with no number, or no line at all,
    // stores 0.
    store(name.text, line ? std::strtod(line->c_str(), nullptr) : 0.0);
  }

  void if_then() {
    const double left = expression();
    const Token op = next();
    if (!(op.is('=') || op.is('<') || op.is('>'))) fail(kSyntaxError);
    const double right = expression();
    if (!next().is(kThen)) fail(kThenExpected);
    const bool holds = op.is('=') ? left == right : op.is('<') ? left < right : left > right;
    // Only a false test skips; a true one lets run_statements carry on with the rest of the same
    // line.
    if (!holds) skip_line();
  }

  void for_loop() {
    const Token name = variable();
    // Loop variables must be one of the 26 built-in ones, as next_loop indexes variables_ with
    // them.
    if (name.text.size() != 1) fail(kNotAVariable);
    expect('=', kEqualsExpected);
    const int index = variable_index(name.text);
    variables_[index] = expression();
    if (!next().is(kTo)) fail(kToExpected);
    const double limit = expression();
    // The start value is stored before the check, so for i = 5 to 3 leaves i at 5 and skips the
    // body.
    if (variables_[index] > limit) {
      skip_to_matching_next();
      return;
    }
    if (for_stack_.size() == kMaxForLoops) fail(kTooManyFors);
    for_stack_.push_back({index, limit, pos_});
  }

  // Skips the body of a loop that runs no time, nested loops included.
  void skip_to_matching_next() {
    // depth counts nested FOR loops, so the NEXT that ends the skip is the one that matches this
    // loop.
    for (int depth = 0;;) {
      const Token token = next();
      if (token.kind == TokenKind::kFinished) return;
      // REM lines are skipped whole, so a FOR or NEXT written in a remark is not counted.
      if (token.is(kRem)) skip_line();
      if (token.is(kFor)) ++depth;
      // The matching NEXT is consumed here without touching the variable or the loop stack.
      if (token.is(kNext) && depth-- == 0) return;
    }
  }

  void next_loop() {
    if (for_stack_.empty()) fail(kNextWithoutFor);
    ForLoop& loop = for_stack_.back();
    // Each pass adds 1: for i = 1 to 3 runs the body with 1, 2 and 3, and i is 4 after the loop.
    variables_[loop.variable] += 1;
    if (variables_[loop.variable] > loop.limit) {
      for_stack_.pop_back();
    } else {
      pos_ = loop.position;
    }
  }

  void jump(bool gosub) {
    const Label* label = find_label(next().text);
    if (!label) fail(kUndefinedLabel);
    if (gosub) {
      if (gosub_stack_.size() == kMaxGosubs) fail(kTooManyGosubs);
      // The saved position is just past the label token, so RETURN resumes the rest of the GOSUB
      // line.
      gosub_stack_.push_back(pos_);
    }
    pos_ = label->position;
  }

  void return_from_gosub() {
    if (gosub_stack_.empty()) fail(kReturnWithoutGosub);
    pos_ = gosub_stack_.back();
    gosub_stack_.pop_back();
  }

  void shell() {
    const Token command = next();
    if (command.kind != TokenKind::kString) fail(kSyntaxError);
    env_.run_shell(command.text);
    column_ = 0;
  }

  // A number or a name, as move, beep and sleep take them.
  double operand() {
    const Token token = next();
    if (token.kind == TokenKind::kNumber) return token.number;
    if (token.kind == TokenKind::kName) return value_of(token.text);
    fail(kSyntaxError);
  }

  double optional_operand(double absent) {
    const Token token = next();
    put_back(token);
    // The token is peeked and put back, so beep alone gives 1 and sleep with no operand passes 1.
    return token.ends_line() ? absent : operand();
  }

  void move() {
    const double column = operand();
    // The comparisons are written so that a NaN operand also fails.
    if (!(column >= 0 && column < kColumns)) fail(kInvalidColumn);
    expect(',', kSyntaxError);
    const double row = operand();
    if (!(row >= 0 && row < kRows)) fail(kInvalidRow);
    char text[32];
    // ANSI cursor positioning counts from 1, so move 0,0 writes ESC[1;1H.
    std::snprintf(text, sizeof text, "\x1b[%d;%dH", static_cast<int>(row) + 1, static_cast<int>(column) + 1);
    env_.write(text);
    // The column within the tab stop follows the cursor, so a later comma pads from there.
    column_ = static_cast<std::size_t>(column) % kTabWidth;
  }

  void beep() {
    const double count = optional_operand(1);
    // Counts below 1 beep nothing; others are cut to an integer and capped at kMaxBeeps, so 2.7
    // gives two bells and 500 gives 100.
    if (count >= 1) out(std::string(static_cast<std::size_t>(std::min<double>(count, kMaxBeeps)), '\a'));
  }

  // scheme ["file" ","] period
  void scheme() {
    // Without a leading string the scheme named like the script is loaded.
    std::string file = script_name_;
    const Token token = next();
    if (token.kind == TokenKind::kString) {
      file = token.text;
      expect(',', kSyntaxError);
    } else {
      put_back(token);
    }
    env_.load_scheme(file, expression());
  }

  double expression() {
    const Token token = next();
    put_back(token);
    // Tokens that can only follow an expression report kNoExpression instead of a syntax error.
    if (token.ends_line() || token.is(kThen) || token.is(kTo) || token.is(')') || token.is(',') || token.is(';') ||
        token.is('=') || token.is('<') || token.is('>')) {
      fail(kNoExpression);
    }
    return sum();
  }

  // Both the + and - loop and the *, / and % loop fold left, so 8 - 3 - 2 is 3, and neither adds a
  // level of nesting.
  double sum() {
    double value = product();
    for (;;) {
      const Token op = next();
      if (op.is('+')) {
        value += product();
      } else if (op.is('-')) {
        value -= product();
      } else {
        put_back(op);
        return value;
      }
    }
  }

  double product() {
    double value = power();
    for (;;) {
      const Token op = next();
      if (op.is('*')) {
        value *= power();
      } else if (op.is('/')) {
        value /= power();
      } else if (op.is('%')) {
        value = remainder_int32(value, power());
      } else {
        put_back(op);
        return value;
      }
    }
  }

  // Counts the nesting of an expression being read: a script of thousands
  // of parentheses or signs must not exhaust the script thread's stack.
  class Nesting {
   public:
    explicit Nesting(int& depth) : depth_(depth) {
      if (++depth_ > kMaxExpressionNesting) fail(kSyntaxError);
    }
    // Also runs while an Abandon unwinds, so depth_ drops back level by level.
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    int& depth_;
  };

  // Each way back into the expression reader below is one level deeper.
  double power() {
    // The base is a unary, so -2^2 is (-2)^2 = 4, and the exponent recurses, so 2^3^2 is 2^9 =
    // 512.
    const double base = unary();
    const Token op = next();
    if (!op.is('^')) {
      put_back(op);
      return base;
    }
    const Nesting nesting(depth_);
    const double exponent = power();
    return exponent == 0 ? 1 : std::pow(base, exponent);
  }

  double unary() {
    const Token op = next();
    // Each sign is one nesting level, so a run of thousands of signs hits kMaxExpressionNesting
    // instead of deep recursion.
    if (op.is('-') || op.is('+')) {
      const Nesting nesting(depth_);
      const double value = unary();
      return op.is('-') ? -value : value;
    }
    put_back(op);
    return primary();
  }

  double primary() {
    const Token token = next();
    switch (token.kind) {
      case TokenKind::kNumber: return token.number;
      case TokenKind::kName: return value_of(token.text);
      case TokenKind::kKeyword:
        if (token.keyword >= kSin && token.keyword <= kAbs) {
          const Nesting nesting(depth_);
          // A function takes a unary, not a whole expression: sqrt 4 ^ 2 is (sqrt 4)^2 = 4, while
          // sqrt(4 ^ 2) needs parentheses.
          return function(token.keyword, unary());
        }
        break;
      case TokenKind::kDelimiter:
        if (token.is('(')) {
          const Nesting nesting(depth_);
          const double value = expression();
          expect(')', kUnbalancedParentheses);
          return value;
        }
        break;
      default: break;
    }
    fail(kSyntaxError);
  }

  static double function(Keyword keyword, double x) {
    switch (keyword) {
      case kSin: return std::sin(x);
      case kCos: return std::cos(x);
      case kTan: return std::tan(x);
      case kAsin: return std::asin(x);
      case kAcos: return std::acos(x);
      case kAtan: return std::atan(x);
      case kExp: return std::exp(x);
      case kLg: return std::log10(x);
      case kLn: return std::log(x);
      case kSqrt: return std::sqrt(x);
      // Reached for kAbs, the only keyword in the kSin to kAbs range without its own case.
      default: return std::fabs(x);
    }
  }

  double value_of(const std::string& name) {
    if (name.size() == 1) return variables_[variable_index(name)];
    // A true comparison is not stored anywhere; these names only give -1 and 0 as constants.
    if (name == "true") return -1;
    if (name == "false") return 0;
    return env_.item(name).value_or(0.0);
  }

  // References to the caller's strings; run_script keeps them alive for the whole run.
  const std::string& text_;
  const std::string& script_name_;
  ScriptEnvironment& env_;
  std::size_t pos_ = 0;
  std::size_t column_ = 0;  // within the current tab stop
  // The current expression nesting, kept by the Nesting guards.
  int depth_ = 0;
  // The variables a to z, zero at the start of a run.
  std::array<double, kVariableCount> variables_{};
  // Filled once by scan_labels before any statement runs.
  std::vector<Label> labels_;
  std::vector<ForLoop> for_stack_;
  // Return positions of active GOSUBs, newest last.
  std::vector<std::size_t> gosub_stack_;
};

}  // namespace

// Any number outside the table, negative ones included, reads as a syntax error.
const char* error_text(int error) {
  return error >= 0 && static_cast<std::size_t>(error) < kErrorTexts.size()
             ? kErrorTexts[static_cast<std::size_t>(error)]
             : "syntax error";
}

RunEnd run_script(const std::string& text, const std::string& script_name, ScriptEnvironment& env) {
  // A fresh Machine for each call, so every run starts with zeroed variables and empty stacks.
  return Machine(text, script_name, env).run();
}

}  // namespace zelta::basra
