// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/model/scheme_layout.h"

#include <algorithm>

#include "boolexpr/model/editor_view.h"

namespace zelta::bxe {

namespace {

constexpr int kLastCell = 255;
constexpr int kMargin = 2;   // free cells at the top and the left edge
constexpr int kLane = 3;     // free columns between two columns of blocks
constexpr int kBandGap = 4;  // free rows between two bands

// What can be varied until the router finds every link: lanes wider by
// `extra` columns; and, for an algorithm too deep for columns side by side,
// columns `step` cells apart, each block on rows of its own so that none
// overlaps (0: side by side).
struct Style {
  int extra;
  int step;
};
constexpr Style kStyles[] = {{0, 0}, {2, 0}, {4, 0}, {8, 0}, {0, 4}, {0, 3}, {0, 2}, {0, 1}};

// What a pin, output or temp reads, through a temp variable.
SourceRef resolved(const Scheme& scheme, SourceRef ref) {
  if (ref.kind == kSourceTemp && ref.index < scheme.temps.size()) ref = scheme.temps[ref.index].source;
  return ref;
}

bool is_block(const Scheme& scheme, SourceRef ref) {
  return ref.kind <= kMaxBlockKind && ref.kind < scheme.blocks.size();
}

class Placer {
 public:
  Placer(Scheme& scheme, const std::vector<int>& bands, const ElementSizes& sizes, Style style)
      : scheme_(scheme), bands_(bands), sizes_(sizes), style_(style) {
    label_.assign(scheme.blocks.size(), 0);
    for (std::size_t t = 0; t < scheme.temps.size(); ++t) {
      const SourceRef& feed = scheme.temps[t].source;
      if (feed.kind < scheme.blocks.size() && t < sizes_.temps.size()) {
        label_[feed.kind] = std::max(label_[feed.kind], sizes_.temps[t]);
      }
    }
  }

  bool run() {
    place_inputs();
    place_bands();
    place_outputs();
    return fits_;
  }

 private:
  const BlockSize& size(std::size_t b) const { return sizes_.blocks[b]; }
  // Columns a block takes right of its x: its body, then its labels up to the
  // pin after them.
  int reach(std::size_t b) const { return size(b).width + (label_[b] > 0 ? label_[b] + 1 : 0); }
  int top(std::size_t b) const { return size(b).name_row ? 1 : 0; }

  std::uint8_t cell(int value) {
    if (value < 1 || value > kLastCell) fits_ = false;
    return static_cast<std::uint8_t>(std::clamp(value, 0, kLastCell));
  }

  // Every block of the inputs' band one under the other, each with the
  // inputs it reads beside its pins; the other inputs and the constants under
  // them. The bands start below all that.
  void place_inputs() {
    int widest = 0;
    for (const int w : sizes_.inputs) widest = std::max(widest, w);
    for (const int w : sizes_.constants) widest = std::max(widest, w);
    block_x_ = kMargin + widest + kLane + 2;
    std::vector<bool> placed(scheme_.inputs.size(), false);
    int row = kMargin;
    right_ = kMargin + widest;
    for (std::size_t b = 0; b < scheme_.blocks.size(); ++b) {
      if (bands_[b] != 0) continue;
      BlockRec& block = scheme_.blocks[b];
      block.x = cell(block_x_);
      block.y = cell(row + top(b));
      for (std::size_t j = 0; j < block.pins.size(); ++j) {
        const SourceRef& pin = block.pins[j];
        if (pin.kind != kSourceInput || pin.index >= scheme_.inputs.size() || placed[pin.index]) continue;
        scheme_.inputs[pin.index].x = cell(kMargin);
        scheme_.inputs[pin.index].y = cell(block.y + 1 + static_cast<int>(j));
        placed[pin.index] = true;
      }
      right_ = std::max(right_, block_x_ + reach(b));
      row += top(b) + size(b).height + 1;
    }
    for (std::size_t i = 0; i < scheme_.inputs.size(); ++i) {
      if (placed[i]) continue;
      scheme_.inputs[i].x = cell(kMargin);
      scheme_.inputs[i].y = cell(row);
      row += 2;
    }
    for (ConstRec& constant : scheme_.constants) {
      constant.x = cell(kMargin);
      constant.y = cell(row);
      row += 2;
    }
    bottom_ = row;
  }

