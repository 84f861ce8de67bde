// SPDX-License-Identifier: Apache-2.0
#include "tools/csv_rows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/csv.h"

namespace zelta {

CsvRows::CsvRows(std::FILE* out, std::size_t batch) : out_(out), batch_(batch) {}

CsvRows::~CsvRows() { write_rows(); }

// Grows to at least double the capacity. For example, size 4096 in a capacity of 4096 with 10 more
// bytes needed gives 8192. The new buffer is left uninitialised and only the first size_ bytes are
// copied into it.
void CsvRows::grow(std::size_t more) {
  const std::size_t capacity = std::max(2 * capacity_, size_ + more);
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

void CsvRows::add_text_field(std::size_t size) {
  // What a byte is to the scan: 0 plain, 1 needs quotes, 2 the end. One
  // table look-up per byte; strlen's wide reads of bytes just stored would
  // stall.
  static constexpr auto kClass = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned char c : {',', '"', '\r', '\n'}) table[c] = 1;
    table[0] = 2;
    return table;
  }();
  // The text sits at size_, where text_room left it; size_ has not moved since then.
  const char* text = data_.get() + size_;
  std::size_t length = 0;
  bool special = false;
  for (; length < size; ++length) {
    const std::uint8_t c = kClass[static_cast<unsigned char>(text[length])];
    if (c == 0) continue;
    if (c == 2) break;
    special = true;
  }
  // Plain text stays where the producer wrote it. Its zero and the unused room are dropped.
  if (!special) {
    size_ += length;
    return;
  }
  // Quoting makes the text longer, so it is built in a separate string. append then writes it at
  // size_, over the original text.
  std::string quoted;
  append_csv_field(quoted, std::string_view(text, length));
  append(quoted);
}

void CsvRows::end_row() {
  // The caller must have appended the row's line break before this call. With a batch of 0, every
  // row is written at once.
  finished_ = size_;
  if (finished_ >= batch_) write_rows();
}

void CsvRows::drop_row() { size_ = finished_; }

void CsvRows::write_rows() {
  if (finished_ == 0) return;
  std::fwrite(data_.get(), 1, finished_, out_);
  // The unfinished row, if any, moves to the front of the buffer.
  std::memmove(data_.get(), data_.get() + finished_, size_ - finished_);
  size_ -= finished_;
  finished_ = 0;
}

}  // namespace zelta
