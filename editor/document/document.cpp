// SPDX-License-Identifier: Apache-2.0
#include "editor/document/document.h"

#include "core/code_page.h"
#include "editor/document/library.h"
#include "editor/document/save_normalise.h"
#include "editor/document/scheme_file.h"
#include "editor/document/text_1251.h"
#include "platform/atomic_file.h"

namespace zelta::editor {

namespace {

constexpr char kFormatError[] = "ВНИМАНИЕ!\nОшибка в формате файла %s";
constexpr char kUndefinedBlock[] =
    "ВНИМАНИЕ!\nНеопределенный блок %s, не имеет прототипа в библиотеке!\n"
    "Необходимо обновить библиотеку дополнительных блоков!\n"
    "Блок будет удален из диаграммы на данный момент...";
constexpr char kBlockMismatch[] =
    "ВНИМАНИЕ!\nОбнаружено несоответствие блока %s и его прототипа в библиотеке!\n"
    "Будет произведена попытка восстановления диаграммы...";
constexpr char kMissingBlockInTemp[] =
    "ВНИМАНИЕ!\nВ переменной %s обнаружена ссылка на несуществующий блок!\n"
    "Переменная будет удалена из диаграммы...";
constexpr char kWriteError[] = "ВНИМАНИЕ!\nОшибка записи файла %s";

// A reference points into the block table only when its kind is below the block count. It names a
// missing output when its index is at or past that block's output_count: index 2 on a block with
// output_count 2 is missing. References of any other kind never count.
bool feeds_from_missing_output(const Scheme& scheme, const SourceRef& ref) {
  return ref.kind < scheme.blocks.size() && ref.index >= scheme.blocks[ref.kind].output_count;
}

}  // namespace

// The constructor runs new_document, so snapshot 0 exists and a given signal list is emptied
// before any load.
Document::Document(UserMessages& messages, SignalList* signals) : messages_(messages), signals_(signals) {
  new_document();
}

void Document::start(const ConfigPlaces& places) {
  config = read_config(places, messages_);
  // A copy, so the configured library directories are searched first and the program directory
  // last, and the stored configuration does not gain that directory.
  std::vector<std::string> directories = config.library_paths;
  directories.push_back(places.program_directory);
  build_prototype_table(prototypes, directories, messages_);
}

void Document::new_document() {
  scheme = Scheme{};
  scheme.names.emplace_back();  // saving names it after its file
  history_.clear();
  loaded_ = false;
  modified_ = false;
  if (signals_) signals_->set_size(0);
  history_.push(scheme);
}

bool Document::load(const std::string& path, FileRead* result) {
  new_document();
  // new_document has already pushed a snapshot and added an empty name entry. Both are cleared so
  // that the file's name table starts at entry 0 and the repaired diagram pushed below becomes
  // snapshot 0.
  history_.clear();
  scheme.names.clear();
  const FileRead outcome = read_scheme_file(path, scheme);
  if (result) *result = outcome;
  const bool read = outcome == FileRead::ok;
  if (!read) {
    messages_.show(format_text(kFormatError, {path}), MessageIcon::stop);
    // Records read so far name entries of a table that is now replaced.
    const std::string read_from = scheme.path;
    scheme = Scheme{};
    scheme.path = read_from;
    scheme.names.push_back(scheme_name_for_file(path));
  }
  // Repair also runs after a failed read, on the empty diagram, where it finds nothing to report.
  repair_after_read();
  history_.push(scheme);
  modified_ = false;
  loaded_ = true;
  // 0 tells the signal list that the diagram was loaded; save passes 1.
  publish_signals(0);
  return read;
}

void Document::repair_after_read() {
  const auto drop_temps_from_missing_blocks = [this] {
    for (std::size_t t = 0; t < scheme.temps.size();) {
      const TempVar& temp = scheme.temps[t];
      if (temp.source.kind >= scheme.blocks.size()) {
        messages_.show(format_text(kMissingBlockInTemp, {cp1251_to_utf8(scheme.name(temp.name))}), MessageIcon::stop);
        // Its users would be linked to a block that does not exist: their
        // links are broken instead.
        if (temp.source.kind < kSourceConstant) scheme.temps[t].source = kUnconnected;
        delete_temp(scheme, t);
      } else {
        ++t;
      }
    }
  };
  // A block with no prototype is deleted and b stays put, because the next block moves into its
  // index.
  for (std::size_t b = 0; b < scheme.blocks.size();) {
    Block& block = scheme.blocks[b];
    const std::string type_name = scheme.name(block.type);
    const int slot = prototypes.find(type_name);
    if (slot < 0) {
      messages_.show(format_text(kUndefinedBlock, {cp1251_to_utf8(type_name)}), MessageIcon::stop);
      delete_block(scheme, b);
      continue;
    }
    // A block with fewer pins than its prototype declares is padded with unconnected pins after
    // one warning. Blocks with at least as many pins pass without a warning.
    const std::size_t declared = prototypes.slots[static_cast<std::size_t>(slot)]->inputs.size();
    if (block.pins.size() < declared) {
      messages_.show(format_text(kBlockMismatch, {cp1251_to_utf8(type_name)}), MessageIcon::stop);
      block.pins.resize(declared, kUnconnected);
    }
    match_to_prototype(block, scheme, prototypes);
    // Temps are rechecked after each kept block, so a temp whose source lies past the block table
    // is dropped before later blocks are matched.
    drop_temps_from_missing_blocks();
    ++b;
  }
  // Also when no block is left to trigger the check above.
  drop_temps_from_missing_blocks();
  // A link from an output pin its block's type does not have would be drawn
  // from nowhere: it is broken, as when its source is deleted.
  for (std::size_t t = 0; t < scheme.temps.size();) {
    if (feeds_from_missing_output(scheme, scheme.temps[t].source)) {
      messages_.show(format_text(kMissingBlockInTemp, {cp1251_to_utf8(scheme.name(scheme.temps[t].name))}),
                     MessageIcon::stop);
      delete_temp(scheme, t);
    } else {
      ++t;
    }
  }
  // Links of pins and outputs that still name a missing output are not deleted. They are
  // redirected to an input reference with index 255.
  for_each_source(scheme, [this](SourceRef& ref) {
    if (feeds_from_missing_output(scheme, ref)) {
      ref.kind = kSourceInput;
      ref.index = 255;
    }
  });
}

bool Document::save(const std::string& path) {
  // Normalisation changes the diagram itself before the bytes are built, so it stays in effect
  // even when writing fails.
  normalise_for_save(scheme, path);
  std::vector<std::uint8_t> bytes;
  platform::SystemError error;
  const bool fits = scheme_file_bytes(scheme, bytes);
  if (!fits ||
      platform::write_file_atomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                      &error) != platform::WriteStatus::ok) {
    messages_.show(format_text(kWriteError, {path}) + (error.reason.empty() ? "" : "\n" + error.reason),
                   MessageIcon::stop);
    // On failure the normalised diagram is still recorded as an ordinary change, so modified_ is
    // set just as after an edit.
    push_snapshot();
    return false;
  }
  history_.push(scheme);
  // Dropping the older snapshots makes the saved state snapshot 0, which lets undo clear modified_
  // on return to it.
  history_.drop_before_current();
  modified_ = false;
  loaded_ = true;
  publish_signals(1);
  return true;
}

