// SPDX-License-Identifier: Apache-2.0
// The host side of the simulator plug-in interface: a plug-in library loaded
// by file name with its fourteen exports bound by name, and each optional one
// when the library has it.
#pragma once

#include <string>

#include "platform/shared_library.h"
#include "plugins/shp/shp.h"

namespace shp {

struct Plugin {
  zelta::platform::LibraryHandle library = nullptr;
  decltype(&ShP_GetName) get_name = nullptr;
  decltype(&ShP_GetVersion) get_version = nullptr;
  decltype(&ShP_Start) start = nullptr;
  decltype(&ShP_Step) step = nullptr;
  decltype(&ShP_LoadShema) load_shema = nullptr;
  decltype(&ShP_SetInput) set_input = nullptr;
  decltype(&ShP_GetInput) get_input = nullptr;
  decltype(&ShP_GetOutput) get_output = nullptr;
  decltype(&ShP_GetTempo) get_tempo = nullptr;
  decltype(&ShP_GetValue) get_value = nullptr;
  decltype(&ShP_GetY7File) get_y7_file = nullptr;
  decltype(&ShP_GetStep) get_step = nullptr;
  decltype(&ShP_Stop) stop = nullptr;
  decltype(&ShP_Func) func = nullptr;
  decltype(&ShP_GetMessage) get_message = nullptr;     // null: the plug-in has none
  decltype(&ShP_GetPinValue) get_pin_value = nullptr;  // null: the plug-in has none
};

// Binding results besides 1..14, the number of the first missing export.
constexpr int kBound = 0;
constexpr int kLibraryNotLoaded = -1;

// Loads the library and binds the exports in the order above. Returns
// kBound, kLibraryNotLoaded, or the number (1..14) of the first export the
// library lacks; on failure the plug-in is left unbound, nothing is loaded
// and REASON (when given) gets the system's words for the failure: the file
// that did not load and why, or the export that is missing.
int bind_plugin(Plugin& plugin, const std::string& file_name, std::string* reason = nullptr);

// The plug-in's words for its last failure; empty when it has none or no
// ShP_GetMessage.
std::string plugin_message(const Plugin& plugin);

// Unloads the library; the plug-in is unbound afterwards.
void unbind_plugin(Plugin& plugin);

}  // namespace shp
