// SPDX-License-Identifier: Apache-2.0
// What the debug session tests share: a host and an oscillograph that record
// what they are asked, the recording plug-in's controls, and a small scheme
// on disk.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/debug/debug_session.h"
#include "platform/shared_library.h"
#include "tests/editor/document/document_fixture.h"

namespace zelta::editor::testing {

// The recording plug-in's own exports; opened by the test beside the
// session's binding, so both reach the same log.
class RecorderControl {
 public:
  explicit RecorderControl(const std::string& path) : library_(platform::open_library(path)) {
    if (!library_) return;
    log_ = reinterpret_cast<const char* (*)()>(platform::library_export(library_, "Stub_Log"));
    note_ = reinterpret_cast<void (*)(const char*)>(platform::library_export(library_, "Stub_Note"));
    reset_ = reinterpret_cast<void (*)()>(platform::library_export(library_, "Stub_Reset"));
    set_result_ = reinterpret_cast<void (*)(const char*, int)>(platform::library_export(library_, "Stub_SetResult"));
    set_step_time_ = reinterpret_cast<void (*)(double)>(platform::library_export(library_, "Stub_SetStepTime"));
    reset_();
  }
  ~RecorderControl() { platform::close_library(library_); }
  RecorderControl(const RecorderControl&) = delete;
  RecorderControl& operator=(const RecorderControl&) = delete;

  bool ok() const { return library_ && log_ && note_ && reset_ && set_result_ && set_step_time_; }
  // The log's lines since the last take.
  std::vector<std::string> take() {
    std::vector<std::string> lines;
    std::string text = log_();
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    const std::size_t already = taken_;
    taken_ = lines.size();
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(already, lines.size())), lines.end()};
  }
  void note(const std::string& line) { note_(line.c_str()); }
  void set_result(const char* call, int result) { set_result_(call, result); }
  void set_step_time(double seconds) { set_step_time_(seconds); }

 private:
  platform::LibraryHandle library_;
  const char* (*log_)() = nullptr;
  void (*note_)(const char*) = nullptr;
  void (*reset_)() = nullptr;
  void (*set_result_)(const char*, int) = nullptr;
  void (*set_step_time_)(double) = nullptr;
  std::size_t taken_ = 0;
};

// Writes its calls through NOTE (into the plug-in's log when there is one).
class RecordingHost : public DebugHost {
 public:
  std::function<void(const std::string&)> note;
  bool save_answer = true;
  bool dialog_answer = true;
  std::string parameters = "-x";
  int module_choice = -2;            // an index to select in the dialog; -2 keeps the first one
  std::deque<std::string> typed;     // value dialog answers; empty: Cancel
  std::vector<std::string> offered;  // texts the value dialog opened with
  std::string path;
  int timer_period = 0;      // 0 while stopped
  std::string console_text;  // all the console bar was given

  void start_timer(int period_ms) override {
    timer_period = period_ms;
    note("timer " + std::to_string(period_ms));
  }
  void stop_timer() override {
    timer_period = 0;
    note("timer off");
  }
  void redraw() override { note("redraw"); }
  bool save_modified() override {
    note("save?");
    return save_answer;
  }
  bool ask_module_parameters(DebugSession& session) override {
    note("dialog");
    session.enter_module_dialog();
    if (module_choice != -2) session.select_module(module_choice);
    if (dialog_answer) session.accept_module_parameters(session.initial_file_field(), parameters);
    return dialog_answer;
  }
  bool ask_input_value(std::string& text) override {
    offered.push_back(text);
    if (typed.empty()) return false;
    text = typed.front();
    typed.pop_front();
    return true;
  }
  void set_busy(bool busy) override { note(busy ? "busy" : "not busy"); }
  std::string document_path() override { return path; }
  void console(const std::string& text) override { console_text += text; }
};

class RecordingScope : public ScopeFeed {
 public:
  std::function<void(const std::string&)> note;
  void begin(double steps_per_second) override { note("Begin " + std::to_string(steps_per_second)); }
  void value(const std::string& name, double value) override {
    note("NewValueName " + name + " " + std::to_string(value));
  }
  void next_step() override { note("NextStep"); }
  void end() override { note("End"); }
};

// Inputs A and B (BOOL) into an AND whose output feeds
// temp T and output Q.
inline void write_and_scheme(const std::string& path) {
  Scheme s;
  s.names = {"GATE"};
  add_input(s, "A", "BOOL", 0, 0);
  add_input(s, "B", "BOOL", 0, 2);
  Block gate = raw_block(s, "AND", "", {from_input(0), from_input(1)});
  gate.x = 5;
  gate.y = 0;
  s.blocks.push_back(gate);
  TempVar t = raw_temp(s, "T", from_block(0));
  s.temps.push_back(t);
  add_output(s, "Q", "BOOL", 12, 0);
  s.outputs[0].source = from_temp(0);
  write_scheme(path, s);
}

// A scheme NAME whose BOOL INPUTS feed, in turn, the PINS pins of one block
// of TYPE, whose output is the BOOL output OUTPUT.
inline void write_block_scheme(const std::string& path, const std::string& name, const std::string& type,
                               const std::vector<std::string>& inputs, int pins, const std::string& output) {
  Scheme s;
  s.names = {name};
  for (std::size_t i = 0; i < inputs.size(); ++i) add_input(s, inputs[i], "BOOL", 0, 2 * static_cast<int>(i));
  std::vector<SourceRef> sources;
  for (int pin = 0; pin < pins; ++pin) sources.push_back(from_input(pin % static_cast<int>(inputs.size())));
  Block block = raw_block(s, type, "B1", sources);
  block.x = 5;
  s.blocks.push_back(block);
  add_output(s, output, "BOOL", 12, 0);
  s.outputs[0].source = from_block(0);
  write_scheme(path, s);
}

// Input Go into a TON, the standard function block that only runa runs.
inline void write_timer_scheme(const std::string& path) { write_block_scheme(path, "TIMED", "TON", {"Go"}, 2, "Q"); }

}  // namespace zelta::editor::testing
