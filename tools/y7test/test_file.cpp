// SPDX-License-Identifier: Apache-2.0
#include "tools/y7test/test_file.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace zelta::y7test {

namespace {

// Blanks end words; '\r' counts as one so CRLF files read like LF files.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A line without its comment: "#" at the start or after a blank begins one,
// so that a TIME literal such as T#2s stays whole.
std::string_view without_comment(std::string_view line) {
  // "x=1 # note" becomes "x=1 ", while "T#2s" keeps its '#' since a letter stands before it.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || is_blank(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

// Reads one line from left to right.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  void skip_blanks() {
    while (!text_.empty() && is_blank(text_.front())) text_.remove_prefix(1);
  }
  // Skips blanks first, so trailing blanks still count as the end.
  bool at_end() {
    skip_blanks();
    return text_.empty();
  }
  // A run of characters up to a blank or one of STOPS.
  std::string_view word(std::string_view stops = "") {
    // With stops "=,", "Start=TRUE," yields "Start" and leaves "=TRUE,"; an empty result means a
    // stop or the end came first.
    skip_blanks();
    std::size_t n = 0;
    while (n < text_.size() && !is_blank(text_[n]) && stops.find(text_[n]) == std::string_view::npos) ++n;
    const std::string_view found = text_.substr(0, n);
    text_.remove_prefix(n);
    return found;
  }
  bool take(char c) {
    skip_blanks();
    if (text_.empty() || text_.front() != c) return false;
    text_.remove_prefix(1);
    return true;
  }
  bool take_word(std::string_view expected) {
    // Works on a copy so that a mismatch consumes nothing; ",:=" also end the word, so "within"
    // directly before a comma still matches.
    Cursor copy = *this;
    if (copy.word(",:=") != expected) return false;
    *this = copy;
    return true;
  }
  // Everything left, without blanks at either end; scheme paths and quoted case names may hold
  // blanks.
  std::string_view rest() {
    skip_blanks();
    std::string_view rest = text_;
    while (!rest.empty() && is_blank(rest.back())) rest.remove_suffix(1);
    return rest;
  }

 private:
  std::string_view text_;
};

std::optional<double> number(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars must consume the whole text, so "2x" and "+2" fail; infinities and NaN are refused
  // too.
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value)) return {};
  return value;
}

// "150ms", "2s", "0.5s": milliseconds; nothing for any other text.
std::optional<double> duration_ms(std::string_view text) {
  double scale = 0;
  // "ms" is tested before "s" because both end in s: "150ms" gives 150, "0.5s" gives 500.
  if (text.ends_with("ms")) {
    scale = 1;
    text.remove_suffix(2);
  } else if (text.ends_with("s")) {
    scale = 1000;
    text.remove_suffix(1);
  } else {
    return {};
  }
  const std::optional<double> value = number(text);
  // Negative durations are refused; zero passes here.
  if (!value || *value < 0) return {};
  return *value * scale;
}

std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Negative and out-of-range text yield nothing.
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 0) return {};
  return value;
}

class Reader {
 public:
  explicit Reader(TestFile& file) : file_(file) {}

  void read_line(int line, std::string_view text) {
    // Recorded for fail(), so every message about this line names it.
    line_ = line;
    Cursor cursor(without_comment(text));
    if (cursor.at_end()) return;
    const std::string_view keyword = cursor.word();
    // Header keywords are refused once a case has begun, so they hold for every case.
    if (keyword == "scheme" || keyword == "engine" || keyword == "period") {
      if (!file_.cases.empty()) return fail(std::string(keyword) + " belongs before the first case");
      if (keyword == "scheme") return read_scheme(cursor);
      if (keyword == "engine") return read_engine(cursor);
      return read_period(cursor);
    }
    if (keyword == "case") return read_case(cursor);
    // step, at and expect add to the latest case, so they need a case line above them.
    if (keyword == "step" || keyword == "at" || keyword == "expect") {
      if (file_.cases.empty()) return fail("\"" + std::string(keyword) + "\" before the first case line");
      if (keyword == "expect") return read_window_check(cursor);
      return read_step_line(keyword, cursor);
    }
    fail("unknown line \"" + std::string(keyword) + "\" (want scheme, engine, period, case, step, at or expect)");
  }

  void finish() {
    if (file_.scheme.empty()) errors_.push_back({1, "no scheme line"});
    if (file_.cases.empty()) errors_.push_back({1, "no case line"});
    for (const Case& c : file_.cases) {
      if (c.expectations.empty()) errors_.push_back({c.line, "case \"" + c.name + "\" expects nothing"});
    }
  }

