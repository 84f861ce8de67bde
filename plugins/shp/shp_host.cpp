// SPDX-License-Identifier: Apache-2.0
#include "plugins/shp/shp_host.h"

#include <type_traits>

namespace shp {

// Unbinding first closes any library bound before and resets every entry, so no pointer from an
// earlier plug-in survives a failed bind.
int bind_plugin(Plugin& plugin, const std::string& file_name, std::string* reason) {
  unbind_plugin(plugin);
  zelta::platform::SystemError error;
  plugin.library = zelta::platform::open_library(file_name, &error);
  if (!plugin.library) {
    if (reason) *reason = error.reason;
    return kLibraryNotLoaded;
  }

  int number = 0;
  int first_missing = 0;
  // number follows the binding order below, 1 to 14; only the first missing export sets
  // first_missing and reason, yet all fourteen are still looked up.
  auto bind = [&](const char* name, auto& entry) {
    ++number;
    void* address = zelta::platform::library_export(plugin.library, name, &error);
    // The target type is taken from the field itself, so each entry gets the function pointer type
    // of its own export.
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(address);
    if (!address && first_missing == 0) {
      first_missing = number;
      if (reason) *reason = error.reason;
    }
  };
  bind("ShP_GetName", plugin.get_name);
  bind("ShP_GetVersion", plugin.get_version);
  bind("ShP_Start", plugin.start);
  bind("ShP_Step", plugin.step);
  bind("ShP_LoadShema", plugin.load_shema);
  bind("ShP_SetInput", plugin.set_input);
  bind("ShP_GetInput", plugin.get_input);
  bind("ShP_GetOutput", plugin.get_output);
  bind("ShP_GetTempo", plugin.get_tempo);
  bind("ShP_GetValue", plugin.get_value);
  bind("ShP_GetY7File", plugin.get_y7_file);
  bind("ShP_GetStep", plugin.get_step);
  bind("ShP_Stop", plugin.stop);
  bind("ShP_Func", plugin.func);

  // A library lacking any required export is closed again, so a partly bound plug-in is never
  // handed back.
  if (first_missing != 0) {
    unbind_plugin(plugin);
    return first_missing;
  }
  // Optional exports are looked up without an error record and stay null when absent; they never
  // change the result.
  const auto bind_optional = [&](const char* name, auto& entry) {
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(
        zelta::platform::library_export(plugin.library, name));
  };
  bind_optional("ShP_GetMessage", plugin.get_message);
  bind_optional("ShP_GetPinValue", plugin.get_pin_value);
  return kBound;
}

std::string plugin_message(const Plugin& plugin) {
  if (!plugin.get_message) return {};
  // Starting empty means a plug-in that writes nothing yields the empty text.
  char buffer[kMessageBufferSize] = "";
  plugin.get_message(buffer);
  // The last byte is forced to zero so a text the plug-in left unterminated still ends inside the
  // buffer.
  buffer[kMessageBufferSize - 1] = '\0';
  return buffer;
}

void unbind_plugin(Plugin& plugin) {
  zelta::platform::close_library(plugin.library);
  // Resetting to a default Plugin nulls the library and every entry together.
  plugin = Plugin{};
}

}  // namespace shp
