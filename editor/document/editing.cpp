// SPDX-License-Identifier: Apache-2.0
#include "editor/document/editing.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/code_page.h"
#include "editor/document/builtin_types.h"
#include "editor/document/text_1251.h"

namespace zelta::editor {

namespace {

constexpr char kNameRefused[] = "ВНИМАНИЕ !\n\nИмя %s уже существует или недопустимо!";
constexpr char kCannotAddBlock[] = "Невозможно добавить блок";
constexpr std::array<const char*, 3> kCannotAddItem = {"Невозможно добавить вход", "Невозможно добавить выход",
                                                       "Невозможно добавить константу"};
constexpr char kDeleteNamedBlock[] = "Блок %s типа %s будет удалён из диаграммы!";
constexpr char kDeleteBlock[] = "Блок %s будет удалён из диаграммы!";
constexpr char kDeleteInput[] = "Вход %s будет удалён из диаграммы!";
constexpr char kDeleteConstant[] = "Константа %s будет удалена из диаграммы!";
constexpr char kDeleteOutput[] = "Выход %s будет удалён из диаграммы!";
constexpr char kMoreElements[] = "... и ещё %s %s";
// A group's question lists this many elements at most (the last line then
// counts the rest), so that the box fits any screen.
constexpr std::size_t kGroupQuestionLines = 5;

// Editing waits while a debug run works on the diagram.
bool editable(const Document& doc) { return !doc.debug_running; }

// Bytes 0xC0 to 0xFF are the Cyrillic letters А through я in code page 1251. Ё and ё lie below
// that range, so they are refused.
bool name_character(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c >= 0xC0;
}

// This always returns false, so callers can return its result directly after the message.
bool refuse(Document& doc, const std::string& name) {
  doc.messages().show(format_text(kNameRefused, {cp1251_to_utf8(name)}), MessageIcon::exclamation);
  return false;
}

// "5" becomes "=5", "=5" stays as it is, and an empty text becomes "=".
std::string with_equals(const std::string& text) { return !text.empty() && text[0] == '=' ? text : "=" + text; }

// A changed name that passes the rule becomes the record's own entry.
bool apply_name(Document& doc, std::uint16_t& field, const std::string& name) {
  // An unchanged name is kept without checking the rule, so a name that clashes already does not
  // block changing the type.
  if (doc.scheme.name(field) == name) return true;
  // FIELD is passed as the own index, so the record's current entry is not counted as a clash.
  if (!name_accepted(doc, name, field)) return refuse(doc, name);
  rename(doc.scheme, field, name);
  return true;
}

template <typename Record>
bool apply_named_item(Document& doc, Record& record, const std::string& name, const std::string& type) {
  if (!apply_name(doc, record.name, name)) return false;
  // The type text is not checked; any text becomes, or reuses, a names entry.
  record.type = find_or_add_name(doc.scheme, type);
  doc.push_snapshot();
  return true;
}

// The delete question for each kind of element.
struct DeleteQuestions {
  // This is a reference to the scheme, so the questions show the names as they are when each
  // question is asked.
  const Scheme& s;

