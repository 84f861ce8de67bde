// The block types of the opened scheme's own folder: read after the library
// as the project's types, the third source of the insert-block dialog, so a
// scheme that places its neighbours' types opens with them.
#pragma once

#include <string>

#include "editor/document/prototype_table.h"
#include "editor/document/user_messages.h"

namespace zelta::editor {

// Adds the types of the folder of SCHEME_PATH after the library's; the
// library's last slot stays where it was.
void add_project_types(PrototypeTable& table, const std::string& scheme_path, UserMessages& messages);

}  // namespace zelta::editor
