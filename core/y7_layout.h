// SPDX-License-Identifier: Apache-2.0
// The byte layout of a Y7 file, shared by every reader and writer of the
// format: the records as the file holds them, the record tags and body widths,
// the header with its name table, and the encoding of each record body.
// Readers add their own rules (limits, statuses, code pages) on top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelta {

// Link modes of a SourceRef.
constexpr std::uint8_t kLinkDirect = 0;
constexpr std::uint8_t kLinkInverted = 1;
constexpr std::uint8_t kLinkNotConnected = 255;

// Source kinds of a SourceRef; 0..252 name a block.
constexpr std::uint8_t kMaxBlockKind = 252;
constexpr std::uint8_t kSourceConstant = 253;
constexpr std::uint8_t kSourceTemp = 254;
constexpr std::uint8_t kSourceInput = 255;

// Most records of one kind a file may hold, and most blocks a scheme may hold
// (block indices share a byte with the three special source kinds).
constexpr int kMaxRecordsPerKind = 256;
constexpr int kMaxBlocks = 253;

// What drives a pin, an output or a temp variable. The editor writes an
// unconnected item as (0, 255, 255): scheme input 255, which never exists.
struct SourceRef {
  std::uint8_t mode = kLinkDirect;
  std::uint8_t kind = kSourceInput;
  std::uint8_t index = 255;

  bool operator==(const SourceRef&) const = default;
};

struct BlockRec {
  std::uint16_t type = 0;  // name index of the block type
  std::uint16_t name = 0;  // name index of the instance name
  std::uint8_t x = 0, y = 0;
  std::vector<SourceRef> pins;  // one per input pin, in pin order

  bool operator==(const BlockRec&) const = default;
};

struct InputRec {
  std::uint16_t type = 0, name = 0;
  std::uint8_t x = 0, y = 0;

  bool operator==(const InputRec&) const = default;
};

struct OutputRec {
  std::uint16_t type = 0, name = 0;
  std::uint8_t x = 0, y = 0;
  SourceRef source;

  bool operator==(const OutputRec&) const = default;
};

struct ConstRec {
  std::uint16_t type = 0;
  std::uint16_t text = 0;  // name index of the literal text, maybe with a leading "="
  std::uint8_t x = 0, y = 0;

  bool operator==(const ConstRec&) const = default;
};

struct TempVarRec {
  std::uint16_t type = 0, name = 0;
  SourceRef source;

  bool operator==(const TempVarRec&) const = default;
};

namespace y7 {

constexpr std::uint8_t kTagEnd = 0;
constexpr std::uint8_t kTagBlock = 1;
constexpr std::uint8_t kTagInput = 2;
constexpr std::uint8_t kTagOutput = 3;
constexpr std::uint8_t kTagConstant = 4;
constexpr std::uint8_t kTagTemp = 5;

// Bytes of the magic and the name-table end offset; body widths after the tag.
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kSourceRefSize = 3;
constexpr std::size_t kBlockFixedSize = 7;  // then kSourceRefSize per pin
constexpr std::size_t kInputSize = 6;
constexpr std::size_t kOutputSize = 9;
constexpr std::size_t kConstantSize = 6;
constexpr std::size_t kTempSize = 7;
// The name-table end is a u16, so header and names fit in this many bytes.
constexpr std::size_t kMaxNameTableEnd = 0xFFFF;

// Reads fixed-size fields, remembering whether it ran past the end (every
// field read past the end is 0).
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size, std::size_t pos) : data_(data), size_(size), pos_(pos) {}

  bool at_end() const { return pos_ >= size_; }
  bool overrun() const { return overrun_; }

  std::uint8_t u8() {
    if (pos_ >= size_) {
      overrun_ = true;
      return 0;
    }
    return data_[pos_++];
  }
  std::uint16_t u16() {
    const std::uint8_t low = u8();
    return static_cast<std::uint16_t>(low | (u8() << 8));
  }
  SourceRef source() {
    SourceRef ref;
    ref.mode = u8();
    ref.kind = u8();
    ref.index = u8();
    return ref;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_;
  bool overrun_ = false;
};

enum class HeaderStatus { ok, bad_magic, truncated };

// Checks the magic and splits the name table into NAMES (bytes as stored).
// The table must lie inside the data and end with its last name's zero byte;
// on ok RECORDS_START is the offset of the first record's tag.
HeaderStatus read_name_table(const std::uint8_t* data, std::size_t size, std::vector<std::string>& names,
                             std::size_t& records_start);

// Record bodies, read after their tag.
BlockRec read_block(ByteReader& in);
InputRec read_input(ByteReader& in);
OutputRec read_output(ByteReader& in);
ConstRec read_constant(ByteReader& in);
TempVarRec read_temp(ByteReader& in);

// Writing: the header with the names (bytes as they are to be stored), then
// records with their tags, then the end tag. False from write_header when the
// names do not fit the u16 offset (the offset is then written cut to 16 bits).
bool write_header(std::vector<std::uint8_t>& out, const std::vector<std::string>& names);
void write_block(std::vector<std::uint8_t>& out, const BlockRec& block);
void write_input(std::vector<std::uint8_t>& out, const InputRec& input);
void write_output(std::vector<std::uint8_t>& out, const OutputRec& output);
void write_constant(std::vector<std::uint8_t>& out, const ConstRec& constant);
void write_temp(std::vector<std::uint8_t>& out, const TempVarRec& temp);
void write_end(std::vector<std::uint8_t>& out);

}  // namespace y7
}  // namespace zelta
