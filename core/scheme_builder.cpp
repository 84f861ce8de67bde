// SPDX-License-Identifier: Apache-2.0
#include "core/scheme_builder.h"

#include "core/y7_file.h"

namespace zelta {

namespace {

// Narrowing to one byte reduces a coordinate modulo 256, so 300 becomes 44.
std::uint8_t cell(int coordinate) { return static_cast<std::uint8_t>(coordinate); }

}  // namespace

SchemeBuilder::SchemeBuilder(const std::string& name) {
  scheme_.names.push_back(name);
  // The capacities are recorded on the scheme; the methods below append records without testing
  // them.
  scheme_.name_capacity = 65535;
  scheme_.block_capacity = kMaxBlocks;
  scheme_.input_capacity = scheme_.output_capacity = kMaxRecordsPerKind;
  scheme_.constant_capacity = scheme_.temp_capacity = kMaxRecordsPerKind;
}

// Equal texts share one index, so a type name used by many records is stored once; the index is
// narrowed to 16 bits.
std::uint16_t SchemeBuilder::name_index(const std::string& text) {
  for (std::size_t i = 0; i < scheme_.names.size(); ++i) {
    if (scheme_.names[i] == text) return static_cast<std::uint16_t>(i);
  }
  scheme_.names.push_back(text);
  return static_cast<std::uint16_t>(scheme_.names.size() - 1);
}

SourceRef SchemeBuilder::input(const std::string& name, const std::string& type, int x, int y) {
  scheme_.inputs.push_back(InputRec{name_index(type), name_index(name), cell(x), cell(y)});
  // The reference names the record just appended by its position, narrowed to one byte, as a
  // direct link.
  return SourceRef{kLinkDirect, kSourceInput, static_cast<std::uint8_t>(scheme_.inputs.size() - 1)};
}

SourceRef SchemeBuilder::constant(const std::string& type, const std::string& text, int x, int y) {
  scheme_.constants.push_back(ConstRec{name_index(type), name_index(text), cell(x), cell(y)});
  return SourceRef{kLinkDirect, kSourceConstant, static_cast<std::uint8_t>(scheme_.constants.size() - 1)};
}

// driver may be unconnected() and set later with drive() when the temp is read before its driver
// exists.
SourceRef SchemeBuilder::temp(const std::string& name, const std::string& type, SourceRef driver) {
  scheme_.temps.push_back(TempVarRec{name_index(type), name_index(name), driver});
  return SourceRef{kLinkDirect, kSourceTemp, static_cast<std::uint8_t>(scheme_.temps.size() - 1)};
}

int SchemeBuilder::block(const std::string& type, const std::string& instance, int x, int y,
                         const std::vector<SourceRef>& pins) {
  // The pins are stored with the record; the returned index is what block_output and connect take.
  scheme_.blocks.push_back(BlockRec{name_index(type), name_index(instance), cell(x), cell(y), pins});
  return static_cast<int>(scheme_.blocks.size() - 1);
}

void SchemeBuilder::output(const std::string& name, const std::string& type, int x, int y, SourceRef driver) {
  scheme_.outputs.push_back(OutputRec{name_index(type), name_index(name), cell(x), cell(y), driver});
}

void SchemeBuilder::connect(int block, int pin, SourceRef driver) {
  // Precondition: block and pin must name an existing block and one of the pins it was given,
  // since neither index is checked.
  scheme_.blocks[static_cast<std::size_t>(block)].pins[static_cast<std::size_t>(pin)] = driver;
}

// temp must be a reference returned by temp(); only its index field is used.
void SchemeBuilder::drive(SourceRef temp, SourceRef driver) { scheme_.temps[temp.index].source = driver; }

// save_scheme's result is returned unchanged, 0 meaning success.
int SchemeBuilder::save(const std::string& path, std::string* error) { return save_scheme(scheme_, path, error); }

}  // namespace zelta
