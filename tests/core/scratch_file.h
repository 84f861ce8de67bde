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

// A path of this process, ending in `suffix`.
inline std::string scratch_path(const std::string& suffix) {
  const std::filesystem::path folder =
      std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  return (folder / ("zelta_fuzz_" + std::to_string(::getpid()) + suffix)).string();
}

// Replaces the file with the bytes; false when it cannot be written.
inline bool write_scratch(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

}  // namespace zelta::testing_support
