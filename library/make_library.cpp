// SPDX-License-Identifier: Apache-2.0
// make_library FOLDER: writes the block type files of the standard function
// blocks into FOLDER, made first when it does not exist.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "library/prototype.h"
#include "platform/file_size_signal.h"
#include "platform/version.h"

namespace {

constexpr char kUsage[] =
    "usage: make_library FOLDER\n"
    "  writes the block type files of the standard function blocks (TON.y7 ...)\n"
    "  into FOLDER, made when it does not exist\n";

}  // namespace

int main(int argc, char** argv) {
  // This is done before any folder or file is touched.
  zelta::platform::ignore_file_size_signal();
  // Any argument count other than one leaves the word empty, so help and version are recognised
  // only as the sole argument.
  const std::string word = argc == 2 ? argv[1] : "";
  if (word == "-h" || word == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (word == "--version") {
    std::printf("make_library %s\n", zelta::kVersion);
    return 0;
  }
  // Status 2 marks wrong usage, apart from 1 for failures. A word starting with '-' is refused so
  // that an unknown option never becomes a folder name.
  if (argc != 2 || word.empty() || word[0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::error_code made;
  // An existing folder sets no error here, so running the tool again rewrites the files in place.
  std::filesystem::create_directories(word, made);
  if (made) {
    std::fprintf(stderr, "make_library: cannot make the folder %s: %s\n", word.c_str(), made.message().c_str());
    return 1;
  }
  std::string error;
  // Writing stops at the first failure, and the files written before it stay.
  if (zelta::library::write_prototypes(word, error) != 0) {
    std::fprintf(stderr, "make_library: cannot write %s\n", error.c_str());
    return 1;
  }
  return 0;
}
