// SPDX-License-Identifier: Apache-2.0
#include "scope/model/osc_file.h"

#include <cstdint>

#include "platform/atomic_file.h"
#include "scope/model/byte_io.h"

namespace zelta::scope {

namespace {

// Both header fields are fixed 4-byte strings that decode compares byte for byte.
constexpr std::string_view kMagic{"Osc\0", 4};
constexpr std::string_view kVersion{"001\0", 4};

// A string: int32 length + 1, then the text and its zero byte.
void put_string(std::string& out, const std::string& text) {
  // The stored length counts the terminating zero, so an empty text is written as length 1
  // followed by one zero byte.
  put<std::int32_t>(out, static_cast<std::int32_t>(text.size() + 1));
  out.append(text);
  out.push_back('\0');
}

bool get_string(ByteReader& in, std::string& text) {
  std::int32_t length = 0;
  std::string_view bytes;
  if (!in.get(length) || length < 1 || static_cast<std::size_t>(length) > in.remaining()) return false;
  if (!in.get_bytes(static_cast<std::size_t>(length), bytes) || bytes.back() != '\0') return false;
  // The text ends at its first zero byte, so a zero inside the field cuts it short.
  text.assign(bytes.substr(0, bytes.find('\0')));
  return true;
}

// Fields are read in the order encode_configuration writes them; any short or bad field makes the
// whole decode false.
bool decode(std::string_view bytes, Configuration& configuration) {
  ByteReader in(bytes);
  std::string_view magic, version;
  if (!in.get_bytes(4, magic) || magic != kMagic || !in.get_bytes(4, version) || version != kVersion) return false;
  std::int32_t count = 0;
  if (!in.get(count) || count < 0 || !in.get(configuration.selection)) return false;
  // Each entry needs at least 28 bytes: a cut-off count cannot reserve much.
  if (static_cast<std::size_t>(count) > in.remaining() / 28) return false;
  configuration.entries.resize(static_cast<std::size_t>(count));
  for (ChannelEntry& entry : configuration.entries) {
    if (!get_string(in, entry.name) || !get_string(in, entry.type) || !in.get(entry.shown) || !in.get(entry.height) ||
        !in.get(entry.upper) || !in.get(entry.lower)) {
      return false;
    }
  }
  RecordingOptions& recording = configuration.recording;
  // The recording options follow the last entry, so a file cut off inside them fails even when
  // every entry was read.
  return in.get(recording.enabled) && get_string(in, recording.file_name) && get_string(in, recording.text) &&
         in.get(recording.block_length);
}

}  // namespace

std::string with_extension(std::string_view path, std::string_view extension) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("/\\");
  // The dot counts only after the last slash or backslash: "a/b.sch" becomes "a/b.osc", while
  // "d.v2/scheme" has its dot in a directory and becomes "d.v2/scheme.osc".
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    return std::string(path.substr(0, dot + 1)).append(extension);
  }
  return std::string(path).append(".").append(extension);
}

std::string configuration_file_name(std::string_view scheme_path) { return with_extension(scheme_path, "osc"); }

std::string encode_configuration(const Configuration& configuration) {
  std::string out;
  out.append(kMagic);
  out.append(kVersion);
  put<std::int32_t>(out, static_cast<std::int32_t>(configuration.entries.size()));
  put<std::int32_t>(out, configuration.selection);
  for (const ChannelEntry& entry : configuration.entries) {
    put_string(out, entry.name);
    put_string(out, entry.type);
    put<std::int32_t>(out, entry.shown);
    put<std::int32_t>(out, entry.height);
    put<double>(out, entry.upper);
    put<double>(out, entry.lower);
  }
  put<std::int32_t>(out, configuration.recording.enabled);
  put_string(out, configuration.recording.file_name);
  put_string(out, configuration.recording.text);
  put<std::int32_t>(out, configuration.recording.block_length);
  return out;
}

bool decode_configuration(std::string_view bytes, Configuration& configuration) {
  // Decoding into a fresh configuration keeps a failed read from leaving half-filled entries; on
  // success the whole configuration is replaced, recording options included, and the new one is
  // not dirty.
  Configuration read;
  if (!decode(bytes, read)) {
    // On failure only the entries and the selection are reset; the recording options stay.
    configuration.entries.clear();
    configuration.selection = -1;
    return false;
  }
  configuration = std::move(read);
  return true;
}

bool load_configuration(const std::string& path, Configuration& configuration) {
  std::string bytes;
  // A file that cannot be read is handled like a damaged one: the entries and the selection are
  // emptied.
  const bool ok = platform::read_regular_file(path, bytes) && decode_configuration(bytes, configuration);
  if (!ok) {
    configuration.entries.clear();
    configuration.selection = -1;
    return false;
  }
  configuration.dirty = false;
  return true;
}

bool save_configuration(const std::string& path, Configuration& configuration) {
  // A configuration that is not dirty counts as saved without touching the file.
  if (!configuration.dirty) return true;
  // On failure dirty stays set, so a later save tries again.
  if (platform::write_file_atomically(path, encode_configuration(configuration)) != platform::WriteStatus::ok) {
    return false;
  }
  configuration.dirty = false;
  return true;
}

}  // namespace zelta::scope
