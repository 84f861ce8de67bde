// SPDX-License-Identifier: Apache-2.0
#include "interop/plcopen/import_body.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

#include "editor/document/text_1251.h"
#include "interop/plcopen/iec_names.h"
#include "interop/plcopen/placement.h"

namespace zelta::interop::plcopen {

namespace {

using editor::Scheme;

// Width in cells given to an input, constant or output when boxes are moved apart.
constexpr int kVariableWidth = 3;
// Width in cells given to a block when boxes are moved apart.
constexpr int kBlockWidth = 5;

// Connectors chained through continuations deeper than this form a loop.
constexpr int kMaxChain = 64;

// Only ASCII letters are folded; any other byte is unchanged, so names compare case-insensitively
// only in ASCII.
std::string upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Strips spaces, tabs and line breaks from both ends; all-blank text gives empty.
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// IEC identifiers ignore case.
int find_variable(const std::vector<Variable>& list, const std::string& name) {
  // A linear search that returns the first case-insensitive match, or -1.
  const std::string wanted = upper_ascii(name);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (upper_ascii(list[i].name) == wanted) return static_cast<int>(i);
  }
  return -1;
}

struct Literal {
  std::string text, type;
};

// An optional sign must be followed by a digit, so ".5" and "+" are refused. strtod must consume
// the whole text, so "12abc" is refused while "1e3" is accepted.
bool is_number(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (text.empty() || !(text[0] >= '0' && text[0] <= '9')) return false;
  char* end = nullptr;
  const std::string copy(text);
  std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size();
}

// A literal Y7 can hold: TRUE/FALSE, a duration, a number, or one of those
// typed with a type Y7 keeps or widens. Nothing for anything else.
std::optional<Literal> literal_of(const std::string& text) {
  const std::string upper = upper_ascii(text);
  // TRUE and FALSE keep the file's spelling.
  if (upper == "TRUE" || upper == "FALSE") return Literal{text, "BOOL"};
  // TIME#2 is how a plain number of seconds goes out (Zelta's own TIME form).
  if (upper.starts_with("TIME#") && is_number(text.substr(5))) return Literal{text.substr(5), "TIME"};
  // Any other duration keeps its whole text, prefix included, e.g. "T#1s".
  if (upper.starts_with("T#") || upper.starts_with("TIME#")) return Literal{text, "TIME"};
  const std::size_t hash = text.find('#');
  // A typed literal such as "SINT#5" resolves as follows. SINT is widened to INT, and the inner
  // "5" is read recursively, giving text "5" with type INT. A refused type prefix, or an inner
  // value that is a duration, gives nothing.
  if (hash != std::string::npos) {
    const ImportedType type = imported_type(upper.substr(0, hash));
    if (type.fit == TypeFit::refused) return std::nullopt;
    const std::optional<Literal> value = literal_of(text.substr(hash + 1));
    if (!value || value->type == "TIME") return std::nullopt;
    return Literal{value->text, type.y7};
  }
  if (!is_number(text)) return std::nullopt;
  // A decimal point or exponent makes it LREAL.
  if (text.find_first_of(".eE") != std::string::npos) return Literal{text, "LREAL"};
  // An integer whose magnitude is at most 32767 is INT, any larger one DINT; "40000" is DINT.
  return Literal{text, std::abs(std::atof(text.c_str())) <= 32767 ? "INT" : "DINT"};
}

// Builds one scheme from an FBD body in stages that share the maps below. The first refusal stops
// the rest and leaves its reason.
class BodyReader {
 public:
  BodyReader(const PouInterface& iface, const TypeLookup& lookup, Scheme& s, std::string& reason)
      : iface_(iface), lookup_(lookup), s_(s), reason_(reason) {}

  bool read(pugi::xml_node fbd) {
    // Name 0 is pushed first so that it is the POU's name.
    s_.names.push_back(editor::utf8_to_1251_lossy(iface_.name));
    // The order matters. write_sinks and link_pins resolve sources through block_index_ and
    // constant_index_, which place_blocks and read_values fill. arrange needs every placement
    // done.
    return collect(fbd) && declare() && place_blocks() && read_values() && write_sinks() && link_pins() && arrange();
  }

