// SPDX-License-Identifier: Apache-2.0
#include "make/make_error.h"

namespace zelta::make {

namespace {

std::string message(const MakeError& error) {
  // Any code outside 1..4, including the default 0, takes the unknown form and keeps its subject.
  switch (error.code) {
    case kBadSection: return "Bad section " + error.subject;
    case kBadContent: return "Bad content " + error.subject;
    case kBadY7Name: return "Bad Y7 name " + error.subject;
    case kFileAbsent: return "File " + error.subject + " is absent";
    default: return "Unknown Error (" + error.subject + ")";
  }
}

}  // namespace

std::string make_error_text(const MakeError& error) {
  // The line has no space after the colon. For example {kBadSection, "[paths]"} gives "\nERROR
  // 1:Bad section [paths]\n".
  return "\nERROR " + std::to_string(error.code) + ":" + message(error) + "\n";
}

}  // namespace zelta::make
