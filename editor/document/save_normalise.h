// SPDX-License-Identifier: Apache-2.0
// What saving does to the diagram before its bytes are written; the changes
// stay in the document.
#pragma once

#include <string>

#include "editor/document/scheme.h"

namespace zelta::editor {

// The type name a file defines: its file name without directory, cut before
// ".y7" (or else ".Y7") found after the first character, upper-cased, in
// code page 1251.
std::string scheme_name_for_file(const std::string& path);

// Name 0 from the file name, unused names dropped, inputs and outputs sorted
// top to bottom then left to right (links follow), "=" before every
// constant's text.
void normalise_for_save(Scheme& scheme, const std::string& path);

}  // namespace zelta::editor
