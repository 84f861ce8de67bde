// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/scope_library.h"

namespace zelta::editor {

namespace {

// bind looks up NAME among the library's exports and casts the address to the function-pointer
// type F. It returns true only when the name was found.
template <typename F>
bool bind(platform::LibraryHandle library, const char* name, F& function) {
  function = reinterpret_cast<F>(platform::library_export(library, name));
  return function != nullptr;
}

}  // namespace

bool ScopeLibrary::load(const std::string& file) {
  platform::LibraryHandle library = platform::open_library(file);
  if (library == nullptr) return false;
  ScopeFunctions f;
  // && stops at the first name that is missing. The partly filled f is then dropped with the
  // library.
  const bool all =
      bind(library, "CreateWindowHandle", f.create_window) &&
      bind(library, "SetListCallBackHandle", f.set_list_callback) &&
      bind(library, "SetListSizeHandle", f.set_list_size) && bind(library, "SetListItemHandle", f.set_list_item) &&
      bind(library, "SaveLoadHandle", f.save_load) && bind(library, "BeginHandle", f.begin) &&
      bind(library, "NewValueNameHandle", f.new_value_name) && bind(library, "NextStepHandle", f.next_step) &&
      bind(library, "EndHandle", f.end) && bind(library, "RedrawHandle", f.redraw);
  // The library is closed on failure and library_ stays null, so loaded() stays false and every
  // forwarder below does nothing.
  if (!all) {
    platform::close_library(library);
    return false;
  }
  // The members are set only after all ten functions are bound, so a failed load leaves an earlier
  // state untouched.
  library_ = library;
  functions_ = f;
  functions_.set_list_callback(nullptr);
  return true;
}

void ScopeLibrary::scheme_saved_or_loaded(int saved, const std::string& path) {
  // Each forwarder checks loaded() itself, so the document can report its signal list whether or
  // not the oscillograph library exists. The c_str pointers are valid only for the duration of the
  // call.
  if (loaded()) functions_.save_load(saved, path.c_str());
}

void ScopeLibrary::set_size(int count) {
  if (loaded()) functions_.set_list_size(count);
}

void ScopeLibrary::set_item(int index, const std::string& name, const std::string& type) {
  if (loaded()) functions_.set_list_item(index, name.c_str(), type.c_str());
}

}  // namespace zelta::editor
