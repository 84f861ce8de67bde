// SPDX-License-Identifier: Apache-2.0
// A file through which a fuzz target hands its bytes to a reader that takes a
// path. It lives in memory (/dev/shm) where there is such a folder: rewriting
// a disk file costs a flush each time, which would slow fuzzing a hundredfold.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace zelta::testing_support {

class ScratchFile {
 public:
  // A path of this process, ending in `suffix`; the file goes with the object.
  explicit ScratchFile(const std::string& suffix) {
    const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm")
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
    path_ = (folder / ("zelta_fuzz_" + std::to_string(::getpid()) + suffix)).string();
  }
  ~ScratchFile() { std::remove(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }

  // Replaces the file with the bytes; false when it cannot be written.
  bool write(const std::uint8_t* data, std::size_t size) const {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
  }

 private:
  std::string path_;
};

}  // namespace zelta::testing_support
