// SPDX-License-Identifier: Apache-2.0
#include "interop/plcopen/import.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>

#include "core/code_page.h"
#include "editor/document/builtin_types.h"
#include "editor/document/library.h"
#include "editor/document/text_1251.h"
#include "interop/plcopen/iec_names.h"
#include "interop/plcopen/import_body.h"
#include "library/standard_blocks.h"

namespace zelta::interop::plcopen {

namespace {

// The xmlns value the root element must carry exactly.
constexpr char kNamespace[] = "http://www.plcopen.org/xml/tc6_0201";
// The most inputs an extensible built-in may be placed with.
constexpr int kMaxFunctionInputs = 8;

int line_of(std::string_view xml, std::ptrdiff_t offset) {
  if (offset < 0) return 1;
  const auto end = xml.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(xml.size()));
  return 1 + static_cast<int>(std::count(xml.begin(), end, '\n'));
}

// Returns the name of the first element child of any <body>, passing over documentation and
// addData. It returns empty when there is none, which read_interface reports as "it has no body".
std::string body_language(pugi::xml_node pou) {
  for (pugi::xml_node body : pou.children("body")) {
    for (pugi::xml_node language : body.children()) {
      if (language.type() == pugi::node_element && std::string_view(language.name()) != "documentation" &&
          std::string_view(language.name()) != "addData")
        return language.name();
    }
  }
  return {};
}

// Reads every POU in two passes. The first reads each interface, so the pins of any POU are known
// before its body is read. The second converts each body, converting a placed POU of the file
// first when a body needs it. state_ marks which POUs are waiting, busy or done, which is how
// lookup detects cycles.
class ProjectReader {
 public:
  ProjectReader(const editor::PrototypeTable& library, ImportResult& result) : library_(library), result_(result) {
    editor::add_builtin_types(builtins_);
  }

  // index_ and nodes_ are filled for all POUs before any interface or body is read. This lets
  // is_function_block and lookup find a POU that appears later in the file.
  void read(pugi::xml_node pous) {
    for (pugi::xml_node pou : pous.children("pou")) {
      ImportedPou imported;
      imported.name = pou.attribute("name").as_string();
      // If two POUs share a name, index_ keeps the later one.
      index_[imported.name] = result_.pous.size();
      result_.pous.push_back(std::move(imported));
      nodes_.push_back(pou);
    }
    interfaces_.resize(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) read_interface(i);
    state_.assign(nodes_.size(), State::waiting);
    // Conversions start only after every interface is read, because type_of_pou reads interfaces_
    // of POUs not yet converted.
    for (std::size_t i = 0; i < nodes_.size(); ++i) convert(i);
  }

 private:
  // waiting: not yet converted; busy: its conversion is under way, so meeting it again from lookup
  // means a cycle; done: finished, whether ok or skipped.
  enum class State { waiting, busy, done };

  ImportedPou& pou(std::size_t i) { return result_.pous[i]; }

  // Only the first reason is kept; later calls just mark the POU not ok.
  void skip(std::size_t i, std::string why) {
    if (pou(i).reason.empty()) pou(i).reason = std::move(why);
    pou(i).ok = false;
  }

  // The Y7 type of a variable's <type>; empty when refused (I is skipped).
  std::string variable_type(std::size_t i, const std::string& variable, pugi::xml_node type, bool& instance) {
    // Sets INSTANCE only for a derived type that names a function block.
    instance = false;
    const pugi::xml_node element = type.first_child();
    std::string name = element.name();
    // A derived name that is no function block falls through to the refusal below and is reported
    // under that name.
    if (name == "derived") {
      name = element.attribute("name").as_string();
      if (is_function_block(name)) {
        instance = true;
        return editor::utf8_to_1251_lossy(name);
      }
    } else {
      const ImportedType mapped = imported_type(name);
      // Widened types are accepted with a warning, e.g. "x: SINT read as INT".
      if (mapped.fit == TypeFit::widened) pou(i).warnings.push_back(variable + ": " + name + " read as " + mapped.y7);
      if (mapped.fit != TypeFit::refused) return mapped.y7;
    }
    // string and wstring are reported upper-case; other refused names as the file spells them, or
    // "?" when <type> has no element.
    if (name == "string" || name == "wstring") name = upper(name);
    skip(i, "variable " + variable + " has type " + (name.empty() ? "?" : name) + ", which Y7 has not");
    return {};
  }

  static std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
  }

  // A name is a function block when it is a standard block, a POU of the file whose pouType is not
  // "function", or a library scheme stored after the built-in slots.
  bool is_function_block(const std::string& name) const {
    if (library::find_standard_block(name)) return true;
    const auto found = index_.find(name);
    if (found != index_.end())
      return std::string_view(nodes_[found->second].attribute("pouType").as_string()) != "function";
    const int slot = library_.find(editor::utf8_to_1251_lossy(name));
    return slot > editor::kLastBuiltinSlot;
  }

