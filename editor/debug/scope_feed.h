// SPDX-License-Identifier: Apache-2.0
// The oscillograph library's run calls as the debug session feeds them.
#pragma once

#include "editor/debug/debug_host.h"
#include "scope/scope_api.h"

namespace zelta::editor {

struct ScopeRunFunctions {
  decltype(&BeginHandle) begin = nullptr;
  decltype(&NewValueNameHandle) new_value_name = nullptr;
  decltype(&NextStepHandle) next_step = nullptr;
  decltype(&EndHandle) end = nullptr;
};

// Without the library (null functions) the run goes on unplotted.
class ScopeLibraryFeed : public ScopeFeed {
 public:
  explicit ScopeLibraryFeed(const ScopeRunFunctions& functions) : f_(functions) {}
  void begin(double steps_per_second) override {
    if (f_.begin) f_.begin(steps_per_second);
  }
  void value(const std::string& name, double value) override {
    if (f_.new_value_name) f_.new_value_name(name.c_str(), value);
  }
  void next_step() override {
    if (f_.next_step) f_.next_step();
  }
  void end() override {
    if (f_.end) f_.end();
  }

 private:
  ScopeRunFunctions f_;
};

}  // namespace zelta::editor
