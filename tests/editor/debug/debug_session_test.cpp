// SPDX-License-Identifier: Apache-2.0
#include "editor/debug/debug_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "editor/commands/command_template.h"
#include "editor/debug/scope_feed.h"
#include "tests/core/temp_dir.h"
#include "tests/editor/debug/debug_fixture.h"

namespace zelta::editor::testing {
namespace {

using zelta::testing_support::TempDir;
using Lines = std::vector<std::string>;

// Reads the folder searched for the lumo and runa modules from ZELTA_BIN_DIR; when the variable is
// unset the session gets an empty program directory.
std::string bin_dir() {
  const char* dir = std::getenv("ZELTA_BIN_DIR");
  return dir ? dir : "";
}

// A saved scheme, a session over it and everything it says in one log: the
// recording plug-in's when that is the module, else a list of its own.
class SessionTest : public ::testing::Test {
 protected:
  TempDir dir;
  DocumentFixture f;
  RecordingHost host;
  RecordingScope scope;
  // Set only by open_recorder, before open; while it exists, every note from host and scope goes
  // into the recorder's own log, so the plug-in's calls and the host's and oscillograph's notes
  // land in one ordered list.
  std::unique_ptr<RecorderControl> recorder;
  // Collects the notes when no recorder was made, as with lumo and runa.
  Lines own_log;
  // Rebuilt by every open call, so a test looping over cases gets a fresh session for each;
  // assigning the new unique_ptr destroys the previous session.
  std::unique_ptr<DebugSession> session;

  // MODULES are found in PROGRAM_DIRECTORY; the last module is the first.
  void open(const std::vector<std::string>& modules, const std::string& program_directory) {
    // The scheme path lives on the host, which gives it to the session; a test that changes
    // host.path after open makes the session load that file instead.
    host.path = (dir.path() / "gate.y7").string();
    write_and_scheme(host.path);
    ASSERT_TRUE(f.doc.load(host.path));
    f.doc.config.debug_modules = modules;
    // The session binds last_module; an empty module list leaves it empty, and
    // WithoutASelectedModuleNothingIsBound overwrites it after open.
    f.doc.config.last_module = modules.empty() ? "" : modules[0];
    // As the file-field cases below expect, !/!.! expands to host.path itself, so by default the
    // plug-in loads gate.y7.
    f.doc.config.script = "!/!.!";
    // The recorder is checked on every call rather than at capture, so the same callback serves
    // tests with and without a recorder.
    const auto note = [this](const std::string& line) {
      if (recorder) {
        recorder->note(line);
      } else {
        own_log.push_back(line);
      }
    };
    host.note = note;
    scope.note = note;
    session = std::make_unique<DebugSession>(f.doc, host, scope, program_directory);
  }

  void open_recorder(const std::string& module = "recorder.so") {
    // The test's own handle on recorder.so, through which it sets call results and the step time
    // and reads the call log; it must exist before open so the note callbacks route into it.
    recorder = std::make_unique<RecorderControl>(std::string(STUB_DIR) + "/recorder.so");
    ASSERT_TRUE(recorder->ok());
    // Modules are looked up in STUB_DIR by name; passing RECORDER.SO instead checks that the
    // lookup ignores case.
    open({module}, STUB_DIR);
  }

  // Returns and empties everything logged since the last call, so each expectation sees only the
  // calls made by the actions in between.
  Lines log() {
    if (recorder) return recorder->take();
    // A moved-from vector is valid but unspecified, so clear makes sure the next call starts
    // empty.
    Lines lines = std::move(own_log);
    own_log.clear();
    return lines;
  }

