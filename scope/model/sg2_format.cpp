// SPDX-License-Identifier: Apache-2.0
#include "scope/model/sg2_format.h"

#include <algorithm>
#include <cmath>

#include "scope/model/byte_io.h"

namespace zelta::scope::sg2 {

namespace {

constexpr std::size_t kLabelSize = 16;
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kTitleFieldSize = 64;

// The size written here counts these eight bytes too; `read_file` subtracts 8 to get the body. For
// example, a text record is text + 9: eight bytes, the text, and its NUL.
void put_record_start(std::string& out, std::int32_t type, std::int32_t size) {
  put<std::int32_t>(out, type);
  put<std::int32_t>(out, size);
}

// The channel number and the three zero words every descriptor starts with,
// then the label and the name.
void put_descriptor_start(std::string& out, char letter, int channel, std::string_view name) {
  put<std::int16_t>(out, static_cast<std::int16_t>(channel));
  for (int i = 0; i < 3; ++i) put<std::int16_t>(out, 0);
  // The label is the letter followed by the channel number, for example "A3", padded out to 16
  // bytes.
  put_text_field(out, std::string(1, letter) + std::to_string(channel), kLabelSize);
  put_text_field(out, name, kNameSize);
}

// Cuts at the first NUL, or keeps the whole field when there is none.
std::string field_text(std::string_view bytes) { return std::string(bytes.substr(0, bytes.find('\0'))); }

}  // namespace

// Right-aligns the name in 15 characters and caps it at 31. "U1" becomes 13 spaces then "U1";
// longer names get no padding.
std::string padded_name(std::string_view name) {
  std::string padded = name.size() < 15 ? std::string(15 - name.size(), ' ') : std::string();
  padded.append(name);
  return padded.substr(0, kNameSize - 1);
}

// The magic's 9 bytes are followed by the size word, so `file_size` starts at byte 11, matching
// kFileSizeOffset. `read_header` reads the same fields in the same order.
std::string encode_header(const Header& header) {
  std::string out(kMagic);
  put<std::int16_t>(out, kHeaderSize);
  put<std::int32_t>(out, header.file_size);
  put<std::int16_t>(out, 256);
  put<double>(out, header.rate);
  put<std::int32_t>(out, header.created);
  put<float>(out, 0.0f);
  put<float>(out, 0.0f);
  put<std::int16_t>(out, 1);
  return out;
}

// Eight bytes of type and size, then 2 + 4 + 4 bytes, then a 64-byte field, making kTitleSize =
// 82. The reader skips 10 bytes and then reads the 64-byte field.
std::string encode_title() {
  std::string out;
  put_record_start(out, kTitleRecord, kTitleSize);
  put<std::int16_t>(out, 0);
  put<std::int32_t>(out, 0);
  put<std::int32_t>(out, 0);
  put_text_field(out, kTitle, kTitleFieldSize);
  return out;
}

// Type and size, then two int16 fields, making 12 bytes; the second field is the step width.
std::string encode_step_record(int bytes_per_step) {
  std::string out;
  put_record_start(out, kStepRecord, kStepRecordSize);
  put<std::int16_t>(out, 1);
  put<std::int16_t>(out, static_cast<std::int16_t>(bytes_per_step));
  return out;
}

std::string encode_text(std::string_view text) {
  std::string out;
  put_record_start(out, kTextRecord, static_cast<std::int32_t>(text.size() + 9));
  out.append(text);
  out.push_back('\0');
  return out;
}

// The descriptor start takes 64 bytes. Then come the offset, 4 + 8 + 2 bytes, and ten doubles,
// totalling kAnalogSize = 160. `read_analog` takes the same layout.
std::string encode_analog(const Analog& analog) {
  std::string out;
  put_record_start(out, kAnalogRecord, kAnalogSize);
  put_descriptor_start(out, 'A', analog.channel, analog.name);
  put<std::int16_t>(out, static_cast<std::int16_t>(analog.offset));
  put<std::int32_t>(out, 65535);
  for (int i = 0; i < 4; ++i) put<std::int16_t>(out, 0);
  put<std::int16_t>(out, 2);
  // The order is fixed. `read_analog` reads scale, offset_value, two ignored values,
  // seconds_per_step, lower and upper, then skips the last three.
  for (double value : {analog.scale, analog.offset_value, 1.0, 0.0, analog.seconds_per_step, analog.lower, analog.upper,
                       0.0, 1.0, 1.0}) {
    put<double>(out, value);
  }
  return out;
}

// 64 bytes of descriptor start, a 2-byte offset, a 1-byte mask and 4 bytes of zeros make
// kDigitalSize = 71.
std::string encode_digital(const Digital& digital) {
  std::string out;
  put_record_start(out, kDigitalRecord, kDigitalSize);
  put_descriptor_start(out, 'D', digital.channel, digital.name);
  put<std::int16_t>(out, static_cast<std::int16_t>(digital.offset));
  out.push_back(static_cast<char>(digital.mask));
  put<std::int16_t>(out, 0);
  put<std::int16_t>(out, 0);
  return out;
}

// Eight bytes of type and size plus four fields of 2, 2, 2 and 4 bytes make kBlockHeaderSize = 18.
// `block_size` must already include those 18 bytes.
std::string encode_block_header(int block_size, int block_number, int steps) {
  std::string out;
  put_record_start(out, kBlockRecord, block_size);
  put<std::int16_t>(out, static_cast<std::int16_t>(block_number));
  put<std::int16_t>(out, 0);
  put<std::int16_t>(out, 1);
  put<std::int32_t>(out, steps);
  return out;
}

std::int16_t analog_sample(double value, const Analog& analog) {
  // A value that is not a number records as the lower bound.
  if (std::isnan(value)) value = analog.lower;
  // Clamping to the bounds keeps the sample inside 0..32767 for bounds set up as in the recorder.
  value = std::clamp(value, analog.lower, analog.upper);
  // Truncates toward zero. With scale 10/32767 and offset_value 0, the value 5 gives 16383.
  const double stored = std::trunc(value / analog.scale - analog.offset_value);
  if (std::isnan(stored)) return 0;  // bounds that are no numbers
  // The second clamp catches rounding at the ends and scales from other sources before the
  // narrowing cast.
  return static_cast<std::int16_t>(std::clamp(stored, 0.0, static_cast<double>(kAnalogFullScale)));
}

// The inverse of `analog_sample`, up to truncation: 16383 with scale 10/32767 reads back as about
// 4.9998.
double analog_value(std::int16_t sample, const Analog& analog) { return (sample + analog.offset_value) * analog.scale; }

namespace {

// Always returns false, so a caller can `return fail(...)` in one line.
bool fail(ReadError& error, std::size_t offset, std::string what) {
  error.offset = offset;
  error.what = std::move(what);
  return false;
}

// A wrong magic is reported at byte 0, which the converter takes to mean the input is not a signal
// file at all. A short header is reported where reading stopped.
bool read_header(ByteReader& in, File& file, ReadError& error) {
  std::string_view magic;
  std::int16_t header_size = 0, word = 0, one = 0;
  float unused = 0;
  if (!in.get_bytes(kMagic.size(), magic) || magic != kMagic) return fail(error, 0, "not a signal file");
  if (!in.get(header_size) || !in.get(file.header.file_size) || !in.get(word) || !in.get(file.header.rate) ||
      !in.get(file.header.created) || !in.get(unused) || !in.get(unused) || !in.get(one)) {
    return fail(error, in.offset(), "the header is cut short");
  }
  // Byte 9 is where the size word follows the magic. The other words read above are not checked.
  if (header_size != kHeaderSize) return fail(error, 9, "unexpected header size " + std::to_string(header_size));
  return true;
}

// The label is read only to step past it. The name keeps its padding spaces and is cut at its
// first NUL.
bool read_analog(ByteReader& in, Analog& analog) {
  std::int16_t channel = 0, offset = 0;
  std::string_view label, name;
  double unused = 0;
  if (!in.get(channel) || !in.skip(6) || !in.get_bytes(kLabelSize, label) || !in.get_bytes(kNameSize, name) ||
      !in.get(offset) || !in.skip(4 + 8 + 2)) {
    return false;
  }
  analog.channel = channel;
  analog.name = field_text(name);
  analog.offset = offset;
  // Fails if the body ends before the three trailing doubles.
  return in.get(analog.scale) && in.get(analog.offset_value) && in.get(unused) && in.get(unused) &&
         in.get(analog.seconds_per_step) && in.get(analog.lower) && in.get(analog.upper) && in.skip(24);
}

bool read_digital(ByteReader& in, Digital& digital) {
  std::int16_t channel = 0, offset = 0;
  std::string_view label, name;
  if (!in.get(channel) || !in.skip(6) || !in.get_bytes(kLabelSize, label) || !in.get_bytes(kNameSize, name) ||
      !in.get(offset) || !in.get(digital.mask) || !in.skip(4)) {
    return false;
  }
  digital.channel = channel;
  digital.name = field_text(name);
  digital.offset = offset;
  return true;
}

// Before a step record, `bytes_per_step` is 0, so every descriptor fails this test. That forces
// the step record to come first.
bool fits_step(const File& file, int offset, int size) { return offset >= 0 && offset + size <= file.bytes_per_step; }

}  // namespace

bool read_file(std::string_view bytes, File& file, ReadError& error) {
  ByteReader in(bytes);
  if (!read_header(in, file, error)) return false;
  bool layout_known = false;  // the step record comes before descriptors and blocks
  while (in.remaining() > 0) {
    const std::size_t start = in.offset();
    std::int32_t type = 0, size = 0;
    // `start` is the offset reported for any fault in this record.
    if (!in.get(type) || !in.get(size)) return fail(error, start, "a record is cut short");
    // The size must cover at least its own eight bytes, and the body must fit in what remains. For
    // example, a size of 160 needs 152 more bytes.
    if (size < 8 || static_cast<std::size_t>(size) - 8 > in.remaining()) {
      return fail(error, start, "a record of " + std::to_string(size) + " bytes is cut short or malformed");
    }
    std::string_view body;
    // Cannot fail, since the check above guarantees the bytes are there.
    in.get_bytes(static_cast<std::size_t>(size) - 8, body);
    // Each record is parsed from its own body, so no parser can read into the next record.
    ByteReader record(body);
    bool ok = true;
    switch (type) {
      case kTitleRecord: {
        std::string_view title;
        // The title is stored even when the size is wrong, but the fault below still stops the
        // read.
        ok = size == kTitleSize && record.skip(10) && record.get_bytes(kTitleFieldSize, title);
        file.title = field_text(title);
        break;
      }
      case kStepRecord: {
        std::int16_t one = 0, per_step = 0;
        // One layout per file: descriptors were checked against it.
        ok = !layout_known && size == kStepRecordSize && record.get(one) && record.get(per_step) && per_step >= 0;
        file.bytes_per_step = per_step;
        layout_known = true;
        break;
      }
      // The text record's size is not checked; its text ends at the first NUL in the body.
      case kTextRecord: file.text = field_text(body); break;
      case kAnalogRecord: {
        Analog analog;
        ok = size == kAnalogSize && read_analog(record, analog) && fits_step(file, analog.offset, 2) &&
             analog.scale != 0.0;
        // Pushed before `ok` is acted on; the fault path below pops it, so `file` keeps only
        // descriptors that passed.
        file.analogs.push_back(analog);
        break;
      }
      case kDigitalRecord: {
        Digital digital;
        ok = size == kDigitalSize && read_digital(record, digital) && fits_step(file, digital.offset, 1);
        file.digitals.push_back(digital);
        break;
      }
      case kBlockRecord: {
        std::int16_t number = 0, zero = 0, one = 0;
        std::int32_t steps = 0;
        // The body after the 10 bytes of fields must hold exactly `steps` whole steps. The number
        // field and the two fields after it are not checked.
        ok = layout_known && record.get(number) && record.get(zero) && record.get(one) && record.get(steps) &&
             steps >= 0 && steps <= kMaxBlockSteps &&
             record.remaining() == static_cast<std::size_t>(steps) * static_cast<std::size_t>(file.bytes_per_step);
        // Steps are copied only after the whole block has passed, so a bad block adds none.
        for (std::int32_t i = 0; ok && i < steps; ++i) {
          std::string_view step;
          record.get_bytes(static_cast<std::size_t>(file.bytes_per_step), step);
          file.steps.emplace_back(step);
        }
        break;
      }
      // An unknown type ends the read, and whatever came before it stays in `file`.
      default: return fail(error, start, "unknown record type " + std::to_string(type));
    }
    if (!ok) {
      if (type == kAnalogRecord) file.analogs.pop_back();
      if (type == kDigitalRecord) file.digitals.pop_back();
      return fail(error, start, "malformed record of type " + std::to_string(type));
    }
  }
  // A file holding only the header reads as whole, with no channels and no steps.
  return true;
}

}  // namespace zelta::scope::sg2
