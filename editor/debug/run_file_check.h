// SPDX-License-Identifier: Apache-2.0
// Whether the file a debug run loads is the diagram's own. The plug-ins read
// the file they are given, not the diagram: a file kept from another scheme
// runs that scheme while this one's sheet shows its values.
#pragma once

#include <string>
#include <vector>

namespace zelta::editor {

// True when FILE, the file field as the plug-in gets it, loads the scheme
// stored at SCHEME_PATH: that scheme file itself (any extension but ".vis"
// and ".scr" stands for ".y7", as a scheme is loaded by name), a stimulus
// file (".vis") whose scheme line names it, or a script (".scr") with a
// scheme statement that names it. Names are taken from the current folder
// and matched ignoring case, as the plug-ins take them.
bool loads_scheme(const std::string& file, const std::string& scheme_path);

// The load names of a script's `scheme` statements, in order, read as basra
// reads BYTES: a statement's file name, or SCRIPT (the script's own name) for
// a statement without one. Comments are skipped.
std::vector<std::string> script_scheme_names(std::string bytes, const std::string& script);

}  // namespace zelta::editor