  const Scheme& scheme() const { return f.doc.scheme; }
};

// The expected lists fix the order of host answers (save question, dialog, busy cursor, timer,
// redraw), plug-in exports and oscillograph notes together; Begin 10.000000 is the rate 1 / 0.1 s
// for the recorder's step time, the same 0.1 s that later gives timer 100.
TEST_F(SessionTest, CallsThePluginAndTheOscillographInTheirOrder) {
  open_recorder();
  session->toggle();
  ASSERT_TRUE(session->active());
  const std::string file = host.path;
  EXPECT_EQ(log(),
            (Lines{"save?", "dialog", "GetName", "GetVersion", "Start -x", "busy", "LoadShema " + file, "not busy",
                   "GetInput 0", "GetInput 1", "GetOutput 0", "GetTempo 0", "GetStep", "Begin 10.000000", "redraw"}));
  EXPECT_EQ(session->module_name(), "RECORDER\nfor tests");
  EXPECT_EQ(session->module_version(), "v0.0.1");

  // A step reads the inputs, outputs and temps, then passes each signal's value to the
  // oscillograph before NextStep closes the step; the recorder reports 1.5 for every signal.
  session->step();
  EXPECT_EQ(log(), (Lines{"Step", "GetInput 0", "GetInput 1", "GetOutput 0", "GetTempo 0", "GetValue A",
                          "NewValueName A 1.500000", "GetValue B", "NewValueName B 1.500000", "GetValue Q",
                          "NewValueName Q 1.500000", "GetValue T", "NewValueName T 1.500000", "NextStep", "redraw"}));

  // run asks GetStep for the period and starts the timer at 100 ms, each tick makes one Step, and
  // halt switches the timer off last.
  session->run();
  session->timer_tick();
  session->halt();
  const Lines ticked = log();
  EXPECT_EQ(ticked.front(), "GetStep");
  EXPECT_EQ(ticked[1], "timer 100");
  EXPECT_EQ(ticked[2], "Step");
  EXPECT_EQ(ticked.back(), "timer off");

  // Toggling off stops the plug-in, ends the oscillograph and unbinds the module.
  session->toggle();
  EXPECT_EQ(log(), (Lines{"Stop", "End", "redraw"}));
  EXPECT_FALSE(session->active());
  EXPECT_FALSE(session->module_bound());
}

// The recorder's value texts carry the signal and the step count, so in0@2 after two steps shows
// the diagram took its texts from the latest step; step alone leaves iteration at 0, which only
// timer ticks advance.
TEST_F(SessionTest, ShowsTheValueTextsOnTheDiagramAfterLoadingAndEachStep) {
  open_recorder();
  session->toggle();
  EXPECT_EQ(scheme().inputs[1].value, "in1@0");
  EXPECT_EQ(scheme().outputs[0].text, "out0@0");
  EXPECT_EQ(scheme().temps[0].text, "tmp0@0");
  session->step();
  session->step();
  EXPECT_EQ(scheme().inputs[0].value, "in0@2");
  EXPECT_EQ(scheme().outputs[0].text, "out0@2");
  EXPECT_EQ(scheme().temps[0].text, "tmp0@2");
  EXPECT_EQ(session->total_steps(), 2);
  EXPECT_EQ(session->iteration(), 0);
}

// A library that cannot be opened gives code -1, one lacking the ShP_Stop export gives 13; either
// way the log holds only the save question and the dialog, with no plug-in call.
TEST_F(SessionTest, ABindingFailureIsShownWithItsCodeAndNothingStarts) {
  struct Case {
    const char* module;
    const char* message;
    std::string reason;  // the system's words, in the console
  } cases[] = {
      {"missing.so", "Ошибка при загрузке модуля отладки\nКод ошибки -1",
       "missing.so: cannot open shared object file: No such file or directory\n"},
      {"recorder_without_stop.so", "Ошибка при загрузке модуля отладки\nКод ошибки 13",
       std::string(STUB_DIR) + "/recorder_without_stop.so: undefined symbol: ShP_Stop\n"},
  };
  for (const Case& c : cases) {
    // Messages and console text accumulate on the shared fixture, so each case clears them first.
    f.messages.shown.clear();
    host.console_text.clear();
    open({c.module}, STUB_DIR);
    session->toggle();
    EXPECT_EQ(f.messages.texts(), Lines{c.message}) << c.module;
    // ends_with leaves earlier console text unchecked; the system's reason must come last.
    EXPECT_TRUE(host.console_text.ends_with(c.reason)) << host.console_text;
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].icon, MessageIcon::stop);
    EXPECT_FALSE(session->module_bound()) << c.module;
    EXPECT_TRUE(session->module_name().empty());
    EXPECT_FALSE(session->active()) << c.module;
    EXPECT_EQ(log(), (Lines{"save?", "dialog"})) << c.module;
  }
}

