// SPDX-License-Identifier: Apache-2.0
#include "interop/plcopen/export.h"

#include <pugixml.hpp>

#include <set>
#include <sstream>

#include "core/code_page.h"
#include "editor/document/builtin_types.h"
#include "interop/plcopen/execution_order.h"
#include "interop/plcopen/iec_names.h"
#include "library/standard_blocks.h"
#include "platform/version.h"

namespace zelta::interop::plcopen {

namespace {

using editor::PrototypeTable;
using editor::Scheme;

constexpr char kNamespace[] = "http://www.plcopen.org/xml/tc6_0201";

// Scheme strings are held in code page 1251 and converted to UTF-8 as they go into the XML.
std::string utf8(const std::string& cp1251) { return cp1251_to_utf8(cp1251); }

bool is_builtin(const PrototypeTable& types, const std::string& type) {
  // A type missing from TYPES finds -1 and counts as not built-in.
  const int slot = types.find(type);
  return slot >= 0 && slot <= editor::kLastBuiltinSlot;
}

// A user block type: one written as a POU of its own.
bool is_user_type(const PrototypeTable& types, const std::string& type) {
  // A type missing from TYPES also passes this test, which is why collect_user_types looks it up
  // first.
  return !is_builtin(types, type) && library::find_standard_block(type) == nullptr;
}

// The formal names of a placed block's pins.
struct PinNames {
  std::vector<std::string> inputs, outputs;
};

// Built-in types name their inputs by position and pin count and have a single output; standard
// blocks take their pin lists from the library; any other type takes the names of its own scheme's
// inputs and outputs, converted to UTF-8.
PinNames pin_names(const PrototypeTable& types, const Scheme& s, const editor::Block& block) {
  PinNames names;
  const std::string type = s.name(block.type);
  const int pins = static_cast<int>(block.pins.size());
  if (is_builtin(types, type)) {
    for (int j = 0; j < pins; ++j) names.inputs.push_back(builtin_input_name(type, j, pins));
    names.outputs.push_back(kFunctionOutput);
    return names;
  }
  if (const library::StandardBlock* fb = library::find_standard_block(type)) {
    for (const library::BlockPin& pin : fb->inputs) names.inputs.push_back(pin.name);
    for (const library::BlockPin& pin : fb->outputs) names.outputs.push_back(pin.name);
  } else {
    // collect_user_types has found every placed type before a body is written, so find does not
    // return -1 here.
    const Scheme& t = *types.slots[static_cast<std::size_t>(types.find(type))];
    for (const editor::Input& in : t.inputs) names.inputs.push_back(utf8(t.name(in.name)));
    for (const editor::Output& out : t.outputs) names.outputs.push_back(utf8(t.name(out.name)));
  }
  // A pin the type leaves unnamed gets a name it can be found by again.
  for (std::size_t j = 0; j < names.inputs.size(); ++j) {
    // An unnamed third input becomes IN3, and an unnamed first output becomes OUT1.
    if (names.inputs[j].empty()) names.inputs[j] = "IN" + std::to_string(j + 1);
  }
  for (std::size_t k = 0; k < names.outputs.size(); ++k) {
    if (names.outputs[k].empty()) names.outputs[k] = "OUT" + std::to_string(k + 1);
  }
  // Cut or padded to the placed pin count so that block() can index every pin; the padding stays
  // empty because it comes after the renaming.
  names.inputs.resize(block.pins.size(), "");
  return names;
}

void write_type(pugi::xml_node parent, const std::string& y7_type) {
  pugi::xml_node type = parent.append_child("type");
  // Elementary types become an element of their own name, written unconverted; any other type
  // becomes a derived reference by its UTF-8 name.
  if (is_plcopen_elementary(y7_type)) {
    type.append_child(y7_type.c_str());
  } else {
    type.append_child("derived").append_attribute("name") = utf8(y7_type).c_str();
  }
}

void write_variable(pugi::xml_node list, const std::string& name, const std::string& y7_type) {
  pugi::xml_node v = list.append_child("variable");
  v.append_attribute("name") = name.c_str();
  write_type(v, y7_type);
}

void write_position(pugi::xml_node parent, const char* tag, int x, int y) {
  pugi::xml_node p = parent.append_child(tag);
  // Grid cells times kScale, the same factor write_header declares as the scaling.
  p.append_attribute("x") = x * kScale;
  p.append_attribute("y") = y * kScale;
}

// A constant's text as a literal of its type: INT#5, T#2s as it is.
std::string literal_of(const Scheme& s, const editor::Constant& c) {
  std::string text = utf8(s.name(c.text));
  // A leading '=' is dropped; text that already holds '#', or that has no type, stays as it is, so
  // INT and 5 give INT#5 while T#2s is kept.
  if (!text.empty() && text[0] == '=') text.erase(0, 1);
  const std::string type = utf8(s.name(c.type));
  if (text.find('#') != std::string::npos || type.empty()) return text;
  return type + "#" + text;
}

class BodyWriter {
 public:
  BodyWriter(const Scheme& s, const PrototypeTable& types) : s_(s) {
    // Local ids run in one sequence from 1: inputs, constants, blocks, outputs, temp writers, temp
    // readers; with 2 inputs, 1 constant, 3 blocks, 1 output and 1 temp they are 1-2, 3, 4-6, 7, 8
    // and 9.
    std::size_t id = 1;
    input_id_ = id;
    id += s.inputs.size();
    constant_id_ = id;
    id += s.constants.size();
    block_id_ = id;
    id += s.blocks.size();
    output_id_ = id;
    id += s.outputs.size();
    temp_write_id_ = id;
    id += s.temps.size();
    temp_read_id_ = id;
    // Pin names are worked out once per block and indexed like s.blocks, for both the block's own
    // variables and every connection that reads its outputs.
    for (const editor::Block& b : s.blocks) pins_.push_back(pin_names(types, s, b));
  }