  // Each variable goes to the interface's instances when its type is a function block, to
  // constants when the list is marked constant, and otherwise to INTO.
  void read_list(std::size_t i, pugi::xml_node list, std::vector<Variable>& into) {
    for (pugi::xml_node v : list.children("variable")) {
      Variable var;
      var.name = v.attribute("name").as_string();
      bool instance = false;
      var.type = variable_type(i, var.name, v.child("type"), instance);
      // A refused type stops this list; variable_type has already marked the POU skipped.
      if (var.type.empty()) return;
      // Only a simpleValue initial value is read; any other form leaves it empty.
      var.initial = v.child("initialValue").child("simpleValue").attribute("value").as_string();
      if (instance) {
        interfaces_[i].instances.push_back(var);
      } else if (list.attribute("constant").as_bool()) {
        interfaces_[i].constants.push_back(var);
      } else {
        into.push_back(var);
      }
    }
  }

  void read_interface(std::size_t i) {
    PouInterface& iface = interfaces_[i];
    iface.name = pou(i).name;
    const pugi::xml_node node = nodes_[i];
    const std::string language = body_language(node);
    // skip returns nothing, so return skip(...) simply ends the interface read with the POU marked
    // skipped.
    if (language.empty()) return skip(i, "it has no body");
    if (language != "FBD") return skip(i, "its body is in " + language + ", not FBD");
    const pugi::xml_node declared = node.child("interface");
    for (pugi::xml_node list : declared.children()) {
      const std::string_view kind = list.name();
      if (kind == "inputVars") {
        read_list(i, list, iface.inputs);
      } else if (kind == "outputVars") {
        read_list(i, list, iface.outputs);
      } else if (kind == "localVars" || kind == "tempVars") {
        read_list(i, list, iface.locals);
      } else if (kind == "externalVars" || kind == "globalVars") {
        read_list(i, list, iface.externals);
      } else if (kind == "inOutVars") {
        // The POU is marked skipped, but the loop goes on so the other lists are still read.
        skip(i, "it has VAR_IN_OUT variables, which a scheme has not");
      }
    }
    // A function's returnType becomes an output named OUT, inserted first so that it is output pin
    // 0 like a built-in's.
    const pugi::xml_node result = declared.child("returnType");
    if (result) {
      bool instance = false;
      const std::string type = variable_type(i, kFunctionOutput, result, instance);
      if (!type.empty()) iface.outputs.insert(iface.outputs.begin(), Variable{kFunctionOutput, type, {}});
    }
  }

  // A POU's interface as a block sees it.
  BlockType type_of_pou(std::size_t i) const {
    BlockType type;
    type.name = editor::utf8_to_1251_lossy(pou(i).name);
    for (const Variable& v : interfaces_[i].inputs) type.inputs.push_back(v.name);
    for (const Variable& v : interfaces_[i].outputs) type.outputs.push_back(v.name);
    return type;
  }
  const ImportedPou& pou(std::size_t i) const { return result_.pous[i]; }

  // Returns true when NAME is a built-in, possibly after a typed suffix is cut off (ADD_INT
  // becomes ADD). A true return with REASON set means the built-in was found but refused. A name
  // that still contains _TO_ after the cut is not taken as a built-in.
  bool builtin_type(std::string name, int inputs, BlockType& type, std::string& reason) const {
    if (builtins_.find(name) < 0) {
      // Typed names of overloaded functions (ADD_INT) are the function.
      const std::size_t cut = name.rfind('_');
      if (cut == std::string::npos || !is_y7_elementary(name.substr(cut + 1))) return false;
      name.resize(cut);
      if (builtins_.find(name) < 0 || name.find("_TO_") != std::string::npos) return false;
    }
    const editor::Scheme& prototype = *builtins_.slots[static_cast<std::size_t>(builtins_.find(name))];
    int pins = static_cast<int>(prototype.inputs.size());
    // An extensible built-in gets as many pins as the placed block has inputs, at least one; ADD
    // with 3 inputs gets IN1, IN2, IN3.
    if (builtin_is_extensible(name)) {
      if (inputs > kMaxFunctionInputs) {
        reason = name + " with " + std::to_string(inputs) + " inputs: a built-in takes at most " +
                 std::to_string(kMaxFunctionInputs);
        // Returning true with a reason makes lookup stop here and fail, rather than search the
        // other sources.
        return true;
      }
      pins = std::max(inputs, 1);
    }
    type.name = name;
    type.builtin = true;
    for (int j = 0; j < pins; ++j) type.inputs.push_back(builtin_input_name(name, j, pins));
    type.outputs.push_back(kFunctionOutput);
    return true;
  }