TEST_F(SessionTest, AStartOrLoadFailureIsShownAndTheModuleIsStoppedAndFreed) {
  struct Case {
    const char* call;
    int result;
    const char* message;
  } cases[] = {
      {"Start", 7, "Ошибка при запуске модуля отладки\nКод ошибки 7"},
      {"Start", -1, "Ошибка при запуске модуля отладки\nКод ошибки -1"},
      {"LoadShema", 1, "Не указано расширение файла !"},
      {"LoadShema", 3, "Пустой *.VIS файл !"},
      {"LoadShema", 4, "Ошибка формата *.VIS файла !"},
      {"LoadShema", 5, "Ошибка при открытии файла !"},
  };
  // One recorder serves every case; each case forces one call to fail and resets it to 0 right
  // after the toggle, so the next case fails only on its own call.
  open_recorder();
  for (const Case& c : cases) {
    f.messages.shown.clear();
    recorder->set_result(c.call, c.result);
    session->toggle();
    recorder->set_result(c.call, 0);
    EXPECT_EQ(f.messages.texts(), Lines{c.message}) << c.call << " " << c.result;
    EXPECT_FALSE(session->active());
    EXPECT_FALSE(session->module_bound());
    const Lines calls = log();
    // After a start or load failure the module is still stopped: Stop is the last plug-in call
    // logged.
    EXPECT_EQ(calls.back(), "Stop") << c.call << " " << c.result;
    // Neither the input reading nor the oscillograph Begin happens, so the failure is handled
    // before the scheme is read or the oscillograph starts.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "GetInput 0"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Begin 10.000000"), 0);
  }
}

// One refusal code, many causes: the console says what the scheme core finds
// in the file, as y7sim does.
TEST_F(SessionTest, ARefusedFileIsExplainedInTheConsole) {
  // A scheme with a TON timer block; the expected console text says lumo refuses it and runa
  // accepts it.
  const std::string timed = (dir.path() / "timed.y7").string();
  write_timer_scheme(timed);
  // Never written, so both modules report status 2 for it.
  const std::string missing = (dir.path() / "missing.y7").string();
  struct Case {
    const char* module;
    std::string file;
    std::string console;
  } cases[] = {
      {"lumo.so", timed,
       "lumo cannot run the function block TON; runa can\n"
       "tried " +
           timed + ": status 0 (loaded); block type TON: no file ton.y7, no built-in TON2\n"},
      {"lumo.so", missing,
       "tried " + missing + ": status 2 (the file cannot be opened: missing, a folder or unreadable)\n"},
      {"runa.so", missing,
       "tried " + missing + ": status 2 (the file cannot be opened: missing, a folder or unreadable)\n"},
  };
  for (const Case& c : cases) {
    // open writes gate.y7 and sets host.path, so the case's file replaces the path only
    // afterwards, and the clears come after open too.
    open({c.module}, bin_dir());
    f.messages.shown.clear();
    host.console_text.clear();
    host.path = c.file;
    session->toggle();
    EXPECT_FALSE(session->active()) << c.module << " " << c.file;
    EXPECT_EQ(f.messages.texts(), Lines{"Ошибка при открытии файла !"}) << c.module << " " << c.file;
    EXPECT_EQ(host.console_text, c.console) << c.module << " " << c.file;
  }
}