  void write(pugi::xml_node fbd) {
    for (std::size_t i = 0; i < s_.inputs.size(); ++i) {
      const editor::Input& in = s_.inputs[i];
      in_variable(fbd, input_id_ + i, in.x, in.y, utf8(s_.name(in.name)));
    }
    for (std::size_t c = 0; c < s_.constants.size(); ++c) {
      const editor::Constant& k = s_.constants[c];
      in_variable(fbd, constant_id_ + c, k.x, k.y, literal_of(s_, k));
    }
    // One number per block, indexed like s.blocks.
    const std::vector<int> order = block_execution_order(s_);
    for (std::size_t b = 0; b < s_.blocks.size(); ++b) block(fbd, b, order[b]);
    for (std::size_t o = 0; o < s_.outputs.size(); ++o) {
      const editor::Output& out = s_.outputs[o];
      out_variable(fbd, output_id_ + o, out.x, out.y, utf8(s_.name(out.name)), out.source);
    }
    // A temp variable is written once and read wherever it is used; it has
    // no place on the grid, so both stand at the top left.
    for (std::size_t t = 0; t < s_.temps.size(); ++t) {
      // The writer takes the temp's source; consumers connect to the matching reader through
      // temp_read_id_.
      out_variable(fbd, temp_write_id_ + t, 0, 0, utf8(s_.name(s_.temps[t].name)), s_.temps[t].source);
    }
    for (std::size_t t = 0; t < s_.temps.size(); ++t) {
      in_variable(fbd, temp_read_id_ + t, 0, 0, utf8(s_.name(s_.temps[t].name)));
    }
  }

 private:
  void in_variable(pugi::xml_node fbd, std::size_t id, int x, int y, const std::string& expression) {
    pugi::xml_node v = fbd.append_child("inVariable");
    v.append_attribute("localId") = id;
    write_position(v, "position", x, y);
    v.append_child("connectionPointOut");
    v.append_child("expression").text() = expression.c_str();
  }

  void out_variable(pugi::xml_node fbd, std::size_t id, int x, int y, const std::string& expression,
                    const SourceRef& source) {
    pugi::xml_node v = fbd.append_child("outVariable");
    v.append_attribute("localId") = id;
    write_position(v, "position", x, y);
    // The negated attribute is added only for an inverted link.
    if (connect(v, source)) v.append_attribute("negated") = true;
    v.append_child("expression").text() = expression.c_str();
  }

