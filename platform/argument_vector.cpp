// SPDX-License-Identifier: Apache-2.0
#include "platform/argument_vector.h"

#include <getopt.h>

namespace zelta::platform {

ArgumentVector::ArgumentVector(std::string program, const std::vector<std::string>& arguments) {
  // The pointers below point into these strings, so storage_ must not change after this
  // constructor.
  storage_.reserve(arguments.size() + 1);
  storage_.push_back(std::move(program));
  storage_.insert(storage_.end(), arguments.begin(), arguments.end());
  for (std::string& argument : storage_) pointers_.push_back(argument.data());
  // The trailing null stands where getopt expects argv[argc].
  pointers_.push_back(nullptr);
  // optind is global and is shared by every getopt user in the process.
  optind = 0;  // 0 makes glibc's getopt start afresh
}

std::vector<std::string> ArgumentVector::operands() const {
  // This is meant for after getopt has run over pointers_. Glibc's getopt may reorder the
  // pointers, gathering the operands from optind to the end.
  return std::vector<std::string>(pointers_.begin() + optind, pointers_.end() - 1);
}

}  // namespace zelta::platform