// The plug-in runs the file it is given: one that is not the diagram's own
// scheme, nor names it, would show another scheme's values on this sheet.
TEST_F(SessionTest, AFileThatDoesNotLoadTheDiagramIsNamedInTheConsole) {
  open_recorder();
  const std::string folder = dir.path().string();
  write_and_scheme(folder + "/other.y7");
  std::ofstream(folder + "/gate.vis") << "% the open scheme\ngate\nperiod = 0.1\n0:\n";
  std::ofstream(folder + "/other.vis") << "other\nperiod = 0.1\n0:\n";
  std::ofstream(folder + "/named.scr") << "#!/opt/scheme/basra\nrem scheme \"other\"\nscheme \"GATE\", 0.1\n";
  std::ofstream(folder + "/gate.scr") << "print \"start\nscheme 0.1\n";
  std::ofstream(folder + "/run.scr") << "rem scheme \"gate\", 0.1\nif 1 then scheme \"other\", 0.1\n";
  std::ofstream(folder + "/bare.scr") << "#!/opt/scheme/basra\nprint 1\n";
  // In the expected flags, a file whose base name is gate in any case passes even with another
  // extension or when absent; other files pass only when a scheme line outside rem names GATE in
  // any case, and the rest are warned about.
  struct Case {
    const char* field;
    bool warned;
  } cases[] = {
      {"!/!.!", false},      {"!/!", false},         {"!/GATE.Y7", false},  {"!/gate.txt", false},
      {"!/gate.vis", false}, {"!/named.scr", false}, {"!/gate.scr", false}, {"!/other.y7", true},
      {"!/other.vis", true}, {"!/run.scr", true},    {"!/bare.scr", true},  {"!/absent.vis", true},
      {"other=AAAA", true},
  };
  for (const Case& c : cases) {
    host.console_text.clear();
    // The field replaces the template for this session; the extra parameters are empty.
    session->accept_module_parameters(c.field, "");
    session->toggle();
    // The warning never stops the run: every case must still become active.
    ASSERT_TRUE(session->active()) << c.field;
    // The expected message names the file as the same template expansion gives it against
    // host.path.
    const std::string file = expand_command_template(c.field, host.path);
    EXPECT_EQ(host.console_text,
              c.warned ? "the debug file " + file + " is not " + host.path +
                             " nor a stimulus or script file naming it: the values shown are not this scheme's\n"
                       : "")
        << c.field;
    session->toggle();
  }
}

// These LoadShema results have no message in the failure table, and the run starts with them.
TEST_F(SessionTest, LoadResultsWithoutAMessageCountAsSuccess) {
  open_recorder();
  for (int result : {2, 6, -1}) {
    recorder->set_result("LoadShema", result);
    session->toggle();
    EXPECT_TRUE(session->active()) << result;
    session->toggle();
  }
  EXPECT_TRUE(f.messages.shown.empty());
}

TEST_F(SessionTest, AFailedStepIsShownAndEndsTheRunWhole) {
  struct Case {
    int result;
    const char* message;
  } cases[] = {{1, "Y7 файл не загружен !"}, {4, "Ошибка формата *.VIS файла !"}};
  open_recorder();
  for (const Case& c : cases) {
    f.messages.shown.clear();
    // Step is reset to succeed first, so the previous case's failure code does not break this
    // case's run, and log discards everything up to the failing tick.
    recorder->set_result("Step", 0);
    session->toggle();
    session->run();
    log();
    recorder->set_result("Step", c.result);
    session->timer_tick();
    EXPECT_EQ(f.messages.texts(), Lines{c.message});
    EXPECT_EQ(f.messages.shown[0].icon, MessageIcon::stop);
    const Lines calls = log();
    // The failed step's values still reach the diagram and the oscillograph,
    // then the timer stops before the message and the run ends.
    const auto at = [&](const std::string& line) {
      // Index of the first matching line, or calls.size() when absent, so the last comparison
      // proves End was logged.
      return std::find(calls.begin(), calls.end(), line) - calls.begin();
    };
    EXPECT_LT(at("NextStep"), at("timer off"));
    EXPECT_LT(at("timer off"), at("Stop"));
    EXPECT_LT(at("Stop"), at("End"));
    EXPECT_LT(at("End"), static_cast<std::ptrdiff_t>(calls.size()));
    EXPECT_FALSE(session->active());
    EXPECT_FALSE(session->running());
    EXPECT_FALSE(session->module_bound());
    // A timer period of 0 means the host timer is off.
    EXPECT_EQ(host.timer_period, 0);
    const DebugCommandState state = session->commands();
    EXPECT_FALSE(state.stop_enabled);
    EXPECT_FALSE(state.debug_checked);
    EXPECT_TRUE(state.editing_enabled);
  }
}

// Seconds become whole milliseconds by truncation (0.2509 gives 250, 0.0559 gives 55), raised to
// at least 55; negative, zero and NaN give 55, and 1e12 s is held at 86'400'000.
TEST(StepPeriod, IsTruncatedMillisecondsWithAFloor) {
  struct Case {
    double seconds;
    int ms;
  } cases[] = {{0.01, 55}, {0.055, 55}, {0.0559, 55},       {0.1, 100},        {0.2509, 250},
               {-1.0, 55}, {0.0, 55},   {std::nan(""), 55}, {1e12, 86'400'000}};
  for (const Case& c : cases) EXPECT_EQ(step_period_ms(c.seconds), c.ms) << c.seconds;
}

