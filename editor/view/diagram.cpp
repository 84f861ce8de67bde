// SPDX-License-Identifier: Apache-2.0
#include "editor/view/diagram.h"

#include "editor/document/editing.h"

namespace zelta::view {
namespace {

// Each coordinate is cut to a byte, so a value outside 0..255 wraps modulo 256.
Cell cell(int x, int y) { return Cell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}; }

}  // namespace

// Negative indices return -1 here, before the size_t casts would turn them into huge values.
int temp_on_pin(const editor::Scheme& scheme, int b, int pin) {
  if (b < 0 || pin < 0) return -1;
  return editor::temp_of_output(scheme, static_cast<std::size_t>(b), static_cast<std::size_t>(pin));
}

int label_width_on_pin(const editor::Scheme& scheme, const Diagram& diagram, int b, int pin) {
  const int t = temp_on_pin(scheme, b, pin);
  // A temp index outside temp_widths reads as width 0 rather than indexing past the vector.
  if (t < 0 || static_cast<std::size_t>(t) >= diagram.temp_widths.size()) return 0;
  return diagram.temp_widths[t];
}

Cell block_input_cell(const editor::Block& block, int pin) { return cell(block.x - 1, block.y + 1 + pin); }

Cell block_output_cell(const editor::Scheme& scheme, const Diagram& diagram, int b, int pin) {
  const editor::Block& block = scheme.blocks[b];
  int x = block.x + block.width;
  // With a temp on the pin, the output sits past its label. A block at x 10, width 4, with a label
  // width of 6 puts the label at 15 (temp_label_cell) and the pin at 10+4+6+1 = 21.
  if (temp_on_pin(scheme, b, pin) >= 0) x += label_width_on_pin(scheme, diagram, b, pin) + 1;
  return cell(x, block.y + 1 + pin);
}

Cell temp_label_cell(const editor::Block& block, int pin) { return cell(block.x + block.width + 1, block.y + 1 + pin); }

Cell input_pin_cell(const editor::Input& input) { return cell(input.x + input.width, input.y); }
Cell constant_pin_cell(const editor::Constant& constant) { return cell(constant.x + constant.width, constant.y); }
Cell output_pin_cell(const editor::Output& output) { return cell(output.x - 1, output.y); }

std::uint16_t block_source_id(int b, int pin) {
  // Block numbers 0..251 give their number + 1 in the low byte. Block 252
  // would give 253, which constants use: it takes 254, which nothing else
  // uses, so its links never join a constant's route.
  const int low = b + 1 == 253 ? 254 : b + 1;
  // The pin goes in the high byte, so block 3, pin 2 gives (2 << 8) | 4 = 0x0204.
  return static_cast<std::uint16_t>((pin << 8) | low);
}

// Low byte 255 marks a scheme input and 253 a constant, so even input 0 gives 0x00FF and constant
// 0 gives 0x00FD, never 0.
std::uint16_t input_source_id(int index) { return static_cast<std::uint16_t>((index << 8) | 255); }
std::uint16_t constant_source_id(int index) { return static_cast<std::uint16_t>((index << 8) | 253); }

}  // namespace zelta::view
