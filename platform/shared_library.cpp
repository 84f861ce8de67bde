#include "platform/shared_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace zelta::platform {

namespace {

bool is_file(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

LibraryHandle open_library(const std::string& file_name) {
  // dlopen looks for a name without "/" only in the system's folders.
  const bool bare = file_name.find('/') == std::string::npos;
  const std::string path = bare && is_file(file_name) ? "./" + file_name : file_name;
  return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* library_export(LibraryHandle library, const char* name) {
  return library ? ::dlsym(library, name) : nullptr;
}

std::string library_error() {
  const char* text = ::dlerror();
  return text ? text : "";
}

void close_library(LibraryHandle library) {
  if (library) ::dlclose(library);
}

}  // namespace zelta::platform