  // The column of each block is its depth in evaluation order, as the link
  // table was built from: one more than the deepest block it reads that was
  // made before it (a later one is feedback). So every link keeps its
  // feedback flag, which the engines take from the columns.
  std::vector<int> levels() const {
    std::vector<int> level(scheme_.blocks.size(), 0);
    for (std::size_t b = 0; b < scheme_.blocks.size(); ++b) {
      for (const SourceRef& pin : scheme_.blocks[b].pins) {
        const SourceRef from = resolved(scheme_, pin);
        if (is_block(scheme_, from) && from.kind < b) level[b] = std::max(level[b], level[from.kind] + 1);
      }
    }
    return level;
  }

  // The rows of a band are tracks: a block goes on the track of the first
  // block of the band it reads, when no other block of its column is there,
  // with the pin that reads it on the row of that block's output, so that a
  // chain runs straight along its track; every other block opens a track of
  // its own under the others. No link then runs through a block, and none
  // passes in front of another pin. Per block: its track and its row
  // relative to the track.
  struct Track {
    int track = -1;
    int row = 0;
  };

  std::vector<Track> tracks(int band, const std::vector<int>& column_of) const {
    std::vector<Track> on(scheme_.blocks.size());
    std::vector<std::vector<bool>> taken;  // per track, per column
    for (std::size_t b = 0; b < scheme_.blocks.size(); ++b) {
      if (bands_[b] != band) continue;
      const auto column = static_cast<std::size_t>(column_of[b]);
      const std::vector<SourceRef>& pins = scheme_.blocks[b].pins;
      for (std::size_t j = 0; j < pins.size(); ++j) {
        const SourceRef from = resolved(scheme_, pins[j]);
        if (!is_block(scheme_, from) || from.kind >= b || bands_[from.kind] != band) continue;
        const Track& source = on[from.kind];
        if (style_.step == 0 && !taken[static_cast<std::size_t>(source.track)][column]) {
          on[b] = Track{source.track, source.row + from.index - static_cast<int>(j)};
        }
        break;
      }
      if (on[b].track < 0) {
        on[b].track = static_cast<int>(taken.size());
        taken.emplace_back(column_of.size() + 1, false);
      }
      taken[static_cast<std::size_t>(on[b].track)][column] = true;
    }
    return on;
  }

  void place_bands() {
    const std::vector<int> level = levels();
    int columns = 0;
    int bands = 0;
    for (std::size_t b = 0; b < scheme_.blocks.size(); ++b) {
      columns = std::max(columns, level[b] + 1);
      bands = std::max(bands, bands_[b]);
    }
    // Column c takes the cells from its left edge (the blocks' input pins)
    // to the widest reach of any block standing in it.
    std::vector<int> width(static_cast<std::size_t>(columns), 0);
    for (std::size_t b = 0; b < scheme_.blocks.size(); ++b) {
      if (bands_[b] == 0) continue;
      int& w = width[static_cast<std::size_t>(level[b])];
      w = std::max(w, reach(b) + 1);
    }
    // A link that does not come straight from the column before turns in the
    // lane before its block's column: every such link gets a column of the
    // lane more.
    std::vector<int> lane(static_cast<std::size_t>(columns), kLane + style_.extra);
    for (std::size_t b = 0; b < scheme_.blocks.size(); ++b) {
      if (bands_[b] == 0) continue;
      for (const SourceRef& pin : scheme_.blocks[b].pins) {
        const SourceRef from = resolved(scheme_, pin);
        const bool straight = is_block(scheme_, from) && from.kind < b && level[from.kind] + 1 == level[b];
        if (!straight) ++lane[static_cast<std::size_t>(level[b])];
      }
    }
    // The first column is that of the inputs' blocks: blocks of one depth
    // share one column, as the link table's order was built from.
    std::vector<int> left(static_cast<std::size_t>(columns), 0);
    int x = block_x_ - 1;
    for (int c = 0; c < columns; ++c) {
      if (c > 0) x += style_.step > 0 ? style_.step : lane[static_cast<std::size_t>(c)];
      left[static_cast<std::size_t>(c)] = x;
      if (style_.step == 0) x += std::max(width[static_cast<std::size_t>(c)], c == 0 ? right_ - x : 0) + 1;
    }
    for (std::size_t b = 0; b < scheme_.blocks.size(); ++b) {
      x = std::max(x, left[static_cast<std::size_t>(level[b])] + reach(b) + 2);
    }
    right_ = x + kLane;
    if (right_ > kLastCell) fits_ = false;
    int band_top = bottom_ + kBandGap;
    for (int band = 1; band <= bands; ++band) {
      const std::vector<Track> on = tracks(band, level);
      // Each track from the highest to the lowest row its blocks take.
      std::vector<int> high, low;
      for (std::size_t b = 0; b < scheme_.blocks.size(); ++b) {
        if (bands_[b] != band) continue;
        const auto t = static_cast<std::size_t>(on[b].track);
        if (t >= high.size()) {
          high.resize(t + 1, on[b].row - top(b));
          low.resize(t + 1, on[b].row);
        }
        high[t] = std::min(high[t], on[b].row - top(b));
        low[t] = std::max(low[t], on[b].row + size(b).height - 1);
      }
      std::vector<int> start(high.size(), band_top);
      for (std::size_t t = 1; t < high.size(); ++t) start[t] = start[t - 1] + low[t - 1] - high[t - 1] + 2;
      for (std::size_t b = 0; b < scheme_.blocks.size(); ++b) {
        if (bands_[b] != band) continue;
        const auto t = static_cast<std::size_t>(on[b].track);
        scheme_.blocks[b].x = cell(left[static_cast<std::size_t>(level[b])] + 1);
        scheme_.blocks[b].y = cell(start[t] - high[t] + on[b].row);
      }
      if (!high.empty()) band_top = start.back() + low.back() - high.back() + 1 + kBandGap;
      if (band_top > kLastCell + kBandGap) fits_ = false;
    }
    bottom_ = band_top;
  }

