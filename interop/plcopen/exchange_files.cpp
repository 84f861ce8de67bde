// SPDX-License-Identifier: Apache-2.0
#include "interop/plcopen/exchange_files.h"

#include <filesystem>

#include "interop/plcopen/export.h"
#include "platform/atomic_file.h"
#include "platform/file_lookup.h"

namespace zelta::interop::plcopen {

// Cuts the string where file_name_start puts the name's start, then drops the last extension
// unless its dot is the name's first character: dir/a.b.y7 gives a.b, and .y7 stays whole.
std::string pou_name_of(const std::string& scheme_path) {
  std::string name = scheme_path.substr(platform::file_name_start(scheme_path));
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

ExportStatus export_file(const editor::Scheme& scheme, const std::string& name, const editor::PrototypeTable& types,
                         const std::string& path, std::string& error) {
  std::string xml;
  // A refusal returns before anything is written, so PATH keeps its old contents.
  if (!export_project(scheme, name, types, xml, error)) return ExportStatus::refused;
  platform::SystemError write_error;
  if (platform::write_file_atomically(path, xml, &write_error) != platform::WriteStatus::ok) {
    error = "cannot write " + path + ": " + write_error.reason;
    return ExportStatus::cannot_write;
  }
  return ExportStatus::ok;
}

ProjectFile read_project_file(const std::string& path, const editor::PrototypeTable& library) {
  ProjectFile file;
  std::string xml;
  platform::SystemError read_error;
  if (!platform::read_regular_file(path, xml, &read_error)) {
    // An empty reason means the read failed without a system error, and it is reported as no
    // regular file.
    file.error = "cannot read " + path + ": " +
                 (read_error.reason.empty() ? std::string("it is no regular file") : read_error.reason);
    return file;
  }
  ImportResult result = import_project(xml, library);
  if (!result.readable) {
    // Import errors carry their line number in the path:line: form.
    file.error = path + ":" + std::to_string(result.error_line) + ": " + result.error;
    return file;
  }
  // read is set only here, and the POUs are moved out of the import result.
  file.read = true;
  file.pous = std::move(result.pous);
  return file;
}

std::vector<std::string> files_replaced(const std::vector<ImportedPou>& pous, const std::string& directory) {
  std::vector<std::string> found;
  for (const ImportedPou& pou : pous) {
    // POUs that map to no path are skipped; a path shared by two POUs is listed twice.
    const std::string path = imported_file_path(pou, directory);
    if (!path.empty() && std::filesystem::exists(path)) found.push_back(path);
  }
  return found;
}

std::string first_written(const std::vector<WrittenPou>& written) {
  // Skipped POUs carry an empty path.
  for (const WrittenPou& pou : written) {
    if (!pou.path.empty()) return pou.path;
  }
  return {};
}

}  // namespace zelta::interop::plcopen
