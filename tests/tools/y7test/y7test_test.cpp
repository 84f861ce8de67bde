// SPDX-License-Identifier: Apache-2.0
// The y7test program as a user runs it: the bundled examples on every engine,
// failing cases and their lines, bad files, a missing scheme, -p and -k, and
// the JUnit report.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/command_interpreter.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"

namespace zelta {
namespace {

namespace fs = std::filesystem;
using platform::shell_word;
using testing_support::bin_dir;
using testing_support::ProgramRun;
using testing_support::run_program;
using testing_support::TempDir;

// The bundled examples are found under the source tree named by ZELTA_SOURCE_DIR.
fs::path examples() { return fs::path(std::getenv("ZELTA_SOURCE_DIR")) / "examples"; }

// "2>&1" merges stderr into out, so the tests compare error messages and verdict lines as one
// text.
ProgramRun y7test(const std::string& arguments) { return run_program(bin_dir() + "/y7test " + arguments + " 2>&1"); }

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The verdict word of every case line: "PASS", "FAIL" or "SKIP", by case name.
std::map<std::string, std::string> verdicts(const std::string& out) {
  // Maps each case name to its verdict word. A second case line with the same name overwrites the
  // first.
  std::map<std::string, std::string> found;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // rfind(prefix, 0) returns 0 only when the line starts with prefix. The condition therefore
    // skips every line that starts with none of "PASS ", "FAIL " and "SKIP ".
    if (line.size() < 5 || (line.rfind("PASS ", 0) && line.rfind("FAIL ", 0) && line.rfind("SKIP ", 0))) continue;
    // The name begins after the first ": " past the verdict word. For "FAIL failing.y7t:4: equal:
    // step 1: ..." it begins at "equal" and ends at the next ": ". For "PASS failing.y7t:14:
    // passes" that next ": " is missing, so npos takes the rest of the line.
    const std::size_t name = line.find(": ", 5) + 2;
    found[line.substr(name, line.find(": ", name) - name)] = line.substr(0, 4);
  }
  return found;
}

// Which engine runs which example; the others skip it (lumo refuses the
// function blocks, y7comp the feedback through functions alone).
struct ExampleRun {
  // Whether lumo and the compiled engine run the example, and how many cases its file holds.
  const char* file;
  bool lumo, compiled;
  int cases;
};

const ExampleRun kExamples[] = {
    {"motor.y7t", false, true, 3},   {"mixer.y7t", true, true, 2},         {"blinker.y7t", true, false, 2},
    {"pumpctl.y7t", true, false, 1}, {"pump_station.y7t", true, false, 3},
};

// runa runs every example and is the reference. Every one of its cases must pass, and each other
// engine must either match runa's verdict or skip. Skipping still exits 0.
TEST(Y7test, EveryExamplePassesOnEachEngineThatRunsIt) {
  for (const ExampleRun& example : kExamples) {
    const std::string file = shell_word((examples() / example.file).string());
    const ProgramRun runa = y7test("-p runa " + file);
    EXPECT_EQ(runa.exit_code, 0) << runa.out;
    const std::map<std::string, std::string> reference = verdicts(runa.out);
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(example.cases)) << runa.out;
    for (const auto& [name, verdict] : reference) EXPECT_EQ(verdict, "PASS") << example.file << ": " << name;
    for (const auto& [engine, runs] : {std::pair{"lumo", example.lumo}, std::pair{"compiled", example.compiled}}) {
      const ProgramRun other = y7test(std::string("-p ") + engine + " " + file);
      EXPECT_EQ(other.exit_code, 0) << other.out;
      const std::map<std::string, std::string> found = verdicts(other.out);
      ASSERT_EQ(found.size(), reference.size()) << other.out;
      for (const auto& [name, verdict] : found) {
        EXPECT_EQ(verdict, runs ? reference.at(name) : "SKIP") << example.file << " on " << engine << ": " << name;
      }
    }
  }
}

