// SPDX-License-Identifier: Apache-2.0
#include "bench/compiler/shared_outputs.h"

#include <map>
#include <utility>
#include <vector>

namespace zelta::bench {

namespace {

bool reads_block(const SourceRef& ref) { return ref.mode != kLinkNotConnected && ref.kind <= kMaxBlockKind; }

using BlockOutput = std::pair<std::uint8_t, std::uint8_t>;  // block, output pin

}  // namespace

Scheme with_shared_outputs_through_temps(const Scheme& scheme) {
  Scheme result = scheme;
  // The reads below point into the temp table, which then grows.
  result.temps.reserve(kMaxRecordsPerKind);
  // Every read of a block output, with whether it is a feedback read (its
  // sink stands in the same column as the block or left of it).
  std::vector<std::pair<SourceRef*, bool>> reads;
  std::vector<bool> reads_over_feedback(result.blocks.size());
  for (BlockRec& block : result.blocks) {
    for (SourceRef& pin : block.pins) {
      if (!reads_block(pin)) continue;
      const bool feedback = block.x <= result.blocks[pin.kind].x;
      reads.push_back({&pin, feedback});
      if (feedback) reads_over_feedback[static_cast<std::size_t>(&block - result.blocks.data())] = true;
    }
  }
  for (OutputRec& output : result.outputs) {
    if (reads_block(output.source)) reads.push_back({&output.source, output.x <= result.blocks[output.source.kind].x});
  }
  for (TempVarRec& temp : result.temps) {
    if (reads_block(temp.source)) reads.push_back({&temp.source, false});
  }

  std::map<BlockOutput, std::pair<int, bool>> uses;  // read count, read over feedback
  for (const auto& [ref, feedback] : reads) {
    auto& use = uses[{ref->kind, ref->index}];
    ++use.first;
    use.second = use.second || feedback;
  }

  const auto type = static_cast<std::uint16_t>(result.names.size());
  result.names.push_back("LREAL");
  std::map<BlockOutput, std::uint8_t> temp_of;
  for (const auto& [output, use] : uses) {
    const auto [count, over_feedback] = use;
    if (!over_feedback && !(count > 1 && reads_over_feedback[output.first])) continue;
    const auto name = static_cast<std::uint16_t>(result.names.size());
    result.names.push_back(result.name(result.blocks[output.first].name) + "_" + std::to_string(output.second));
    temp_of[output] = static_cast<std::uint8_t>(result.temps.size());
    result.temps.push_back({type, name, SourceRef{kLinkDirect, output.first, output.second}});
  }
  for (const auto& [ref, feedback] : reads) {
    const auto temp = temp_of.find({ref->kind, ref->index});
    if (temp != temp_of.end()) *ref = SourceRef{ref->mode, kSourceTemp, temp->second};
  }
  return result;
}

}  // namespace zelta::bench