  // Searches built-ins first, then standard function blocks, then POUs of the file, then the
  // library; the first match wins.
  bool lookup(std::size_t placing, const std::string& name, int inputs, BlockType& type, std::string& reason) {
    if (builtin_type(name, inputs, type, reason)) return reason.empty();
    if (const library::StandardBlock* fb = library::find_standard_block(name)) {
      type.name = name;
      for (const library::BlockPin& pin : fb->inputs) type.inputs.push_back(pin.name);
      for (const library::BlockPin& pin : fb->outputs) type.outputs.push_back(pin.name);
      return true;
    }
    const auto found = index_.find(name);
    if (found != index_.end()) {
      const std::size_t i = found->second;
      // A POU that places itself is refused before convert is called, since it is already busy.
      if (i == placing) {
        reason = "it places itself";
        return false;
      }
      // Converts the placed POU first. If it is already busy, convert returns at once and the
      // state stays busy, which reveals a cycle.
      convert(i);
      if (state_[i] == State::busy) {
        reason = "it places " + name + ", which places it in turn";
        return false;
      }
      if (!pou(i).ok) {
        reason = "it places " + name + ", which was skipped";
        return false;
      }
      // The block's pins come from the placed POU's interface.
      type = type_of_pou(i);
      return true;
    }
    const int slot = library_.find(editor::utf8_to_1251_lossy(name));
    // Slots up to kLastBuiltinSlot hold the built-ins, which builtin_type has already handled;
    // only later slots are library schemes.
    if (slot > editor::kLastBuiltinSlot) {
      const editor::Scheme& t = *library_.slots[static_cast<std::size_t>(slot)];
      // Library pin names are stored in code page 1251 and are converted to UTF-8 to match the
      // other sources. The type name is kept as stored.
      type.name = t.name(0);
      for (const editor::Input& in : t.inputs) type.inputs.push_back(cp1251_to_utf8(t.name(in.name)));
      for (const editor::Output& out : t.outputs) type.outputs.push_back(cp1251_to_utf8(t.name(out.name)));
      return true;
    }
    reason = "block type " + name +
             " is neither a built-in, a standard function block, a POU of the file nor a scheme of the -L folders";
    return false;
  }

  // Runs at most once per POU. A POU already skipped while its interface was read still ends up
  // done, without a scheme.
  void convert(std::size_t i) {
    if (state_[i] != State::waiting) return;
    state_[i] = State::busy;
    if (pou(i).reason.empty()) {
      const pugi::xml_node fbd = nodes_[i].child("body").child("FBD");
      // The lookup is bound to this POU's index so that lookup can detect self-placement and
      // cycles.
      const TypeLookup lookup = [this, i](const std::string& name, int inputs, BlockType& type, std::string& reason) {
        return this->lookup(i, name, inputs, type, reason);
      };
      std::string reason;
      pou(i).ok = import_body(fbd, interfaces_[i], lookup, pou(i).scheme, reason);
      if (!pou(i).ok) skip(i, reason);
    }
    state_[i] = State::done;
  }

  const editor::PrototypeTable& library_;
  ImportResult& result_;
  editor::PrototypeTable builtins_;
  std::map<std::string, std::size_t> index_;
  std::vector<pugi::xml_node> nodes_;
  std::vector<PouInterface> interfaces_;
  std::vector<State> state_;
};

}  // namespace

// Fails with error_line and error when the XML is malformed, when the root is not a project in the
// expected namespace, or when <types><pous> is missing. Otherwise it marks the result readable and
// reports each POU on its own.
ImportResult import_project(std::string_view xml, const editor::PrototypeTable& library) {
  ImportResult result;
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    // parsed.offset is the byte offset where parsing failed, turned into a line here.
    result.error_line = line_of(xml, parsed.offset);
    result.error = std::string("not well-formed XML: ") + parsed.description();
    return result;
  }
  const pugi::xml_node project = doc.document_element();
  if (std::string_view(project.name()) != "project" ||
      std::string_view(project.attribute("xmlns").as_string()) != kNamespace) {
    // offset_debug gives the element's byte offset in the source text.
    result.error_line = line_of(xml, project.offset_debug());
    result.error = "not a PLCopen XML 2.01 project (the root is no <project> of " + std::string(kNamespace) + ")";
    return result;
  }
  const pugi::xml_node pous = project.child("types").child("pous");
  if (!pous) {
    result.error_line = line_of(xml, project.offset_debug());
    result.error = "the project has no <types><pous>";
    return result;
  }
  result.readable = true;
  // The reader writes straight into result and is discarded afterwards.
  ProjectReader(library, result).read(pous);
  return result;
}

}  // namespace zelta::interop::plcopen
