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

class ScopeLibraryFeed : public ScopeFeed {
 public:
  explicit ScopeLibraryFeed(const ScopeRunFunctions& functions) : f_(functions) {}
  void begin(double steps_per_second) override { f_.begin(steps_per_second); }
  void value(const std::string& name, double value) override { f_.new_value_name(name.c_str(), value); }
  void next_step() override { f_.next_step(); }
  void end() override { f_.end(); }

 private:
  ScopeRunFunctions f_;
};

}  // namespace zelta::editor
