// SPDX-License-Identifier: Apache-2.0
#include "tools/y7sim_session.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

#include <unistd.h>

#include "core/csv.h"
#include "core/scheme.h"
#include "platform/file_lookup.h"
#include "plugins/diagnosis/function_block_note.h"
#include "plugins/diagnosis/refusal_diagnosis.h"
#include "plugins/shp/result_message.h"
#include "tools/csv_rows.h"
#include "tools/step_pacer.h"
#include "tools/y7sim_recording.h"

namespace zelta::y7sim {

namespace {

// The names the plug-in's items go by, in the editor's order.
struct Items {
  std::vector<std::string> inputs, outputs, temps;
  std::vector<Signal> signals;  // all three with their types, for a recording
};

Items items_of(const Scheme& scheme) {
  Items items;
  for (const InputRec& r : scheme.inputs) items.inputs.push_back(scheme.name(r.name));
  for (const OutputRec& r : scheme.outputs) items.outputs.push_back(scheme.name(r.name));
  for (const TempVarRec& r : scheme.temps) items.temps.push_back(scheme.name(r.name));
  for (const InputRec& r : scheme.inputs) items.signals.push_back({scheme.name(r.name), scheme.name(r.type)});
  for (const OutputRec& r : scheme.outputs) items.signals.push_back({scheme.name(r.name), scheme.name(r.type)});
  for (const TempVarRec& r : scheme.temps) items.signals.push_back({scheme.name(r.name), scheme.name(r.type)});
  return items;
}

// Whether the plug-in is the full simulator, which runs function blocks of
// its own.
bool runs_function_blocks(const std::string& plugin) { return shp::plugin_is(plugin, "runa"); }

// The scheme file the plug-in names as loaded; empty when it names none.
std::string named_file(const shp::Plugin& plugin) {
  char named[1024] = "";
  if (plugin.get_y7_file(named) != shp::kOk) return {};
  return std::string(named, ::strnlen(named, sizeof named));
}

// The scheme the plug-in runs, read for its item names: only the root file,
// never the files of its block types. runa names the file it read (for a
// stimulus file, the scheme the file names, from the current folder), so
// that one is read. lumo and basra name the scheme's own name with ".y7",
// which need not be the file: for them the file as the simple engines read
// it (a scheme file, else a built-in), else the file the plug-in names
// (basra may be given a script), looked up beside the file first.
std::optional<Items> find_items(const Options& options, const shp::Plugin& plugin) {
  const std::string& file = options.file;
  const std::string named = named_file(plugin);
  Scheme scheme;
  if (runs_function_blocks(options.plugin) && !named.empty()) {
    construct(scheme, named);
    if (scheme.ok()) return items_of(scheme);
  }
  construct(scheme, file);
  if (scheme.ok()) return items_of(scheme);
  construct(scheme, file, true);
  if (scheme.ok()) return items_of(scheme);

  if (named.empty()) return {};
  const std::string folder = file.substr(0, platform::file_name_start(file));
  for (const std::string& path : {folder + named, named}) {
    construct(scheme, path);
    if (scheme.ok()) return items_of(scheme);
  }
  return {};
}

// Bytes of CSV rows gathered before they are written out.
constexpr std::size_t kRowBatchBytes = 1 << 16;

void report(const char* what, shp::Call call, int code) {
  std::fprintf(stderr, "y7sim: %s: %s\n", what, shp::result_report(call, code).c_str());
}

// The plug-in's own words for its last failure (online names the controller
// and the file); false when it has none.
bool report_plugin_message(const shp::Plugin& plugin) {
  const std::string message = shp::plugin_message(plugin);
  if (message.empty()) return false;
  std::fprintf(stderr, "y7sim: %s\n", message.c_str());
  return true;
}

// Appends a number (a double as the shortest text that reads back the same).
template <class Number>
void append_number(CsvRows& rows, Number value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  rows.append(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

// Adds one CSV row of value texts (or, with `values`, of the numbers of
// ShP_GetValue: only what the row shows is asked for); the plug-in writes
// each text straight into the rows. False after reporting a failure of the
// plug-in, the row dropped.
bool fetch_row(const shp::Plugin& plugin, const Items& items, bool values, int step, CsvRows& rows) {
  struct Table {
    const char* what;
    int (*get)(int, char*);
    const std::vector<std::string>& names;
  } tables[] = {
      {"ShP_GetInput", plugin.get_input, items.inputs},
      {"ShP_GetOutput", plugin.get_output, items.outputs},
      {"ShP_GetTempo", plugin.get_tempo, items.temps},
  };
  append_number(rows, step);
  for (const Table& table : tables) {
    for (std::size_t i = 0; i < table.names.size(); ++i) {
      rows.append(',');
      if (values) {
        append_number(rows, plugin.get_value(table.names[i].c_str()));
        continue;
      }
      const int result = table.get(static_cast<int>(i), rows.text_room(shp::kValueBufferSize));
      if (result != shp::kOk) {
        rows.drop_row();
        report(table.what, shp::Call::kGetText, result);
        return false;
      }
      rows.add_text_field(shp::kValueBufferSize);
    }
  }
  rows.append('\n');
  rows.end_row();
  return true;
}

// The input index of every -s setting; false after saying which name the
// scheme lacks.
bool find_set_inputs(const Options& options, const Items& items, std::vector<int>& indices) {
  for (const InputSet& set : options.sets) {
    int index = -1;
    for (std::size_t i = 0; i < items.inputs.size() && index < 0; ++i) {
      if (items.inputs[i] == set.name) index = static_cast<int>(i);
    }
    if (index < 0) {
      std::fprintf(stderr, "y7sim: the scheme has no input named \"%s\"\n", set.name.c_str());
      return false;
    }
    indices.push_back(index);
  }
  return true;
}

// Sets the inputs due at the step; false after reporting a refusal.
bool set_inputs_for_step(const Options& options, const shp::Plugin& plugin, const std::vector<int>& indices, int step) {
  for (std::size_t i = 0; i < options.sets.size(); ++i) {
    if (options.sets[i].step != step) continue;
    const int result = plugin.set_input(indices[i], options.sets[i].text.c_str());
    if (result != shp::kOk) {
      report("ShP_SetInput", shp::Call::kSetInput, result);
      report_plugin_message(plugin);
      return false;
    }
  }
  return true;
}

int simulate(const Options& options, const shp::Plugin& plugin) {
  int result = plugin.start(options.parameters.c_str());
  if (result != shp::kOk) {
    report("ShP_Start", shp::Call::kStart, result);
    report_plugin_message(plugin);
    return kExitFailure;
  }
  result = plugin.load_shema(options.file.c_str());
  if (result != shp::kOk) {
    report("ShP_LoadShema", shp::Call::kLoadShema, result);
    // One code stands for many causes; tell the user which one it was.
    if (!report_plugin_message(plugin) && result == shp::kLoadFailed) {
      const shp::Refusal refusal = shp::diagnose_refusal(options.plugin, options.file);
      if (!refusal.function_block.empty()) {
        std::fprintf(stderr, "y7sim: %s: y7sim -p runa\n", shp::function_block_line(refusal.function_block).c_str());
      }
      std::fprintf(stderr, "y7sim: %s\n", refusal.tried.c_str());
    }
    return kExitFailure;
  }
  const std::optional<Items> items = find_items(options, plugin);
  if (!items) {
    std::fprintf(stderr, "y7sim: cannot read the scheme of %s for its item names\n", options.file.c_str());
    return kExitFailure;
  }
  std::vector<int> set_inputs;
  if (!find_set_inputs(options, *items, set_inputs)) return kExitUsage;
  // The channel file is looked for beside FILE, as the editor keeps it beside the scheme.
  Recording recording;
  if (!options.sg2.empty() && !recording.start(options.sg2, options.file, items->signals, plugin.get_step())) {
    return kExitFailure;
  }

  std::vector<std::string> header = {"step"};
  for (const auto* names : {&items->inputs, &items->outputs, &items->temps}) {
    header.insert(header.end(), names->begin(), names->end());
  }
  std::fputs(csv_line(header).c_str(), stdout);

  const std::optional<StepPacer> pacer =
      options.realtime ? std::optional<StepPacer>(StepPacer(plugin.get_step())) : std::nullopt;
  // Paced steps and a terminal show every row as its step is made.
  CsvRows rows(stdout, pacer || ::isatty(STDOUT_FILENO) ? 0 : kRowBatchBytes);
  for (int step = 0; step <= options.steps; ++step) {
    int step_result = shp::kOk;
    if (step > 0) {
      if (!set_inputs_for_step(options, plugin, set_inputs, step)) return kExitFailure;
      if (pacer) pacer->wait_for_step(step);
      step_result = plugin.step();
      if (!options.sg2.empty()) recording.step(plugin);
    }
    // Row 0 shows the values as loaded; the values stay readable after a
    // failed step, as the editor shows them.
    if (step % options.every == 0 || step_result != shp::kOk) {
      if (!fetch_row(plugin, *items, options.values, step, rows)) return kExitFailure;
    }
    if (step_result != shp::kOk) {
      report("ShP_Step", shp::Call::kStep, step_result);
      report_plugin_message(plugin);
      return kExitFailure;
    }
  }
  return kExitOk;
}

}  // namespace

int run_session(const Options& options, const shp::Plugin& plugin) {
  const int status = simulate(options, plugin);
  plugin.stop();
  std::fflush(stdout);
  return status;
}

}  // namespace zelta::y7sim
