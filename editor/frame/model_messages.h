// SPDX-License-Identifier: Apache-2.0
// The texts the editor's model and its debug plug-ins hand to the user, in
// the window's language. The model keeps its own (Russian) texts; this is the
// one place that knows them as templates.
#pragma once

#include <QString>
#include <string>

namespace zelta::editor {

// TEXT (UTF-8) as the model composed it, translated; unchanged when no
// translation is loaded or no template covers it.
QString translated_message(const std::string& text);

}  // namespace zelta::editor
