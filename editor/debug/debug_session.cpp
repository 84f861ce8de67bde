// SPDX-License-Identifier: Apache-2.0
#include "editor/debug/debug_session.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "editor/commands/command_template.h"
#include "editor/debug/run_file_check.h"
#include "platform/file_lookup.h"
#include "platform/package_file.h"
#include "plugins/diagnosis/function_block_note.h"
#include "plugins/diagnosis/refusal_diagnosis.h"
#include "plugins/shp/result_message.h"

namespace zelta::editor {

namespace {

// A module named without a folder is one installed with the editor: beside
// it in a build tree, in the package's library folder once installed.
std::string module_path(const std::string& program_directory, const std::string& name) {
  // A name holding either kind of slash, or any name when there is no program directory, is
  // returned as given, e.g. "sims/a.so" stays "sims/a.so".
  if (name.find_first_of("/\\") != std::string::npos || program_directory.empty()) return name;
  // A case-insensitive lookup beside the program comes first. When that file does not exist, the
  // package's library folder is tried and its result is returned unchecked, so a missing module
  // shows up as a failed bind.
  const std::string beside = platform::find_file_ignoring_case(program_directory + "/" + name);
  if (std::filesystem::exists(beside)) return beside;
  return platform::find_file_ignoring_case(platform::find_package_file(program_directory, name));
}

// Turns a null pointer into an empty string, since building a std::string from null is undefined.
std::string text_or_empty(const char* text) { return text ? text : ""; }

// Fetches one value text; a plug-in that writes nothing leaves it empty, one
// that forgets the terminating zero is cut at the buffer's end.
template <typename Get>
std::string value_text(Get get, int index) {
  // The "" initializer zeroes the whole buffer, so a plug-in that writes nothing yields an empty
  // text.
  char buffer[shp::kValueBufferSize] = "";
  get(index, buffer);
  // Forces a terminator in the last byte, so the copy below always stops inside the buffer.
  buffer[shp::kValueBufferSize - 1] = '\0';
  return buffer;
}

// Only these three step results end a run; any other non-OK result lets the run go on.
bool step_failed(int result) { return result == shp::kNotLoaded || result == shp::kBadInt || result == shp::kNoAnswer; }

// Results from kBadBool through kBadTime mean the typed value was refused, so enter_input asks
// again; this relies on those codes being contiguous.
bool input_value_refused(int result) { return result >= shp::kBadBool && result <= shp::kBadTime; }

// What the scheme core finds in a file the plug-in refused, as y7sim says it.
std::string refusal_text(const std::string& module, const std::string& file) {
  const shp::Refusal refusal = shp::diagnose_refusal(module, file);
  std::string text;
  // The function-block line comes first, only when the diagnosis names one; the tried text always
  // follows, each line ending in a newline.
  if (!refusal.function_block.empty()) text = shp::function_block_line(refusal.function_block) + "\n";
  return text + refusal.tried + "\n";
}

}  // namespace

int step_period_ms(double step_seconds) {
  // Example: 0.1 s gives 100 ms; 0.0125 s gives 12.5, truncated to 12, which then rises to the 55
  // ms floor.
  const double ms = std::trunc(step_seconds * 1000.0);
  // Also a step time the plug-in does not know (-1, NaN) runs at the floor;
  // one beyond a day would overflow the timer.
  if (!(ms >= kMinStepPeriodMs)) return kMinStepPeriodMs;
  // Capped at 86,400,000 ms, one day, before the conversion to int.
  return static_cast<int>(std::min(ms, 86'400'000.0));
}

DebugSession::DebugSession(Document& document, DebugHost& host, ScopeFeed& scope, std::string program_directory)
    : document_(document), host_(host), scope_(scope), program_directory_(std::move(program_directory)) {}

// Ends any run first, then unbinds the module even when no run was active, since the dialog can
// bind one without a run.
DebugSession::~DebugSession() {
  end_run();
  free_module();
}

DebugCommandState DebugSession::commands() const {
  DebugCommandState state;
  // Stays enabled during a run even without a loaded document, so the same command can always end
  // the run.
  state.debug_enabled = active_ || document_.loaded();
  state.debug_checked = active_;
  state.step_enabled = active_;
  state.start_enabled = active_ && !running_;
  state.stop_enabled = active_ && running_;
  state.editing_enabled = !active_;
  return state;
}

void DebugSession::toggle() {
  if (active_) {
    end_run();
  } else {
    start_run();
  }
}

void DebugSession::start_run() {
  // Marks the timer stopped before the dialogs open, so no tick steps the plug-in during them.
  if (running_) {
    host_.stop_timer();
    running_ = false;
  }
  // Each of these three checks returns with nothing started: a cancelled save, a cancelled dialog,
  // or no module bound after the dialog.
  if (!host_.save_modified()) return;
  if (!host_.ask_module_parameters(*this)) return;
  if (!module_bound()) return;

  UserMessages& messages = document_.messages();
  // Starts with the extra parameters the dialog just stored in the configuration.
  const int started = plugin_.start(document_.config.last_parameters.c_str());
  if (started != shp::kOk) {
    // The plug-in's own words go to the console first, then the message box shows the text for the
    // result code.
    console_plugin_message();
    messages.show(shp::result_message(shp::Call::kStart, started), MessageIcon::stop);
    abandon_start();
    return;
  }
  // The file field is expanded against the diagram's path on every start, so a template keeps
  // following the diagram.
  const std::string file = expand_command_template(file_field_, host_.document_path());
  // A plug-in may wait for something of its own here (basra for its script).
  host_.set_busy(true);
  const int loaded = plugin_.load_shema(file.c_str());
  host_.set_busy(false);
  const std::string message = shp::result_message(shp::Call::kLoadShema, loaded);
  // An empty message means the load succeeded; any code that has a text abandons the start.
  if (!message.empty()) {
    // One code stands for many causes: the console says which one it was,
    // in the plug-in's words when it has some (online names the controller).
    if (!console_plugin_message() && loaded == shp::kLoadFailed) host_.console(refusal_text(module_file_, file));
    messages.show(message, MessageIcon::stop);
    abandon_start();
    return;
  }
  const std::string scheme_path = host_.document_path();
  // A mismatch only warns on the console; the run still starts.
  if (!loads_scheme(file, scheme_path)) {
    host_.console("the debug file " + file + " is not " + scheme_path +
                  " nor a stimulus or script file naming it: the values shown are not this scheme's\n");
  }

  Scheme& scheme = document_.scheme;
  // Clears every selection; during a run, selection marks the input being entered (see
  // enter_input).
  for (Block& b : scheme.blocks) b.selected = false;
  for (Input& i : scheme.inputs) i.selected = false;
  for (Output& o : scheme.outputs) o.selected = false;
  for (Constant& c : scheme.constants) c.selected = false;
  // Shows the plug-in's values before the first step.
  fetch_texts();
  active_ = true;
  iteration_ = 0;
  total_steps_ = 0;
  period_ms_ = step_period_ms(plugin_.get_step());
  // Example: a 100 ms period gives 1 / 0.1 = 10 steps per second to the oscillograph.
  scope_.begin(1.0 / (period_ms_ * 0.001));
  host_.redraw();
}

void DebugSession::abandon_start() {
  // A started plug-in may hold a simulation, and basra a thread, that must
  // not outlive its library.
  plugin_.stop();
  free_module();
}

void DebugSession::end_run() {
  // Returns at once when no run is active, so the destructor and callers closing a diagram may
  // call it at any time.
  if (!active_) return;
  stop_timer_if_running();
  running_ = false;
  active_ = false;
  iteration_ = 0;
  total_steps_ = 0;
  // Stops the plug-in before unbinding for the same reason as abandon_start; the oscillograph is
  // then told the run is over.
  plugin_.stop();
  free_module();
  scope_.end();
  host_.redraw();
}

void DebugSession::free_module() {
  // The name and version are also cleared, so the dialog shows empty fields when no module is
  // bound.
  shp::unbind_plugin(plugin_);
  module_file_.clear();
  module_name_.clear();
  module_version_.clear();
}

bool DebugSession::console_plugin_message() {
  const std::string message = shp::plugin_message(plugin_);
  if (message.empty()) return false;
  host_.console(message + "\n");
  return true;
}

void DebugSession::stop_timer_if_running() {
  if (running_) host_.stop_timer();
}

void DebugSession::fetch_texts() {
  Scheme& scheme = document_.scheme;
  // The plug-in is asked by position: input, output and temporary i of the scheme are its index i.
  for (std::size_t i = 0; i < scheme.inputs.size(); ++i) {
    scheme.inputs[i].value = value_text(plugin_.get_input, static_cast<int>(i));
  }
  for (std::size_t i = 0; i < scheme.outputs.size(); ++i) {
    scheme.outputs[i].text = value_text(plugin_.get_output, static_cast<int>(i));
  }
  for (std::size_t i = 0; i < scheme.temps.size(); ++i) {
    scheme.temps[i].text = value_text(plugin_.get_tempo, static_cast<int>(i));
  }
  fetch_pin_values();
}

void DebugSession::fetch_pin_values() {
  for (std::size_t b = 0; b < document_.scheme.blocks.size(); ++b) {
    Block& block = document_.scheme.blocks[b];
    block.output_values.clear();
    // Without a pin function the values stay empty, so no block shows a value from an earlier run.
    if (!plugin_.get_pin_value) continue;
    block.output_values.resize(block.output_count);
    for (std::size_t pin = 0; pin < block.output_values.size(); ++pin) {
      block.output_values[pin] = value_text(
          [&](int index, char* buffer) {
            // Asks by block position and pin index, passing the buffer size that value_text
            // allocates.
            return plugin_.get_pin_value(static_cast<int>(b), index, buffer, shp::kValueBufferSize);
          },
          static_cast<int>(pin));
    }
  }
}

void DebugSession::fetch_and_feed() {
  fetch_texts();
  const Scheme& scheme = document_.scheme;
  // Feeds each input, output and temporary by name, in that order; next_step then closes this
  // step's values.
  const auto feed = [&](std::uint16_t name_index) {
    const std::string& name = scheme.name(name_index);
    scope_.value(name, plugin_.get_value(name.c_str()));
  };
  for (const Input& i : scheme.inputs) feed(i.name);
  for (const Output& o : scheme.outputs) feed(o.name);
  for (const TempVar& t : scheme.temps) feed(t.name);
  scope_.next_step();
  host_.redraw();
}

void DebugSession::step() {
  if (!active_) return;
  const int result = plugin_.step();
  // Failed steps are counted in the total as well.
  ++total_steps_;
  // The values of a failed step are shown and plotted too.
  fetch_and_feed();
  if (!step_failed(result)) return;
  // No tick may step a plug-in behind the message box; then the run ends
  // whole, so nothing keeps feeding the oscillograph.
  stop_timer_if_running();
  running_ = false;
  console_plugin_message();
  document_.messages().show(shp::result_message(shp::Call::kStep, result), MessageIcon::stop);
  end_run();
}

void DebugSession::timer_tick() {
  // A tick that arrives after "Стоп" is ignored.
  if (!running_) return;
  step();
  // A failed step ended the run, and its counts with it.
  if (active_) ++iteration_;
}

void DebugSession::run() {
  if (!active_ || running_) return;
  // Only the timer count restarts; total_steps_ keeps counting across starts of the same run.
  iteration_ = 0;
  running_ = true;
  // The step time is read from the plug-in again, so a change during the run takes effect here.
  period_ms_ = step_period_ms(plugin_.get_step());
  host_.start_timer(period_ms_);
}

void DebugSession::halt() {
  if (!active_ || !running_) return;
  running_ = false;
  host_.stop_timer();
}

void DebugSession::enter_input(int index) {
  if (!active_) return;
  Scheme& scheme = document_.scheme;
  // Selects only input INDEX; -1 or any index out of range clears every input's selection.
  for (std::size_t i = 0; i < scheme.inputs.size(); ++i) scheme.inputs[i].selected = static_cast<int>(i) == index;
  if (index < 0 || static_cast<std::size_t>(index) >= scheme.inputs.size()) return;
  // Pauses the timer while the dialog is open; it restarts below only if the run is still marked
  // running.
  stop_timer_if_running();
  std::string text = scheme.inputs[static_cast<std::size_t>(index)].value;
  // Cancel keeps the old value. Acceptance stores the typed text. A refused value asks again with
  // the text as typed, and any other failure gives up.
  while (host_.ask_input_value(text)) {
    const int result = plugin_.set_input(index, text.c_str());
    if (result == shp::kOk) {
      scheme.inputs[static_cast<std::size_t>(index)].value = text;
      host_.redraw();
      break;
    }
    const std::string message = shp::result_message(shp::Call::kSetInput, result);
    // A result with no message text shows no box.
    if (!message.empty()) document_.messages().show(message, MessageIcon::stop);
    if (!input_value_refused(result)) break;
  }
  if (running_) host_.start_timer(period_ms_);
}

int DebugSession::enter_module_dialog() {
  // Frees the previous module even when the last one is not found, so -1 always means nothing is
  // bound.
  free_module();
  const std::vector<std::string>& modules = document_.config.debug_modules;
  const auto last = std::find(modules.begin(), modules.end(), document_.config.last_module);
  if (last == modules.end()) return -1;
  const int index = static_cast<int>(last - modules.begin());
  select_module(index);
  return index;
}

int DebugSession::select_module(int index) {
  free_module();
  const std::vector<std::string>& modules = document_.config.debug_modules;
  // An index out of range, including -1 from an empty list, returns kLibraryNotLoaded with no
  // message, leaving no module bound.
  if (index < 0 || static_cast<std::size_t>(index) >= modules.size()) return shp::kLibraryNotLoaded;
  const std::string& module = modules[static_cast<std::size_t>(index)];
  const std::string file = module_path(program_directory_, module);
  std::string reason;
  const int result = shp::bind_plugin(plugin_, file, &reason);
  if (result != shp::kBound) {
    // The binding's reason goes to the console and its result code to the message box.
    host_.console(reason + "\n");
    document_.messages().show(shp::result_message(shp::Call::kBind, result), MessageIcon::stop);
    return result;
  }
  module_file_ = file;
  module_name_ = text_or_empty(plugin_.get_name());
  module_version_ = text_or_empty(plugin_.get_version());
  // Only a successful bind changes the remembered module.
  document_.config.last_module = module;
  return result;
}

std::string DebugSession::initial_file_field() {
  // Expanded only while the field is empty; later calls return the kept text until
  // clear_file_field empties it.
  if (file_field_.empty()) file_field_ = expand_command_template(document_.config.script, host_.document_path());
  return file_field_;
}

void DebugSession::accept_module_parameters(const std::string& file, const std::string& parameters) {
  file_field_ = file;
  Config& config = document_.config;
  config.last_parameters = parameters;
  const auto& recent = config.recent_parameters;
  // Every accepted text becomes the last parameters, but it is added to the recent list only when
  // that list lacks it.
  if (std::find(recent.begin(), recent.end(), parameters) == recent.end()) remember_parameters(config, parameters);
}

}  // namespace zelta::editor