void Document::push_snapshot() {
  // push returns false when the diagram equals the current snapshot. Only a real change that lands
  // past snapshot 0 marks the document modified.
  if (history_.push(scheme) && history_.current() > 0) modified_ = true;
}

void Document::amend_snapshot() {
  history_.amend(scheme);
  if (history_.current() > 0) modified_ = true;
}

void Document::rematch_blocks() {
  for (Block& block : scheme.blocks) match_to_prototype(block, scheme, prototypes);
}

bool Document::undo() {
  const Snapshot* snapshot = history_.undo();
  if (!snapshot) return false;
  restore_snapshot(scheme, *snapshot);
  rematch_blocks();
  // Snapshot 0 is the state after new, load or save, so reaching it again clears modified_.
  if (history_.current() == 0) modified_ = false;
  return true;
}

bool Document::redo() {
  const Snapshot* snapshot = history_.redo();
  if (!snapshot) return false;
  restore_snapshot(scheme, *snapshot);
  rematch_blocks();
  // A successful redo always lands past snapshot 0.
  modified_ = true;
  return true;
}

void Document::publish_signals(int saved) {
  if (!signals_) return;
  signals_->scheme_saved_or_loaded(saved, scheme.path);
  // Constants are not listed. With 2 inputs, 1 output and 3 temps the list has 6 items: inputs at
  // 0–1, the output at 2 and temps at 3–5.
  signals_->set_size(static_cast<int>(scheme.inputs.size() + scheme.outputs.size() + scheme.temps.size()));
  int index = 0;
  for (const Input& r : scheme.inputs) signals_->set_item(index++, scheme.name(r.name), scheme.name(r.type));
  for (const Output& r : scheme.outputs) signals_->set_item(index++, scheme.name(r.name), scheme.name(r.type));
  for (const TempVar& r : scheme.temps) signals_->set_item(index++, scheme.name(r.name), scheme.name(r.type));
}

}  // namespace zelta::editor
