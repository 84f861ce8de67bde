// SPDX-License-Identifier: Apache-2.0
// The signal file (".sg2"): a 39-byte header, then records of an int32 type
// and an int32 size each: title, step layout, text, one descriptor per
// channel, and data blocks of steps appended while the session runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelta::scope::sg2 {

inline constexpr std::string_view kMagic{"SGN_FILE\0", 9};
inline constexpr int kHeaderSize = 39;
inline constexpr int kFileSizeOffset = 11;
inline constexpr int kTitleSize = 82;
inline constexpr int kStepRecordSize = 12;
inline constexpr int kAnalogSize = 160;
inline constexpr int kDigitalSize = 71;
inline constexpr int kBlockHeaderSize = 18;
inline constexpr int kAnalogFullScale = 32767;
inline constexpr int kMaxBlockSteps = 32767;  // the longest block a recorder writes
inline constexpr std::string_view kTitle = "Oscillograph of Zelta";

enum RecordType : std::int32_t {
  kTitleRecord = 1,
  kAnalogRecord = 2,
  kDigitalRecord = 3,
  kBlockRecord = 4,
  kStepRecord = 5,
  kTextRecord = 7
};

struct Analog {
  int channel = 0;
  std::string name;  // as stored: right-aligned in 15 characters
  int offset = 0;    // of the sample within a step
  double scale = 1.0;
  double offset_value = 0.0;
  double lower = 0.0;
  double upper = 0.0;
  double seconds_per_step = 0.0;
};

struct Digital {
  int channel = 0;
  std::string name;
  int offset = 0;  // of the byte within a step
  std::uint8_t mask = 1;
};

struct Header {
  std::int32_t file_size = 0;
  double rate = 0.0;  // steps per second
  std::int32_t created = 0;
};

std::string encode_header(const Header& header);
std::string encode_title();
std::string encode_step_record(int bytes_per_step);
std::string encode_text(std::string_view text);
std::string encode_analog(const Analog& analog);
std::string encode_digital(const Digital& digital);
std::string encode_block_header(int block_size, int block_number, int steps);

// The channel name as the descriptors store it: "%15s", at most 31 characters.
std::string padded_name(std::string_view name);

// An engineering value as the 16-bit number stored for it.
std::int16_t analog_sample(double value, const Analog& analog);
double analog_value(std::int16_t sample, const Analog& analog);

// A whole signal file as read back.
struct File {
  Header header;
  std::string title;
  std::string text;
  int bytes_per_step = 0;
  std::vector<Analog> analogs;
  std::vector<Digital> digitals;
  std::vector<std::string> steps;  // bytes_per_step bytes each, across all blocks
};

struct ReadError {
  std::size_t offset = 0;  // byte offset of the fault
  std::string what;
};

// Reads a signal file. On a fault returns false with `error` set; `file`
// then holds everything read before the fault (whole blocks only).
bool read_file(std::string_view bytes, File& file, ReadError& error);

}  // namespace zelta::scope::sg2
