// SPDX-License-Identifier: Apache-2.0
#include "plugins/diagnosis/refusal_diagnosis.h"

#include <set>

#include "core/scheme.h"
#include "core/y7_file.h"
#include "platform/atomic_file.h"
#include "platform/file_lookup.h"
#include "plugins/diagnosis/function_block_note.h"
#include "plugins/diagnosis/load_status_text.h"
#include "plugins/runa/function_blocks.h"
#include "plugins/runa/stimulus_file.h"

namespace shp {

namespace {

using zelta::BlockRec;
using zelta::construct;
using zelta::Scheme;
using zelta::scheme_file_path;

// Gives the number followed by its meaning in parentheses, for example "status N (loaded)".
std::string status_text(std::uint16_t status) {
  return "status " + std::to_string(status) + " (" + load_status_text(status) + ")";
}

// EXTENSION in lower case.
bool has_extension(const std::string& file, std::string_view extension) {
  // The file name is lower-cased before comparing, so ".VIS" matches too. The extension must be
  // given in lower case.
  return zelta::platform::lower_file_name(file).ends_with(extension);
}

// Walks the block types of a scheme as the simple engine finds them: the file
// T, else the file or built-in Tn. Each type is checked once.
class TypeWalk {
 public:
  // With function_blocks, runa's own function blocks count as found without a file.
  explicit TypeWalk(bool function_blocks) : function_blocks_(function_blocks) {}

  // Empty when every block type below the scheme is found.
  std::string first_problem(const Scheme& scheme) {
    for (const BlockRec& block : scheme.blocks) {
      const std::string& type = scheme.name(block.type);
      // A type already checked, or a runa function block when those are allowed, is skipped
      // without loading anything.
      if (checked_.count(type) || (function_blocks_ && zelta::runa::find_function_block(type))) continue;
      // on_path_ holds the types on the current chain of nested schemes, so A placing B placing A
      // is reported instead of recursing endlessly.
      if (on_path_.count(type)) return "block type " + type + " uses itself";
      const Scheme nested = construct(type);
      if (!nested.ok()) {
        const std::string with_arity = type + std::to_string(block.pins.size());
        // The Tn fallback is tried as a file, then as a built-in. AND on 3 pins tries AND3. A
        // fallback that is found is not walked into.
        if (construct(with_arity).ok() || construct(with_arity, true).ok()) {
          checked_.insert(type);
          continue;
        }
        // A file T that exists but fails reports its own status. Only a missing T reports the
        // missing fallback.
        if (nested.status != zelta::kStatusCannotOpen) {
          return "block type " + type + ": " + scheme_file_path(type) + " " + status_text(nested.status);
        }
        return "block type " + type + ": no file " + scheme_file_path(type) + ", no built-in " + with_arity;
      }
      on_path_.insert(type);
      std::string problem = first_problem(nested);
      // Removed after the descent, so a type placed twice side by side is not taken for a loop.
      on_path_.erase(type);
      if (!problem.empty()) return problem;
      // Marked checked only when nothing below it had a problem.
      checked_.insert(type);
    }
    return {};
  }

 private:
  bool function_blocks_;
  std::set<std::string> checked_;
  std::set<std::string> on_path_;
};

std::string scheme_diagnosis(const std::string& load_name, bool function_blocks) {
  // An inline scheme is shown only by its part before "=", followed by "...".
  const std::string shown = zelta::is_inline_name(load_name) ? load_name.substr(0, load_name.find('=')) + "=..."
                                                             : scheme_file_path(load_name);
  const std::string start = "tried " + shown + ": ";
  const Scheme scheme = construct(load_name);
  if (!scheme.ok()) {
    // The file fails, but a built-in of that name builds.
    if (!zelta::is_inline_name(load_name) && construct(load_name, true).ok())
      return start + "the built-in " + load_name;
    return start + status_text(scheme.status);
  }
  TypeWalk walk(function_blocks);
  const std::string problem = walk.first_problem(scheme);
  return start + status_text(zelta::kLoaded) + (problem.empty() ? ", every block type found" : "; " + problem);
}

std::string stimulus_diagnosis(const std::string& file, bool function_blocks) {
  const std::string path = zelta::platform::find_file_ignoring_case(file);
  const std::string start = "tried " + path + ": ";
  std::string text;
  if (!zelta::platform::read_regular_file(path, text))
    return start + "not a readable file (missing, a folder or unreadable)";
  zelta::runa::StimulusFile stimulus;
  if (zelta::runa::parse_stimulus(text, stimulus) != zelta::runa::StimulusStatus::kOk)
    return start + "empty or malformed";
  // The stimulus names its scheme without an extension, so ".Y7" is appended before diagnosing it.
  return scheme_diagnosis(stimulus.scheme + ".Y7", function_blocks);
}

}  // namespace

bool plugin_is(const std::string& plugin, std::string_view name) {
  // Only the lower-cased file name part counts, so a plug-in path ending in "Runa.so" matches
  // "runa".
  const std::string file = zelta::platform::lower_file_name(plugin.substr(zelta::platform::file_name_start(plugin)));
  return file == name || file == std::string(name) + ".so";
}

Refusal diagnose_refusal(const std::string& plugin, const std::string& file) {
  const bool runa = plugin_is(plugin, "runa");
  Refusal refusal;
  refusal.tried = has_extension(file, ".vis") ? stimulus_diagnosis(file, runa) : scheme_diagnosis(file, runa);
  // The function-block note is given only for lumo, which cannot run those blocks.
  if (plugin_is(plugin, "lumo")) refusal.function_block = first_function_block(file);
  return refusal;
}

}  // namespace shp