TEST_F(SessionTest, AShortStepTimeRunsTheTimerAtTheFloor) {
  open_recorder();
  recorder->set_step_time(0.01);
  session->toggle();
  const Lines calls = log();
  // The oscillograph rate uses the floored period, 1 / 0.055 rather than 1 / 0.01, formatted by
  // std::to_string as the log does.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Begin " + std::to_string(1 / 0.055)), calls.end());
  session->run();
  EXPECT_EQ(host.timer_period, 55);
  EXPECT_EQ(session->period_ms(), 55);
}

// step adds to total_steps only, each tick adds to both counters; a tick arriving after halt is
// ignored, and a new run restarts iteration but keeps total_steps (1 step + 3 ticks = 4, one more
// tick = 5).
TEST_F(SessionTest, StartAndStopRunTheTimerAndCountTheSteps) {
  open_recorder();
  session->toggle();
  session->step();
  session->run();
  EXPECT_TRUE(session->running());
  EXPECT_EQ(host.timer_period, 100);
  for (int i = 0; i < 3; ++i) session->timer_tick();
  EXPECT_EQ(session->iteration(), 3);
  EXPECT_EQ(session->total_steps(), 4);
  session->halt();
  EXPECT_FALSE(session->running());
  EXPECT_EQ(host.timer_period, 0);
  session->timer_tick();  // one already queued when the timer stopped
  EXPECT_EQ(session->total_steps(), 4);
  session->run();
  EXPECT_EQ(session->iteration(), 0);
  session->timer_tick();
  EXPECT_EQ(session->iteration(), 1);
  EXPECT_EQ(session->total_steps(), 5);
}

// Both counters return to 0 when the run ends, whether by toggling off or by a failed step.
TEST_F(SessionTest, TheStepCountersStartAgainWhenARunEnds) {
  open_recorder();
  session->toggle();
  session->step();
  session->run();
  session->timer_tick();
  ASSERT_EQ(session->total_steps(), 2);
  session->toggle();
  EXPECT_EQ(session->iteration(), 0);
  EXPECT_EQ(session->total_steps(), 0);
  // A failed step ends the run as well.
  session->toggle();
  session->run();
  session->timer_tick();
  // A Step result of 1 is a failure, so the second tick ends the run.
  recorder->set_result("Step", 1);
  session->timer_tick();
  ASSERT_FALSE(session->active());
  EXPECT_EQ(session->iteration(), 0);
  EXPECT_EQ(session->total_steps(), 0);
}

TEST_F(SessionTest, CommandsFollowTheRun) {
  struct Expect {
    bool debug_enabled, debug_checked, step, start, stop, editing;
  };
  const auto check = [this](const Expect& e, const char* when) {
    const DebugCommandState s = session->commands();
    EXPECT_EQ(s.debug_enabled, e.debug_enabled) << when;
    EXPECT_EQ(s.debug_checked, e.debug_checked) << when;
    EXPECT_EQ(s.step_enabled, e.step) << when;
    EXPECT_EQ(s.start_enabled, e.start) << when;
    EXPECT_EQ(s.stop_enabled, e.stop) << when;
    EXPECT_EQ(s.editing_enabled, e.editing) << when;
  };
  open_recorder();
  // Before the run only debugging and editing are on; during it editing is off and Start and Stop
  // swap as the timer runs or halts.
  check({true, false, false, false, false, true}, "loaded");
  session->toggle();
  check({true, true, true, true, false, false}, "run");
  session->run();
  check({true, true, true, false, true, false}, "running");
  session->halt();
  check({true, true, true, true, false, false}, "halted");
  session->toggle();
  check({true, false, false, false, false, true}, "ended");
  // With a new document the debug command itself is disabled while editing stays on.
  f.doc.new_document();
  check({false, false, false, false, false, true}, "new diagram");
}

