// SPDX-License-Identifier: Apache-2.0
#include "editor/document/save_normalise.h"

#include "editor/document/text_1251.h"
#include "platform/file_lookup.h"

namespace zelta::editor {

namespace {

// Selection sort by (y, x), first found on ties, with SWAP keeping links right.
template <typename Record, typename Swap>
void sort_by_position(Scheme& scheme, std::vector<Record>& table, Swap swap) {
  for (std::size_t d = 0; d < table.size(); ++d) {
    std::size_t best = d;
    for (std::size_t k = d + 1; k < table.size(); ++k) {
      if (table[k].y < table[best].y || (table[k].y == table[best].y && table[k].x < table[best].x)) best = k;
    }
    swap(scheme, d, best);
  }
}

bool used_by_other_than_constants(const Scheme& scheme, std::uint16_t index) {
  for (const Block& r : scheme.blocks) {
    if (r.type == index || r.name == index) return true;
  }
  for (const Input& r : scheme.inputs) {
    if (r.type == index || r.name == index) return true;
  }
  for (const Output& r : scheme.outputs) {
    if (r.type == index || r.name == index) return true;
  }
  for (const TempVar& r : scheme.temps) {
    if (r.type == index || r.name == index) return true;
  }
  for (const Constant& r : scheme.constants) {
    if (r.type == index) return true;
  }
  return false;
}

void prefix_constant_texts(Scheme& scheme) {
  for (Constant& constant : scheme.constants) {
    const std::string text = scheme.name(constant.text);
    if (!text.empty() && text[0] == '=') continue;
    if (constant.text != 0 && !used_by_other_than_constants(scheme, constant.text)) {
      scheme.names[constant.text] = "=" + text;
    } else {
      // Changing a shared entry in place would change the other users' text.
      constant.text = find_or_add_name(scheme, "=" + text);
    }
  }
}

// Records of a file that share name 0 get an entry of their own, so that
// renaming the scheme leaves their texts as they are.
void unshare_name_0(Scheme& scheme) {
  if (scheme.names.empty() || !name_in_use(scheme, 0)) return;
  const std::uint16_t own = find_or_add_name(scheme, scheme.names[0]);
  for_each_name_index(scheme, [own](std::uint16_t& field) {
    if (field == 0) field = own;
  });
}

}  // namespace

std::string scheme_name_for_file(const std::string& path) {
  std::string name = path.substr(platform::file_name_start(path));
  std::size_t cut = name.find(".y7");
  if (cut == std::string::npos || cut == 0) cut = name.find(".Y7");
  if (cut != std::string::npos && cut > 0) name.resize(cut);
  return upper_1251(utf8_to_1251_lossy(name));
}

void normalise_for_save(Scheme& scheme, const std::string& path) {
  const std::string own = scheme_name_for_file(path);
  unshare_name_0(scheme);
  if (scheme.names.empty()) {
    scheme.names.push_back(own);
  } else {
    scheme.names[0] = own;
  }
  for (std::size_t i = scheme.names.size(); i-- > 1;) release_name_at(scheme, static_cast<std::uint16_t>(i));
  sort_by_position(scheme, scheme.inputs, swap_inputs);
  sort_by_position(scheme, scheme.outputs, swap_outputs);
  prefix_constant_texts(scheme);
}

}  // namespace zelta::editor
