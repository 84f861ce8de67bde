// SPDX-License-Identifier: Apache-2.0
// A variable's value as Modbus bits and registers, and back. Values are in the
// units ProcessImage keeps: BOOL 0 or 1, INT, LREAL, TIME in milliseconds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "sender/ctl/io_map.h"

namespace zelta::sender {

// Coils and discrete inputs: any value but 0 reads as 1.
bool bit_of(double value);

// Word `word` (0 or 1; 1 only for LREAL) of a value of that type in registers:
// INT truncated to a 16-bit two's complement number, saturating at
// -32768 and 32767; TIME whole milliseconds saturating at 0 and 65535; LREAL
// an IEEE-754 float32, high word first. NaN reads as 0 for INT and TIME.
std::uint16_t register_word(IoType type, double value, int word);

// The value a client writes in the registers of one variable (one word, two
// for LREAL); nothing for another count of words, or for an LREAL that is not
// a finite number, which the program should never be handed.
std::optional<double> value_of_registers(IoType type, std::span<const std::uint16_t> words);

}  // namespace zelta::sender
