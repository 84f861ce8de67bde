// SPDX-License-Identifier: Apache-2.0
// One POU's interface and FBD body turned into a scheme. Internal to the
// importer (import.cpp reads the project around it).
#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

#include "editor/document/scheme.h"

namespace zelta::interop::plcopen {

struct Variable {
  std::string name;     // UTF-8
  std::string type;     // the Y7 type (cp1251); for an instance, its block type
  std::string initial;  // the initial value's text, for constants
};

// What the interface of a POU declares, with Y7 types.
struct PouInterface {
  std::string name;
  std::vector<Variable> inputs, outputs;
  std::vector<Variable> locals;     // temp variables
  std::vector<Variable> instances;  // function block instances
  std::vector<Variable> externals;  // VAR_EXTERNAL / VAR_GLOBAL
  std::vector<Variable> constants;  // VAR CONSTANT
};

// A block type as a placed block sees it.
struct BlockType {
  std::string name;  // the Y7 type name (cp1251)
  bool builtin = false;
  std::vector<std::string> inputs, outputs;  // formal names (UTF-8)
};

// Finds the type of a block with that type name and INPUTS input variables;
// false with REASON set when there is none.
using TypeLookup = std::function<bool(const std::string& type_name, int inputs, BlockType& type, std::string& reason)>;

// Fills SCHEME from the FBD element; false with REASON set when the body
// holds what a scheme cannot.
bool import_body(pugi::xml_node fbd, const PouInterface& iface, const TypeLookup& lookup, editor::Scheme& scheme,
                 std::string& reason);

}  // namespace zelta::interop::plcopen
