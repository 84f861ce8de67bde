// SPDX-License-Identifier: Apache-2.0
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zelta::platform {

namespace {

std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string file_part_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".NAME.XXXXXX" beside the target says whose it is; for a name near the
// 255-byte limit of a file name that would be too long, so ".tmp.XXXXXX".
std::string temporary_pattern(const std::string& path) {
  constexpr std::size_t kLongestName = 255;
  const std::string name = file_part_of(path);
  if (name.size() + 8 > kLongestName) return folder_of(path) + "/.tmp.XXXXXX";
  return folder_of(path) + "/." + name + ".XXXXXX";
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

WriteStatus write_file_atomically(const std::string& path, std::string_view bytes, SystemError* error) {
  // A dot-name in the same folder: rename() is atomic only within one file system.
  std::string temp = temporary_pattern(path);
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    report_error(error, error_from_errno("cannot create a temporary file"));
    return WriteStatus::cannot_create;
  }
  // Keep the permissions an existing target has; a new file gets the usual 0666 & ~umask.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  const bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
  const int saved_errno = errno;
  if (::close(fd) != 0 || !written) {
    errno = written ? errno : saved_errno;
    report_error(error, error_from_errno("cannot write"));
    ::unlink(temp.c_str());
    return WriteStatus::write_failed;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    report_error(error, error_from_errno("cannot replace the file"));
    ::unlink(temp.c_str());
    return WriteStatus::rename_failed;
  }
  return WriteStatus::ok;
}

bool read_regular_file(const std::string& path, std::string& bytes, SystemError* error) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer forever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    report_error(error, error_from_errno("cannot open"));
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    report_error(error, error_from_errno("cannot read"));
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    report_error(error, SystemError{S_ISDIR(st.st_mode) ? EISDIR : EINVAL, "not a regular file"});
    ::close(fd);
    return false;
  }
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      report_error(error, error_from_errno("cannot read"));
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace zelta::platform
