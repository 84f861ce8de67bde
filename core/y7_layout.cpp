// SPDX-License-Identifier: Apache-2.0
#include "core/y7_layout.h"

namespace zelta::y7 {

namespace {

// Low byte first, matching ByteReader::u16.
void write_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void write_source(std::vector<std::uint8_t>& out, const SourceRef& ref) {
  out.push_back(ref.mode);
  out.push_back(ref.kind);
  out.push_back(ref.index);
}

void write_placed(std::vector<std::uint8_t>& out, std::uint8_t tag, std::uint16_t type, std::uint16_t name,
                  std::uint8_t x, std::uint8_t y) {
  out.push_back(tag);
  write_u16(out, type);
  write_u16(out, name);
  out.push_back(x);
  out.push_back(y);
}

}  // namespace

HeaderStatus read_name_table(const std::uint8_t* data, std::size_t size, std::vector<std::string>& names,
                             std::size_t& records_start) {
  // A file without the two magic letters is bad_magic even when it is shorter than the header. A
  // correct magic in fewer than 4 bytes is truncated.
  if (size < 2 || data[0] != 'Y' || data[1] != '7') return HeaderStatus::bad_magic;
  if (size < kHeaderSize) return HeaderStatus::truncated;
  // The stored offset counts from the start of the file and includes the 4 header bytes. The value
  // 4 means an empty name table.
  const std::size_t names_end = static_cast<std::size_t>(data[2] | (data[3] << 8));
  // A non-empty table must end in a zero byte, so a last name cut short is rejected instead of
  // being read up to the offset.
  if (names_end < kHeaderSize || names_end > size || (names_end > kHeaderSize && data[names_end - 1] != 0)) {
    return HeaderStatus::truncated;
  }
  std::size_t start = kHeaderSize;
  for (std::size_t i = kHeaderSize; i < names_end; ++i) {
    if (data[i] == 0) {
      // Each zero ends one name, so two zeros in a row give an empty name. "ADD\0x\0" gives "ADD"
      // and "x" with an offset of 10.
      names.emplace_back(reinterpret_cast<const char*>(data + start), i - start);
      start = i + 1;
    }
  }
  records_start = names_end;
  return HeaderStatus::ok;
}

BlockRec read_block(ByteReader& in) {
  BlockRec block;
  block.type = in.u16();
  block.name = in.u16();
  block.x = in.u8();
  block.y = in.u8();
  // The pin count is one byte, so a block has at most 255 pins.
  const std::uint8_t pins = in.u8();
  // The loop stops at the first overrun, so a cut-off block does not collect up to 255 zeroed
  // pins. The caller still sees the overrun.
  for (int i = 0; i < pins && !in.overrun(); ++i) block.pins.push_back(in.source());
  return block;
}

InputRec read_input(ByteReader& in) {
  InputRec input;
  input.type = in.u16();
  input.name = in.u16();
  input.x = in.u8();
  input.y = in.u8();
  return input;
}

OutputRec read_output(ByteReader& in) {
  OutputRec output;
  output.type = in.u16();
  output.name = in.u16();
  output.x = in.u8();
  output.y = in.u8();
  output.source = in.source();
  return output;
}

ConstRec read_constant(ByteReader& in) {
  ConstRec constant;
  constant.type = in.u16();
  constant.text = in.u16();
  constant.x = in.u8();
  constant.y = in.u8();
  return constant;
}

TempVarRec read_temp(ByteReader& in) {
  TempVarRec temp;
  temp.type = in.u16();
  temp.name = in.u16();
  temp.source = in.source();
  return temp;
}

bool write_header(std::vector<std::uint8_t>& out, const std::vector<std::string>& names) {
  const std::size_t start = out.size();
  // The two offset bytes are placeholders, filled in once the names have been written.
  out.insert(out.end(), {'Y', '7', 0, 0});
  for (const std::string& name : names) {
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
  }
  // The offset is measured from where this header started, so the header may be appended to bytes
  // that are already in OUT.
  const std::size_t names_end = out.size() - start;
  out[start + 2] = static_cast<std::uint8_t>(names_end & 0xFF);
  out[start + 3] = static_cast<std::uint8_t>((names_end >> 8) & 0xFF);
  return names_end <= kMaxNameTableEnd;
}

void write_block(std::vector<std::uint8_t>& out, const BlockRec& block) {
  write_placed(out, kTagBlock, block.type, block.name, block.x, block.y);
  // The pin count is stored in one byte, as read_block reads it.
  out.push_back(static_cast<std::uint8_t>(block.pins.size()));
  for (const SourceRef& pin : block.pins) write_source(out, pin);
}

void write_input(std::vector<std::uint8_t>& out, const InputRec& input) {
  write_placed(out, kTagInput, input.type, input.name, input.x, input.y);
}

void write_output(std::vector<std::uint8_t>& out, const OutputRec& output) {
  write_placed(out, kTagOutput, output.type, output.name, output.x, output.y);
  write_source(out, output.source);
}

void write_constant(std::vector<std::uint8_t>& out, const ConstRec& constant) {
  write_placed(out, kTagConstant, constant.type, constant.text, constant.x, constant.y);
}

// Temp records have no position, so they are written field by field instead of through
// write_placed. The 7 bytes are type, name and source.
void write_temp(std::vector<std::uint8_t>& out, const TempVarRec& temp) {
  out.push_back(kTagTemp);
  write_u16(out, temp.type);
  write_u16(out, temp.name);
  write_source(out, temp.source);
}

void write_end(std::vector<std::uint8_t>& out) { out.push_back(kTagEnd); }

}  // namespace zelta::y7
