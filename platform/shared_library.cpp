// SPDX-License-Identifier: Apache-2.0
#include "platform/shared_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace zelta::platform {

namespace {

bool is_file(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The loader keeps its reason only until its next call, so it is read at once.
void report_loader_error(SystemError* error, const char* fallback) {
  const char* text = ::dlerror();
  report_error(error, SystemError{0, text ? text : fallback});
}

}  // namespace

LibraryHandle open_library(const std::string& file_name, SystemError* error) {
  // dlopen looks for a name without "/" only in the system's folders.
  const bool bare = file_name.find('/') == std::string::npos;
  const std::string path = bare && is_file(file_name) ? "./" + file_name : file_name;
  LibraryHandle library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) report_loader_error(error, "cannot open the library");
  return library;
}

void* library_export(LibraryHandle library, const char* name, SystemError* error) {
  if (!library) {
    report_error(error, SystemError{0, "no library is open"});
    return nullptr;
  }
  ::dlerror();
  void* address = ::dlsym(library, name);
  if (!address) report_loader_error(error, "no such export");
  return address;
}

void close_library(LibraryHandle library) {
  if (library) ::dlclose(library);
}

}  // namespace zelta::platform
