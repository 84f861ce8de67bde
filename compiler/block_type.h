// SPDX-License-Identifier: Apache-2.0
// Block type lookup: what a block of type T with n input pins is. In order of
// preference: the scheme file T in the working directory ("current"), the
// built-in function T followed by n ("function"), the scheme file T in a
// folder of the include list ("block").
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "compiler/compile_error.h"
#include "core/scheme.h"
#include "platform/file_lookup.h"

namespace zelta::compiler {

enum class TypeOrigin { kCurrent = 0, kFunction = 1, kBlock = 2 };

struct BlockType {
  TypeOrigin origin = TypeOrigin::kCurrent;
  Scheme scheme;  // the type's scheme file, or the built-in prototype
};

class BlockTypeResolver {
 public:
  // With a trace stream, every lookup prints its trace there.
  BlockTypeResolver(std::vector<std::string> include_list, std::ostream* trace);

  // Finds the type, or fails with error 3 naming "T.Y7" and the reader's code
  // of the last attempt. A block without input pins is never a built-in: every
  // function takes at least one input.
  Failure resolve(const std::string& type, int pins, const BlockType*& result);

 private:
  struct Lookup {
    BlockType type;
    std::string trace;
    Failure failure;
  };
  Lookup look_up(const std::string& type, int pins);

  std::vector<std::string> include_list_;
  std::ostream* trace_;
  // Files do not change during a run, so each type is read once; its trace is
  // repeated at every lookup, as if it were read again.
  std::map<std::pair<std::string, int>, Lookup> lookups_;
  // Likewise each folder is listed once, however many types miss in it.
  platform::FolderListings listings_;
};

}  // namespace zelta::compiler
