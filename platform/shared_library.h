// Loading a shared library by file name and finding its exports by name.
#pragma once

#include <string>

namespace zelta::platform {

// An opened library; null when nothing is open.
using LibraryHandle = void*;

// Opens the library file. A name without a folder is taken from the current
// folder when a file of that name is there (as Windows does), else from the
// system's library folders. Returns null when it cannot be opened.
LibraryHandle open_library(const std::string& file_name);

// The address of the export of that name, or null when there is none.
void* library_export(LibraryHandle library, const char* name);

// Why the last open_library or library_export of this thread failed, in the
// system's words (the file and the cause); empty when nothing failed since
// the last call.
std::string library_error();

// Closes a library opened by open_library; a null handle is ignored.
void close_library(LibraryHandle library);

}  // namespace zelta::platform
