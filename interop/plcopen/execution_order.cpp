// SPDX-License-Identifier: Apache-2.0
#include "interop/plcopen/execution_order.h"

#include "core/link_table.h"

namespace zelta::interop::plcopen {

std::vector<int> block_execution_order(const editor::Scheme& s) {
  // The editor scheme is copied into a core scheme so that the core's link table builder can order
  // it.
  zelta::Scheme core;
  core.names = s.names;
  for (const editor::Block& b : s.blocks) core.blocks.push_back(b);
  for (const editor::Input& i : s.inputs) core.inputs.push_back(i);
  for (const editor::Output& o : s.outputs) core.outputs.push_back(o);
  for (const editor::Constant& c : s.constants) core.constants.push_back(c);
  for (const editor::TempVar& t : s.temps) core.temps.push_back(t);
  build_link_table(core);

  std::vector<int> order(s.blocks.size(), 0);
  int next = 1;
  // Blocks take their numbers from the links only when the table was built and count_links
  // succeeds; otherwise every block keeps table order.
  if (core.ok() && count_links(core)) {
    for (const Link& link : core.links) {
      if (link.source_kind < s.blocks.size() && order[link.source_kind] == 0) order[link.source_kind] = next++;
    }
  }
  // E.g. three blocks whose links read block 2 and then block 0 give {2, 3, 1}.
  for (int& o : order) {
    if (o == 0) o = next++;
  }
  return order;
}

}  // namespace zelta::interop::plcopen
