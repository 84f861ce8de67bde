// SPDX-License-Identifier: Apache-2.0
// The changes the editing commands and property pages make to the diagram.
// Each one is complete on its own: it reports refusals through the
// document's messages and ends with a snapshot when it changed something.
// None changes anything while a debug run is active or for an item that does
// not exist.
// Names and texts are code page 1251.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "editor/document/document.h"

namespace zelta::editor {

constexpr std::size_t kMaxNameLength = 32;

// Whether NAME may name a block instance, an input, an output or a temp
// variable: not empty, at most 32 characters, unlike (ignoring case) every
// name of the diagram except the entry at OWN_INDEX (the item's current
// name), every elementary type and every block type; Latin letters, digits,
// "_" and Cyrillic letters only (Ё and ё refused), not starting with a digit.
bool name_accepted(const Document& doc, std::string_view name, int own_index = -1);
// The clash part of that rule alone: whether NAME equals (ignoring case) a
// name of the diagram other than entry OWN_INDEX, an elementary type or a
// block type.
bool name_taken(const Document& doc, std::string_view name, int own_index = -1);

// The slot of the N-th filled slot of a source of the insert-block dialog
// (0 built-in, 1 library, 2 project), or -1.
int type_slot_of_choice(const PrototypeTable& table, int source, int n);

// Places a block of the type in SLOT; its index, or -1 after "Невозможно
// добавить блок".
int insert_block(Document& doc, int slot, const std::string& instance, int x, int y);

enum class ItemKind { input = 0, output = 1, constant = 2 };
// Places an input, output or constant (its text gets a leading "="); its
// index, or -1 after the kind's "Невозможно добавить ..." message.
int insert_item(Document& doc, ItemKind kind, const std::string& name, const std::string& type, int x, int y);

// The block's instance name; a refused name is reported and nothing changes.
bool apply_block_name(Document& doc, std::size_t block, const std::string& name);

// Whether blocks of TYPE may have 2 to 8 inputs.
bool has_variable_input_count(std::string_view type);
// The input count (types with a variable count only; links of removed pins
// are dropped, new pins unconnected) and the inverted flag of PIN.
bool apply_block_inputs(Document& doc, std::size_t block, int count, std::size_t pin, bool inverted);

// The temp variable attached to output pin OUTPUT of BLOCK, or -1.
int temp_of_output(const Scheme& scheme, std::size_t block, std::size_t output);
// ATTACH: replaces the output's temp variable by one named NAME of TYPE and
// moves every link straight from that output onto it. Otherwise removes it,
// which links its users straight to the output again.
bool apply_temp_variable(Document& doc, std::size_t block, std::size_t output, bool attach, const std::string& name,
                         const std::string& type);

bool apply_input(Document& doc, std::size_t input, const std::string& name, const std::string& type);
bool apply_constant(Document& doc, std::size_t constant, const std::string& text, const std::string& type);
bool apply_output(Document& doc, std::size_t output, const std::string& name, const std::string& type);

// Asks about each selected block, input, constant and output in turn and
// deletes those confirmed.
void delete_selected(Document& doc);
// Deletes every selected block, input, constant and output in the order and
// with the renumbering of delete_selected answered OK each time, after one
// question (when ASK) made of their questions: all of them for up to five
// elements, else the first four and a line counting the rest. One snapshot;
// true when something was deleted.
bool delete_selection(Document& doc, bool ask);

}  // namespace zelta::editor
