// SPDX-License-Identifier: Apache-2.0
#include "compiler/operand_text.h"

#include "compiler/constant_text.h"
#include "compiler/transliteration.h"

namespace zelta::compiler {

// One flag per block of the scheme in each vector, all false, so a block's index from a link can
// index them directly.
OperandTexts::OperandTexts(const Scheme& scheme, BlockTypeResolver& resolver, std::ostream* trace)
    : scheme_(scheme),
      resolver_(resolver),
      trace_(trace),
      in_call_(scheme.blocks.size()),
      declared_(scheme.blocks.size()) {}

// Puts the declared flags back and cuts the declarations to their saved length, so locals declared
// since locals_state() was taken vanish while earlier text stays.
void OperandTexts::restore(const LocalsState& state) {
  declared_ = state.declared;
  declarations_.resize(state.declarations_size);
}

// With a trace stream, each operand becomes one line: the tag, then the text between bars.
void OperandTexts::traced(char tag, const std::string& text) const {
  if (trace_) *trace_ << tag << "|" << text << "|\n";
}

// Scheme input 255 is the editor's unconnected reference, even in a scheme
// that has 256 inputs.
bool OperandTexts::unconnected(const SourceRef& ref) const {
  // In a scheme with 3 inputs, indexes 3 and 255 both read as unconnected; a link mode of
  // kLinkNotConnected is unconnected whatever its kind.
  return ref.mode == kLinkNotConnected ||
         (ref.kind == kSourceInput && (ref.index == 255 || ref.index >= scheme_.inputs.size()));
}

Failure OperandTexts::sink(std::uint8_t kind, std::uint8_t index, std::string& text) {
  // Cleared first, so a function's input and a pin the type lacks both return an empty text.
  text.clear();
  if (kind == kSinkOutput) {
    text = scheme_.name(scheme_.outputs[index].name);
    traced('o', text);
    return std::nullopt;
  }
  if (kind == kSinkTemp) {
    text = scheme_.name(scheme_.temps[index].name);
    traced('t', text);
    return std::nullopt;
  }
  // Any other kind is the index of a nested block, whose type is resolved again on each call with
  // the block's pin count.
  const BlockRec& block = scheme_.blocks[kind];
  const BlockType* type = nullptr;
  if (Failure failure = resolver_.resolve(scheme_.name(block.type), static_cast<int>(block.pins.size()), type)) {
    return failure;
  }
  if (type->origin == TypeOrigin::kFunction || index >= type->scheme.inputs.size()) return std::nullopt;
  text = scheme_.name(block.name) + "." + converted_identifier(type->scheme.name(type->scheme.inputs[index].name));
  return std::nullopt;
}

Failure OperandTexts::source(const SourceRef& ref, std::string& text) {
  // A direct link or mode kLinkNotConnected gives "0"; any other mode gives "~0".
  if (unconnected(ref)) {
    // A pin drawn inverted still inverts; link mode 255 connects nothing.
    text = ref.mode != kLinkDirect && ref.mode != kLinkNotConnected ? "~0" : "0";
    return std::nullopt;
  }
  // Every mode other than kLinkDirect inverts, not only one inverted mode.
  const std::string invert = ref.mode != kLinkDirect ? "~" : "";
  switch (ref.kind) {
    case kSourceInput:
      text = invert + scheme_.name(scheme_.inputs[ref.index].name);
      traced('i', text);
      return std::nullopt;
    case kSourceTemp:
      text = invert + scheme_.name(scheme_.temps[ref.index].name);
      traced('t', text);
      return std::nullopt;
    case kSourceConstant: {
      // A constant is written as it is, whatever the link mode.
      const ConstRec& constant = scheme_.constants[ref.index];
      if (Failure failure = constant_text(scheme_.name(constant.type), scheme_.name(constant.text), text)) {
        return failure;
      }
      traced('c', text);
      return std::nullopt;
    }
    // Kinds that are not input, temp or constant name a nested block by index.
    default: return block_source(ref, text);
  }
}

Failure OperandTexts::block_source(const SourceRef& ref, std::string& text) {
  const BlockRec& block = scheme_.blocks[ref.kind];
  const BlockType* type = nullptr;
  if (Failure failure = resolver_.resolve(scheme_.name(block.type), static_cast<int>(block.pins.size()), type)) {
    return failure;
  }
  const bool inverted = ref.mode != kLinkDirect;
  // In locals mode a function is read through its local; otherwise its whole call is written in
  // place at each read.
  if (type->origin == TypeOrigin::kFunction) {
    return locals_ ? local(ref.kind, type->scheme, inverted, text) : call(ref.kind, type->scheme, inverted, text);
  }
  // This "0" takes no "~", even through an inverted link.
  if (ref.index >= type->scheme.outputs.size()) {
    // An output the type does not have carries nothing.
    text = "0";
    return std::nullopt;
  }
  text = (inverted ? "~" : "") + scheme_.name(block.name) + "." +
         converted_identifier(type->scheme.name(type->scheme.outputs[ref.index].name));
  return std::nullopt;
}

// While a block's arguments are written its flag stays set, so meeting the same block again inside
// them is a loop through functions and gives the error with the block's name.
Failure OperandTexts::call(std::uint8_t block_index, const Scheme& function, bool inverted, std::string& text) {
  const BlockRec& block = scheme_.blocks[block_index];
  // A function that reads itself through other functions only would need its
  // own call inside its call; it needs a temp variable in its loop.
  const CompileError bad_place{kErrorFunctionPlace, scheme_.name(block.name)};
  if (in_call_[block_index]) return bad_place;
  in_call_[block_index] = true;

  // Entry 0 of the function's name table, lower case, followed by the pin count: a three-pin ADD
  // gives "add3(".
  text = (inverted ? "~" : "") + lower_case(function.name(0) + std::to_string(block.pins.size())) + "(";
  std::string argument;
  for (std::size_t pin = 0; pin < block.pins.size(); ++pin) {
    if (Failure failure = source(block.pins[pin], argument)) return failure;
    if (pin > 0) text += ",";
    text += argument;
    // Checked after each argument, so an oversized nest stops early with the same error as a loop.
    if (text.size() > kMaxOperandText) return bad_place;
  }
  text += ")";
  // Cleared only on success; the same function read from two places is then written in full twice
  // unless locals are used.
  in_call_[block_index] = false;
  return std::nullopt;
}

Failure OperandTexts::local(std::uint8_t block, const Scheme& function, bool inverted, std::string& text) {
  // Block 7 gives "_f7".
  const std::string name = "_f" + std::to_string(block);
  if (!declared_[block]) {
    // The call's own function arguments declare their locals first.
    std::string value;
    // Written without inversion so the local holds the plain value; each read adds its own "~".
    // The nested calls declare their own locals first, so every local is declared before the line
    // that uses it.
    if (Failure failure = call(block, function, false, value)) return failure;
    declarations_ += "  auto " + name + " = " + value + ";\n";
    declared_[block] = true;
  }
  // Later reads reuse the name and declare nothing more.
  text = (inverted ? "~" : "") + name;
  return std::nullopt;
}

}  // namespace zelta::compiler
