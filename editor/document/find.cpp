// SPDX-License-Identifier: Apache-2.0
#include "editor/document/find.h"

#include <algorithm>
#include <tuple>

#include "editor/document/text_1251.h"

namespace zelta::editor {

namespace {

// Calls F(kind, table) for each element table.
template <typename S, typename F>
void for_each_table(S& scheme, F&& f) {
  // The calls run in this order, blocks, inputs, constants, then outputs, and that order breaks
  // ties in reading order. Temp variables have no table here, so Find, selection and boxes never
  // reach them.
  f(ElementKind::block, scheme.blocks);
  f(ElementKind::input, scheme.inputs);
  f(ElementKind::constant, scheme.constants);
  f(ElementKind::output, scheme.outputs);
}

// Calls F(record) for the record ELEMENT names.
template <typename S, typename F>
void with_record(S& scheme, ElementRef element, F&& f) {
  for_each_table(scheme, [&](ElementKind kind, auto& table) {
    // An index past its table's end matches nothing, so F is not called and each caller keeps its
    // default: no match, not selected, an all-zero box, nothing selected.
    if (kind == element.kind && element.index < table.size()) f(table[element.index]);
  });
}

bool contains(std::string_view text, std::string_view upper_part) {
  // Only TEXT is upper-cased here. UPPER_PART must already have gone through upper_1251, so both
  // sides are compared in the same case.
  return upper_1251(text).find(upper_part) != std::string::npos;
}

// The name index Find looks at: the element's name, a constant's text.
std::uint16_t label_of(const Block& r) { return r.name; }
std::uint16_t label_of(const Input& r) { return r.name; }
std::uint16_t label_of(const Output& r) { return r.name; }
// A constant has no name field, so its text index is what Find matches for it.
std::uint16_t label_of(const Constant& r) { return r.text; }

}  // namespace

std::vector<ElementRef> elements_in_reading_order(const Scheme& scheme) {
  struct Placed {
    int y, x;
    ElementRef ref;
  };
  std::vector<Placed> placed;
  for_each_table(scheme, [&](ElementKind kind, const auto& table) {
    // Position is copied out first so the sort compares plain ints. Each element keeps its table's
    // kind and its index in that table.
    for (std::size_t i = 0; i < table.size(); ++i) placed.push_back({table[i].y, table[i].x, {kind, i}});
  });
  // A stable sort keeps equal positions in the order for_each_table added them. For example, block
  // 0 and input 0 both at (x 5, y 3) stay block first.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
  std::vector<ElementRef> order;
  order.reserve(placed.size());
  for (const Placed& p : placed) order.push_back(p.ref);
  return order;
}

bool element_matches(const Scheme& scheme, ElementRef element, std::string_view text) {
  // Every string contains the empty one, so without this an empty search would match every
  // element.
  if (text.empty()) return false;
  const std::string part = upper_1251(text);
  bool found = false;
  with_record(scheme, element, [&](const auto& r) {
    // For blocks the type name is tried as well; other kinds are matched on their label alone.
    found = contains(scheme.name(label_of(r)), part) ||
            (element.kind == ElementKind::block && contains(scheme.name(r.type), part));
  });
  return found;
}

std::optional<ElementRef> find_next(const Scheme& scheme, std::string_view text, std::optional<ElementRef> after) {
  const std::vector<ElementRef> order = elements_in_reading_order(scheme);
  // An AFTER that is not in the current order, such as a deleted element's index, is treated like
  // no AFTER.
  const auto at = after ? std::find(order.begin(), order.end(), *after) : order.end();
  // Without a known start, the top of the sheet is the first place looked at.
  const std::size_t start = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin()) + 1;
  for (std::size_t n = 0; n < order.size(); ++n) {
    // With 5 elements and AFTER at position 3, start is 4 and the visits are 4, 0, 1, 2, 3, so
    // AFTER comes last. An empty order never enters the loop, so there is no modulo by zero.
    const ElementRef candidate = order[(start + n) % order.size()];
    if (element_matches(scheme, candidate, text)) return candidate;
  }
  return std::nullopt;
}

std::optional<ElementRef> first_selected(const Scheme& scheme) {
  for (const ElementRef ref : elements_in_reading_order(scheme)) {
    bool selected = false;
    // Elements are taken in reading order, so the topmost, then leftmost, selected element wins.
    with_record(scheme, ref, [&](const auto& r) { selected = r.selected; });
    if (selected) return ref;
  }
  return std::nullopt;
}

CellBox element_box(const Scheme& scheme, ElementRef element) {
  CellBox box;
  // An unknown element leaves the box at all zeros.
  with_record(scheme, element, [&](const auto& r) { box = {r.x, r.y, r.width, r.height}; });
  return box;
}

void select_only(Scheme& scheme, ElementRef element) {
  for_each_table(scheme, [](ElementKind, auto& table) {
    // Every table is cleared first, so an ELEMENT that names no record leaves nothing selected.
    for (auto& r : table) r.selected = false;
  });
  with_record(scheme, element, [](auto& r) { r.selected = true; });
}

}  // namespace zelta::editor
