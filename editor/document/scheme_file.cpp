// SPDX-License-Identifier: Apache-2.0
#include "editor/document/scheme_file.h"

#include <fstream>

#include "core/code_page.h"
#include "platform/atomic_file.h"
#include "platform/file_lookup.h"

namespace zelta::editor {

namespace {

// Whether REF names a record SCHEME holds. Constant, temp and input kinds index their own tables,
// and input index 255 is the unconnected mark of kUnconnected. Any other kind is itself taken as a
// block's index, and the index field is not read.
bool source_exists(const Scheme& s, const SourceRef& ref) {
  switch (ref.kind) {
    case kSourceConstant: return ref.index < s.constants.size();
    case kSourceTemp: return ref.index < s.temps.size();
    case kSourceInput: return ref.index == 255 || ref.index < s.inputs.size();
    default: return ref.kind < s.blocks.size();
  }
}

bool names_exist(const Scheme& s) {
  bool exist = true;
  // The lambda cannot stop the walk, so every index is visited, but once one is out of range the
  // result stays false.
  for_each_name_index(s, [&](const std::uint16_t& index) { exist = exist && index < s.names.size(); });
  return exist;
}

bool links_exist(const Scheme& s) {
  for (const Block& block : s.blocks) {
    for (const SourceRef& pin : block.pins) {
      if (!source_exists(s, pin)) return false;
    }
  }
  for (const Output& output : s.outputs) {
    if (!source_exists(s, output.source)) return false;
  }
  // A temp variable fed by a missing block is the load repair's to delete.
  for (const TempVar& temp : s.temps) {
    // Kinds below kSourceConstant, which fall to the block case of source_exists, are not checked
    // for temp variables.
    if (temp.source.kind >= kSourceConstant && !source_exists(s, temp.source)) return false;
  }
  return true;
}

template <typename Record, typename Raw>
bool append(std::vector<Record>& table, Raw raw) {
  // Each table holds at most kMaxRecordsPerKind records; a false result fails the whole read
  // rather than dropping records.
  if (table.size() >= static_cast<std::size_t>(kMaxRecordsPerKind)) return false;
  Record record;
  // Only the file's part of the record is assigned, so the derived fields keep their defaults
  // (prototype -1, sizes 0, unselected) until matching and layout fill them.
  static_cast<Raw&>(record) = std::move(raw);
  table.push_back(std::move(record));
  return true;
}

bool read_records(y7::ByteReader& in, Scheme& s) {
  for (;;) {
    if (in.at_end()) return false;  // no end tag
    bool room = true;
    // Each record starts with a one-byte tag; the reader functions consume the body that follows
    // it.
    switch (in.u8()) {
      case y7::kTagEnd: return true;
      case y7::kTagBlock: room = append<Block>(s.blocks, y7::read_block(in)); break;
      case y7::kTagInput: room = append<Input>(s.inputs, y7::read_input(in)); break;
      case y7::kTagOutput: {
        OutputRec output = y7::read_output(in);
        // The link mode is reset to direct, which clears any inverted flag an output was stored
        // with.
        output.source.mode = kLinkDirect;
        room = append<Output>(s.outputs, output);
        break;
      }
      case y7::kTagConstant: room = append<Constant>(s.constants, y7::read_constant(in)); break;
      case y7::kTagTemp: room = append<TempVar>(s.temps, y7::read_temp(in)); break;
      // Only the tag byte is consumed, so reading goes on at the next byte as if it were a tag.
      default: break;  // an unknown tag carries no body we know of
    }
    // A full table or a body running past the data ends the read as malformed.
    if (!room || in.overrun()) return false;
  }
}

}  // namespace

bool read_scheme_bytes(const std::uint8_t* data, std::size_t size, Scheme& scheme) {
  std::vector<std::string> stored;
  std::size_t records_start = 0;
  if (y7::read_name_table(data, size, stored, records_start) != y7::HeaderStatus::ok) return false;
  for (const std::string& name : stored) scheme.names.push_back(stored_to_cp1251(name));
  if (!scheme.names.empty()) scheme.description = scheme.names[0];
  y7::ByteReader in(data, size, records_start);
  // Links and name indexes are checked only after every record is read, since a link may name a
  // record stored later in the file.
  return read_records(in, scheme) && scheme.blocks.size() <= static_cast<std::size_t>(kMaxBlocks) &&
         names_exist(scheme) && links_exist(scheme);
}

std::string companion_path(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  // A dot counts only from the file name's start on, so a dot in a directory is not cut: "a/b.y7"
  // gives "a/b.def", "c.d/e" gives "c.d/e.def".
  const bool has_extension = dot != std::string::npos && dot >= platform::file_name_start(path);
  return (has_extension ? path.substr(0, dot) : path) + ".def";
}

FileRead read_scheme_file(const std::string& path, Scheme& scheme) {
  // The path is set before reading, so it stays set even when the read fails.
  scheme.path = path;
  std::string bytes;
  if (!platform::read_regular_file(path, bytes)) return FileRead::cannot_open;
  if (!read_scheme_bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), scheme)) {
    return FileRead::malformed;
  }
  // A missing or unreadable ".def" file just leaves the annotations empty; the result is still ok.
  std::ifstream def(companion_path(path));
  for (std::string line; std::getline(def, line);) {
    // Lines ending in CR LF lose the carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    scheme.annotations.push_back(line);
  }
  return FileRead::ok;
}

bool scheme_file_bytes(const Scheme& scheme, std::vector<std::uint8_t>& out) {
  out.clear();
  std::vector<std::string> stored;
  stored.reserve(scheme.names.size());
  for (const std::string& name : scheme.names) stored.push_back(cp1251_to_stored(name));
  // The records are written even when the names do not fit; only the result tells the caller the
  // bytes are not usable.
  const bool fits = y7::write_header(out, stored);
  for (const Block& block : scheme.blocks) y7::write_block(out, block);
  for (const Input& input : scheme.inputs) y7::write_input(out, input);
  for (const Constant& constant : scheme.constants) y7::write_constant(out, constant);
  for (const Output& output : scheme.outputs) y7::write_output(out, output);
  for (const TempVar& temp : scheme.temps) y7::write_temp(out, temp);
  y7::write_end(out);
  return fits;
}

}  // namespace zelta::editor
