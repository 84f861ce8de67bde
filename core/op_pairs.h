// SPDX-License-Identifier: Apache-2.0
// Pairs: two neighbouring operations of a run that one handler runs, with one
// hand-over to the next handler instead of two. Where each of two calls
// computes less than a hand-over costs (an ADD, a MAX), this is most of the
// time of a step. The engines make a pair handler for every two paired
// built-ins and every place each of their four arguments is taken from:
// memory, or the result of the one or two operations before it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/op_runs.h"

namespace zelta {

// The built-ins paired where two calls of them on two inputs follow each
// other: ADD, SUB, MUL, MAX, MIN, GT and LT.
inline constexpr std::array<std::uint16_t, 7> kPairedCodes = {1, 8, 2, 6, 7, 14, 16};

// The place of the code in kPairedCodes, or -1.
constexpr int paired_index(std::uint16_t code) {
  for (std::size_t i = 0; i < kPairedCodes.size(); ++i) {
    if (kPairedCodes[i] == code) return static_cast<int>(i);
  }
  return -1;
}

// Where an argument of a pair is taken from, as the engines number it:
// memory, the result of the operation before, of the one before that.
constexpr std::size_t kArgumentPlaces = 3;
constexpr std::size_t kPairPlaceChoices = kArgumentPlaces * kArgumentPlaces * kArgumentPlaces * kArgumentPlaces;
constexpr std::size_t kPairEntries = kPairedCodes.size() * kPairedCodes.size() * kPairPlaceChoices;

// One pair handler: its two built-ins and the places of the first's two
// arguments and then the second's, each relative to its own operation.
struct PairShape {
  std::uint16_t first_code, second_code;
  std::array<std::size_t, 4> places;
};

// The entry of a pair in a table of kPairEntries handlers.
constexpr std::size_t pair_entry(const PairShape& shape) {
  std::size_t places = 0;
  for (const std::size_t place : shape.places) places = places * kArgumentPlaces + place;
  const auto first = static_cast<std::size_t>(paired_index(shape.first_code));
  const auto second = static_cast<std::size_t>(paired_index(shape.second_code));
  return (first * kPairedCodes.size() + second) * kPairPlaceChoices + places;
}

constexpr PairShape pair_shape(std::size_t entry) {
  const std::size_t codes = entry / kPairPlaceChoices;
  std::size_t places = entry % kPairPlaceChoices;
  PairShape shape{kPairedCodes[codes / kPairedCodes.size()], kPairedCodes[codes % kPairedCodes.size()], {}};
  for (std::size_t i = 4; i-- > 0; places /= kArgumentPlaces) shape.places[i] = places % kArgumentPlaces;
  return shape;
}

// The table of an engine's pair handlers: Made<pair_shape(entry)>::handler
// at each entry.
template <typename Handler, template <PairShape> class Made, std::size_t... Entry>
constexpr std::array<Handler, sizeof...(Entry)> pair_table(std::index_sequence<Entry...>) {
  return {Made<pair_shape(Entry)>::handler...};
}

template <typename Handler, template <PairShape> class Made>
constexpr std::array<Handler, kPairEntries> pair_table() {
  return pair_table<Handler, Made>(std::make_index_sequence<kPairEntries>{});
}

// Which operations start a pair: neighbours that `may_pair` both, paired
// from the first on, never across the end of a run.
template <typename MayPair>
std::vector<bool> pair_starts(std::size_t count, MayPair may_pair) {
  std::vector<bool> starts(count, false);
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if ((i + 1) % kOpsPerRun != 0 && may_pair(i) && may_pair(i + 1)) starts[i++] = true;
  }
  return starts;
}

}  // namespace zelta
