// SPDX-License-Identifier: Apache-2.0
// Arguments held as strings, handed to getopt_long as the C vector it reads,
// for commands whose arguments arrive as a list rather than from main().
#pragma once

#include <string>
#include <vector>

namespace zelta::platform {

class ArgumentVector {
 public:
  // PROGRAM stands first, where getopt expects the program's name. getopt is
  // set to start afresh: it keeps its place between uses in one process.
  ArgumentVector(std::string program, const std::vector<std::string>& arguments);
  ArgumentVector(const ArgumentVector&) = delete;
  ArgumentVector& operator=(const ArgumentVector&) = delete;

  int argc() const { return static_cast<int>(pointers_.size()) - 1; }
  char** argv() { return pointers_.data(); }

  // The arguments from getopt's optind on, in the order getopt left them:
  // it moves the operands behind the options in the vector.
  std::vector<std::string> operands() const;

 private:
  std::vector<std::string> storage_;
  std::vector<char*> pointers_;  // into storage_, ended by a null
};

}  // namespace zelta::platform
