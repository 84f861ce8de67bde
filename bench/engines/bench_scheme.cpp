#include "bench/engines/bench_scheme.h"

#include "core/scheme_builder.h"
#include "core/y7_file.h"

namespace zelta::bench {

namespace {

constexpr int kNumberInputs = 8;
constexpr int kCellWidth = 9;  // grid columns per cell
constexpr int kOutputColumn = 250;

}  // namespace

Scheme bench_scheme() {
  SchemeBuilder b("bench250");
  std::vector<SourceRef> in;
  for (int i = 0; i < kNumberInputs; ++i) in.push_back(b.input("In" + std::to_string(i), "LREAL", 0, 2 * i));
  const SourceRef enable = b.input("Enable", "BOOL", 0, 2 * kNumberInputs);
  const SourceRef half = b.constant("LREAL", "0.5", 0, 40);
  const SourceRef four = b.constant("LREAL", "4.0", 0, 42);

  // Cell k reads the previous cell's held value a and flag f and one input x.
  // Its held value h comes back to its sum s = a + h' over a feedback link:
  // with m = x / 2 and l = (s > m) and f, h = m when l, else (s - m) / 4, so
  // values stay bounded for any inputs. The next cell's flag is (s > m) xor f.
  SourceRef a = in[0];
  SourceRef flag = enable;
  for (int k = 0; k < kBenchCells; ++k) {
    const std::string n = std::to_string(k);
    const int c = 1 + kCellWidth * k;
    const int y = (k % 10) * 20;
    const SourceRef x = in[static_cast<std::size_t>(k % kNumberInputs)];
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
    b.output("X" + n, "LREAL", kOutputColumn, 2 * k, block_output(mx));
    a = block_output(h);
    flag = block_output(o);
  }
  b.output("Flag", "BOOL", kOutputColumn, 2 * kBenchCells, flag);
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
