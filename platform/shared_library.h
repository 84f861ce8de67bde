// SPDX-License-Identifier: Apache-2.0
// Loading a shared library by file name and finding its exports by name.
#pragma once

#include <string>

#include "platform/system_error.h"

namespace zelta::platform {

// An opened library; null when nothing is open.
using LibraryHandle = void*;

// Opens the library file. A name without a folder is taken from the current
// folder when a file of that name is there (as Windows does), else from the
// system's library folders. Returns null when it cannot be opened; ERROR
// then gets the loader's words (the file and the cause).
LibraryHandle open_library(const std::string& file_name, SystemError* error = nullptr);

// The address of the export of that name, or null when there is none.
void* library_export(LibraryHandle library, const char* name, SystemError* error = nullptr);

// Closes a library opened by open_library; a null handle is ignored.
void close_library(LibraryHandle library);

}  // namespace zelta::platform