TEST(Y7test, SaysWhyAnEngineSkips) {
  const ProgramRun lumo = y7test("-p lumo " + shell_word((examples() / "motor.y7t").string()));
  // A skip prints the engine's reason in place of a failure message, and the summary gets a third
  // count for skipped cases.
  EXPECT_NE(lumo.out.find(": lumo: lumo cannot run the function block SR; runa can\n"), std::string::npos) << lumo.out;
  EXPECT_NE(lumo.out.find("\n0 passed, 0 failed, 3 skipped\n"), std::string::npos) << lumo.out;
  const ProgramRun compiled = y7test("-p compiled " + shell_word((examples() / "blinker.y7t").string()));
  EXPECT_NE(compiled.out.find(": compiled: y7comp refuses blinker.y7: ERROR 4: Function place is bad toggle\n"),
            std::string::npos)
      << compiled.out;
}

// The schemes are copied to relative paths, so they land in the working directory. The tests below
// expect that directory to be dir_'s path, as the missing-scheme test shows when it looks for
// nothere.y7 there.
class Y7testFiles : public testing::Test {
 protected:
  // dir_ is a member, so it is built before SetUp copies the schemes.
  void SetUp() override {
    for (const char* scheme : {"motor.y7", "mixer.y7", "pumpctl.y7", "blinker.y7"}) {
      fs::copy_file(examples() / scheme, scheme);
    }
  }
  TempDir dir_;
};

// Each kind of expectation failing once, on runa and on the compiled header.
const char kFailing[] =
    "scheme motor.y7\n"
    "case \"equal\"\n"
    "step 1: set Start=TRUE\n"
    "step 1: expect Running=FALSE\n"
    "case \"rises\"\n"
    "step 1: set Start=TRUE\n"
    "expect Warm rises between 1s and 1.5s\n"
    "case \"stays\"\n"
    "step 2: set Start=TRUE\n"
    "expect Running stays FALSE until step 4\n"
    "case \"count\"\n"
    "step 1: set Start=TRUE, Reset=FALSE\n"
    "step 1: expect StartCount=2\n"
    "case \"passes\"\n"
    "step 1: set Start=TRUE\n"
    "step 1: expect Running=TRUE\n";

// Both engines must print the same text, and any failed case makes the exit code 1. A failure
// names the line of the failing expectation, while a pass names the case line (14). At the default
// 100 ms, "1s and 1.5s" becomes steps 10..15.
TEST_F(Y7testFiles, FailingCasesTellStepItemExpectedActualAndInputs) {
  write("failing.y7t", kFailing);
  for (const char* engine : {"runa", "compiled"}) {
    const ProgramRun run = y7test(std::string("-p ") + engine + " failing.y7t");
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_EQ(run.out,
              "FAIL failing.y7t:4: equal: step 1: Running expected FALSE, actual TRUE; inputs Start=TRUE\n"
              "FAIL failing.y7t:7: rises: steps 10..15: Warm expected to rise, actual FALSE through step 15; inputs "
              "Start=TRUE\n"
              "FAIL failing.y7t:10: stays: step 2: Running expected to stay FALSE until step 4, actual TRUE; inputs "
              "Start=TRUE\n"
              "FAIL failing.y7t:13: count: step 1: StartCount expected 2, actual 1; inputs Start=TRUE, Reset=FALSE\n"
              "PASS failing.y7t:14: passes\n"
              "1 passed, 4 failed\n")
        << engine;
  }
}

// With no engine line, the file runs on runa. The actual value is printed with enough digits to
// show why 33.3 within 0.01 fails.
TEST_F(Y7testFiles, AToleranceFailsOutsideIt) {
  write("share.y7t",
        "scheme mixer.y7\ncase \"share\"\nstep 1: set FlowA=1, FlowB=2\nstep 1: expect ShareA=33.3 within 0.01\n");
  const ProgramRun run = y7test("share.y7t");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out,
            "FAIL share.y7t:4: share: step 1: ShareA expected 33.3 within 0.01, actual 33.333333333333336; inputs "
            "FlowA=1, FlowB=2\n"
            "0 passed, 1 failed\n");
}

// Files that cannot be run: every error on its line, no case run, status 2.
struct Unrunnable {
  const char* text;
  const char* out;
};

// The first file mixes reading errors, and the second mixes plan errors. Every error is listed
// before the summary, not only the first.
const Unrunnable kUnrunnable[] = {
    {"scheme motor.y7\ncase \"a\"\nstep 1 expect Running=TRUE\nstep 2: expect Running=TRUE\nsoon\n",
     "bad.y7t:3: a colon wanted after the step\n"
     "bad.y7t:5: unknown line \"soon\" (want scheme, engine, period, case, step, at or expect)\n"},
    {"scheme motor.y7\ncase \"a\"\nstep 1: set Go=TRUE\nstep 1: expect Speed=3\n",
     "bad.y7t:3: the scheme has no input Go\nbad.y7t:4: the scheme has no item Speed\n"},
};

