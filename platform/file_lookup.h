// SPDX-License-Identifier: Apache-2.0
// Finding files as Windows would: names differ only in ASCII case.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace zelta::platform {

// Lower-cases the ASCII letters of the file-name part of a path (after the
// last "/" or "\"); directory parts stay as they are.
std::string lower_file_name(std::string_view path);

// The path itself when it names an existing file; otherwise the first entry of
// its folder whose name equals the file name ignoring ASCII case (the
// byte-wise smallest of several); otherwise the path unchanged.
std::string find_file_ignoring_case(const std::string& path);

// Folder listings read once and kept, for many look-ups in folders that do
// not change meanwhile (one load of a scheme and of its block types): a
// folder of thousands of files is then read once, not once per miss.
class FolderListings {
 public:
  // What find_file_ignoring_case(path) gives.
  std::string find(const std::string& path);

 private:
  // Per folder: every name with its ASCII letters lower-cased, and the
  // byte-wise smallest spelling of it there.
  std::map<std::string, std::map<std::string, std::string, std::less<>>> folders_;
};

// Position just after the last "/" or "\" (0 when there is none).
std::size_t file_name_start(std::string_view path);

}  // namespace zelta::platform
