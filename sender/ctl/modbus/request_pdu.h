// SPDX-License-Identifier: Apache-2.0
// A Modbus request's PDU (function code and data) as a Request, decoded as far
// as the check against the map needs: function, range and the values written.
// Decoding knows the functions and their sizes and limits, nothing of the map:
// check_request looks at that. libmodbus builds the answers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zelta::sender {

enum ModbusFunction : std::uint8_t {
  read_coils = 1,
  read_discrete_inputs = 2,
  read_holding_registers = 3,
  read_input_registers = 4,
  write_single_coil = 5,
  write_single_register = 6,
  write_multiple_coils = 15,
  write_multiple_registers = 16,
};

enum ModbusException : std::uint8_t {
  no_exception = 0,
  illegal_function = 1,
  illegal_data_address = 2,
  illegal_data_value = 3,
};

struct Request {
  std::uint8_t function = 0;
  std::uint16_t address = 0;
  std::uint16_t quantity = 0;  // bits or registers
  // Writes: one per address, a coil's 0 or 1 or a register's word.
  std::vector<std::uint16_t> values;
};

bool is_write(std::uint8_t function);
bool reads_bits(std::uint8_t function);  // coils or discrete inputs

struct DecodedRequest {
  ModbusException exception = no_exception;
  Request request;
};

// ILLEGAL FUNCTION for a function not served (any write when read_only);
// ILLEGAL DATA VALUE for a PDU whose size does not fit its function, a
// quantity beyond the protocol's limits, a byte count that disagrees with the
// quantity, or a single coil's value other than 0xFF00 and 0x0000.
DecodedRequest decode_request(std::span<const std::uint8_t> pdu, bool read_only);

}  // namespace zelta::sender