  void block(pugi::xml_node fbd, std::size_t b, int order) {
    const editor::Block& block = s_.blocks[b];
    pugi::xml_node node = fbd.append_child("block");
    node.append_attribute("localId") = block_id_ + b;
    node.append_attribute("typeName") = utf8(s_.name(block.type)).c_str();
    node.append_attribute("instanceName") = utf8(s_.name(block.name)).c_str();
    node.append_attribute("executionOrderId") = order;
    write_position(node, "position", block.x, block.y);
    pugi::xml_node inputs = node.append_child("inputVariables");
    for (std::size_t j = 0; j < block.pins.size(); ++j) {
      pugi::xml_node v = inputs.append_child("variable");
      // pin_names sized the inputs to block.pins, so j is always in range.
      v.append_attribute("formalParameter") = pins_[b].inputs[j].c_str();
      if (connect(v, block.pins[j])) v.append_attribute("negated") = true;
    }
    node.append_child("inOutVariables");
    pugi::xml_node outputs = node.append_child("outputVariables");
    for (const std::string& name : pins_[b].outputs) {
      pugi::xml_node v = outputs.append_child("variable");
      v.append_attribute("formalParameter") = name.c_str();
      // Each output point stays empty; consumers refer to it through the block's id and this
      // formal name.
      v.append_child("connectionPointOut");
    }
  }

  // Appends the connection point of a consumer fed by REF; true when the
  // link is inverted.
  bool connect(pugi::xml_node consumer, const SourceRef& ref) {
    // The point is appended before the source is resolved, so an unconnected consumer still gets
    // an empty connectionPointIn.
    pugi::xml_node point = consumer.append_child("connectionPointIn");
    std::size_t id = 0;
    std::string formal;
    // The input, constant and temp kinds are tried first; any other kind is taken as a block
    // index, and a source past its list or past its block's outputs counts as unconnected.
    if (ref.kind == kSourceInput && ref.index < s_.inputs.size()) {
      id = input_id_ + ref.index;
    } else if (ref.kind == kSourceConstant && ref.index < s_.constants.size()) {
      id = constant_id_ + ref.index;
    } else if (ref.kind == kSourceTemp && ref.index < s_.temps.size()) {
      id = temp_read_id_ + ref.index;
    } else if (ref.kind < s_.blocks.size() && ref.index < pins_[ref.kind].outputs.size()) {
      id = block_id_ + ref.kind;
      // Only a block source names the output it comes from.
      formal = pins_[ref.kind].outputs[ref.index];
    } else {
      return false;  // unconnected
    }
    pugi::xml_node connection = point.append_child("connection");
    connection.append_attribute("refLocalId") = id;
    if (!formal.empty()) connection.append_attribute("formalParameter") = formal.c_str();
    // An unconnected source returned false above, whatever its mode.
    return ref.mode == kLinkInverted;
  }