  std::string name_of(std::uint16_t index) const { return cp1251_to_utf8(s.name(index)); }
  // A block without an instance name is described by its type alone.
  std::string operator()(const Block& b) const {
    return s.name(b.name).empty() ? format_text(kDeleteBlock, {name_of(b.type)})
                                  : format_text(kDeleteNamedBlock, {name_of(b.name), name_of(b.type)});
  }
  std::string operator()(const Input& r) const { return format_text(kDeleteInput, {name_of(r.name)}); }
  std::string operator()(const Constant& r) const { return format_text(kDeleteConstant, {name_of(r.text)}); }
  std::string operator()(const Output& r) const { return format_text(kDeleteOutput, {name_of(r.name)}); }
};

// "элемент", "элемента" or "элементов", as Russian counts N of them.
const char* elements_word(std::size_t n) {
  // The teens come first: 11–14 (and 111–114) take "элементов". After them, 21 takes "элемент", 3
  // or 42 take "элемента", and 5 or 25 take "элементов".
  if (n % 100 >= 11 && n % 100 <= 14) return "элементов";
  if (n % 10 == 1) return "элемент";
  if (n % 10 >= 2 && n % 10 <= 4) return "элемента";
  return "элементов";
}

// The questions line by line; past the limit, the first ones and a count.
std::string group_question(const std::vector<std::string>& lines) {
  // Up to 5 lines are all shown. With 7 lines, 4 are shown and the last line counts the rest: rest
  // = 3, giving "... и ещё 3 элемента".
  const std::size_t shown = lines.size() <= kGroupQuestionLines ? lines.size() : kGroupQuestionLines - 1;
  std::string question;
  for (std::size_t i = 0; i < shown; ++i) question += (i == 0 ? "" : "\n") + lines[i];
  if (shown < lines.size()) {
    const std::size_t rest = lines.size() - shown;
    question += "\n" + format_text(kMoreElements, {std::to_string(rest), elements_word(rest)});
  }
  return question;
}

// Asks about every selected record of TABLE and deletes the confirmed ones.
template <typename Record, typename Question, typename Erase>
bool delete_selected_in(Document& doc, std::vector<Record>& table, Question question, Erase erase) {
  bool any = false;
  // After an erase, i stays the same, because the next record moves into slot i. A declined record
  // advances i.
  for (std::size_t i = 0; i < table.size();) {
    if (!table[i].selected) {
      ++i;
      continue;
    }
    any = true;
    if (doc.messages().confirm(question(table[i]), MessageIcon::exclamation)) {
      erase(doc.scheme, i);
    } else {
      ++i;
    }
  }
  return any;
}

}  // namespace

// Checks run from cheapest to dearest: length, a leading digit, the character set, and only then
// the scan for clashes.
bool name_accepted(const Document& doc, std::string_view name, int own_index) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (name[0] >= '0' && name[0] <= '9') return false;
  if (!std::all_of(name.begin(), name.end(), [](char c) { return name_character(static_cast<unsigned char>(c)); })) {
    return false;
  }
  return !name_taken(doc, name, own_index);
}

bool name_taken(const Document& doc, std::string_view name, int own_index) {
  const auto same = [&](std::string_view other) { return equal_ignoring_case_1251(name, other); };
  // Every entry of the names table counts, including types and constant texts, so naming an item
  // like a type or constant text already in the diagram is refused.
  for (std::size_t i = 0; i < doc.scheme.names.size(); ++i) {
    if (static_cast<int>(i) != own_index && same(doc.scheme.names[i])) return true;
  }
  if (std::any_of(elementary_types().begin(), elementary_types().end(), same)) return true;
  // Empty slots are skipped. A filled slot clashes through its own entry 0.
  return std::any_of(doc.prototypes.slots.begin(), doc.prototypes.slots.end(),
                     [&](const std::optional<Scheme>& type) { return type && same(type->name(0)); });
}

int type_slot_of_choice(const PrototypeTable& table, int source, int n) {
  // Choices count filled slots from 0. Built-ins start at 0, the library at kBuiltinTypeCount, and
  // the project after last_filled. For source 1 and n = 2 the result is the slot of filled slot
  // number kBuiltinTypeCount + 2. When fewer slots are filled, the result is -1.
  const int wanted = source == 0 ? n : source == 1 ? n + kBuiltinTypeCount : table.last_filled + n + 1;
  int counted = 0;
  for (int slot = 0; slot < kPrototypeSlots; ++slot) {
    if (!table.slots[static_cast<std::size_t>(slot)]) continue;
    if (counted++ == wanted) return slot;
  }
  return -1;
}

int insert_block(Document& doc, int slot, const std::string& instance, int x, int y) {
  if (!editable(doc)) return -1;
  // A slot out of range or empty gets the same message as a failed add_block.
  const bool filled = slot >= 0 && slot < kPrototypeSlots && doc.prototypes.slots[static_cast<std::size_t>(slot)];
  const int index = filled ? add_block(doc.scheme, doc.prototypes, instance,
                                       doc.prototypes.slots[static_cast<std::size_t>(slot)]->name(0), x, y)
                           : -1;
  if (index < 0) {
    doc.messages().show(kCannotAddBlock, MessageIcon::stop);
    return -1;
  }
  // The new block becomes the only selected block. Selections in the other tables are left as they
  // are.
  for (Block& block : doc.scheme.blocks) block.selected = false;
  doc.scheme.blocks[static_cast<std::size_t>(index)].selected = true;
  doc.push_snapshot();
  return index;
}

