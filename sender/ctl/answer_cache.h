// SPDX-License-Identifier: Apache-2.0
// The answers a controller remembers for one peer, by sequence number, so that
// a request repeated because its answer was lost is answered again instead of
// applied again. An answer is forgotten a while after it was last sent, so a
// restarted sender counting from 0 again is served anew.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "sender/ctl/controller_limits.h"
#include "sender/protocol/datagram.h"

namespace zelta::sender {

struct RememberedAnswer {
  std::uint16_t command = 0;
  // A digest of the request answered; nothing: the answer stands for any
  // request of this number (a refusal after two requests of it differed).
  std::optional<std::size_t> request;
  std::vector<Bytes> datagrams;
  TimePoint expires;
};

enum class Recall {
  unknown,    // no live answer for this number
  same,       // the same request again: its answer
  different,  // another request under a number already answered
};

// A digest of a request, to tell a repetition from another request.
std::size_t request_digest(std::span<const std::uint8_t> request);

class AnswerCache {
 public:
  // Looks up the request; with `same` the answer (its lifetime renewed) is
  // put into `answer`.
  Recall recall(std::uint32_t sequence, std::uint16_t command, std::size_t digest, TimePoint now,
                Clock::duration lifetime, const std::vector<Bytes>*& answer);
  // Keeps an answer, forgetting the one that expires first beyond `most`.
  const std::vector<Bytes>& remember(std::uint32_t sequence, RememberedAnswer answer, std::size_t most);
  void forget_expired(TimePoint now);
  bool empty() const { return answers_.empty(); }

 private:
  std::map<std::uint32_t, RememberedAnswer> answers_;
};

}  // namespace zelta::sender