// Refusing to save stops before the dialog; cancelling the dialog comes after the module's name
// and version were read, yet nothing starts.
TEST_F(SessionTest, CancellingTheSaveQuestionOrTheDialogStartsNothing) {
  open_recorder();
  host.save_answer = false;
  session->toggle();
  EXPECT_EQ(log(), Lines{"save?"});
  host.save_answer = true;
  host.dialog_answer = false;
  session->toggle();
  EXPECT_EQ(log(), (Lines{"save?", "dialog", "GetName", "GetVersion"}));
  EXPECT_FALSE(session->active());
}

TEST_F(SessionTest, WithoutASelectedModuleNothingIsBound) {
  for (const auto& [modules, last] :
       std::vector<std::pair<Lines, std::string>>{{{}, "lumo.so"}, {{"lumo.so"}, "runa.so"}}) {
    open(modules, bin_dir());
    // Set after open, which would otherwise set it to the first listed module; neither an empty
    // list nor a module absent from the list binds anything.
    f.doc.config.last_module = last;
    session->toggle();
    EXPECT_FALSE(session->module_bound());
    EXPECT_TRUE(session->module_name().empty());
    EXPECT_TRUE(session->module_version().empty());
    EXPECT_FALSE(session->active());
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_EQ(log(), (Lines{"save?", "dialog"}));
  }
}

// Entering the dialog binds the last module, lumo (v1.0.2); selecting binds by list index and
// records the new last module.
TEST_F(SessionTest, SelectingAModuleBindsItAndMakesItTheLastOne) {
  open({"lumo.so", "runa.so", "none.so"}, bin_dir());
  EXPECT_EQ(session->enter_module_dialog(), 0);
  EXPECT_EQ(session->module_version(), "v1.0.2");
  EXPECT_EQ(session->select_module(1), shp::kBound);
  EXPECT_EQ(session->module_version(), "v1.5.4");
  // rfind with position 0 returns 0 only when the name starts with the prefix.
  EXPECT_EQ(session->module_name().rfind("RUNA - Симулятор FBD\n", 0), 0u);
  EXPECT_EQ(f.doc.config.last_module, "runa.so");
  // A failed bind keeps last_module, unbinds the module bound before and clears its version.
  EXPECT_EQ(session->select_module(2), shp::kLibraryNotLoaded);
  EXPECT_EQ(f.doc.config.last_module, "runa.so");
  EXPECT_FALSE(session->module_bound());
  EXPECT_TRUE(session->module_version().empty());
}

TEST_F(SessionTest, ABareModuleNameIsFoundBesideTheProgramIgnoringCase) {
  open_recorder("RECORDER.SO");
  session->toggle();
  EXPECT_TRUE(session->active());
}

// The first call expands config.script against the scheme path and keeps that text; later changes
// to config.script show only after clear_file_field.
TEST_F(SessionTest, TheFileFieldStartsFromTheTemplateAndIsKept) {
  open_recorder();
  f.doc.config.script = "!/!.vis";
  const std::string expanded = (dir.path() / "gate.vis").string();
  EXPECT_EQ(session->initial_file_field(), expanded);
  f.doc.config.script = "other";
  EXPECT_EQ(session->initial_file_field(), expanded);
  session->accept_module_parameters("!/!.!", "");
  EXPECT_EQ(session->initial_file_field(), "!/!.!");
  session->toggle();
  const Lines calls = log();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "LoadShema " + host.path), calls.end());
  session->toggle();
  session->clear_file_field();
  EXPECT_EQ(session->initial_file_field(), "other");
}

// A value already in the list is neither moved nor repeated; a new one goes first; last_parameters
// takes the latest either way.
TEST_F(SessionTest, ExtraParametersGoFirstInTheRecentListOnce) {
  open_recorder();
  f.doc.config.recent_parameters = {"a", "b"};
  session->accept_module_parameters("x", "b");
  EXPECT_EQ(f.doc.config.recent_parameters, (Lines{"a", "b"}));
  EXPECT_EQ(f.doc.config.last_parameters, "b");
  session->accept_module_parameters("x", "c");
  EXPECT_EQ(f.doc.config.recent_parameters, (Lines{"c", "a", "b"}));
}

