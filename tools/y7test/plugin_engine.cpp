// SPDX-License-Identifier: Apache-2.0
#include "tools/y7test/plugin_engine.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/literal.h"
#include "platform/atomic_file.h"
#include "plugins/diagnosis/function_block_note.h"
#include "plugins/diagnosis/refusal_diagnosis.h"
#include "plugins/shp/result_message.h"
#include "plugins/shp/start_parameters.h"

namespace zelta::y7test {

namespace {

namespace fs = std::filesystem;

// The plug-ins read a scheme's block types from the current folder, as the
// editor runs them: the scheme's folder is current while one loads.
int load_in(const std::string& folder, const shp::Plugin& plugin, const std::string& file) {
  // The current folder is shared by the whole process and is restored after the load. If the
  // change into FOLDER fails, the plug-in is never called and kLoadFailed is returned.
  std::error_code error;
  const fs::path previous = fs::current_path(error);
  fs::current_path(folder, error);
  if (error) return shp::kLoadFailed;
  const int result = plugin.load_shema(file.c_str());
  fs::current_path(previous, error);
  return result;
}

// runa takes its step period only from a stimulus file; one that names the
// scheme and sets nothing gives it the period and leaves the inputs to us.
std::string write_period_file(const Target& target) {
  // The period is written in seconds, so 100 ms becomes 0.1. A failed write returns an empty path,
  // which run reports as kError.
  char seconds[64];
  const auto result = std::to_chars(seconds, seconds + sizeof seconds, target.period_ms / 1000.0);
  const std::string stem = fs::path(target.scheme).stem().string();
  const std::string path = (fs::path(target.work_folder) / "period.vis").string();
  const std::string text = stem + "\nperiod = " + std::string(seconds, result.ptr) + "\n0:\n";
  return platform::write_file_atomically(path, text) == platform::WriteStatus::ok ? path : std::string();
}

// Newlines become spaces so the reason fits on one line, and the plug-in's own message is appended
// in parentheses when there is one.
std::string plugin_words(const shp::Plugin& plugin, shp::Call call, int code) {
  std::string words = shp::result_report(call, code);
  for (char& c : words) {
    if (c == '\n') c = ' ';
  }
  const std::string message = shp::plugin_message(plugin);
  return message.empty() ? words : words + " (" + message + ")";
}

// Every case restarts the plug-in with start, load, period check, steps and stop, so no state
// carries from one case to the next. A case's seconds include its start and load.
class PluginRun {
 public:
  PluginRun(const shp::Plugin& plugin, Engine engine, const Target& target, const Plan& plan)
      : plugin_(plugin), engine_(engine), target_(target), plan_(plan) {}

  EngineRun run() {
    EngineRun result;
    // runa is loaded from the stimulus file's full path. Other engines load the scheme's file
    // name, which resolves in the folder that load_in switches to.
    load_file_ = engine_ == Engine::kRuna ? write_period_file(target_) : fs::path(target_.scheme).filename().string();
    if (load_file_.empty()) return {RunStatus::kError, "cannot write a stimulus file into " + target_.work_folder, {}};
    for (const PlannedCase& planned : plan_.cases) {
      const auto began = std::chrono::steady_clock::now();
      // A start failure ends the whole run. The assignment in start replaces any runs already
      // collected with its status and reason.
      if (!start(result)) return result;
      CaseRun run = run_case(planned);
      plugin_.stop();
      run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
      result.runs.push_back(std::move(run));
    }
    return result;
  }

 private:
  // Starts the plug-in and loads the scheme; false after filling RESULT with
  // why it cannot run.
  bool start(EngineRun& result) {
    int code = plugin_.start(std::string(shp::kSimulatedClock).c_str());
    if (code != shp::kOk) {
      result = {RunStatus::kError, plugin_words(plugin_, shp::Call::kStart, code), {}};
      return false;
    }
    code = load_in(target_.folder, plugin_, load_file_);
    if (code != shp::kOk) {
      // The plug-in was already started, so it is stopped before returning.
      result = refusal(code);
      plugin_.stop();
      return false;
    }
    // get_step is in seconds. The relative tolerance of 1e-9 lets a step of 0.1 s match a 100 ms
    // file despite rounding.
    const double step_ms = plugin_.get_step() * 1000.0;
    if (std::fabs(step_ms - target_.period_ms) > 1e-9 * target_.period_ms) {
      result = {RunStatus::kSkipped,
                std::string(engine_name(engine_)) + " steps at " + value_text(Kind::kNumber, step_ms) +
                    " ms, not at the file's " + value_text(Kind::kNumber, target_.period_ms) + " ms",
                {}};
      plugin_.stop();
      return false;
    }
    return true;
  }

  // lumo's refusal of a function block is a skip: the scheme is for runa.
  EngineRun refusal(int code) const {
    const std::string words = plugin_words(plugin_, shp::Call::kLoadShema, code);
    if (code == shp::kLoadFailed) {
      const shp::Refusal why = shp::diagnose_refusal(engine_name(engine_), target_.scheme);
      if (!why.function_block.empty()) return {RunStatus::kSkipped, shp::function_block_line(why.function_block), {}};
      return {RunStatus::kError, words + ": " + why.tried, {}};
    }
    return {RunStatus::kError, words, {}};
  }

  // Step 0 sets inputs and reads values without stepping, just as the compiled harness's P does.
  // The first refused input or failed step ends the case with the values gathered so far.
  CaseRun run_case(const PlannedCase& planned) const {
    CaseRun run;
    for (std::size_t step = 0; step < planned.settings.size(); ++step) {
      for (const InputSetting& setting : planned.settings[step]) {
        const int code = plugin_.set_input(setting.input, setting.text.c_str());
        if (code == shp::kOk) continue;
        run.failure = "the engine refused " + plan_.inputs[static_cast<std::size_t>(setting.input)].name + "=" +
                      setting.text + ": " + plugin_words(plugin_, shp::Call::kSetInput, code);
        return run;
      }
      if (step > 0) {
        const int code = plugin_.step();
        if (code != shp::kOk) {
          run.failure = "the engine failed the step: " + plugin_words(plugin_, shp::Call::kStep, code);
          return run;
        }
      }
      run.values.push_back(watched_values());
    }
    return run;
  }

  // runa counts TIME in ticks of 10 us; the checks count milliseconds.
  std::vector<double> watched_values() const {
    std::vector<double> values;
    values.reserve(plan_.watched.size());
    for (const Item& item : plan_.watched) {
      double value = plugin_.get_value(item.name.c_str());
      // TIME values from other engines, and all non-TIME values, pass through exactly as read.
      if (engine_ == Engine::kRuna && kind_of(item) == Kind::kTime) value /= kTicksPerMsFull;
      values.push_back(value);
    }
    return values;
  }

  const shp::Plugin& plugin_;
  Engine engine_;
  const Target& target_;
  const Plan& plan_;
  std::string load_file_;
};

}  // namespace

// Builds a fresh PluginRun for each call, so load_file_ never carries over between schemes.
EngineRun run_in_plugin(const shp::Plugin& plugin, Engine engine, const Target& target, const Plan& plan) {
  return PluginRun(plugin, engine, target, plan).run();
}

}  // namespace zelta::y7test
