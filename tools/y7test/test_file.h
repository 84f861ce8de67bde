// SPDX-License-Identifier: Apache-2.0
// The test file of y7test (NAME.y7t): one scheme, the engine and step period
// it runs on, and cases of inputs set at steps and values expected after them.
// Line-based text; every message names the line it is about.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelta::y7test {

enum class Engine { kRuna, kLumo, kCompiled };

// "runa", "lumo", "compiled"; false for any other word.
bool engine_named(std::string_view word, Engine& engine);
const char* engine_name(Engine engine);

// An input gets TEXT just before step STEP is made (at step 0: as loaded).
struct Setting {
  int line = 0;
  int step = 0;
  std::string item;
  std::string text;
};

enum class Check {
  kEquals,  // ITEM=TEXT after step `step`
  kWithin,  // |ITEM - TEXT| <= tolerance after step `step`
  kRises,   // ITEM is FALSE at a step and TRUE at the next, that next one within step..last_step
  kStays,   // ITEM is TEXT (TRUE or FALSE) at every step before last_step
};

struct Expectation {
  int line = 0;
  Check check = Check::kEquals;
  std::string item;
  std::string text;
  double tolerance = 0;
  int step = 0;
  int last_step = 0;
};

struct Case {
  int line = 0;
  std::string name;
  std::vector<Setting> settings;
  std::vector<Expectation> expectations;
  int last_step = 0;  // the last step any line of the case names
};

struct TestFile {
  std::string scheme;  // as written, relative to the test file's folder
  int scheme_line = 0;
  Engine engine = Engine::kRuna;
  double period_ms = 100;
  std::vector<Case> cases;
};

struct ReadError {
  int line = 0;
  std::string message;
};

// The largest step a test file may name, so that a typing slip cannot make a
// run of hours.
constexpr int kMaxStep = 1'000'000;

// Reads TEXT into FILE; returns every error found, in line order. A file with
// errors is not to be run.
std::vector<ReadError> read_test_file(std::string_view text, TestFile& file);

}  // namespace zelta::y7test
