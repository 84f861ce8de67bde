// SPDX-License-Identifier: Apache-2.0
// CSV rows gathered in one buffer and written to a stream many at a time.
// Value texts are written by their producer straight into the buffer (no copy
// through a buffer of its own): y7sim adds a text for every item at every
// step.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace zelta {

class CsvRows {
 public:
  // Rows are written out once `batch` bytes of them are gathered (each at
  // once with a batch of 0). What is gathered goes out when the object goes;
  // a row left unfinished never does.
  CsvRows(std::FILE* out, std::size_t batch);
  CsvRows(const CsvRows&) = delete;
  CsvRows& operator=(const CsvRows&) = delete;
  ~CsvRows();

  // Appends text to the current row as it is (separators, numbers).
  void append(std::string_view text) {
    reserve(text.size());
    std::memcpy(data_.get() + size_, text.data(), text.size());
    size_ += text.size();
  }
  void append(char c) {
    reserve(1);
    data_[size_++] = c;
  }

  // Room for a zero-terminated text of at most `size` bytes with its zero,
  // at the end of the current row, holding "" until written.
  char* text_room(std::size_t size) {
    reserve(size);
    char* room = data_.get() + size_;
    if (size > 0) room[0] = '\0';
    return room;
  }
  // Makes the text written into text_room(size) a field of the row, quoted
  // as CSV quotes it (see csv.h); all `size` bytes when none is zero.
  void add_text_field(std::size_t size);

  // Ends the current row; the next starts empty.
  void end_row();
  // Forgets the current row.
  void drop_row();

 private:
  void reserve(std::size_t more) {
    if (size_ + more > capacity_) grow(more);
  }
  void grow(std::size_t more);
  void write_rows();

  std::FILE* out_;
  std::size_t batch_;
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;      // bytes of the rows and of the current row
  std::size_t finished_ = 0;  // bytes of the whole rows
};

}  // namespace zelta
