// SPDX-License-Identifier: Apache-2.0
// A controller's values answer of any shape, read as the online session
// reads it at every step: matched to a scheme's items (those the answer names
// itself, so that every text is read as a value, and the sample scheme's),
// then shown and plotted with lumo's texts and numbers.
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "plugins/lumo/value_text.h"
#include "plugins/online/controller_items.h"
#include "plugins/shp/shp.h"
#include "sender/protocol/control_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelta;
  const std::optional<sender::ValuesAnswer> answer = sender::parse_values_answer({data, size});
  if (!answer) return 0;
  std::vector<online::SchemeItem> named;
  for (const sender::ItemValue& item : answer->items) named.push_back({item.table, item.name, item.type});
  const std::vector<online::SchemeItem> sample = {{sender::ItemTable::input, "Pulse", "BOOL"},
                                                  {sender::ItemTable::input, "Start", "BOOL"},
                                                  {sender::ItemTable::output, "Total", "INT"},
                                                  {sender::ItemTable::output, "Level", "LREAL"},
                                                  {sender::ItemTable::temp, "Wait", "TIME"}};
  for (const std::vector<online::SchemeItem>* items : {&std::as_const(named), &sample}) {
    std::vector<double> values;
    std::string mismatch;
    const bool taken = online::take_values(*items, answer->items, values, mismatch);
    // Taken or said why, never both nor neither.
    if (taken != mismatch.empty() || (taken && values.size() != items->size())) std::abort();
    for (std::size_t i = 0; i < values.size(); ++i) {
      char text[shp::kValueBufferSize];
      lumo::format_value_text((*items)[i].type, values[i], text, sizeof text);
      lumo::two_decimal_value(values[i]);
    }
  }
  return 0;
}