// The timer is stopped around the dialog and SetInput and restored at 100 ms; the dialog is
// offered the current value text, and the entered input becomes the only selected one.
TEST_F(SessionTest, EnteringAnInputStopsTheTimerAndSetsTheTypedValue) {
  open_recorder();
  session->toggle();
  session->run();
  log();
  host.typed = {"TRUE"};
  session->enter_input(1);
  EXPECT_EQ(log(), (Lines{"timer off", "SetInput 1 TRUE", "redraw", "timer 100"}));
  EXPECT_EQ(scheme().inputs[1].value, "TRUE");
  EXPECT_EQ(host.offered, Lines{"in1@0"});
  EXPECT_TRUE(scheme().inputs[1].selected);
  EXPECT_FALSE(scheme().inputs[0].selected);
}

// Results 1 and 2 end the attempt; 3 to 6 reject the value and reopen the dialog with the typed
// text; in every case the diagram keeps its old value.
TEST_F(SessionTest, SetInputResultsAreShownAndRefusedValuesAskAgain) {
  struct Case {
    int result;
    const char* message;
    bool asks_again;
  } cases[] = {
      {1, "Y7 файл не загружен !", false},        {2, "Неправильный номер входа !", false},
      {3, "Неправильное значение BOOL !", true},  {4, "Неправильное значение INT !", true},
      {5, "Неправильное значение LREAL !", true}, {6, "Неправильное значение TIME !", true},
  };
  open_recorder();
  session->toggle();
  for (const Case& c : cases) {
    f.messages.shown.clear();
    host.offered.clear();
    recorder->set_result("SetInput", c.result);
    host.typed = {"bad"};
    session->enter_input(0);
    EXPECT_EQ(f.messages.texts(), Lines{c.message});
    EXPECT_EQ(scheme().inputs[0].value, "in0@0") << c.result;
    EXPECT_EQ(host.offered, c.asks_again ? (Lines{"in0@0", "bad"}) : Lines{"in0@0"}) << c.result;
  }
}

// Before the toggle no run is active, and -1 and 2 fall outside the scheme's two inputs.
TEST_F(SessionTest, ClicksOutsideARunOrOffTheInputsAskNothing) {
  open_recorder();
  session->enter_input(0);
  session->toggle();
  session->enter_input(-1);
  session->enter_input(2);
  EXPECT_TRUE(host.offered.empty());
}

TEST_F(SessionTest, EndingTheSessionObjectEndsTheRun) {
  open_recorder();
  session->toggle();
  session->run();
  log();
  session.reset();
  // Destroying the session does what halt and a toggle off do, in the same order.
  EXPECT_EQ(log(), (Lines{"timer off", "Stop", "End", "redraw"}));
}

// What the oscillograph library's four run functions were called with.
Lines scope_calls;
void scope_begin(double rate) { scope_calls.push_back("begin " + std::to_string(rate)); }
int scope_value(const char* name, double value) {
  scope_calls.push_back(std::string("value ") + name + " " + std::to_string(value));
  return 0;
}
int scope_next() {
  scope_calls.push_back("next");
  return 0;
}
int scope_end() {
  scope_calls.push_back("end");
  return 0;
}

TEST(ScopeLibraryFeed, PassesEachCallToItsLibraryFunction) {
  scope_calls.clear();
  // The four pointers are begin, value, next step and end, in that order; an empty aggregate below
  // leaves them all unset.
  ScopeLibraryFeed feed({scope_begin, scope_value, scope_next, scope_end});
  feed.begin(2.5);
  feed.value("Q", -1.0);
  feed.next_step();
  feed.end();
  EXPECT_EQ(scope_calls, (Lines{"begin 2.500000", "value Q -1.000000", "next", "end"}));
  // Without the library the calls go nowhere.
  ScopeLibraryFeed none({});
  none.begin(1.0);
  none.value("Q", 1.0);
  none.next_step();
  none.end();
  EXPECT_EQ(scope_calls.size(), 4u);
}