  // On the row of the label that drives it, so its link runs straight; an
  // undriven one under everything.
  void place_outputs() {
    std::vector<bool> taken(kLastCell + 1, false);
    for (std::size_t o = 0; o < scheme_.outputs.size(); ++o) {
      OutputRec& output = scheme_.outputs[o];
      output.x = cell(right_ + 1);
      int row = -1;
      const SourceRef& feed = output.source;
      if (feed.kind == kSourceTemp && feed.index < scheme_.temps.size()) {
        const SourceRef& driver = scheme_.temps[feed.index].source;
        if (driver.kind < scheme_.blocks.size()) row = scheme_.blocks[driver.kind].y + 1 + driver.index;
      }
      if (row < 0 || row > kLastCell || taken[static_cast<std::size_t>(row)]) {
        row = bottom_;
        bottom_ += 2;
      }
      output.y = cell(row);
      if (row >= 0 && row <= kLastCell) taken[static_cast<std::size_t>(row)] = true;
      if (output.x + sizes_.outputs[o] - 1 > kLastCell) fits_ = false;
    }
  }

  Scheme& scheme_;
  const std::vector<int>& bands_;
  const ElementSizes& sizes_;
  const Style style_;
  std::vector<int> label_;  // per block: the widest label on its outputs
  int right_ = 0;           // the first column right of what is placed
  int block_x_ = 0;         // of the inputs' blocks
  int bottom_ = 0;          // the first free row under what is placed
  bool fits_ = true;
};

}  // namespace

bool lay_out(Translation& translation, const view::TextMeasure& measure) {
  const ElementSizes sizes = measure_elements(translation.scheme, measure);
  // The first style whose every link the router finds, else the one that
  // leaves the fewest dotted.
  Scheme best;
  int fewest = -1;
  for (const Style& style : kStyles) {
    Scheme scheme = translation.scheme;
    if (!Placer(scheme, translation.bands, sizes, style).run()) continue;
    const int unrouted = unrouted_links(scheme, measure);
    if (fewest < 0 || unrouted < fewest) {
      best = std::move(scheme);
      fewest = unrouted;
    }
    if (fewest == 0) break;
  }
  if (fewest < 0) {
    translation.messages.push_back(scheme_too_big_message());
    translation.ok = false;
    return false;
  }
  translation.scheme = std::move(best);
  return true;
}

}  // namespace zelta::bxe