 private:
  bool refuse(std::string why) {
    if (reason_.empty()) reason_ = std::move(why);
    return false;
  }

  static std::pair<int, int> cells(pugi::xml_node element) {
    const pugi::xml_node p = element.child("position");
    // Divides by kScale and rounds, then clamps to 0..255 to fit the byte coordinates; x=47 gives
    // cell 5, x=3000 gives 255.
    auto cell = [](double v) { return static_cast<int>(std::clamp(std::lround(v / kScale), 0L, 255L)); };
    return {cell(p.attribute("x").as_double()), cell(p.attribute("y").as_double())};
  }

  bool collect(pugi::xml_node fbd) {
    for (pugi::xml_node e : fbd.children()) {
      if (e.type() != pugi::node_element) continue;
      const std::string kind = e.name();
      if (kind == "comment") continue;
      // Jumps, labels and returns are refused by name.
      if (kind == "jump" || kind == "label" || kind == "return") return refuse("its body holds a " + kind);
      if (kind != "block" && kind != "inVariable" && kind != "outVariable" && kind != "inOutVariable" &&
          kind != "connector" && kind != "continuation") {
        return refuse("its body holds a " + kind + ", which a scheme has not");
      }
      // A missing localId reads as 0, so two elements without one count as a duplicate.
      const unsigned long long id = e.attribute("localId").as_ullong();
      if (!elements_.emplace(id, e).second) return refuse("two elements share localId " + std::to_string(id));
      order_.push_back(e);
    }
    return true;
  }

  // Returns the index of the name in the scheme's name table, adding it when absent.
  std::uint16_t name(const std::string& utf8) { return editor::find_or_add_name(s_, editor::utf8_to_1251_lossy(utf8)); }

  bool declare() {
    // Externals are counted with the inputs because read_values turns each external that is read
    // into another input.
    if (iface_.inputs.size() + iface_.externals.size() > 255 || iface_.outputs.size() > 255 ||
        iface_.locals.size() > 255) {
      return refuse("it has more than 255 inputs, outputs or temp variables");
    }
    for (const Variable& v : iface_.inputs) editor::add_input(s_, editor::utf8_to_1251_lossy(v.name), v.type, 0, 0);
    for (const Variable& v : iface_.outputs) editor::add_output(s_, editor::utf8_to_1251_lossy(v.name), v.type, 0, 0);
    for (const Variable& v : iface_.locals) {
      editor::TempVar t;
      t.name = name(v.name);
      // The type is stored in the name table too.
      t.type = editor::find_or_add_name(s_, v.type);
      t.source = editor::kUnconnected;
      s_.temps.push_back(t);
    }
    // These per-variable records are sized now that the scheme's inputs, outputs and temps exist.
    input_placed_.assign(s_.inputs.size(), false);
    output_writer_.assign(s_.outputs.size(), pugi::xml_node());
    temp_writer_.assign(s_.temps.size(), pugi::xml_node());
    return true;
  }