// The real simple engine on the AND scheme: typed inputs reach the outputs
// after a step; a refused BOOL reopens the dialog with the typed text.
TEST_F(SessionTest, LumoShowsNewValueTextsAfterAStep) {
  open({"lumo.so"}, bin_dir());
  session->toggle();
  ASSERT_TRUE(session->active());
  EXPECT_EQ(scheme().outputs[0].text, "FALSE");
  host.typed = {"yes", "TRUE"};
  session->enter_input(0);
  EXPECT_EQ(f.messages.texts(), Lines{"Неправильное значение BOOL !"});
  EXPECT_EQ(host.offered, (Lines{"FALSE", "yes"}));
  host.typed = {"TRUE"};
  session->enter_input(1);
  // Typed inputs change nothing shown until a step; lumo reports TRUE as -1 to the oscillograph
  // and keeps a 100 ms period.
  EXPECT_EQ(scheme().outputs[0].text, "FALSE");
  log();
  session->step();
  EXPECT_EQ(scheme().inputs[0].value, "TRUE");
  EXPECT_EQ(scheme().outputs[0].text, "TRUE");
  EXPECT_EQ(scheme().temps[0].text, "TRUE");
  EXPECT_EQ(log(), (Lines{"NewValueName A -1.000000", "NewValueName B -1.000000", "NewValueName Q -1.000000",
                          "NewValueName T -1.000000", "NextStep", "redraw"}));
  EXPECT_EQ(session->period_ms(), 100);
}

// runa refuses the bad BOOL the same way, reports TRUE as 1 and runs at the 55 ms floor.
TEST_F(SessionTest, RunaRefusesABadBoolAndSteps) {
  open({"runa.so"}, bin_dir());
  session->toggle();
  ASSERT_TRUE(session->active()) << ::testing::PrintToString(f.messages.texts());
  host.typed = {"maybe"};
  session->enter_input(0);
  EXPECT_EQ(f.messages.texts(), Lines{"Неправильное значение BOOL !"});
  EXPECT_EQ(host.offered, (Lines{"FALSE", "maybe"}));
  host.typed = {"TRUE"};
  session->enter_input(0);
  host.typed = {"TRUE"};
  session->enter_input(1);
  log();
  session->step();
  EXPECT_EQ(scheme().outputs[0].text, "TRUE");
  EXPECT_EQ(log(), (Lines{"NewValueName A 1.000000", "NewValueName B 1.000000", "NewValueName Q 1.000000",
                          "NewValueName T 1.000000", "NextStep", "redraw"}));
  EXPECT_EQ(session->period_ms(), 55);
}

// The AND's output pin shows the plug-in's value text after the load and
// after each step, both inputs typed true in between.
TEST_F(SessionTest, SimulatorsShowTheBlocksOutputValuesAfterEachStep) {
  const struct {
    const char* module;
    const char* before;
    const char* after;
  } cases[] = {{"lumo.so", "0", "-1"}, {"runa.so", "0", "-1"}};
  for (const auto& c : cases) {
    open({c.module}, bin_dir());
    session->toggle();
    ASSERT_TRUE(session->active()) << c.module;
    EXPECT_EQ(scheme().blocks[0].output_values, Lines{c.before}) << c.module;
    host.typed = {"TRUE"};
    session->enter_input(0);
    host.typed = {"TRUE"};
    session->enter_input(1);
    // Both simulators show the AND's output pin as 0 after the load and -1 after the step with
    // both inputs true.
    EXPECT_EQ(scheme().blocks[0].output_values, Lines{c.before}) << c.module;  // nothing moves before a step
    session->step();
    EXPECT_EQ(scheme().blocks[0].output_values, Lines{c.after}) << c.module;
    session->toggle();
    ASSERT_FALSE(session->active());
    session.reset();
  }
}

// The recording plug-in has no pin values: it binds and runs as before, and
// what an earlier run showed beside the pins is gone.
TEST_F(SessionTest, APluginWithoutPinValuesRunsAndShowsNone) {
  open_recorder();
  // A value left from an earlier run must be cleared by the toggle even though this plug-in
  // reports no pin values.
  f.doc.scheme.blocks[0].output_values = {"stale"};
  session->toggle();
  ASSERT_TRUE(session->active());
  EXPECT_TRUE(scheme().blocks[0].output_values.empty());
  session->step();
  EXPECT_EQ(session->total_steps(), 1);
  EXPECT_TRUE(scheme().blocks[0].output_values.empty());
}

}  // namespace
}  // namespace zelta::editor::testing
