// SPDX-License-Identifier: Apache-2.0
#include "compiler/block_type.h"

namespace zelta::compiler {

BlockTypeResolver::BlockTypeResolver(std::vector<std::string> include_list, std::ostream* trace)
    : include_list_(std::move(include_list)), trace_(trace) {}

// Each (type, pins) pair is looked up once. Later calls replay the stored trace and return the
// same failure. `result` points into the map, whose elements std::map keeps in place as entries
// are added.
Failure BlockTypeResolver::resolve(const std::string& type, int pins, const BlockType*& result) {
  auto key = std::make_pair(type, pins);
  auto found = lookups_.find(key);
  if (found == lookups_.end()) found = lookups_.emplace(key, look_up(type, pins)).first;
  const Lookup& lookup = found->second;
  if (trace_) *trace_ << lookup.trace;
  result = &lookup.type;
  return lookup.failure;
}

// The first candidate that loads wins. The order is the plain name, then the name with the pin
// count (type "AND" with 2 pins tries "AND2"), then each include folder in list order.
BlockTypeResolver::Lookup BlockTypeResolver::look_up(const std::string& type, int pins) {
  Lookup lookup;
  Scheme& scheme = lookup.type.scheme;
  lookup.trace = "FileOpen|" + type + "|\n";
  // Loads one candidate and traces "\t|name|=origin" or "\t|name|-".
  auto found = [&](const std::string& name, bool builtin, TypeOrigin origin, const char* origin_name) {
    // Every candidate loads into the same scheme, so on failure it holds the last attempt's
    // status, which becomes the reader code.
    construct(scheme, name, builtin, &listings_);
    lookup.trace += "\t|" + name + (scheme.ok() ? std::string("|=") + origin_name : std::string("|-")) + "\n";
    lookup.type.origin = origin;
    return scheme.ok();
  };

  if (found(type, false, TypeOrigin::kCurrent, "current")) return lookup;
  if (pins > 0 && found(type + std::to_string(pins), true, TypeOrigin::kFunction, "function")) return lookup;
  for (const std::string& folder : include_list_) {
    if (found(folder + "/" + type, false, TypeOrigin::kBlock, "block")) return lookup;
  }
  lookup.failure = CompileError{kErrorCannotOpen, type + ".Y7", scheme.status};
  return lookup;
}

}  // namespace zelta::compiler
