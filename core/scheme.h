// SPDX-License-Identifier: Apache-2.0
// The in-memory form of one Y7 file or one built-in prototype: the name table,
// the five record tables exactly as the file gives them (core/y7_layout.h), and
// the ordered link table derived from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/y7_layout.h"

namespace zelta::platform {
class FolderListings;  // platform/file_lookup.h
}  // namespace zelta::platform

namespace zelta {

// Sink kinds of a Link; 0..252 name a block (the sink index is its pin).
constexpr std::uint8_t kSinkTemp = 254;
constexpr std::uint8_t kSinkOutput = 255;

// One driven pin, temp variable or scheme output, in evaluation order.
struct Link {
  std::uint8_t mode = 0;
  std::uint8_t feedback = 0;  // 1: carries the previous step's value
  std::uint8_t source_kind = 0;
  std::uint8_t source_index = 0;
  std::uint8_t sink_kind = 0;   // block index, kSinkTemp or kSinkOutput
  std::uint8_t sink_index = 0;  // pin number, temp index or output index
  std::uint8_t order = 0;       // position when built; engines may reuse it

  bool operator==(const Link&) const = default;
};

// Load statuses. The numbers are part of what users and tools see.
enum LoadStatus : std::uint16_t {
  kLoaded = 0,
  kStatusNoMemory = 1,
  kStatusCannotOpen = 2,
  kStatusTooManyRecords = 4,
  kStatusTableFull = 5,
  kStatusUnknownBuiltin = 7,
  kStatusNoArity = 9,
  kStatusBadArity = 10,
  kStatusBadMagic = 13,
  // Refusals of malformed files that a careless reader would accept.
  kStatusTruncated = 20,       // the file ends before its tag 0 or inside the name table
  kStatusDanglingSource = 21,  // a SourceRef names a record that does not exist
  kStatusTooManyBlocks = 22,   // more than 253 blocks
  kStatusCountingError = 23,   // the link table cannot be ordered within the pass limit
  // A link into a constant: only a block index of 253 could name one, and
  // schemes with that many blocks are refused with 22 first.
  kStatusConstantSink = 99,
  kStatusInlineBuiltin = 101,
  kStatusNoBufferMemory = 102,
  kStatusBadInline = 103,
  kStatusUnknownTagBase = 1000,  // plus the tag read as a signed byte
};

struct Scheme {
  std::vector<std::string> names;  // names[0] is the scheme's own name
  int name_capacity = 0;           // a loaded file has no room for new names

  bool is_prototype = false;
  std::uint16_t builtin_code = 0;

  int block_capacity = 0, input_capacity = 0, output_capacity = 0;
  int constant_capacity = 0, temp_capacity = 0;

  std::vector<BlockRec> blocks;
  std::vector<InputRec> inputs;
  std::vector<OutputRec> outputs;
  std::vector<ConstRec> constants;
  std::vector<TempVarRec> temps;

  std::vector<Link> links;  // built after a successful file load
  std::uint16_t status = kLoaded;

  // A name by index; the empty name for an index the table does not hold (a
  // file may have no names at all).
  const std::string& name(std::size_t index) const;
  bool ok() const { return status == kLoaded; }
};

// Runs the load (a file, an inline "stem=base64" text, or with `builtin` the
// prototype builder); after a successful file load builds and orders the link
// table. Everything the Scheme held before is discarded. With `listings`,
// the file is looked up through them (see platform::FolderListings).
void construct(Scheme& scheme, const std::string& load_name, bool builtin = false,
               platform::FolderListings* listings = nullptr);
Scheme construct(const std::string& load_name, bool builtin = false, platform::FolderListings* listings = nullptr);

// Index of the first name equal to text; otherwise appends it when there is
// room, else sets status 5 and returns -99.
int find_or_add_name(Scheme& scheme, const std::string& text);

// Count one more input (output) and return its index, or set status 5 and
// return -1 when the table is full. A new output is not connected.
int add_input(Scheme& scheme);
int add_output(Scheme& scheme);

// No blocks, and no output is connected.
bool is_empty(const Scheme& scheme);

}  // namespace zelta