  bool place_blocks() {
    for (pugi::xml_node e : order_) {
      if (std::string_view(e.name()) != "block") continue;
      // kMaxBlocks caps the number of blocks a scheme may hold.
      if (s_.blocks.size() >= static_cast<std::size_t>(kMaxBlocks)) {
        return refuse("it holds more than " + std::to_string(kMaxBlocks) + " blocks");
      }
      const std::string type_name = e.attribute("typeName").as_string();
      // The count of input variables lets an extensible built-in get exactly that many pins.
      const int inputs = static_cast<int>(std::distance(e.child("inputVariables").children("variable").begin(),
                                                        e.child("inputVariables").children("variable").end()));
      BlockType type;
      std::string why;
      if (!lookup_(type_name, inputs, type, why)) return refuse(why);
      editor::Block block;
      block.type = editor::find_or_add_name(s_, type.name);
      std::string instance = e.attribute("instanceName").as_string();
      // An unnamed instance takes the type name plus its 1-based position, e.g. the third block,
      // of type ADD, becomes ADD3.
      if (instance.empty()) instance = type_name + std::to_string(s_.blocks.size() + 1);
      block.name = name(instance);
      const auto [x, y] = cells(e);
      block.x = static_cast<std::uint8_t>(x);
      block.y = static_cast<std::uint8_t>(y);
      block.pins.assign(type.inputs.size(), editor::kUnconnected);
      // The output count is capped at 255 to fit a byte.
      block.output_count = static_cast<std::uint8_t>(std::min<std::size_t>(type.outputs.size(), 255));
      // Lets producer turn a connection's refLocalId into the block index.
      block_index_[e.attribute("localId").as_ullong()] = s_.blocks.size();
      s_.blocks.push_back(block);
      types_.push_back(type);
      nodes_.push_back(e);
    }
    return true;
  }

  // Inputs read, constants and literals: the elements that give values.
  bool read_values() {
    for (pugi::xml_node e : order_) {
      const std::string_view kind = e.name();
      if (kind != "inVariable" && kind != "inOutVariable") continue;
      const std::string expression = trimmed(e.child_value("expression"));
      const auto [x, y] = cells(e);
      const int input = find_variable(iface_.inputs, expression);
      // An input read several times is placed where it is first read.
      if (input >= 0) {
        place_input(static_cast<std::size_t>(input), x, y);
        continue;
      }
      // Reads of locals and outputs give no record; variable_source resolves them when a
      // connection reaches them.
      if (find_variable(iface_.locals, expression) >= 0 || find_variable(iface_.outputs, expression) >= 0) continue;
      const int external = find_variable(iface_.externals, expression);
      // An external becomes an input the first time it is read, placed at that element; later
      // reads find it by name.
      if (external >= 0) {
        const Variable& v = iface_.externals[static_cast<std::size_t>(external)];
        int index = find_input(v.name);
        if (index < 0) {
          index = editor::add_input(s_, editor::utf8_to_1251_lossy(v.name), v.type, x, y);
          // Keeps input_placed_ the same length as s_.inputs.
          input_placed_.push_back(true);
        }
        continue;
      }
      std::optional<Literal> literal;
      const int constant = find_variable(iface_.constants, expression);
      // A named constant takes its value from its initial value but its type from its declaration,
      // already mapped to Y7. A constant declared SINT := 5 becomes "5" of type INT.
      if (constant >= 0) {
        const Variable& v = iface_.constants[static_cast<std::size_t>(constant)];
        literal = literal_of(v.initial);
        if (literal) literal->type = v.type;
      } else {
        literal = literal_of(expression);
      }
      if (!literal)
        return refuse("expression " + expression + " is neither a variable of the POU nor a literal a scheme can hold");
      // More than 255 constants is refused.
      if (s_.constants.size() >= 255) return refuse("it has more than 255 constants");
      // Recorded before add_constant, so the current size is the index the new constant gets.
      constant_index_[e.attribute("localId").as_ullong()] = s_.constants.size();
      editor::add_constant(s_, editor::utf8_to_1251_lossy(literal->text), literal->type, x, y);
    }
    return true;
  }

  int find_input(const std::string& utf8) const {
    // Compares names in code page 1251, case-insensitively in ASCII.
    const std::string wanted = upper_ascii(editor::utf8_to_1251_lossy(utf8));
    for (std::size_t i = 0; i < s_.inputs.size(); ++i) {
      if (upper_ascii(s_.name(s_.inputs[i].name)) == wanted) return static_cast<int>(i);
    }
    return -1;
  }

  void place_input(std::size_t i, int x, int y) {
    // Only the first placement counts.
    if (input_placed_[i]) return;
    input_placed_[i] = true;
    s_.inputs[i].x = static_cast<std::uint8_t>(x);
    s_.inputs[i].y = static_cast<std::uint8_t>(y);
  }

