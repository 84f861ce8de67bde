// SPDX-License-Identifier: Apache-2.0
#include "editor/document/library.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "editor/document/builtin_types.h"
#include "editor/document/scheme_file.h"
#include "editor/document/text_1251.h"

namespace zelta::editor {

namespace {

// format_text puts the damaged file's full path in place of %s.
constexpr char kDamagedFile[] = "Файл %s поврежден!";

bool has_y7_extension(const std::string& name) {
  // The name must be longer than 3 characters, so a file named just ".y7" is not taken. The
  // extension is compared ignoring case, so ".Y7" counts too.
  return name.size() > 3 && equal_ignoring_case_1251(std::string_view(name).substr(name.size() - 3), ".y7");
}

// File names of DIRECTORY's Y7 files, ordered ignoring case (then byte-wise,
// so the order never depends on the file system).
std::vector<std::string> y7_file_names(const std::string& directory) {
  std::vector<std::string> names;
  // The error_code overload reports a missing or unreadable directory through ERROR instead of
  // throwing, and the loop then sees no entries.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (has_y7_extension(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = upper_1251(a), ub = upper_1251(b);
    // Names equal ignoring case fall back to bytes. For example, "A.y7" sorts before "a.y7"
    // because 'A' is a lower byte than 'a'.
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

}  // namespace

void add_builtin_types(PrototypeTable& table) {
  // Reassigning the table empties all slots and resets last_filled before the built-ins go in.
  table = PrototypeTable{};
  for (int slot = 0; slot < kBuiltinTypeCount; ++slot)
    table.slots[static_cast<std::size_t>(slot)] = make_builtin_type(slot);
  // Library files are placed from last_filled + 1, so they start right after the built-ins.
  table.last_filled = kLastBuiltinSlot;
}

void scan_library_directory(PrototypeTable& table, const std::string& directory, UserMessages& messages) {
  const std::string folder = directory.empty() || directory.back() == '/' ? directory : directory + "/";
  for (const std::string& name : y7_file_names(directory)) {
    // last_filled moves only when a type is stored, so a skipped or rejected file takes no slot.
    const int slot = table.last_filled + 1;
    // Returning here skips the rest of this directory once every slot is used.
    if (slot >= kPrototypeSlots) return;
    Scheme type;
    const std::string path = folder + name;
    switch (read_scheme_file(path, type)) {
      case FileRead::cannot_open: continue;
      case FileRead::malformed: messages.show(format_text(kDamagedFile, {path}), MessageIcon::stop); continue;
      case FileRead::ok: break;
    }
    // The type name is name 0. A name already present, whether built-in or from an earlier file or
    // directory, keeps its first slot.
    if (table.find(type.name(0)) >= 0) continue;
    table.slots[static_cast<std::size_t>(slot)] = std::move(type);
    table.last_filled = slot;
  }
}

void build_prototype_table(PrototypeTable& table, const std::vector<std::string>& directories, UserMessages& messages) {
  add_builtin_types(table);
  // Directories are scanned in order, so the first one to supply a type name wins.
  for (const std::string& directory : directories) scan_library_directory(table, directory, messages);
}

}  // namespace zelta::editor
