// SPDX-License-Identifier: Apache-2.0
// The oscillograph library as the editor binds it at start-up: loaded from
// the program's folder, its ten functions found by name. It also receives
// the diagram's signal list after every load and save.
#pragma once

#include <string>

#include "editor/document/signal_list.h"
#include "platform/shared_library.h"
#include "scope/scope_api.h"

namespace zelta::editor {

inline constexpr char kScopeFileName[] = "scope.so";
inline constexpr char kScopeLoadError[] = "Критическая ошибка при загрузке модуля SCOPE.DLL";
inline constexpr char kScopeWindowError[] = "Fuck";

struct ScopeFunctions {
  decltype(&CreateWindowHandle) create_window = nullptr;
  decltype(&SetListCallBackHandle) set_list_callback = nullptr;
  decltype(&SetListSizeHandle) set_list_size = nullptr;
  decltype(&SetListItemHandle) set_list_item = nullptr;
  decltype(&SaveLoadHandle) save_load = nullptr;
  decltype(&BeginHandle) begin = nullptr;
  decltype(&NewValueNameHandle) new_value_name = nullptr;
  decltype(&NextStepHandle) next_step = nullptr;
  decltype(&EndHandle) end = nullptr;
  decltype(&RedrawHandle) redraw = nullptr;
};

class ScopeLibrary : public SignalList {
 public:
  ScopeLibrary() = default;
  ScopeLibrary(const ScopeLibrary&) = delete;
  ScopeLibrary& operator=(const ScopeLibrary&) = delete;
  // The library stays loaded for the rest of the process: its window and
  // buffers go with it only at exit.
  ~ScopeLibrary() override = default;

  // Opens FILE and binds all ten functions; false (nothing kept) when the
  // file or any function is missing. Sets no refresh callback.
  bool load(const std::string& file);
  bool loaded() const { return library_ != nullptr; }
  const ScopeFunctions& functions() const { return functions_; }

  void scheme_saved_or_loaded(int saved, const std::string& path) override;
  void set_size(int count) override;
  void set_item(int index, const std::string& name, const std::string& type) override;

 private:
  platform::LibraryHandle library_ = nullptr;
  ScopeFunctions functions_;
};

}  // namespace zelta::editor