  // Outputs and temp variables: the elements that take values.
  bool write_sinks() {
    for (pugi::xml_node e : order_) {
      const std::string_view kind = e.name();
      if (kind != "outVariable" && kind != "inOutVariable") continue;
      const std::string expression = trimmed(e.child_value("expression"));
      const int output = find_variable(iface_.outputs, expression);
      // When an output and a local share a name, the output is the one written.
      const int temp = find_variable(iface_.locals, expression);
      pugi::xml_node* writer = output >= 0 ? &output_writer_[static_cast<std::size_t>(output)]
                               : temp >= 0 ? &temp_writer_[static_cast<std::size_t>(temp)]
                                           : nullptr;
      if (!writer)
        return refuse("expression " + expression + " is written, but is no output or local variable of the POU");
      // Each output or local may have only one writer.
      if (*writer) return refuse(expression + " is written more than once");
      *writer = e;
      // Only outputs take the writer's position; temps have none.
      if (output >= 0) {
        const auto [x, y] = cells(e);
        s_.outputs[static_cast<std::size_t>(output)].x = static_cast<std::uint8_t>(x);
        s_.outputs[static_cast<std::size_t>(output)].y = static_cast<std::uint8_t>(y);
      }
    }
    // Sources are resolved only after all writers are known, because a source may be an output
    // read back, which needs that output's writer.
    for (std::size_t o = 0; o < s_.outputs.size(); ++o) {
      if (output_writer_[o] && !source_of(output_writer_[o], s_.outputs[o].source)) return false;
    }
    for (std::size_t t = 0; t < s_.temps.size(); ++t) {
      if (temp_writer_[t] && !source_of(temp_writer_[t], s_.temps[t].source)) return false;
    }
    return true;
  }

  bool link_pins() {
    for (std::size_t b = 0; b < s_.blocks.size(); ++b) {
      const BlockType& type = types_[b];
      const int pins = static_cast<int>(type.inputs.size());
      for (pugi::xml_node v : nodes_[b].child("inputVariables").children("variable")) {
        const std::string formal = v.attribute("formalParameter").as_string();
        // A built-in resolves formals by its own naming scheme. Other types match the formal first
        // exactly, then case-insensitively. Failing both, the IN1..INn form is tried by position,
        // so IN1 means pin 0.
        int pin = type.builtin ? builtin_input_pin(type.name, formal, pins) : find_formal(type.inputs, formal);
        if (pin < 0 && !type.builtin) pin = builtin_input_pin("", formal, pins);
        if (pin < 0) return refuse("block " + type_label(b) + " has no input " + formal);
        // A formal named twice fills the same pin, and the later one wins.
        if (!source_of(v, s_.blocks[b].pins[static_cast<std::size_t>(pin)])) return false;
      }
    }
    return true;
  }

  std::string type_label(std::size_t b) const { return nodes_[b].attribute("typeName").as_string(); }

