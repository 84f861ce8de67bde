// SPDX-License-Identifier: Apache-2.0
// Writes the built-in corpus's reference text, the engines' results of today:
// write_builtin_reference FILE. Run it again only when a result is meant to
// change, and say why in the commit.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/core/temp_dir.h"
#include "tests/plugins/lumo/builtin_corpus.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write_builtin_reference FILE\n", stderr);
    return 2;
  }
  const std::filesystem::path file = std::filesystem::absolute(argv[1]);
  std::ofstream out(file, std::ios::binary);
  zelta::testing_support::TempDir dir;  // the cases' schemes are saved here
  for (const auto& c : zelta::testing_support::builtin_corpus_cases()) out << corpus_line(c) << '\n';
  return out ? 0 : 1;
}