int insert_item(Document& doc, ItemKind kind, const std::string& name, const std::string& type, int x, int y) {
  if (!editable(doc)) return -1;
  Scheme& s = doc.scheme;
  int index = -1;
  // Only the new item's own table loses its selection.
  switch (kind) {
    case ItemKind::input:
      index = add_input(s, name, type, x, y);
      if (index >= 0) {
        for (Input& r : s.inputs) r.selected = false;
        s.inputs[static_cast<std::size_t>(index)].selected = true;
      }
      break;
    case ItemKind::output:
      index = add_output(s, name, type, x, y);
      if (index >= 0) {
        for (Output& r : s.outputs) r.selected = false;
        s.outputs[static_cast<std::size_t>(index)].selected = true;
      }
      break;
    case ItemKind::constant:
      index = add_constant(s, with_equals(name), type, x, y);
      if (index >= 0) {
        for (Constant& r : s.constants) r.selected = false;
        s.constants[static_cast<std::size_t>(index)].selected = true;
      }
      break;
  }
  if (index < 0) {
    // The index follows the enum values 0–2, which match the order of kCannotAddItem.
    doc.messages().show(kCannotAddItem[static_cast<std::size_t>(kind)], MessageIcon::stop);
    return -1;
  }
  doc.push_snapshot();
  return index;
}

bool apply_block_name(Document& doc, std::size_t block, const std::string& name) {
  if (!editable(doc) || block >= doc.scheme.blocks.size()) return false;
  if (!apply_name(doc, doc.scheme.blocks[block].name, name)) return false;
  doc.push_snapshot();
  return true;
}

bool has_variable_input_count(std::string_view type) {
  static constexpr std::array<std::string_view, 8> kVariable = {"ADD", "MUL", "AND", "OR", "XOR", "MAX", "MIN", "UADD"};
  return std::find(kVariable.begin(), kVariable.end(), type) != kVariable.end();
}

bool apply_block_inputs(Document& doc, std::size_t block, int count, std::size_t pin, bool inverted) {
  if (!editable(doc) || block >= doc.scheme.blocks.size()) return false;
  Block& b = doc.scheme.blocks[block];
  // A changed count is accepted only for the variable types and only from 2 to 8. Shrinking drops
  // the links of the removed pins, growing adds unconnected pins, and the block is matched to its
  // prototype again.
  if (count != static_cast<int>(b.pins.size())) {
    if (!has_variable_input_count(doc.scheme.name(b.type)) || count < 2 || count > 8) return false;
    b.pins.resize(static_cast<std::size_t>(count), kUnconnected);
    match_to_prototype(b, doc.scheme, doc.prototypes);
  }
  // A PIN out of range is ignored, but the call still succeeds and takes a snapshot.
  if (pin < b.pins.size()) b.pins[pin].mode = inverted ? kLinkInverted : kLinkDirect;
  doc.push_snapshot();
  return true;
}

int temp_of_output(const Scheme& scheme, std::size_t block, std::size_t output) {
  for (std::size_t t = 0; t < scheme.temps.size(); ++t) {
    // Temp sources store the block index in kind. The first matching temp is returned.
    if (scheme.temps[t].source.kind == block && scheme.temps[t].source.index == output) return static_cast<int>(t);
  }
  return -1;
}

