// SPDX-License-Identifier: Apache-2.0
// Small schemes built by hand for the view's tests: blocks come already
// matched to their type (slot, pin labels and types), as loading leaves them.
#pragma once

#include <string>
#include <vector>

#include "editor/document/scheme.h"
#include "editor/view/layout.h"

namespace zelta::view::testing_support {

// The pin counts come from the two type lists: each input type gets one empty pin and each output
// type one output. The slot becomes the block's prototype, and x and y are narrowed to one byte,
// so values above 255 wrap.
struct BlockDesc {
  std::string type;
  std::string name;
  int x = 0, y = 0;
  int slot = 0;
  std::vector<std::string> input_types;
  std::vector<std::string> output_types;
};

// The first field is 1 for an inverted link and 0 otherwise, and the block index and pin number
// are each narrowed to one byte.
inline SourceRef from_block(int b, int pin, bool inverted = false) {
  return SourceRef{static_cast<std::uint8_t>(inverted ? 1 : 0), static_cast<std::uint8_t>(b),
                   static_cast<std::uint8_t>(pin)};
}
// It uses the same three-field layout as a block link, but the middle field holds kSourceInput,
// and the constant and temp helpers below use their own markers. The last field holds the record's
// index.
inline SourceRef from_input(int i) { return SourceRef{0, kSourceInput, static_cast<std::uint8_t>(i)}; }
inline SourceRef from_constant(int c) { return SourceRef{0, kSourceConstant, static_cast<std::uint8_t>(c)}; }
inline SourceRef from_temp(int t) { return SourceRef{0, kSourceTemp, static_cast<std::uint8_t>(t)}; }

// Each adding method appends to its table and returns the new record's index, which is the number
// the from_ helpers and connect expect.
struct SchemeBuilder {
  editor::Scheme scheme;

  // Pushing "TEST" first gives it index 0 of the names, ahead of every name the helpers add later.
  SchemeBuilder() { scheme.names.push_back("TEST"); }

  // Every type, name and constant text goes through find_or_add_name, so records store an index
  // into scheme.names rather than the text.
  std::uint16_t name(const std::string& text) { return editor::find_or_add_name(scheme, text); }

  // Labels left empty are numbered as built-in pins are.
  int block(const BlockDesc& desc, const std::vector<std::string>& input_labels = {},
            const std::vector<std::string>& output_labels = {}) {
    editor::Block block;
    block.type = name(desc.type);
    block.name = name(desc.name);
    block.x = static_cast<std::uint8_t>(desc.x);
    block.y = static_cast<std::uint8_t>(desc.y);
    // Pins start as default SourceRefs, one per input type, and stay so until connect sets them.
    block.pins.assign(desc.input_types.size(), SourceRef{});
    block.prototype = desc.slot;
    block.output_count = static_cast<std::uint8_t>(desc.output_types.size());
    block.input_types = desc.input_types;
    block.output_types = desc.output_types;
    // A non-empty label list is read by index with no check, so it needs at least one entry per
    // type. With none given, two inputs are labelled "0" and "1".
    for (std::size_t j = 0; j < desc.input_types.size(); ++j)
      block.input_labels.push_back(input_labels.empty() ? std::to_string(j) : input_labels[j]);
    for (std::size_t k = 0; k < desc.output_types.size(); ++k)
      block.output_labels.push_back(output_labels.empty() ? std::to_string(k) : output_labels[k]);
    scheme.blocks.push_back(block);
    return static_cast<int>(scheme.blocks.size()) - 1;
  }
  // This is a nameless two-input ADD in slot 0 whose pins and output are all ANY_NUM.
  int add2(int x, int y) { return block({"ADD", "", x, y, 0, {"ANY_NUM", "ANY_NUM"}, {"ANY_NUM"}}); }

  int input(const std::string& n, const std::string& type, int x, int y) {
    editor::Input input;
    input.name = name(n);
    input.type = name(type);
    input.x = static_cast<std::uint8_t>(x);
    input.y = static_cast<std::uint8_t>(y);
    scheme.inputs.push_back(input);
    return static_cast<int>(scheme.inputs.size()) - 1;
  }
  int constant(const std::string& text, const std::string& type, int x, int y) {
    editor::Constant constant;
    constant.text = name(text);
    constant.type = name(type);
    constant.x = static_cast<std::uint8_t>(x);
    constant.y = static_cast<std::uint8_t>(y);
    scheme.constants.push_back(constant);
    return static_cast<int>(scheme.constants.size()) - 1;
  }
  // The default source leaves the output unconnected.
  int output(const std::string& n, const std::string& type, int x, int y, SourceRef source = {}) {
    editor::Output output;
    output.name = name(n);
    output.type = name(type);
    output.x = static_cast<std::uint8_t>(x);
    output.y = static_cast<std::uint8_t>(y);
    output.source = source;
    scheme.outputs.push_back(output);
    return static_cast<int>(scheme.outputs.size()) - 1;
  }
  // Temps get no position, only a name, a type and the source that feeds them.
  int temp(const std::string& n, const std::string& type, SourceRef source) {
    editor::TempVar temp;
    temp.name = name(n);
    temp.type = name(type);
    temp.source = source;
    scheme.temps.push_back(temp);
    return static_cast<int>(scheme.temps.size()) - 1;
  }
  // The block index and pin are not checked: b must be a block already added, and pin must be
  // below its number of input types.
  void connect(int b, int pin, SourceRef source) { scheme.blocks[b].pins[pin] = source; }
};

// Every character the same width: sizes that can be worked out by hand.
class FixedMeasure : public TextMeasure {
 public:
  explicit FixedMeasure(int per_char) : per_char_(per_char) {}
  // Width counts bytes, so with per_char 6 "ADD" is 18, and each multi-byte UTF-8 character counts
  // once per byte.
  int width(std::string_view text) const override { return per_char_ * static_cast<int>(text.size()); }

 private:
  int per_char_;
};

}  // namespace zelta::view::testing_support
