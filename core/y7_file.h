// SPDX-License-Identifier: Apache-2.0
// Reading and writing Y7 scheme files, and the inline "stem=base64" form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/scheme.h"

namespace zelta {

// The file a path-form load name reads: the extension of the file-name part is
// replaced by ".y7" and the file name (never a directory) is lower-cased; when
// no such file exists, a file in that folder whose name matches ignoring ASCII
// case is taken, as Windows would. With `listings`, folders are read through
// them (once for many look-ups).
std::string scheme_file_path(std::string_view load_name, platform::FolderListings* listings = nullptr);

// True when the load name is the inline form (it contains "=").
bool is_inline_name(std::string_view load_name);

// Fills the name table and record tables from Y7 bytes and sets the status.
// The link table is not built here.
void read_scheme_bytes(Scheme& scheme, const std::uint8_t* data, std::size_t size);

// Reads a file or inline load name into the scheme; no link table.
void load_scheme_file(Scheme& scheme, std::string_view load_name, platform::FolderListings* listings = nullptr);

// The bytes the writer stores for the scheme.
std::vector<std::uint8_t> scheme_bytes(const Scheme& scheme);

// Writes the scheme to the path as given, replacing the file only once the
// whole scheme is on disk. Returns 0 on success; when the file cannot be
// created sets status 2 and returns 2; a failed write returns -1 and leaves the
// old file as it was. ERROR (when given) gets the system's reason.
int save_scheme(Scheme& scheme, const std::string& path, std::string* error = nullptr);

// The base64 text of an inline name "stem=text": what follows the last "="
// that is not part of the text's own "=" padding (up to two at its end).
std::string_view inline_base64_text(std::string_view load_name);

// Decodes base64 text (no padding needed, decoding stops at "=") into out,
// followed by a zero byte. Returns the number of bytes produced, or -1 after
// printing why to standard error.
int base64_decode(std::uint8_t* out, const char* text, int out_size, int text_length);

// The inline form's text of some bytes: base64 without "=" padding.
std::string base64_encode(const std::uint8_t* data, std::size_t size);

}  // namespace zelta