  std::vector<ReadError> errors() && { return std::move(errors_); }

 private:
  void fail(std::string message) { errors_.push_back({line_, std::move(message)}); }
  // Records the error and returns nothing, so optional-returning readers can return refuse(...)
  // directly.
  std::optional<int> refuse(std::string message) {
    fail(std::move(message));
    return std::nullopt;
  }

  void read_scheme(Cursor& cursor) {
    // Takes the rest of the line, so the path may hold blanks.
    const std::string_view path = cursor.rest();
    if (path.empty()) return fail("scheme wants a file name");
    if (!file_.scheme.empty()) return fail("a second scheme line (one scheme per file)");
    file_.scheme = path;
    file_.scheme_line = line_;
  }

  void read_engine(Cursor& cursor) {
    const std::string_view word = cursor.word();
    // Exactly one known word; anything after it fails the line too.
    if (!engine_named(word, file_.engine) || !cursor.at_end()) {
      fail("unknown engine \"" + std::string(word) + "\" (want runa, lumo or compiled)");
    }
  }

  void read_period(Cursor& cursor) {
    const std::string_view word = cursor.word();
    const std::optional<double> ms = duration_ms(word);
    // A zero period is refused here, as moments divide by it.
    if (!ms || *ms <= 0 || !cursor.at_end())
      return fail("bad period \"" + std::string(word) + "\" (want e.g. 10ms or 0.5s)");
    file_.period_ms = *ms;
  }

