// SPDX-License-Identifier: Apache-2.0
// The loaded scheme's items as the controller lists them, and the values of a
// controller's answer taken into them in the simple engines' units: a BOOL is
// -1 or 0 and TIME counts milliseconds, as lumo keeps them, so that lumo's
// texts and plotted numbers come out of them unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scheme.h"
#include "sender/protocol/controller_status.h"

namespace zelta::online {

struct SchemeItem {
  sender::ItemTable table = sender::ItemTable::input;
  std::string name;  // as the scheme stores it (code page 866), as the controller names it
  std::string type;
};

// Every input, output and temp of the scheme, in the order the controller
// lists all its items: inputs, outputs, temps, each in table order.
std::vector<SchemeItem> scheme_items(const Scheme& scheme);

// The number of a controller's value text: BOOL "TRUE"/"FALSE" as -1/0, INT
// in decimal, LREAL as printf's "%lg" writes it (inf and nan too), TIME
// "T#S.SSSs" of seconds as milliseconds; 0 for the empty text of a type
// without a value. Nothing when the text is not one of its type's.
std::optional<double> controller_number(std::string_view type, std::string_view text);

// Takes an answer that lists the items, in order, each of the same table,
// name and type: values gets one number per item. False when the answer lists
// other items or a value text is not its type's; then `mismatch` says the
// first difference and values is left as it was.
bool take_values(const std::vector<SchemeItem>& items, const std::vector<sender::ItemValue>& answer,
                 std::vector<double>& values, std::string& mismatch);

// "input Start": an item for a message, its name in UTF-8.
std::string item_words(sender::ItemTable table, std::string_view stored_name);

}  // namespace zelta::online
