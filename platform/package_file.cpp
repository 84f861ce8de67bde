// SPDX-License-Identifier: Apache-2.0
#include "platform/package_file.h"

#include <filesystem>
#include <system_error>

#include "platform/program_path.h"

namespace zelta::platform {

std::string find_package_file(const std::string& program_folder, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path beside = fs::path(program_folder) / name;
  if (fs::exists(beside, error)) return beside.string();
  // The program's folder comes with its links resolved, so ".." is its parent.
  const fs::path packaged = (fs::path(program_folder) / kPackageFolder / name).lexically_normal();
  return fs::exists(packaged, error) ? packaged.string() : beside.string();
}

std::string find_package_file(const std::string& name) { return find_package_file(program_directory(), name); }

}  // namespace zelta::platform
