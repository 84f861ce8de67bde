// SPDX-License-Identifier: Apache-2.0
#include "platform/file_lookup.h"

#include <dirent.h>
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

namespace {

bool exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// The folder part of a path, as a folder to open ("." for none).
std::string folder_of(const std::string& path) {
  const std::size_t start = file_name_start(path);
  return start == 0 ? std::string(".") : path.substr(0, start);
}

std::string lower_ascii(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Every entry of a folder by its lower-cased name; of several spellings the
// byte-wise smallest, so the choice never depends on the order the folder
// lists its entries in. Empty when the folder cannot be read.
std::map<std::string, std::string, std::less<>> read_listing(const std::string& folder) {
  std::map<std::string, std::string, std::less<>> listing;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return listing;
  while (const dirent* entry = ::readdir(dir)) {
    auto [found, fresh] = listing.try_emplace(lower_ascii(entry->d_name), entry->d_name);
    if (!fresh && found->second > entry->d_name) found->second = entry->d_name;
  }
  ::closedir(dir);
  return listing;
}

// The path with its file name spelt as the listing spells it, else unchanged.
std::string spelt_as_listed(const std::string& path, const std::map<std::string, std::string, std::less<>>& listing) {
  const std::size_t start = file_name_start(path);
  const auto found = listing.find(lower_ascii(std::string_view(path).substr(start)));
  return found == listing.end() ? path : path.substr(0, start) + found->second;
}

}  // namespace

std::string find_file_ignoring_case(const std::string& path) {
  if (exists(path)) return path;
  return spelt_as_listed(path, read_listing(folder_of(path)));
}

std::string FolderListings::find(const std::string& path) {
  if (exists(path)) return path;
  const std::string folder = folder_of(path);
  auto listing = folders_.find(folder);
  if (listing == folders_.end()) listing = folders_.emplace(folder, read_listing(folder)).first;
  return spelt_as_listed(path, listing->second);
}

}  // namespace zelta::platform
