#include "platform/file_lookup.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace zelta::platform {

std::size_t file_name_start(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string lower_file_name(std::string_view path) {
  std::string result(path);
  for (std::size_t i = file_name_start(path); i < result.size(); ++i) {
    char& c = result[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

std::string find_file_ignoring_case(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) return path;

  const std::size_t start = file_name_start(path);
  const std::string folder = start == 0 ? std::string(".") : path.substr(0, start);
  const std::string name = path.substr(start);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return path;
  // Of several spellings, the byte-wise smallest, so the choice never depends
  // on the order the folder lists its entries in.
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0 && (best.empty() || best > entry->d_name)) {
      best = entry->d_name;
    }
  }
  ::closedir(dir);
  return best.empty() ? path : path.substr(0, start) + best;
}

}  // namespace zelta::platform
