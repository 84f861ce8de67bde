// SPDX-License-Identifier: Apache-2.0
#include "bench/engines/bench_scheme.h"

#include <utility>

#include "core/scheme_builder.h"
#include "core/y7_file.h"

namespace zelta::bench {

namespace {

constexpr int kNumberInputs = 8;
constexpr int kCellWidth = 9;  // grid columns per cell
constexpr int kOutputColumn = 250;

// What a cell gives the next cell and the scheme's outputs.
struct CellOutputs {
  SourceRef held, flag, result;
};

struct Inputs {
  std::vector<SourceRef> numbers;
  SourceRef enable;
};

Inputs add_inputs(SchemeBuilder& b) {
  Inputs inputs;
  for (int i = 0; i < kNumberInputs; ++i) {
    inputs.numbers.push_back(b.input("In" + std::to_string(i), "LREAL", 0, 2 * i));
  }
  inputs.enable = b.input("Enable", "BOOL", 0, 2 * kNumberInputs);
  return inputs;
}

// The constants the cells use.
std::pair<SourceRef, SourceRef> add_half_and_four(SchemeBuilder& b) {
  return {b.constant("LREAL", "0.5", 0, 40), b.constant("LREAL", "4.0", 0, 42)};
}

// Cell k reads the previous cell's held value a and flag f and one input x.
// Its held value h comes back to its sum s = a + h' over a feedback link:
// with m = x / 2 and l = (s > m) and f, h = m when l, else (s - m) / 4, so
// values stay bounded for any inputs. The next cell's flag is (s > m) xor f.
CellOutputs add_cell(SchemeBuilder& b, int k, SourceRef a, SourceRef flag, SourceRef x, SourceRef half,
                     SourceRef four) {
  const std::string n = std::to_string(k);
  const int c = 1 + kCellWidth * k;
  const int y = (k % 10) * 20;
  const int s = b.block("ADD", "S" + n, c, y, {a, unconnected()});
  const int m = b.block("MUL", "M" + n, c, y + 4, {x, half});
  const int d = b.block("SUB", "D" + n, c + 2, y, {block_output(s), block_output(m)});
  const int g = b.block("GT", "G" + n, c + 2, y + 8, {block_output(s), block_output(m)});
  const int l = b.block("AND", "L" + n, c + 4, y + 8, {block_output(g), flag});
  const int o = b.block("XOR", "O" + n, c + 4, y + 12, {block_output(g), flag});
  const int no = b.block("NOT", "N" + n, c + 6, y + 8, {block_output(l)});
  const int q = b.block("DIV", "Q" + n, c + 4, y, {block_output(d), four});
  const int h = b.block("SEL", "H" + n, c + 7, y, {block_output(no), block_output(m), block_output(q)});
  const int mx = b.block("MAX", "X" + n, c + 8, y + 4, {block_output(h), block_output(d)});
  b.connect(s, 1, block_output(h));
  return {block_output(h), block_output(o), block_output(mx)};
}

}  // namespace

Scheme bench_scheme(int cells) {
  SchemeBuilder b("bench" + std::to_string(cells * kBlocksPerCell));
  const Inputs in = add_inputs(b);
  const auto [half, four] = add_half_and_four(b);
  SourceRef a = in.numbers[0];
  SourceRef flag = in.enable;
  for (int k = 0; k < cells; ++k) {
    const SourceRef x = in.numbers[static_cast<std::size_t>(k % kNumberInputs)];
    const CellOutputs cell = add_cell(b, k, a, flag, x, half, four);
    b.output("X" + std::to_string(k), "LREAL", kOutputColumn, 2 * k, cell.result);
    a = cell.held;
    flag = cell.flag;
  }
  b.output("Flag", "BOOL", kOutputColumn, 2 * cells, flag);
  return b.scheme();
}

Scheme bench_cell_scheme() {
  SchemeBuilder b(kCellType);
  const SourceRef a = b.input("A", "LREAL", 0, 0);
  const SourceRef f = b.input("F", "BOOL", 0, 2);
  const SourceRef x = b.input("X", "LREAL", 0, 4);
  const auto [half, four] = add_half_and_four(b);
  const CellOutputs cell = add_cell(b, 0, a, f, x, half, four);
  b.output("Held", "LREAL", kOutputColumn, 0, cell.held);
  b.output("Flag", "BOOL", kOutputColumn, 2, cell.flag);
  b.output("Y", "LREAL", kOutputColumn, 4, cell.result);
  return b.scheme();
}

Scheme nested_bench_scheme(int cells) {
  SchemeBuilder b("nested" + std::to_string(cells * kBlocksPerCell));
  const Inputs in = add_inputs(b);
  SourceRef a = in.numbers[0];
  SourceRef flag = in.enable;
  for (int k = 0; k < cells; ++k) {
    const SourceRef x = in.numbers[static_cast<std::size_t>(k % kNumberInputs)];
    const int cell = b.block(kCellType, "C" + std::to_string(k), 1 + 2 * k, 2 * k, {a, flag, x});
    b.output("X" + std::to_string(k), "LREAL", kOutputColumn, 2 * k, block_output(cell, 2));
    a = block_output(cell, 0);
    flag = block_output(cell, 1);
  }
  b.output("Flag", "BOOL", kOutputColumn, 2 * cells, flag);
  return b.scheme();
}

int save_bench_scheme(const std::string& path) {
  Scheme scheme = bench_scheme();
  return save_scheme(scheme, path);
}

std::vector<std::string> bench_input_texts() {
  std::vector<std::string> texts;
  for (int i = 0; i < kNumberInputs; ++i) texts.push_back(std::to_string(1.5 + i));
  texts.push_back("TRUE");
  return texts;
}

}  // namespace zelta::bench