// A file that cannot be run exits with 2, not 1, and its summary counts no cases at all.
TEST_F(Y7testFiles, ErrorsOfAFileNameTheirLinesAndRunNothing) {
  for (const Unrunnable& bad : kUnrunnable) {
    write("bad.y7t", bad.text);
    const ProgramRun run = y7test("bad.y7t");
    EXPECT_EQ(run.exit_code, 2) << bad.text;
    EXPECT_EQ(run.out, std::string(bad.out) + "0 passed, 0 failed\n");
  }
}

// A scheme that cannot be read is a case failure, so the exit code is 1, not 2. Every case fails
// at the scheme line (2), with the path resolved in the test file's folder.
TEST_F(Y7testFiles, AMissingSchemeFailsEveryCaseAtTheSchemeLine) {
  write("missing.y7t", "# none\nscheme nothere.y7\ncase \"a\"\nstep 1: expect X=1\ncase \"b\"\nstep 1: expect X=1\n");
  const ProgramRun run = y7test("missing.y7t");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("FAIL missing.y7t:2: a: cannot read the scheme " + (dir_.path() / "nothere.y7").string()),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("FAIL missing.y7t:2: b: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("0 passed, 2 failed\n"), std::string::npos) << run.out;
}

// A test file that cannot be read exits with 2 and still prints the summary.
TEST_F(Y7testFiles, AnUnreadableFileIsAnError) {
  const ProgramRun run = y7test("nofile.y7t");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "nofile.y7t: cannot read the test file\n0 passed, 0 failed\n");
}

// The file's "engine lumo" skips motor, which lumo cannot run. "-p runa" replaces that choice, and
// the same case passes.
TEST_F(Y7testFiles, DashPOverridesTheFilesEngine) {
  write("motor_lumo.y7t",
        "scheme motor.y7\nengine lumo\ncase \"runs\"\nstep 1: set Start=TRUE\nstep 1: expect Running=TRUE\n");
  EXPECT_EQ(verdicts(y7test("motor_lumo.y7t").out).at("runs"), "SKIP");
  const ProgramRun runa = y7test("-p runa motor_lumo.y7t");
  EXPECT_EQ(runa.exit_code, 0) << runa.out;
  EXPECT_EQ(verdicts(runa.out).at("runs"), "PASS");
}

// lumo only steps at 100 ms, so a 10 ms file is skipped, and skipping still exits 0. Without -p,
// the default runa follows the file's period and passes.
TEST_F(Y7testFiles, LumoSkipsAnotherPeriodThanItsOwn) {
  write("fast.y7t", "scheme blinker.y7\nperiod 10ms\ncase \"toggles\"\nstep 1: expect Lamp=TRUE\n");
  const ProgramRun lumo = y7test("-p lumo fast.y7t");
  EXPECT_EQ(lumo.exit_code, 0);
  EXPECT_EQ(
      lumo.out,
      "SKIP fast.y7t:3: toggles: lumo: lumo steps at 100 ms, not at the file's 10 ms\n0 passed, 0 failed, 1 skipped\n");
  EXPECT_EQ(verdicts(y7test("fast.y7t").out).at("toggles"), "PASS");
}

TEST_F(Y7testFiles, RunaTimersFollowTheFilesPeriod) {
  // 2 s of warm-up are 200 steps of 10 ms.
  write("period.y7t",
        "scheme motor.y7\nperiod 10ms\ncase \"warm\"\nstep 1: set Start=TRUE\nexpect Warm rises between step 201 and "
        "step 201\n");
  // Start is set at step 1, so Warm rises exactly at step 1 + 200 = 201 on both engines.
  for (const char* engine : {"runa", "compiled"}) {
    const ProgramRun run = y7test(std::string("-p ") + engine + " period.y7t");
    EXPECT_EQ(run.exit_code, 0) << engine << ": " << run.out;
  }
}