  void read_case(Cursor& cursor) {
    const std::string_view rest = cursor.rest();
    // The quotes must open and close the rest of the line and are stripped: case "starts up" names
    // the case starts up.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
      return fail("case wants a name in double quotes");
    }
    file_.cases.push_back({line_, std::string(rest.substr(1, rest.size() - 2)), {}, {}, 0});
  }

  // A moment: "step N", or a duration that the period divides into steps.
  std::optional<int> moment(Cursor& cursor) {
    // The first word is read on a copy and consumed only if it is "step"; otherwise the same word
    // is read again as a duration.
    Cursor copy = cursor;
    if (copy.word(",:") == "step") {
      cursor = copy;
      const std::string_view word = cursor.word(",:");
      const std::optional<int> step = whole_number(word);
      if (!step) return refuse("bad step number \"" + std::string(word) + "\"");
      return checked_step(*step);
    }
    const std::string_view word = cursor.word(",:");
    const std::optional<double> ms = duration_ms(word);
    if (!ms) return refuse("bad moment \"" + std::string(word) + "\" (want step N or a time such as 2s)");
    // With a 100 ms period, 2s is 20 steps and 0.25s gives 2.5, which is refused; the 1e-6
    // relative slack absorbs floating rounding, and the kMaxStep test comes before the cast to
    // int.
    const double steps = *ms / file_.period_ms;
    const double whole = std::round(steps);
    if (std::fabs(steps - whole) > 1e-6 * std::max(1.0, whole) || whole > kMaxStep) {
      return refuse(std::string(word) + " is no whole number of " + period_text() + " steps");
    }
    return checked_step(static_cast<int>(whole));
  }

  std::optional<int> checked_step(int step) {
    // Also keeps the case's last_step at the largest step named so far, window ends included.
    if (step > kMaxStep) return refuse("step " + std::to_string(step) + " is beyond " + std::to_string(kMaxStep));
    Case& c = file_.cases.back();
    c.last_step = std::max(c.last_step, step);
    return step;
  }

  std::string period_text() const {
    char text[32];
    // Shortest round-trip form of the period: 100 gives "100 ms", 2.5 gives "2.5 ms".
    const auto result = std::to_chars(text, text + sizeof text, file_.period_ms);
    return std::string(text, result.ptr) + " ms";
  }

  // step N: ACTION, at TIME: ACTION.
  void read_step_line(std::string_view keyword, Cursor& cursor) {
    std::optional<int> step;
    if (keyword == "step") {
      // "step" takes only a number, so "step step 3" is refused, while "at" takes any moment: "at
      // 2s" or "at step 3".
      const std::string_view word = cursor.word(":");
      const std::optional<int> n = whole_number(word);
      if (!n) return fail("bad step number \"" + std::string(word) + "\"");
      step = checked_step(*n);
    } else {
      step = moment(cursor);
    }
    // The error has been recorded already, so this only stops.
    if (!step) return;
    if (!cursor.take(':')) return fail("a colon wanted after the step");
    const std::string_view action = cursor.word();
    if (action == "set") return read_list(cursor, *step, true);
    if (action == "expect") return read_list(cursor, *step, false);
    fail("unknown action \"" + std::string(action) + "\" (want set or expect)");
  }

  // NAME=VALUE[ within TOLERANCE], ...
  void read_list(Cursor& cursor, int step, bool settings) {
    Case& c = file_.cases.back();
    // One item per comma: "Start=TRUE, Speed=5" gives two settings at the same step; an error
    // stops the line with earlier items kept.
    do {
      const std::string_view name = cursor.word("=,");
      if (name.empty() || !cursor.take('=')) return fail("want NAME=VALUE");
      const std::string_view value = cursor.word(",");
      if (value.empty()) return fail("no value for " + std::string(name));
      if (settings) {
        c.settings.push_back({line_, step, std::string(name), std::string(value)});
        continue;
      }
      // A plain expectation has step and last_step both set to the given step.
      Expectation e{line_, Check::kEquals, std::string(name), std::string(value), 0, step, step};
      // "within" makes it a kWithin check: "Speed=5 within 0.1" accepts 4.9 to 5.1.
      if (cursor.take_word("within")) {
        const std::string_view word = cursor.word(",");
        const std::optional<double> tolerance = number(word);
        if (!tolerance || *tolerance < 0) return fail("bad tolerance \"" + std::string(word) + "\"");
        e.check = Check::kWithin;
        e.tolerance = *tolerance;
      }
      c.expectations.push_back(std::move(e));
    } while (cursor.take(','));
    // Items written without a comma, as in "A=1 B=2", land here.
    if (!cursor.at_end()) fail("unexpected \"" + std::string(cursor.rest()) + "\" (items are separated by commas)");
  }

  // expect NAME rises between MOMENT and MOMENT
  // expect NAME stays TRUE|FALSE until MOMENT
  void read_window_check(Cursor& cursor) {
    const std::string_view name = cursor.word();
    const std::string_view verb = cursor.word();
    // Starts as a rise check wanting TRUE; stays overwrites check and text.
    Expectation e{line_, Check::kRises, std::string(name), "TRUE", 0, 0, 0};
    if (verb == "rises") {
      if (!cursor.take_word("between")) return fail("want: expect NAME rises between MOMENT and MOMENT");
      const std::optional<int> first = moment(cursor);
      if (!first) return;
      if (!cursor.take_word("and")) return fail("want: expect NAME rises between MOMENT and MOMENT");
      const std::optional<int> last = moment(cursor);
      if (!last) return;
      if (*last < *first) return fail("the window ends before it begins");
      e.step = *first;
      e.last_step = *last;
    } else if (verb == "stays") {
      const std::string_view value = cursor.word();
      if (value != "TRUE" && value != "FALSE") return fail("stays wants TRUE or FALSE");
      if (!cursor.take_word("until")) return fail("want: expect NAME stays TRUE|FALSE until MOMENT");
      const std::optional<int> until = moment(cursor);
      if (!until) return;
      // kStays leaves step at 0, so the value is held from step 0 up to, but not including, the
      // until step.
      e.check = Check::kStays;
      e.text = value;
      e.last_step = *until;
    } else {
      return fail("want: step N: expect NAME=VALUE, expect NAME rises between ..., or expect NAME stays ... until ...");
    }
    if (!cursor.at_end()) return fail("unexpected \"" + std::string(cursor.rest()) + "\"");
    // Only a fully read window check is stored; every error above returns before this.
    file_.cases.back().expectations.push_back(std::move(e));
  }

  TestFile& file_;
  std::vector<ReadError> errors_;
  int line_ = 0;
};

}  // namespace

bool engine_named(std::string_view word, Engine& engine) {
  for (Engine e : {Engine::kRuna, Engine::kLumo, Engine::kCompiled}) {
    if (word == engine_name(e)) {
      engine = e;
      return true;
    }
  }
  return false;
}

const char* engine_name(Engine engine) {
  switch (engine) {
    case Engine::kRuna: return "runa";
    case Engine::kLumo: return "lumo";
    case Engine::kCompiled: return "compiled";
  }
  return "runa";
}

std::vector<ReadError> read_test_file(std::string_view text, TestFile& file) {
  file = TestFile{};
  Reader reader(file);
  int line = 0;
  // Lines are numbered from 1; a final newline adds no empty line, and a last line without a
  // newline is still read.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    reader.read_line(++line, text.substr(0, end));
    // npos means the last line: drop the rest; otherwise drop the line and its newline.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  reader.finish();
  return std::move(reader).errors();
}

}  // namespace zelta::y7test
