// SPDX-License-Identifier: Apache-2.0
// Little-endian fields of the oscillograph's binary files.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zelta::scope {

template <typename T>
void put(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

// A text in a field of `size` bytes: zero-terminated, the rest zero, cut to
// size - 1 characters.
inline void put_text_field(std::string& out, std::string_view text, std::size_t size) {
  const std::size_t used = text.size() < size ? text.size() : size - 1;
  out.append(text.substr(0, used));
  out.append(size - used, '\0');
}

// Reads fields from the front of a byte range; every read after the range
// ran short fails and leaves the value as it was.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  template <typename T>
  bool get(T& value) {
    if (bytes_.size() - offset_ < sizeof(T)) return fail();
    std::memcpy(&value, bytes_.data() + offset_, sizeof(T));
    offset_ += sizeof(T);
    return true;
  }

  bool get_bytes(std::size_t size, std::string_view& out) {
    if (bytes_.size() - offset_ < size) return fail();
    out = bytes_.substr(offset_, size);
    offset_ += size;
    return true;
  }

  bool skip(std::size_t size) {
    std::string_view ignored;
    return get_bytes(size, ignored);
  }

  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return bytes_.size() - offset_; }
  bool ok() const { return ok_; }

 private:
  bool fail() {
    ok_ = false;
    return false;
  }
  std::string_view bytes_;
  std::size_t offset_ = 0;
  bool ok_ = true;
};

}  // namespace zelta::scope
