// SPDX-License-Identifier: Apache-2.0
#include "core/link_table.h"

#include <algorithm>
#include <utility>

namespace zelta {

namespace {

constexpr int kSinkColumnOfTemp = 10000;  // a link into a temp is never feedback

// Column of what drives a temp variable. For a temp fed by a block that is the
// block's column; for one fed by an input or a constant, that item's column;
// for one fed by another temp, that temp's driver, followed a bounded number
// of times; an unconnected temp has column 0.
int temp_driver_column(const Scheme& scheme, std::size_t temp) {
  for (std::size_t hops = 0; hops <= scheme.temps.size(); ++hops) {
    const SourceRef& ref = scheme.temps[temp].source;
    switch (ref.kind) {
      case kSourceInput: return ref.index < scheme.inputs.size() ? scheme.inputs[ref.index].x : 0;
      case kSourceConstant: return ref.index < scheme.constants.size() ? scheme.constants[ref.index].x : 0;
      case kSourceTemp:
        if (ref.index >= scheme.temps.size()) return 0;
        temp = ref.index;
        break;
      default: return ref.kind < scheme.blocks.size() ? scheme.blocks[ref.kind].x : 0;
    }
  }
  return 0;  // temps feeding each other in a ring
}

int source_column(const Scheme& scheme, const Link& link) {
  switch (link.source_kind) {
    case kSourceInput: return link.source_index < scheme.inputs.size() ? scheme.inputs[link.source_index].x : 0;
    case kSourceConstant:
      return link.source_index < scheme.constants.size() ? scheme.constants[link.source_index].x : 0;
    case kSourceTemp:
      return link.source_index < scheme.temps.size() ? temp_driver_column(scheme, link.source_index) : 0;
    default: return link.source_kind < scheme.blocks.size() ? scheme.blocks[link.source_kind].x : 0;
  }
}

int sink_column(const Scheme& scheme, const Link& link) {
  switch (link.sink_kind) {
    case kSinkOutput: return scheme.outputs[link.sink_index].x;
    case kSinkTemp: return kSinkColumnOfTemp;
    default: return scheme.blocks[link.sink_kind].x;
  }
}

Link make_link(const SourceRef& ref, std::uint8_t sink_kind, std::uint8_t sink_index) {
  Link link;
  link.mode = ref.mode;
  link.source_kind = ref.kind;
  link.source_index = ref.index;
  link.sink_kind = sink_kind;
  link.sink_index = sink_index;
  return link;
}

// Blocks and temps that a link reads or writes share one key space:
// block b is b, temp t is 253 + t. Inputs, constants and outputs have no key.
constexpr int kNoKey = -1;
constexpr int kKeyCount = kMaxBlocks + 256;

int source_key(const Link& link) {
  if (link.source_kind <= kMaxBlockKind) return link.source_kind;
  if (link.source_kind == kSourceTemp) return kMaxBlocks + link.source_index;
  return kNoKey;
}

int sink_key(const Link& link) {
  if (link.sink_kind <= kMaxBlockKind) return link.sink_kind;
  if (link.sink_kind == kSinkTemp) return kMaxBlocks + link.sink_index;
  return kNoKey;
}

// One counting pass: finds the first link that is read before it is written
// (looking back) or written after it is read (looking ahead) and exchanges it
// with the first offending partner. Returns false when nothing was exchanged.
// Scanning is linear: per key, the first non-feedback read and the sorted
// positions of the writes are indexed up front.
class CountingPass {
 public:
  explicit CountingPass(std::vector<Link>& links) : links_(links) {}

  bool run() {
    index();
    const int n = static_cast<int>(links_.size());
    for (int i = 0; i < n; ++i) {
      const Link& link = links_[static_cast<std::size_t>(i)];
      const int sink = sink_key(link);
      if (sink != kNoKey && first_read_[sink] < i) {
        std::swap(links_[static_cast<std::size_t>(i)], links_[static_cast<std::size_t>(first_read_[sink])]);
        return true;
      }
      const int source = source_key(link);
      if (source != kNoKey && !link.feedback) {
        const int j = first_write_after(source, i);
        if (j >= 0) {
          std::swap(links_[static_cast<std::size_t>(i)], links_[static_cast<std::size_t>(j)]);
          return true;
        }
      }
    }
    return false;
  }

 private:
  void index() {
    first_read_.assign(kKeyCount, static_cast<int>(links_.size()));
    write_start_.assign(kKeyCount + 1, 0);
    for (const Link& link : links_) {
      const int sink = sink_key(link);
      if (sink != kNoKey) ++write_start_[static_cast<std::size_t>(sink) + 1];
    }
    for (int k = 0; k < kKeyCount; ++k) write_start_[k + 1] += write_start_[k];
    writes_.assign(static_cast<std::size_t>(write_start_[kKeyCount]), 0);
    std::vector<int> fill(write_start_.begin(), write_start_.end() - 1);
    for (int pos = 0; pos < static_cast<int>(links_.size()); ++pos) {
      const Link& link = links_[static_cast<std::size_t>(pos)];
      const int source = source_key(link);
      if (source != kNoKey && !link.feedback) first_read_[source] = std::min(first_read_[source], pos);
      const int sink = sink_key(link);
      if (sink != kNoKey) writes_[static_cast<std::size_t>(fill[sink]++)] = pos;
    }
  }

  int first_write_after(int key, int pos) const {
    const auto begin = writes_.begin() + write_start_[key];
    const auto end = writes_.begin() + write_start_[key + 1];
    const auto it = std::upper_bound(begin, end, pos);
    return it == end ? -1 : *it;
  }

  std::vector<Link>& links_;
  std::vector<int> first_read_;   // per key: position of the first non-feedback read
  std::vector<int> write_start_;  // per key: where its writes start in writes_
  std::vector<int> writes_;       // positions of the links that write each key, ascending
};

}  // namespace

void build_link_table(Scheme& scheme) {
  std::vector<Link>& links = scheme.links;
  links.clear();
  for (std::size_t b = 0; b < scheme.blocks.size(); ++b) {
    const BlockRec& block = scheme.blocks[b];
    for (std::size_t pin = 0; pin < block.pins.size(); ++pin) {
      links.push_back(make_link(block.pins[pin], static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(pin)));
    }
  }
  for (std::size_t t = 0; t < scheme.temps.size(); ++t) {
    links.push_back(make_link(scheme.temps[t].source, kSinkTemp, static_cast<std::uint8_t>(t)));
  }
  for (std::size_t o = 0; o < scheme.outputs.size(); ++o) {
    links.push_back(make_link(scheme.outputs[o].source, kSinkOutput, static_cast<std::uint8_t>(o)));
  }
  for (std::size_t pos = 0; pos < links.size(); ++pos) {
    Link& link = links[pos];
    link.feedback = sink_column(scheme, link) <= source_column(scheme, link) ? 1 : 0;
    link.order = static_cast<std::uint8_t>(pos);
  }
}

bool count_links(Scheme& scheme) {
  CountingPass pass(scheme.links);
  for (int passes = 0; passes < kMaxCountingPasses; ++passes) {
    if (!pass.run()) return true;
  }
  return false;
}

}  // namespace zelta
