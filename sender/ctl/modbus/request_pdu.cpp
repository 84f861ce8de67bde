// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/modbus/request_pdu.h"

#include <modbus/modbus.h>

#include <utility>

namespace zelta::sender {

namespace {

std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  // Modbus words are big-endian: the byte at `at` is the high byte.
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// Rounds up to whole bytes: 10 coils take 2 bytes.
std::size_t packed_bytes(std::size_t bits) { return (bits + 7) / 8; }

DecodedRequest refused(ModbusException exception) { return {exception, {}}; }

// Function, address and quantity: the first five bytes of every PDU served.
constexpr std::size_t kHead = 5;

DecodedRequest decode_read(std::span<const std::uint8_t> pdu, Request request, int limit) {
  // A read PDU is exactly function, address and quantity. A quantity of 0 or one above the
  // protocol limit is refused.
  if (pdu.size() != kHead || request.quantity < 1 || request.quantity > limit) {
    return refused(illegal_data_value);
  }
  return {no_exception, std::move(request)};
}

DecodedRequest decode_write_many(std::span<const std::uint8_t> pdu, Request request, int limit) {
  const bool bits = request.function == write_multiple_coils;
  if (pdu.size() < kHead + 1 || request.quantity < 1 || request.quantity > limit) {
    return refused(illegal_data_value);
  }
  // The expected byte count: one bit per coil, packed into bytes, or two bytes per register, so 3
  // registers take 6 bytes.
  const std::size_t count = bits ? packed_bytes(request.quantity) : 2u * request.quantity;
  // The byte count field must agree with the quantity, and the PDU must end right after those
  // bytes: 3 registers need 5 + 1 + 6 = 12 bytes.
  if (pdu[kHead] != count || pdu.size() != kHead + 1 + count) return refused(illegal_data_value);
  const auto data = pdu.subspan(kHead + 1);
  for (std::size_t i = 0; i < request.quantity; ++i) {
    // Coils are packed least significant bit first, so coil 9 is bit 1 of data[1].
    request.values.push_back(bits ? (data[i / 8] >> (i % 8)) & 1 : word_at(data, 2 * i));
  }
  return {no_exception, std::move(request)};
}

}  // namespace

bool is_write(std::uint8_t function) {
  return function == write_single_coil || function == write_single_register || function == write_multiple_coils ||
         function == write_multiple_registers;
}

bool reads_bits(std::uint8_t function) { return function == read_coils || function == read_discrete_inputs; }

DecodedRequest decode_request(std::span<const std::uint8_t> pdu, bool read_only) {
  // With no function code there is nothing to decode, so it is refused as ILLEGAL FUNCTION.
  if (pdu.empty()) return refused(illegal_function);
  Request request;
  request.function = pdu[0];
  const bool known = reads_bits(request.function) || request.function == read_holding_registers ||
                     request.function == read_input_registers || is_write(request.function);
  // The function is checked before the size, so an unknown or read-only-refused function gets
  // ILLEGAL FUNCTION even when the PDU is short.
  if (!known || (read_only && is_write(request.function))) return refused(illegal_function);
  // Address and quantity must both be present before word_at reads them.
  if (pdu.size() < kHead) return refused(illegal_data_value);
  request.address = word_at(pdu, 1);
  request.quantity = word_at(pdu, 3);
  switch (request.function) {
    case read_coils:
    case read_discrete_inputs: return decode_read(pdu, std::move(request), MODBUS_MAX_READ_BITS);
    case read_holding_registers:
    case read_input_registers: return decode_read(pdu, std::move(request), MODBUS_MAX_READ_REGISTERS);
    case write_multiple_coils: return decode_write_many(pdu, std::move(request), MODBUS_MAX_WRITE_BITS);
    case write_multiple_registers: return decode_write_many(pdu, std::move(request), MODBUS_MAX_WRITE_REGISTERS);
    default: break;
  }
  // A single write: the quantity's place holds the value.
  if (pdu.size() != kHead) return refused(illegal_data_value);
  // Single writes reuse the quantity field as the value, and the request then covers one address.
  const std::uint16_t value = request.quantity;
  request.quantity = 1;
  if (request.function == write_single_coil) {
    // Only the two coil encodings defined by Modbus are taken; 0xFF00 stores 1.
    if (value != 0xFF00 && value != 0x0000) return refused(illegal_data_value);
    request.values.push_back(value == 0xFF00 ? 1 : 0);
  } else {
    request.values.push_back(value);
  }
  return {no_exception, std::move(request)};
}

}  // namespace zelta::sender