bool apply_temp_variable(Document& doc, std::size_t block, std::size_t output, bool attach, const std::string& name,
                         const std::string& type) {
  Scheme& s = doc.scheme;
  if (!editable(doc) || block >= s.blocks.size() || output >= s.blocks[block].output_count) return false;
  const int existing = temp_of_output(s, block, output);
  // All checks run before the existing temp is deleted, so a refused name or a full temp table
  // leaves the old temp and its links in place.
  if (attach) {
    // Passing the existing temp's name index lets the user keep the same name.
    const int own = existing >= 0 ? s.temps[static_cast<std::size_t>(existing)].name : -1;
    if (!name_accepted(doc, name, own)) return refuse(doc, name);
    // The limit applies only when a new temp is added, not when one is replaced.
    if (existing < 0 && s.temps.size() >= static_cast<std::size_t>(kMaxRecordsPerKind)) return false;
  }
  if (existing >= 0) delete_temp(s, static_cast<std::size_t>(existing));
  if (attach) {
    TempVar temp;
    temp.name = find_or_add_name(s, name);
    temp.type = find_or_add_name(s, type);
    temp.source = SourceRef{kLinkDirect, static_cast<std::uint8_t>(block), static_cast<std::uint8_t>(output)};
    // This is the index the temp will have after the push_back below. Links found straight on the
    // output, including those just released by the deletion, are moved onto it.
    const auto index = static_cast<std::uint8_t>(s.temps.size());
    const auto redirect = [&](SourceRef& ref) {
      if (ref.kind == block && ref.index == output) {
        ref.kind = kSourceTemp;
        ref.index = index;
      }
    };
    for (Block& b : s.blocks) {
      for (SourceRef& pin : b.pins) redirect(pin);
    }
    for (Output& o : s.outputs) redirect(o.source);
    s.temps.push_back(temp);
  }
  doc.push_snapshot();
  return true;
}

bool apply_input(Document& doc, std::size_t input, const std::string& name, const std::string& type) {
  if (!editable(doc) || input >= doc.scheme.inputs.size()) return false;
  return apply_named_item(doc, doc.scheme.inputs[input], name, type);
}

bool apply_output(Document& doc, std::size_t output, const std::string& name, const std::string& type) {
  if (!editable(doc) || output >= doc.scheme.outputs.size()) return false;
  return apply_named_item(doc, doc.scheme.outputs[output], name, type);
}

bool apply_constant(Document& doc, std::size_t constant, const std::string& text, const std::string& type) {
  if (!editable(doc) || constant >= doc.scheme.constants.size() || text.empty()) return false;
  Constant& c = doc.scheme.constants[constant];
  // Comparing with the stored text first keeps the entry when it is unchanged. Otherwise "5" and
  // "=5" both end up as the same "=5" entry.
  if (doc.scheme.name(c.text) != text) c.text = find_or_add_name(doc.scheme, with_equals(text));
  c.type = find_or_add_name(doc.scheme, type);
  doc.push_snapshot();
  return true;
}

void delete_selected(Document& doc) {
  if (!editable(doc)) return;
  Scheme& s = doc.scheme;
  const DeleteQuestions q{s};
  // Tables are processed in a fixed order: blocks, inputs, constants, outputs. any is true when
  // something was selected even if every question was declined, and push_snapshot then records
  // nothing because nothing changed.
  bool any = delete_selected_in(doc, s.blocks, q, delete_block);
  any = delete_selected_in(doc, s.inputs, q, delete_input) || any;
  any = delete_selected_in(doc, s.constants, q, delete_constant) || any;
  any = delete_selected_in(doc, s.outputs, q, delete_output) || any;
  if (any) doc.push_snapshot();
}

bool delete_selection(Document& doc, bool ask) {
  if (!editable(doc)) return false;
  Scheme& s = doc.scheme;
  const DeleteQuestions q{s};
  std::vector<std::string> lines;
  // All questions are built before anything is deleted, so they show the names from before any
  // renumbering.
  const auto collect = [&](const auto& table) {
    for (const auto& r : table) {
      if (r.selected) lines.push_back(q(r));
    }
  };
  collect(s.blocks);
  collect(s.inputs);
  collect(s.constants);
  collect(s.outputs);
  // This returns false when nothing is selected or when the question is declined. Without ASK,
  // everything selected is deleted with no question.
  if (lines.empty() || (ask && !doc.messages().confirm(group_question(lines), MessageIcon::exclamation))) return false;
  const auto erase_selected = [&](auto& table, auto erase) {
    for (std::size_t i = 0; i < table.size();) {
      if (table[i].selected) {
        erase(s, i);
      } else {
        ++i;
      }
    }
  };
  erase_selected(s.blocks, delete_block);
  erase_selected(s.inputs, delete_input);
  erase_selected(s.constants, delete_constant);
  erase_selected(s.outputs, delete_output);
  doc.push_snapshot();
  return true;
}

}  // namespace zelta::editor
