// SPDX-License-Identifier: Apache-2.0
// A script environment without threads, terminals or real time: output and
// calls are recorded, typed lines come from a list, the clock is fixed, and a
// stop can be requested after a given number of checks.
#pragma once

#include <cstdio>
#include <ctime>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "plugins/basra/script_environment.h"

namespace zelta::basra::testing {

class FakeEnvironment : public ScriptEnvironment {
 public:
  std::string output;
  std::deque<std::string> typed;   // lines read_line gives, then the end of input
  std::vector<std::string> calls;  // shell, pause, scheme and wait, as text
  std::map<std::string, double> items;
  long stop_after = -1;  // stop checks answered "no" before a stop; -1 never
  std::tm now = saturday();

  void write(std::string_view text) override { output.append(text); }

  std::optional<std::string> read_line() override {
    if (typed.empty()) return std::nullopt;
    std::string line = typed.front();
    typed.pop_front();
    return line;
  }

  bool stop_requested() override {
    if (stop_after <= 0) return stop_after == 0;
    --stop_after;
    return false;
  }

  void run_shell(const std::string& command) override { calls.push_back("shell " + command); }
  void pause(double seconds) override { calls.push_back("pause " + number(seconds)); }
  std::tm local_time() override { return now; }

  void load_scheme(const std::string& load_name, double period) override {
    calls.push_back("scheme " + load_name + " " + number(period));
  }
  bool set_item(const std::string& name, double value) override {
    const auto found = items.find(name);
    if (found == items.end()) return false;
    found->second = value;
    return true;
  }
  std::optional<double> item(const std::string& name) override {
    const auto found = items.find(name);
    return found == items.end() ? std::nullopt : std::optional<double>(found->second);
  }
  void wait(double seconds) override { calls.push_back("wait " + number(seconds)); }

 private:
  // Saturday, 12 December 2026, 18:21:16.
  static std::tm saturday() {
    std::tm t{};
    t.tm_sec = 16;
    t.tm_min = 21;
    t.tm_hour = 18;
    t.tm_mday = 12;
    t.tm_mon = 11;
    t.tm_year = 126;
    t.tm_wday = 6;
    return t;
  }

  static std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }
};

}  // namespace zelta::basra::testing
