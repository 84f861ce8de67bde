// SPDX-License-Identifier: Apache-2.0
// Scheme names become C++ identifiers and file names: Cyrillic letters (code
// page 866) turn into Latin ones, the class takes the scheme's own name in
// upper case, and header files get short lower-case names.
#pragma once

#include <string>

namespace zelta::compiler {

// Cyrillic letters of code page 866 to Latin letters, then ASCII lower case.
// One byte gives one byte; bytes outside the letter table stay.
void convert_identifier(std::string& name);
std::string converted_identifier(std::string name);

// ASCII letters in lower case; other bytes stay.
std::string lower_case(std::string text);

// The scheme's own name with ASCII letters in upper case.
std::string class_name(const std::string& scheme_name);

// "motor_co.hpp" for the class MOTOR_CONTROL, or "MOTOR_CONTROL.hpp" with
// full names.
std::string header_file_name(const std::string& class_name, bool full_names);

// The header that a block type's own compiler run writes: "pid.hpp" for the
// type Pid, or "PID.hpp" with full names (file names are case-sensitive here,
// so the include names the file exactly as it is written).
std::string include_file_name(const std::string& type_name, bool full_names);

}  // namespace zelta::compiler
