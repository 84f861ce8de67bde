/*
 * Reads the block types found in the opened scheme's folder into the prototype table after the
 * library's types, and then puts the table's library boundary back where it was before the scan.
 */
#include "editor/frame/project_types.h"

#include "editor/document/library.h"

namespace zelta::editor {

void add_project_types(PrototypeTable& table, const std::string& scheme_path, UserMessages& messages) {
  const std::size_t slash = scheme_path.find_last_of("/\\");
  // "dir/a.sch" gives "dir", "/a.sch" gives "/" (a slash at position 0 keeps one character), and a
  // bare name gives ".".
  const std::string folder = slash == std::string::npos ? "." : scheme_path.substr(0, slash == 0 ? 1 : slash);
  const int library_last = table.last_filled;
  scan_library_directory(table, folder, messages);
  // The scan advances last_filled. Restoring it keeps the boundary between library and project
  // types at the library's own last slot.
  table.last_filled = library_last;
}

}  // namespace zelta::editor
