/*
 * Tells why a plug-in refused a file by loading the file through the scheme core itself.
 * refusal_diagnosis sends ".vis" names to the stimulus check, which reads and parses the file and
 * then checks the scheme it names with ".Y7" appended; every other name is checked directly as a
 * scheme. A scheme that fails to load may still be a built-in of that name. A scheme that loads is
 * walked depth first by TypeWalk, which stops at the first block type that cannot be found or that
 * places itself. Every result is one line starting "y7sim: tried" and the file shown.
 */
#include "tools/y7sim_diagnosis.h"

#include <set>
#include <vector>

#include "core/scheme.h"
#include "core/y7_file.h"
#include "platform/atomic_file.h"
#include "platform/file_lookup.h"
#include "plugins/runa/function_blocks.h"
#include "plugins/runa/stimulus_file.h"
#include "tools/load_status_text.h"

namespace zelta::y7sim {

namespace {

std::string status_text(std::uint16_t status) {
  return "status " + std::to_string(status) + " (" + load_status_text(status) + ")";
}

// The file's ending is compared without regard to case, against an extension given in lower case,
// so ".VIS" matches ".vis". The extension must also start no earlier than where file_name_start
// says the name begins.
bool has_extension(const std::string& file, std::string_view extension) {
  if (file.size() < extension.size()) return false;
  for (std::size_t i = 0; i < extension.size(); ++i) {
    char c = file[file.size() - extension.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != extension[i]) return false;
  }
  return platform::file_name_start(file) <= file.size() - extension.size();
}

// Walks the block types of a scheme as the simple engine finds them: the file
// T, else the file or built-in Tn. Each type is checked once.
class TypeWalk {
 public:
  // With function_blocks, any type that runa::find_function_block knows counts as found without a
  // file.
  explicit TypeWalk(bool function_blocks) : function_blocks_(function_blocks) {}

  // Empty when every block type below the scheme is found.
  std::string first_problem(const Scheme& scheme) {
    for (const BlockRec& block : scheme.blocks) {
      const std::string& type = scheme.name(block.type);
      if (checked_.count(type) || (function_blocks_ && runa::find_function_block(type))) continue;
      if (on_path_.count(type)) return "block type " + type + " uses itself";
      const Scheme nested = construct(type);
      if (!nested.ok()) {
        // The fallback is the type name with the pin count appended, for example "AND" with 3 pins
        // gives "AND3". It is tried as a file, then as a built-in. A type found this way is not
        // walked further.
        const std::string with_arity = type + std::to_string(block.pins.size());
        if (construct(with_arity).ok() || construct(with_arity, true).ok()) {
          checked_.insert(type);
          continue;
        }
        // Only a missing file gets the "no file, no built-in" text. A file that exists but fails
        // to load reports its own status.
        if (nested.status != kStatusCannotOpen) {
          return "block type " + type + ": " + scheme_file_path(type) + " " + status_text(nested.status);
        }
        return "block type " + type + ": no file " + scheme_file_path(type) + ", no built-in " + with_arity;
      }
      on_path_.insert(type);
      std::string problem = first_problem(nested);
      // The type is taken off the path after its subtree is walked, so a type placed in two
      // separate branches is not mistaken for a cycle. It joins checked_ only once its whole
      // subtree has passed.
      on_path_.erase(type);
      if (!problem.empty()) return problem;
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
  // An inline name is shown only up to its '=', followed by "=...".
  const std::string shown = is_inline_name(load_name) ? load_name.substr(0, load_name.find('=')) + "=..."
                                                      : scheme_file_path(load_name);
  const std::string start = "y7sim: tried " + shown + ": ";
  const Scheme scheme = construct(load_name);
  if (!scheme.ok()) {
    // A file name that fails to load but matches a built-in is reported as that built-in.
    if (!is_inline_name(load_name) && construct(load_name, true).ok()) return start + "the built-in " + load_name;
    return start + status_text(scheme.status);
  }
  TypeWalk walk(function_blocks);
  const std::string problem = walk.first_problem(scheme);
  return start + status_text(kLoaded) + (problem.empty() ? ", every block type found" : "; " + problem);
}

std::string stimulus_diagnosis(const std::string& file, bool function_blocks) {
  // The path is looked up without regard to case, and that path is the one shown.
  const std::string path = platform::find_file_ignoring_case(file);
  const std::string start = "y7sim: tried " + path + ": ";
  std::string text;
  if (!platform::read_regular_file(path, text)) return start + "not a readable file (missing, a folder or unreadable)";
  runa::StimulusFile stimulus;
  if (runa::parse_stimulus(text, stimulus) != runa::StimulusStatus::kOk) return start + "empty or malformed";
  return scheme_diagnosis(stimulus.scheme + ".Y7", function_blocks);
}

}  // namespace

std::string refusal_diagnosis(const std::string& file, bool function_blocks) {
  return has_extension(file, ".vis") ? stimulus_diagnosis(file, function_blocks)
                                     : scheme_diagnosis(file, function_blocks);
}

}  // namespace zelta::y7sim