  const Scheme& s_;
  std::vector<PinNames> pins_;
  std::size_t input_id_, constant_id_, block_id_, output_id_, temp_write_id_, temp_read_id_;
};

void write_interface(pugi::xml_node pou, const Scheme& s, const PrototypeTable& types) {
  pugi::xml_node iface = pou.append_child("interface");
  // An empty input or output list writes no section at all.
  if (!s.inputs.empty()) {
    pugi::xml_node list = iface.append_child("inputVars");
    // The type is passed in the code page; write_type converts only derived names.
    for (const editor::Input& in : s.inputs) write_variable(list, utf8(s.name(in.name)), s.name(in.type));
  }
  if (!s.outputs.empty()) {
    pugi::xml_node list = iface.append_child("outputVars");
    for (const editor::Output& out : s.outputs) write_variable(list, utf8(s.name(out.name)), s.name(out.type));
  }
  // Temp variables, then one instance variable per named function block
  // instance, so other tools find the instances' state.
  std::set<std::string> declared;
  pugi::xml_node locals;
  // Empty names and names already declared are skipped, so a temp and an instance of the same name
  // give one variable; localVars is created on the first declaration only.
  auto local = [&](const std::string& name, const std::string& type) {
    if (name.empty() || !declared.insert(name).second) return;
    if (!locals) locals = iface.append_child("localVars");
    write_variable(locals, utf8(name), type);
  };
  for (const editor::TempVar& t : s.temps) local(s.name(t.name), s.name(t.type));
  for (const editor::Block& b : s.blocks) {
    const std::string type = s.name(b.type);
    // Built-in blocks get no instance variable; standard and user blocks are declared as variables
    // of their block type.
    if (!is_builtin(types, type)) local(s.name(b.name), type);
  }
}

void write_pou(pugi::xml_node pous, const Scheme& s, const std::string& name, const PrototypeTable& types) {
  pugi::xml_node pou = pous.append_child("pou");
  pou.append_attribute("name") = name.c_str();
  // Every POU, the exported scheme and each user type alike, is written as a function block.
  pou.append_attribute("pouType") = "functionBlock";
  write_interface(pou, s, types);
  BodyWriter(s, types).write(pou.append_child("body").append_child("FBD"));
}

void write_header(pugi::xml_node project, const std::string& name) {
  pugi::xml_node file = project.append_child("fileHeader");
  file.append_attribute("companyName") = "Zelta";
  file.append_attribute("productName") = "Zelta";
  file.append_attribute("productVersion") = kVersion;
  // A fixed time keeps the file the same for the same scheme, for version
  // control.
  file.append_attribute("creationDateTime") = "2000-01-01T00:00:00";
  pugi::xml_node content = project.append_child("contentHeader");
  content.append_attribute("name") = name.c_str();
  pugi::xml_node coordinates = content.append_child("coordinateInfo");
  // Each language gets the same scaling, matching write_position.
  for (const char* language : {"fbd", "ld", "sfc"}) {
    pugi::xml_node scaling = coordinates.append_child(language).append_child("scaling");
    scaling.append_attribute("x") = kScale;
    scaling.append_attribute("y") = kScale;
  }
}

// Collects SCHEME's user block types, each once, those they place first.
bool collect_user_types(const Scheme& s, const PrototypeTable& types, std::vector<std::string>& order,
                        std::set<std::string>& seen, std::string& error) {
  // Depth first: a type's own user types are appended before it, so when the scheme places A and A
  // places B the order is B, A.
  for (const editor::Block& b : s.blocks) {
    const std::string type = s.name(b.type);
    // A type missing from TYPES fails the whole export with this error.
    if (types.find(type) < 0) {
      error = "no block type " + utf8(type) + " in the library";
      return false;
    }
    // SEEN keeps each type to one entry and stops the recursion when a type comes round again.
    if (!is_user_type(types, type) || !seen.insert(type).second) continue;
    const Scheme& t = *types.slots[static_cast<std::size_t>(types.find(type))];
    if (!collect_user_types(t, types, order, seen, error)) return false;
    order.push_back(type);
  }
  return true;
}

}  // namespace

bool export_project(const Scheme& scheme, const std::string& name, const PrototypeTable& types, std::string& xml,
                    std::string& error) {
  std::vector<std::string> user_types;
  // SEEN starts with the POU's own name in the code page (the name as given when it cannot be
  // converted), so a block of that type is not written as a second POU.
  std::set<std::string> seen{utf8_to_cp1251(name).value_or(name)};
  // On failure XML is left untouched.
  if (!collect_user_types(scheme, types, user_types, seen, error)) return false;

  pugi::xml_document doc;
  pugi::xml_node project = doc.append_child("project");
  project.append_attribute("xmlns") = kNamespace;
  write_header(project, name);
  pugi::xml_node type_section = project.append_child("types");
  type_section.append_child("dataTypes");
  pugi::xml_node pous = type_section.append_child("pous");
  // The scheme's own POU comes first, then the user types in collected order.
  write_pou(pous, scheme, name, types);
  for (const std::string& type : user_types) {
    // Collected names are in the code page, so each is converted for the POU name.
    write_pou(pous, *types.slots[static_cast<std::size_t>(types.find(type))], utf8(type), types);
  }
  // Empty instances and configurations sections complete the project.
  project.append_child("instances").append_child("configurations");

  std::ostringstream out;
  // Saved with a two-space indent as UTF-8, the encoding the converted names were written in.
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  xml = out.str();
  return true;
}

}  // namespace zelta::interop::plcopen
