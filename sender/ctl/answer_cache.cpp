// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/answer_cache.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace zelta::sender {

std::size_t request_digest(std::span<const std::uint8_t> request) {
  // The request bytes are hashed as a string, so equal requests always give equal digests.
  return std::hash<std::string_view>{}({reinterpret_cast<const char*>(request.data()), request.size()});
}

// An expired entry counts as unknown even before forget_expired removes it. A stored entry without
// a digest matches any request with the same command. Only `same` renews the expiry and sets
// `answer`.
Recall AnswerCache::recall(std::uint32_t sequence, std::uint16_t command, std::size_t digest, TimePoint now,
                           Clock::duration lifetime, const std::vector<Bytes>*& answer) {
  const auto found = answers_.find(sequence);
  if (found == answers_.end() || found->second.expires <= now) return Recall::unknown;
  RememberedAnswer& remembered = found->second;
  if (remembered.command != command || (remembered.request && *remembered.request != digest)) {
    return Recall::different;
  }
  remembered.expires = now + lifetime;
  answer = &remembered.datagrams;
  return Recall::same;
}

const std::vector<Bytes>& AnswerCache::remember(std::uint32_t sequence, RememberedAnswer answer, std::size_t most) {
  // Erasing the old entry of this number first keeps a replacement from evicting some other
  // answer.
  answers_.erase(sequence);
  // Evicts the soonest-expiring entries until one slot is free; with most 32 and 32 entries, one
  // goes. With most 0 the map is emptied and then holds this one.
  while (!answers_.empty() && answers_.size() >= most) {
    answers_.erase(std::min_element(answers_.begin(), answers_.end(),
                                    [](const auto& a, const auto& b) { return a.second.expires < b.second.expires; }));
  }
  RememberedAnswer& kept = answers_[sequence];
  kept = std::move(answer);
  // The reference stays valid until this entry is erased, since std::map nodes do not move.
  return kept.datagrams;
}

void AnswerCache::forget_expired(TimePoint now) {
  // Uses the same `expires <= now` test as recall, so nothing recall treats as live is dropped.
  std::erase_if(answers_, [now](const auto& entry) { return entry.second.expires <= now; });
}

}  // namespace zelta::sender