// -k matches part of the case name: of kFailing's names, only "passes" contains "ss". With the
// four failing cases left out, the exit code is 0.
TEST_F(Y7testFiles, DashKRunsOnlyTheMatchingCases) {
  write("failing.y7t", kFailing);
  const ProgramRun run = y7test("-k ss failing.y7t");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, "PASS failing.y7t:14: passes\n1 passed, 0 failed\n");
}

// The report counts all cases of both files: 5 + 1 = 6 tests, 4 failures and 1 skip. Each file
// gets its own testsuite in argument order, holding its engine as a property.
TEST_F(Y7testFiles, WritesAJUnitReport) {
  write("failing.y7t", kFailing);
  write("motor_lumo.y7t",
        "scheme motor.y7\nengine lumo\ncase \"runs\"\nstep 1: set Start=TRUE\nstep 1: expect Running=TRUE\n");
  const ProgramRun run = y7test("--junit report.xml failing.y7t motor_lumo.y7t");
  EXPECT_EQ(run.exit_code, 1) << run.out;

  pugi::xml_document report;
  ASSERT_TRUE(report.load_file("report.xml")) << run.out;
  const pugi::xml_node suites = report.child("testsuites");
  EXPECT_EQ(suites.attribute("tests").as_int(), 6);
  EXPECT_EQ(suites.attribute("failures").as_int(), 4);
  EXPECT_EQ(suites.attribute("skipped").as_int(), 1);
  EXPECT_EQ(suites.attribute("errors").as_int(), 0);
  std::vector<pugi::xml_node> suite;
  for (pugi::xml_node s : suites.children("testsuite")) suite.push_back(s);
  ASSERT_EQ(suite.size(), 2u);
  EXPECT_STREQ(suite[0].attribute("name").value(), "failing.y7t");
  EXPECT_EQ(suite[0].attribute("tests").as_int(), 5);
  EXPECT_EQ(suite[0].attribute("failures").as_int(), 4);
  EXPECT_STREQ(suite[0].child("properties").child("property").attribute("value").value(), "runa");
  const pugi::xml_node equal = suite[0].find_child_by_attribute("testcase", "name", "equal");
  EXPECT_STREQ(equal.attribute("classname").value(), "failing.y7t");
  // A testcase's line is that of its failing expectation, as in the terminal output. The failure's
  // body puts the file and line in front of the message attribute.
  EXPECT_EQ(equal.attribute("line").as_int(), 4);
  EXPECT_STREQ(equal.child("failure").attribute("message").value(),
               "step 1: Running expected FALSE, actual TRUE; inputs Start=TRUE");
  EXPECT_STREQ(equal.child("failure").child_value(),
               "failing.y7t:4: step 1: Running expected FALSE, actual TRUE; inputs Start=TRUE");
  const pugi::xml_node passes = suite[0].find_child_by_attribute("testcase", "name", "passes");
  // The passing case is present and has no child at all, so it has no failure or skipped element.
  EXPECT_TRUE(passes && !passes.first_child());
  EXPECT_STREQ(suite[1].child("properties").child("property").attribute("value").value(), "lumo");
  const pugi::xml_node skipped = suite[1].child("testcase").child("skipped");
  EXPECT_STREQ(skipped.attribute("message").value(), "lumo: lumo cannot run the function block SR; runa can");
}

TEST_F(Y7testFiles, AReportThatCannotBeWrittenIsAnError) {
  write("failing.y7t", kFailing);
  // "-k passes" runs only the passing case. The exit code is still 2, because the report cannot be
  // written.
  const ProgramRun run = y7test("-k passes --junit nofolder/report.xml failing.y7t");
  EXPECT_EQ(run.exit_code, 2) << run.out;
  EXPECT_NE(run.out.find("y7test: nofolder/report.xml: "), std::string::npos) << run.out;
}

TEST(Y7testCommandLine, RefusesABadEngineAndNoFiles) {
  const ProgramRun engine = y7test("-p basra x.y7t");
  EXPECT_EQ(engine.exit_code, 2);
  // rfind(text, 0) == 0 checks that the output starts with text: the error comes first, then the
  // usage.
  EXPECT_EQ(engine.out.rfind("y7test: unknown engine (want runa, lumo or compiled): basra\nusage: y7test", 0), 0u)
      << engine.out;
  const ProgramRun none = y7test("");
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_EQ(none.out.rfind("y7test: no FILE given\n", 0), 0u) << none.out;
}

}  // namespace
}  // namespace zelta
