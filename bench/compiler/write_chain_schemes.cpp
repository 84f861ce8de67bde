// SPDX-License-Identifier: Apache-2.0
// Writes every chain case's scheme into FOLDER, and chain_table.inc there:
// for each case its y7comp header, wrapped in a namespace of its own, and
// its entry in the bench's table. write_chain_schemes FOLDER
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/compiler/chain_cases.h"
#include "core/y7_file.h"

namespace {

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write_chain_schemes FOLDER\n", stderr);
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  std::string namespaces, entries;
  for (const zelta::bench::ChainCase& c : zelta::bench::chain_cases()) {
    zelta::Scheme scheme = zelta::bench::chain_scheme(c);
    if (zelta::save_scheme(scheme, folder + c.scheme + ".y7") != 0) {
      std::fprintf(stderr, "write_chain_schemes: cannot write %s\n", c.scheme.c_str());
      return 1;
    }
    namespaces += "namespace " + c.scheme + " {\n#include \"" + c.scheme + ".hpp\"\n}\n";
    entries += "    make_native<" + c.scheme + "::" + upper(c.scheme) + ">,\n";
  }
  std::ofstream table(folder + "chain_table.inc");
  table << "// Written by write_chain_schemes: one native step maker per chain case, in case order.\n"
        << namespaces << "constexpr NativeMaker kNativeChains[] = {\n"
        << entries << "};\n";
  return table ? 0 : 1;
}
