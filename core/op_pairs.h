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

// Where an argument of a pair is taken from, as the engines number it:
// memory, the result of the operation before, of the one before that.
constexpr std::size_t kArgumentPlaces = 3;
constexpr std::size_t kPairPlaceChoices = kArgumentPlaces * kArgumentPlaces * kArgumentPlaces * kArgumentPlaces;

// One pair handler: its two built-ins and the places of the first's two
// arguments and then the second's, each relative to its own operation (a
// function of one argument has its second in memory, unread).
struct PairShape {
  std::uint16_t first_code, second_code;
  std::array<std::size_t, 4> places;
};

// The built-ins an engine pairs, and where the handler of each pair of them
// stands in the engine's table.
template <std::size_t N>
struct PairedCodes {
  std::array<std::uint16_t, N> codes;

  static constexpr std::size_t kEntries = N * N * kPairPlaceChoices;

  // The place of the code among `codes`, or -1.
  constexpr int index(std::uint16_t code) const {
    for (std::size_t i = 0; i < N; ++i) {
      if (codes[i] == code) return static_cast<int>(i);
    }
    return -1;
  }

  constexpr std::size_t entry(const PairShape& shape) const {
    std::size_t places = 0;
    for (const std::size_t place : shape.places) places = places * kArgumentPlaces + place;
    const auto first = static_cast<std::size_t>(index(shape.first_code));
    const auto second = static_cast<std::size_t>(index(shape.second_code));
    return (first * N + second) * kPairPlaceChoices + places;
  }

  // The entry of the pair of calls of `first` and `second` that take their
  // arguments from `first_places` and `second_places`, in an engine's own
  // numbering of the places as above.
  template <typename Place>
  constexpr std::size_t entry(std::uint16_t first, std::uint16_t second, const Place* first_places,
                              const Place* second_places) const {
    const auto number = [](Place place) { return static_cast<std::size_t>(place); };
    return entry(PairShape{
        first,
        second,
        {number(first_places[0]), number(first_places[1]), number(second_places[0]), number(second_places[1])}});
  }

  constexpr PairShape shape(std::size_t entry) const {
    const std::size_t pair = entry / kPairPlaceChoices;
    std::size_t places = entry % kPairPlaceChoices;
    PairShape shape{codes[pair / N], codes[pair % N], {}};
    for (std::size_t i = 4; i-- > 0; places /= kArgumentPlaces) shape.places[i] = places % kArgumentPlaces;
    return shape;
  }

  // These codes and one more.
  constexpr PairedCodes<N + 1> with(std::uint16_t code) const {
    PairedCodes<N + 1> more{};
    for (std::size_t i = 0; i < N; ++i) more.codes[i] = codes[i];
    more.codes[N] = code;
    return more;
  }
};

// The calls both engines pair where two of them follow each other: ADD,
// SUB, MUL, MAX, MIN, GT and LT on two inputs.
inline constexpr PairedCodes<7> kPairedCodes{{1, 8, 2, 6, 7, 14, 16}};

// The table of an engine's pair handlers: Made<shape>::handler at the entry
// of each shape of Codes.
template <auto Codes, typename Handler, template <PairShape> class Made, std::size_t... Entry>
constexpr std::array<Handler, sizeof...(Entry)> pair_table(std::index_sequence<Entry...>) {
  return {Made<Codes.shape(Entry)>::handler...};
}

template <auto Codes, typename Handler, template <PairShape> class Made>
constexpr std::array<Handler, decltype(Codes)::kEntries> pair_table() {
  return pair_table<Codes, Handler, Made>(std::make_index_sequence<decltype(Codes)::kEntries>{});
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
