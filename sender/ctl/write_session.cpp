// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/write_session.h"

#include <algorithm>
#include <cstring>

namespace zelta::sender {

ChunkFit add_chunk(WriteSession& session, const ChunkHeader& chunk, std::span<const std::uint8_t> data, TimePoint now) {
  // Chunks may arrive out of order only backwards. An offset past the bytes taken leaves a gap and
  // is a misfit. The sum is taken in 64 bits so a large offset plus length cannot wrap past 32
  // bits.
  if (chunk.total != session.total || chunk.offset > session.data.size() || data.size() != chunk.length ||
      std::uint64_t{chunk.offset} + chunk.length > session.total) {
    return ChunkFit::misfit;
  }
  // Overlap is how many of the chunk's bytes are already held: with 10 bytes held, offset 6 and
  // length 8, it is 4.
  const std::size_t overlap = std::min<std::size_t>(session.data.size() - chunk.offset, data.size());
  if (overlap > 0 && std::memcmp(data.data(), session.data.data() + chunk.offset, overlap) != 0) {
    return ChunkFit::conflict;
  }
  // Only new bytes move last_progress; a pure repetition is taken without touching it.
  if (overlap < data.size()) {
    session.data.append(data.begin() + static_cast<std::ptrdiff_t>(overlap), data.end());
    session.last_progress = now;
  }
  return ChunkFit::taken;
}

}  // namespace zelta::sender
