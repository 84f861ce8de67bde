// SPDX-License-Identifier: Apache-2.0
#include "core/y7_file.h"

#include <cstdio>

#include "core/builtin.h"
#include "platform/atomic_file.h"
#include "platform/file_lookup.h"

namespace zelta {

namespace {

constexpr int kBase64DecodeLine = 525;
constexpr int kBase64OverflowLine = 537;

using y7::ByteReader;

// Whether a SourceRef names a record the scheme holds. Unconnected items
// (link mode 255, or the editor's scheme input 255) are always acceptable.
bool source_exists(const Scheme& scheme, const SourceRef& ref) {
  // An unconnected item is accepted before its kind is looked at, so (255, 0, 0) passes even in a
  // scheme with no blocks.
  if (ref.mode == kLinkNotConnected) return true;
  switch (ref.kind) {
    case kSourceConstant: return ref.index < scheme.constants.size();
    case kSourceTemp: return ref.index < scheme.temps.size();
    // Input index 255 is the editor's unconnected marker, (0, 255, 255). It passes even when the
    // scheme has fewer than 256 inputs.
    case kSourceInput: return ref.index < scheme.inputs.size() || ref.index == 255;
    // Kinds 0..252 name a block by its position in the table, so kind 3 needs at least four
    // blocks. The index byte is not checked for block sources.
    default: return ref.kind < scheme.blocks.size();
  }
}

// Every pin, output and temp variable must point at an existing record. The first one that does
// not makes the whole scheme fail.
bool all_sources_exist(const Scheme& scheme) {
  for (const BlockRec& block : scheme.blocks) {
    for (const SourceRef& pin : block.pins) {
      if (!source_exists(scheme, pin)) return false;
    }
  }
  for (const OutputRec& output : scheme.outputs) {
    if (!source_exists(scheme, output.source)) return false;
  }
  for (const TempVarRec& temp : scheme.temps) {
    if (!source_exists(scheme, temp.source)) return false;
  }
  return true;
}

// Each type, name or text index must lie inside the name table. With 10 names, index 10 fails and
// index 9 passes.
bool all_names_exist(const Scheme& scheme) {
  const std::size_t count = scheme.names.size();
  for (const BlockRec& b : scheme.blocks) {
    if (b.type >= count || b.name >= count) return false;
  }
  for (const InputRec& r : scheme.inputs) {
    if (r.type >= count || r.name >= count) return false;
  }
  for (const OutputRec& r : scheme.outputs) {
    if (r.type >= count || r.name >= count) return false;
  }
  for (const ConstRec& r : scheme.constants) {
    if (r.type >= count || r.text >= count) return false;
  }
  for (const TempVarRec& r : scheme.temps) {
    if (r.type >= count || r.name >= count) return false;
  }
  return true;
}

// Appends a record to its table; false (status 4) when the table is full.
template <typename Record>
bool append_record(Scheme& scheme, std::vector<Record>& table, Record record) {
  // The limit counts each kind separately. A 257th block, input, output, constant or temp stops
  // the load, while 256 of each are accepted.
  if (table.size() >= kMaxRecordsPerKind) {
    scheme.status = kStatusTooManyRecords;
    return false;
  }
  table.push_back(std::move(record));
  return true;
}

bool read_record(Scheme& scheme, ByteReader& in, std::uint8_t tag) {
  switch (tag) {
    // The record is read in full before the table-size check. A full table therefore leaves the
    // reader just past the rejected body.
    case y7::kTagBlock: return append_record(scheme, scheme.blocks, y7::read_block(in));
    case y7::kTagInput: return append_record(scheme, scheme.inputs, y7::read_input(in));
    case y7::kTagOutput: return append_record(scheme, scheme.outputs, y7::read_output(in));
    case y7::kTagConstant: return append_record(scheme, scheme.constants, y7::read_constant(in));
    case y7::kTagTemp: return append_record(scheme, scheme.temps, y7::read_temp(in));
    default:
      // Unknown tags report the tag read as a signed byte: 128..255 give 872..999.
      scheme.status = static_cast<std::uint16_t>(kStatusUnknownTagBase + static_cast<std::int8_t>(tag));
      return false;
  }
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A linear search of the alphabet. It returns -1 for any other character, including "=" and
// whitespace.
int base64_value(char c) {
  for (int i = 0; i < 64; ++i) {
    if (kBase64Alphabet[i] == c) return i;
  }
  return -1;
}

}  // namespace

bool is_inline_name(std::string_view load_name) { return load_name.find('=') != std::string_view::npos; }

std::string_view inline_base64_text(std::string_view load_name) {
  // Standard encoders end the text with up to two "=" of padding; the
  // separator is the last "=" before them.
  std::string_view unpadded = load_name;
  // At most two trailing "=" are dropped. The third "=" of "a===" stays and acts as the separator,
  // which leaves empty text.
  for (int i = 0; i < 2 && unpadded.ends_with('='); ++i) unpadded.remove_suffix(1);
  const std::size_t separator = unpadded.rfind('=');
  // When the padding held the only "=", as in "a==", the text is what follows the last "=" of the
  // whole name, which is empty.
  if (separator == std::string_view::npos) return load_name.substr(load_name.rfind('=') + 1);
  return unpadded.substr(separator + 1);
}

std::string scheme_file_path(std::string_view load_name, platform::FolderListings* listings) {
  // Only the file-name part carries an extension: "./dir/pump" has none.
  const std::size_t name_start = platform::file_name_start(load_name);
  const std::size_t dot = load_name.rfind('.');
  std::string path(load_name);
  // A dot before the file-name part is ignored, so "./v1.2/pump" becomes "./v1.2/pump.y7".
  // "./dir/pump.txt" becomes "./dir/pump.y7".
  if (dot != std::string_view::npos && dot >= name_start) path.resize(dot);
  path += ".y7";
  const std::string lower = platform::lower_file_name(path);
  return listings ? listings->find(lower) : platform::find_file_ignoring_case(lower);
}

void read_scheme_bytes(Scheme& scheme, const std::uint8_t* data, std::size_t size) {
  std::size_t names_end = 0;
  switch (y7::read_name_table(data, size, scheme.names, names_end)) {
    case y7::HeaderStatus::ok: break;
    case y7::HeaderStatus::bad_magic: scheme.status = kStatusBadMagic; return;
    case y7::HeaderStatus::truncated: scheme.status = kStatusTruncated; return;
  }
  scheme.name_capacity = static_cast<int>(scheme.names.size());
  // The name table's capacity is its loaded size, while every record table gets the per-kind
  // limit.
  scheme.block_capacity = scheme.input_capacity = scheme.output_capacity = kMaxRecordsPerKind;
  scheme.constant_capacity = scheme.temp_capacity = kMaxRecordsPerKind;

  ByteReader in(data, size, names_end);
  for (;;) {
    if (in.at_end()) {
      scheme.status = kStatusTruncated;  // no tag 0
      return;
    }
    const std::uint8_t tag = in.u8();
    if (tag == y7::kTagEnd) break;
    // A failing record has already set its own status (table full or unknown tag), so no status is
    // set here.
    if (!read_record(scheme, in, tag)) return;
    // The body is checked after it has been read. A record cut short reads zeros and is reported
    // as truncated, not as dangling.
    if (in.overrun()) {
      scheme.status = kStatusTruncated;
      return;
    }
  }
  // The block count is checked before the references. A scheme with 254 blocks reports too many
  // blocks even if its sources also dangle.
  if (scheme.blocks.size() > kMaxBlocks) {
    scheme.status = kStatusTooManyBlocks;
  } else if (!all_sources_exist(scheme) || !all_names_exist(scheme)) {
    scheme.status = kStatusDanglingSource;
  }
}

void load_scheme_file(Scheme& scheme, std::string_view load_name, platform::FolderListings* listings) {
  std::vector<std::uint8_t> bytes;
  if (is_inline_name(load_name)) {
    const std::string text(inline_base64_text(load_name));
    // One extra byte leaves room for the zero that base64_decode writes after the data. Four
    // symbols never decode to more than three bytes, so this size is always enough.
    bytes.resize(text.size() + 1);
    const int produced =
        base64_decode(bytes.data(), text.c_str(), static_cast<int>(bytes.size()), static_cast<int>(text.size()));
    // Text that decodes to no bytes is rejected the same way as text with a bad symbol, for
    // example "p=" or "p=Q".
    if (produced < 1) {
      scheme.status = kStatusBadInline;
      return;
    }
    bytes.resize(static_cast<std::size_t>(produced));
  } else {
    // A folder, a device or an unreadable file all read as "cannot be opened".
    std::string text;
    if (!platform::read_regular_file(scheme_file_path(load_name, listings), text)) {
      scheme.status = kStatusCannotOpen;
      return;
    }
    // The file's characters are taken as raw bytes, with no change for line endings or code page.
    bytes.assign(text.begin(), text.end());
  }
  read_scheme_bytes(scheme, bytes.data(), bytes.size());
}

std::vector<std::uint8_t> scheme_bytes(const Scheme& scheme) {
  std::vector<std::uint8_t> out;
  // Records are written grouped by kind: blocks, inputs, outputs, constants, temps. The reader
  // accepts any order because each record carries its tag.
  y7::write_header(out, scheme.names);
  for (const BlockRec& block : scheme.blocks) y7::write_block(out, block);
  for (const InputRec& input : scheme.inputs) y7::write_input(out, input);
  for (const OutputRec& output : scheme.outputs) y7::write_output(out, output);
  for (const ConstRec& constant : scheme.constants) y7::write_constant(out, constant);
  for (const TempVarRec& temp : scheme.temps) y7::write_temp(out, temp);
  y7::write_end(out);
  return out;
}

int save_scheme(Scheme& scheme, const std::string& path, std::string* error) {
  const std::vector<std::uint8_t> bytes = scheme_bytes(scheme);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  platform::SystemError failure;
  const platform::WriteStatus status = platform::write_file_atomically(path, text, &failure);
  // The reason is copied on every outcome, so after a successful save ERROR holds whatever the
  // platform call left in it.
  if (error) *error = failure.reason;
  switch (status) {
    case platform::WriteStatus::ok: return 0;
    // Only a file that cannot be created marks the scheme itself. A later write failure returns -1
    // and leaves the status alone.
    case platform::WriteStatus::cannot_create: scheme.status = kStatusCannotOpen; return kStatusCannotOpen;
    default: return -1;
  }
}

int base64_decode(std::uint8_t* out, const char* text, int out_size, int text_length) {
  int produced = 0;
  int pos = 0;
  for (;;) {
    int group[4];
    int k = 0;
    // A group ends after four symbols, or at the text length, a NUL or an "=". Whatever follows an
    // "=" is never read.
    while (k < 4 && pos < text_length && text[pos] != '\0' && text[pos] != '=') {
      const int value = base64_value(text[pos]);
      if (value < 0) {
        std::fprintf(stderr, "%s:%d> bad symbol 0x%02X ('%c') at pos. %d [%i]\n", "y7_file.cpp", kBase64DecodeLine,
                     static_cast<unsigned char>(text[pos]), text[pos], pos, value);
        return -1;
      }
      group[k++] = value;
      ++pos;
    }
    // k symbols carry 6k bits and yield k-1 bytes: 4 give 3, 3 give 2, 2 give 1. A lone symbol
    // gives nothing.
    if (k >= 2) {
      // This needs room for the new bytes plus one more. With out_size 4, a four-symbol group
      // fits, since 0+3+1 ≤ 4.
      if (produced + (k - 1) + 1 > out_size) {
        std::fprintf(stderr, "%s:%d> output buffer overflow\n", "y7_file.cpp", kBase64OverflowLine);
        return -1;
      }
      std::uint32_t bits = 0;
      // Missing symbols are filled with zero bits, so the bytes always come from the top of a
      // 24-bit value.
      for (int i = 0; i < 4; ++i) bits = (bits << 6) | static_cast<std::uint32_t>(i < k ? group[i] : 0);
      // Byte i is bits 16-8i..23-8i. For "QUJD" the values 16, 20, 9, 3 give the bytes 0x41, 0x42,
      // 0x43.
      for (int i = 0; i < k - 1; ++i) out[produced++] = static_cast<std::uint8_t>(bits >> (16 - 8 * i));
    }
    // Any group shorter than four ends decoding, including the group that stopped at "=".
    if (k < 4) break;  // a short group ends the text
  }
  if (produced < out_size) out[produced] = 0;
  return produced;
}

std::string base64_encode(const std::uint8_t* data, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size; i += 3) {
    const std::size_t n = size - i < 3 ? size - i : 3;
    std::uint32_t bits = 0;
    for (std::size_t j = 0; j < 3; ++j) bits = (bits << 8) | (j < n ? data[i + j] : 0u);
    // n bytes (1..3) give n+1 symbols and no padding. Three bytes give four symbols and a single
    // byte gives two.
    for (std::size_t j = 0; j < n + 1; ++j) text += kBase64Alphabet[(bits >> (18 - 6 * j)) & 63];
  }
  return text;
}

}  // namespace zelta
