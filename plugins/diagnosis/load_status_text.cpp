// SPDX-License-Identifier: Apache-2.0
#include "plugins/diagnosis/load_status_text.h"

#include "core/scheme.h"

namespace shp {

std::string load_status_text(std::uint16_t status) {
  using namespace zelta;
  // Each known status constant maps to a fixed phrase. Any other value goes on to the unknown-tag
  // check.
  switch (status) {
    case kLoaded: return "loaded";
    case kStatusNoMemory: return "out of memory";
    case kStatusCannotOpen: return "the file cannot be opened: missing, a folder or unreadable";
    case kStatusTooManyRecords: return "more than 256 records of one kind";
    case kStatusTableFull: return "a table is full";
    case kStatusUnknownBuiltin: return "no such file and no such built-in";
    case kStatusNoArity: return "the built-in needs an arity digit";
    case kStatusBadArity: return "arity outside 1..8";
    case kStatusBadMagic: return "not a Y7 file";
    case kStatusTruncated: return "the file ends before its end tag or inside its name table";
    case kStatusDanglingSource:
      return "a record refers to a name, block, input, constant or temp variable that does not exist";
    case kStatusTooManyBlocks: return "more than 253 blocks";
    case kStatusCountingError: return "the links cannot be ordered";
    case kStatusInlineBuiltin: return "an inline text given as a built-in";
    case kStatusBadInline: return "bad inline text";
    default: break;
  }
  // A status within 128 either side of kStatusUnknownTagBase carries a tag. The difference is cast
  // to uint8_t, so base + 5 gives tag 5 and base − 1 gives 255.
  if (status >= kStatusUnknownTagBase - 128 && status < kStatusUnknownTagBase + 128) {
    // The tag was counted as a signed byte.
    return "unknown record tag " + std::to_string(static_cast<std::uint8_t>(status - kStatusUnknownTagBase));
  }
  // Values outside every known status and the tag range end here.
  return "an unknown status";
}

}  // namespace shp
