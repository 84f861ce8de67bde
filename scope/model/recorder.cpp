// SPDX-License-Identifier: Apache-2.0
#include "scope/model/recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/atomic_file.h"
#include "scope/model/settings.h"

namespace zelta::scope {

namespace {

// Loops `pwrite` until every byte is written, each retry starting at `offset + done` so short
// writes carry on in place. It fails on an error or on a write of zero bytes. `pwrite` leaves the
// descriptor's file position alone.
bool write_at(int fd, const std::string& bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool Recorder::begin(const std::string& path, double rate, const std::vector<Channel>& channels,
                     const std::string& text, int block_length, std::int32_t created) {
  *this = Recorder();
  // A first pass counts both kinds, because the digital bytes sit after every analog sample and
  // their offsets need the analog total.
  int analog_count = 0, digital_count = 0;
  for (const Channel& channel : channels) (is_digital(channel.type) ? digital_count : analog_count) += 1;
  // Each analog sample takes two bytes and the bits are packed eight to a byte, rounded up. For
  // example, 3 analog and 10 digital channels give 6 + 2 = 8 bytes per step.
  bytes_per_step_ = 2 * analog_count + (digital_count + 7) / 8;

  for (std::size_t i = 0; i < channels.size(); ++i) {
    const Channel& channel = channels[i];
    const int number = static_cast<int>(i);
    if (is_digital(channel.type)) {
      // `k` is the bit's place among the digitals. With 3 analogs, k = 9 lands in byte 6 + 9/8 = 7
      // under mask 1 << 1 = 0x02.
      const int k = static_cast<int>(digitals_.size());
      sg2::Digital digital{number, sg2::padded_name(channel.name), 2 * analog_count + k / 8,
                           static_cast<std::uint8_t>(1 << (k % 8))};
      // `slots_` is indexed by the channel's place in `channels`, which is the index `value()`
      // receives.
      slots_.push_back({true, k});
      digitals_.push_back(digital);
      continue;
    }
    // Bounds upside down or equal would leave no scale to divide by.
    const Bounds bounds = drawing_bounds(channel.lower, channel.upper);
    sg2::Analog analog;
    analog.channel = number;
    analog.name = sg2::padded_name(channel.name);
    // Analog samples fill the start of a step in analog order, two bytes apiece.
    analog.offset = 2 * static_cast<int>(analogs_.size());
    // A sample is value / scale - offset_value, so the lower bound maps to 0 and the upper to full
    // scale. For bounds 0..10, scale = 10/32767 and offset_value = 0, so the value 5 stores as
    // trunc(16383.5) = 16383.
    analog.scale = (bounds.upper - bounds.lower) / sg2::kAnalogFullScale;
    analog.offset_value = bounds.lower / analog.scale;
    analog.seconds_per_step = 1.0 / rate;
    analog.lower = bounds.lower;
    analog.upper = bounds.upper;
    slots_.push_back({false, static_cast<int>(analogs_.size())});
    analogs_.push_back(analog);
  }

  // The header is encoded last because its `file_size` counts the header plus every record that
  // follows it.
  std::string bytes = sg2::encode_title() + sg2::encode_step_record(bytes_per_step_) + sg2::encode_text(text);
  for (const sg2::Analog& analog : analogs_) bytes += sg2::encode_analog(analog);
  for (const sg2::Digital& digital : digitals_) bytes += sg2::encode_digital(digital);
  header_ = {static_cast<std::int32_t>(sg2::kHeaderSize + bytes.size()), rate, created};
  bytes.insert(0, sg2::encode_header(header_));
  // On failure the object is reset, so `active_` stays false and later calls do nothing.
  if (platform::write_file_atomically(path, bytes) != platform::WriteStatus::ok) {
    *this = Recorder();
    return false;
  }
  path_ = path;
  // `file_size_` marks where the last committed block ends; the next block is written there.
  file_size_ = header_.file_size;
  block_length_ = clamp_block_length(block_length);
  // Holds one block of steps, zero-filled, so bits and samples not set in a step are recorded as
  // 0.
  steps_.assign(static_cast<std::size_t>(bytes_per_step_) * static_cast<std::size_t>(block_length_), '\0');
  active_ = true;
  return true;
}

void Recorder::value(int index, double value) {
  // Calls made before a successful `begin`, after `end`, or with an index outside the channel list
  // are ignored.
  if (!active_ || index < 0 || index >= static_cast<int>(slots_.size())) return;
  const Slot slot = slots_[static_cast<std::size_t>(index)];
  // Points at the current step's bytes inside the block buffer.
  char* step = steps_.data() + static_cast<std::size_t>(step_) * static_cast<std::size_t>(bytes_per_step_);
  if (slot.digital) {
    const sg2::Digital& digital = digitals_[static_cast<std::size_t>(slot.descriptor)];
    auto& byte = reinterpret_cast<unsigned char&>(step[digital.offset]);
    // Clears the channel's bit before setting it, so other bits sharing the byte keep their
    // values. Any nonzero value counts as 1.
    byte = static_cast<unsigned char>(byte & ~digital.mask);
    if (value != 0) byte = static_cast<unsigned char>(byte | digital.mask);
    return;
  }
  const sg2::Analog& analog = analogs_[static_cast<std::size_t>(slot.descriptor)];
  const std::int16_t sample = sg2::analog_sample(value, analog);
  // `memcpy` writes the sample in native byte order without needing the offset to be aligned.
  std::memcpy(step + analog.offset, &sample, sizeof sample);
}

void Recorder::next_step() {
  if (!active_) return;
  // When the block fills, `flush` writes it and resets `step_` to 0.
  if (++step_ >= block_length_) flush();
}

void Recorder::end() {
  // Writes the partial block before the reset frees the buffers and clears `active_`.
  if (active_) flush();
  *this = Recorder();
}

// The block goes after the last complete one first; only when it is on disk
// does the header's size grow to take it in, so a failure anywhere leaves the
// file as it was after the previous block.
void Recorder::flush() {
  // An empty block is never written.
  if (step_ == 0) return;
  const std::size_t data_size = static_cast<std::size_t>(step_) * static_cast<std::size_t>(bytes_per_step_);
  // The block size includes the 18-byte block header. For example, 100 steps of 8 bytes give 818.
  const int block_size = static_cast<int>(data_size) + sg2::kBlockHeaderSize;
  const std::string block = sg2::encode_block_header(block_size, block_number_, step_) + steps_.substr(0, data_size);
  // The buffer is cleared and the block number advanced before the write is attempted, whatever
  // its outcome.
  ++block_number_;
  step_ = 0;
  std::fill(steps_.begin(), steps_.end(), '\0');

  // The file is reopened on each flush. If it cannot be opened, the committed size and header stay
  // as they were.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  sg2::Header header = header_;
  header.file_size = file_size_ + block_size;
  // Order matters: the block data, then `fsync`, then a header carrying the new size, then `fsync`
  // again. This way the header never counts bytes that are not on disk.
  const bool ok = write_at(fd, block, file_size_) && ::fsync(fd) == 0 && write_at(fd, sg2::encode_header(header), 0) &&
                  ::fsync(fd) == 0;
  if (ok) {
    file_size_ = header.file_size;
  } else {
    // Whatever part of the block or header made it goes again.
    (void)write_at(fd, sg2::encode_header(header_), 0);
    (void)::ftruncate(fd, file_size_);
  }
  // Keeps the cached header's size equal to the committed size on both paths.
  header_.file_size = file_size_;
  ::close(fd);
}

}  // namespace zelta::scope
