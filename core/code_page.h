// SPDX-License-Identifier: Apache-2.0
// Names are held in code page 1251 in the editor and stored in code page 866
// inside Y7 files; windows show them in Unicode. One place converts between
// the three.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelta {

// The editor's own 256-entry table from a code page 1251 name to the bytes a
// Y7 file stores (Cyrillic letters move to their 866 codes, other characters
// to their 866 code, a look-alike or "?").
std::string cp1251_to_stored(std::string_view name);

// Back from stored bytes: each byte to the 1251 letter the table maps to it,
// else to the lowest 1251 byte that does; a byte that none produces reads "?".
std::string stored_to_cp1251(std::string_view bytes);

// For showing: every byte has a character (an undefined byte shows as U+FFFD).
std::string cp1251_to_utf8(std::string_view bytes);
std::string cp866_to_utf8(std::string_view bytes);

// From typed text: nothing when the text is not valid UTF-8 or holds a
// character that the code page cannot hold.
std::optional<std::string> utf8_to_cp1251(std::string_view text);
std::optional<std::string> utf8_to_cp866(std::string_view text);

}  // namespace zelta