  static int find_formal(const std::vector<std::string>& names, const std::string& formal) {
    // An exact match is looked for first, so it wins over a case-insensitive one.
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == formal) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (upper_ascii(names[i]) == upper_ascii(formal)) return static_cast<int>(i);
    }
    return -1;
  }

  // The source of a consumer: its connectionPointIn's one connection, with
  // the consumer's own negation.
  bool source_of(pugi::xml_node consumer, SourceRef& ref, int depth = 0) {
    // Depth grows only through continuations and outputs read back, so a chain deeper than
    // kMaxChain is taken as a loop.
    if (depth > kMaxChain) return refuse("its connectors and continuations form a loop");
    const pugi::xml_node point = consumer.child("connectionPointIn");
    const auto connections = point.children("connection");
    const auto count = std::distance(connections.begin(), connections.end());
    // Fan-in is refused; a consumer may have at most one source.
    if (count > 1) return refuse("several connections meet at one input");
    // With no connection the consumer stays unconnected, which is allowed.
    ref = editor::kUnconnected;
    if (count == 0) return true;
    const pugi::xml_node connection = *connections.begin();
    if (!producer(connection, ref, depth)) return false;
    // The consumer's negation is applied after the producer's, so negations on both ends cancel.
    if (consumer.attribute("negated").as_bool()) invert(ref);
    return true;
  }

  // Toggles between direct and inverted, so applying it twice restores the link.
  static void invert(SourceRef& ref) { ref.mode = ref.mode == kLinkInverted ? kLinkDirect : kLinkInverted; }

  bool producer(pugi::xml_node connection, SourceRef& ref, int depth) {
    const unsigned long long id = connection.attribute("refLocalId").as_ullong();
    const auto found = elements_.find(id);
    if (found == elements_.end())
      return refuse("a connection names localId " + std::to_string(id) + ", which no element has");
    const pugi::xml_node e = found->second;
    const std::string_view kind = e.name();
    // A built-in's connection always means pin 0, OUT. Other types look the formal up among their
    // outputs, and an empty formal means pin 0.
    if (kind == "block") {
      const std::size_t b = block_index_.at(id);
      const std::string formal = connection.attribute("formalParameter").as_string();
      int pin = 0;
      if (!formal.empty() && !types_[b].builtin) pin = find_formal(types_[b].outputs, formal);
      if (pin < 0 || static_cast<std::size_t>(pin) >= types_[b].outputs.size()) {
        return refuse("block " + type_label(b) + " has no output " + formal);
      }
      ref = SourceRef{kLinkDirect, static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(pin)};
      // A negated output variable inverts the link when its formal matches the connection's, or
      // when the connection names no formal.
      for (pugi::xml_node v : e.child("outputVariables").children("variable")) {
        if (v.attribute("negated").as_bool() &&
            (formal.empty() || formal == v.attribute("formalParameter").as_string()))
          invert(ref);
      }
      return true;
    }
    // A continuation is resolved through the one connector with the same name (compared
    // case-insensitively), one step deeper.
    if (kind == "continuation") {
      pugi::xml_node connector;
      const std::string label = upper_ascii(e.attribute("name").as_string());
      for (pugi::xml_node c : order_) {
        if (std::string_view(c.name()) != "connector" || upper_ascii(c.attribute("name").as_string()) != label)
          continue;
        if (connector) return refuse("two connectors are named " + std::string(e.attribute("name").as_string()));
        connector = c;
      }
      if (!connector)
        return refuse("no connector for the continuation " + std::string(e.attribute("name").as_string()));
      return source_of(connector, ref, depth + 1);
    }
    // Only in-variables may start a connection here; an outVariable or other element is refused.
    if (kind != "inVariable" && kind != "inOutVariable") return refuse("a connection starts at a " + std::string(kind));
    if (!variable_source(e, id, ref, depth)) return false;
    if (e.attribute("negated").as_bool()) invert(ref);
    return true;
  }

  // Resolves, in order, a constant by its localId, then a local as a temp, then an output read
  // back, and otherwise an input or external by name.
  bool variable_source(pugi::xml_node e, unsigned long long id, SourceRef& ref, int depth) {
    const auto constant = constant_index_.find(id);
    if (constant != constant_index_.end()) {
      ref = SourceRef{kLinkDirect, kSourceConstant, static_cast<std::uint8_t>(constant->second)};
      return true;
    }
    const std::string expression = trimmed(e.child_value("expression"));
    const int temp = find_variable(iface_.locals, expression);
    if (temp >= 0) {
      ref = SourceRef{kLinkDirect, kSourceTemp, static_cast<std::uint8_t>(temp)};
      return true;
    }
    const int output = find_variable(iface_.outputs, expression);
    if (output >= 0) {
      // An output read back is the value that drives it.
      const pugi::xml_node writer = output_writer_[static_cast<std::size_t>(output)];
      ref = editor::kUnconnected;
      return !writer || source_of(writer, ref, depth + 1);
    }
    // What remains are inputs or externals, which read_values has already added to s_.inputs.
    ref = SourceRef{kLinkDirect, kSourceInput, static_cast<std::uint8_t>(find_input(expression))};
    return true;
  }

  bool arrange() {
    // Inputs nobody reads go down the left side, outputs nobody writes down
    // the right; then everything is moved apart.
    int right = 0;
    // The right column sits 10 cells past the rightmost block's left edge.
    for (const editor::Block& b : s_.blocks) right = std::max(right, b.x + 10);
    for (std::size_t i = 0; i < s_.inputs.size(); ++i) {
      // Inputs never read keep their x and are stacked every two rows; input 3 goes to row 6.
      if (!input_placed_[i]) s_.inputs[i].y = static_cast<std::uint8_t>(std::min<std::size_t>(2 * i, 255));
    }
    for (std::size_t o = 0; o < s_.outputs.size(); ++o) {
      if (output_writer_[o]) continue;
      // Outputs never written go to the right column, stacked every two rows.
      s_.outputs[o].x = static_cast<std::uint8_t>(std::min(right, 255));
      s_.outputs[o].y = static_cast<std::uint8_t>(std::min<std::size_t>(2 * o, 255));
    }
    // The smallest sizes the view draws: a variable's arrow with a short
    // name, a block a row per pin and a title row.
    std::vector<Box> boxes;
    for (const editor::Input& in : s_.inputs) boxes.push_back({in.x, in.y, kVariableWidth, 1});
    for (const editor::Constant& c : s_.constants) boxes.push_back({c.x, c.y, kVariableWidth, 1});
    for (const editor::Block& b : s_.blocks) {
      // A block's height is its larger pin count plus a title row; 2 inputs and 1 output give 3.
      boxes.push_back({b.x, b.y, kBlockWidth, std::max<int>(static_cast<int>(b.pins.size()), b.output_count) + 1});
    }
    for (const editor::Output& out : s_.outputs) boxes.push_back({out.x, out.y, kVariableWidth, 1});
    // separate moves the boxes so that they no longer overlap.
    separate(boxes);
    // Boxes are read back in the order they were pushed: inputs, constants, blocks, outputs. The
    // two orders must stay the same.
    std::size_t k = 0;
    auto take = [&](auto& record) {
      record.x = static_cast<std::uint8_t>(boxes[k].x);
      record.y = static_cast<std::uint8_t>(boxes[k].y);
      ++k;
    };
    for (auto& r : s_.inputs) take(r);
    for (auto& r : s_.constants) take(r);
    for (auto& r : s_.blocks) take(r);
    for (auto& r : s_.outputs) take(r);
    return true;
  }

  const PouInterface& iface_;
  const TypeLookup& lookup_;
  Scheme& s_;
  std::string& reason_;
  // Every accepted element by localId; order_ keeps them in document order.
  std::map<unsigned long long, pugi::xml_node> elements_;
  std::vector<pugi::xml_node> order_;
  // Maps from a block's or constant's localId to its index in the scheme.
  std::map<unsigned long long, std::size_t> block_index_, constant_index_;
  // The resolved type of each placed block, parallel to s_.blocks.
  std::vector<BlockType> types_;
  // The XML element of each placed block, parallel to s_.blocks.
  std::vector<pugi::xml_node> nodes_;
  std::vector<bool> input_placed_;
  // The single element writing each output or temp, empty when none writes it.
  std::vector<pugi::xml_node> output_writer_, temp_writer_;
};

}  // namespace

// Fills SCHEME from the FBD body, or returns false with REASON set to the first refusal.
bool import_body(pugi::xml_node fbd, const PouInterface& iface, const TypeLookup& lookup, Scheme& scheme,
                 std::string& reason) {
  return BodyReader(iface, lookup, scheme, reason).read(fbd);
}

}  // namespace zelta::interop::plcopen
