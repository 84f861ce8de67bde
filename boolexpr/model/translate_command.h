// SPDX-License-Identifier: Apache-2.0
// bxewin --translate FILE.a1 [-o DIR]: the translation without a window.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "editor/view/layout.h"

namespace zelta::bxe {

// `arguments` follow "--translate". Prints the written path on `out` and
// returns 0; prints every message box (caption, then text) on `err` and
// returns 1 when the file cannot be read, translated or written; 2 for a bad
// command line. `measure` measures texts as the editor's view does.
int run_translate_command(const std::vector<std::string>& arguments, const view::TextMeasure& measure,
                          std::ostream& out, std::ostream& err);

}  // namespace zelta::bxe
