// SPDX-License-Identifier: Apache-2.0
// The controller's process image as Modbus tables: which variable of the
// running scheme sits at which address, read from the "[a_user]" section of
// MOX.INI and checked against the scheme. No sockets: the server and the scan
// cycle take the map as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/scheme.h"
#include "core/text_list.h"
#include "sender/protocol/controller_ini.h"

namespace zelta::sender {

enum class IoTable { coil, discrete_input, holding_register, input_register };

// The controller's value types (the rows of the prefix table).
enum class IoType { BOOL, INT, LREAL, TIME };

struct IoEntry {
  IoTable table = IoTable::coil;
  std::uint16_t address = 0;  // the first of `width` consecutive addresses
  int width = 1;              // 2 for LREAL (float32, high word first)
  std::string name;           // as the scheme stores it
  VariableKind kind = VariableKind::input;
  IoType type = IoType::BOOL;
  int item = 0;  // index in the scheme's inputs, outputs or temps
  int line = 0;  // line of MOX.INI, from 1
};

struct IoMap {
  std::string program;  // the value of " on=", as the file holds it
  std::vector<IoEntry> entries;
};

struct IoMapError {
  int line = 0;  // 0: the file as a whole
  std::string text;
};

// A line of MOX.INI with its number (from 1).
struct NumberedLine {
  int line = 0;
  std::string text;
};

// The "[a_user]" section: its header line, the program it names and the lines
// that are neither the program, comments nor empty.
struct UserSection {
  int header_line = 0;  // 0: there is no section
  int program_line = 0;
  std::string program;
  std::vector<NumberedLine> variables;
  std::vector<IoMapError> errors;
};

UserSection find_user_section(const TextList& lines);

// The scheme's name the program names: "NAME.y7" without its extension.
std::string program_stem(const std::string& program);

struct IoMapResult {
  IoMap map;
  std::vector<IoMapError> errors;  // the map is empty when there is any
  bool ok() const { return errors.empty(); }
};

// Checks the variable lines against the scheme's items and gives every line
// its address: pinned ones first, then the rest in line order to the lowest
// free addresses of their table.
IoMapResult read_io_map(const UserSection& section, const Scheme& scheme);

// A name as the scheme stores it (code page 866), for a UTF-8 terminal, with
// control characters as \xNN.
std::string shown_name(std::string_view name);

const char* table_name(IoTable table);
const char* type_name(IoType type);
const char* kind_name(VariableKind kind);

}  // namespace zelta::sender
