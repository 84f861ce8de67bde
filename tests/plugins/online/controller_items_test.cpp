// SPDX-License-Identifier: Apache-2.0
// The controller's value texts read into lumo's numbers, and an answer's
// items matched to the scheme's.
#include "plugins/online/controller_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/scheme_builder.h"

namespace zelta::online {
namespace {

using sender::ItemTable;
using sender::ItemValue;

// Each case gives a type, a controller text and the number expected, or nullopt when the text is
// refused. BOOL takes only uppercase TRUE (-1) and FALSE (0); integers refuse a fraction, trailing
// characters and the empty text; LREAL refuses a trailing space and the out-of-range 1e999 but
// takes inf; TIME needs both T# and s and turns seconds into milliseconds (T#1.500s gives 1500)
// but refuses T#infs; DINT takes only the empty text here, as 0.
TEST(ControllerNumber, ReadsTheTextsTheControllerWritesInLumosUnits) {
  struct Case {
    const char* type;
    const char* text;
    std::optional<double> number;
  } cases[] = {
      {"BOOL", "TRUE", -1.0},
      {"BOOL", "FALSE", 0.0},
      {"BOOL", "true", std::nullopt},
      {"BOOL", "1", std::nullopt},
      {"INT", "12", 12.0},
      {"INT", "-32768", -32768.0},
      {"INT", "12x", std::nullopt},
      {"INT", "", std::nullopt},
      {"INT", "1.5", std::nullopt},
      {"LREAL", "0.10000000000000000555", 0.1},
      {"LREAL", "-2.5", -2.5},
      {"LREAL", "1e+20", 1e20},
      {"LREAL", "inf", std::numeric_limits<double>::infinity()},
      {"LREAL", "1.5 ", std::nullopt},
      {"LREAL", "1e999", std::nullopt},
      {"TIME", "T#1.500s", 1500.0},
      {"TIME", "T#0.050s", 50.0},
      {"TIME", "T#86399.999s", 86399999.0},
      {"TIME", "T#1.5", std::nullopt},
      {"TIME", "1.500s", std::nullopt},
      {"TIME", "T#s", std::nullopt},
      {"TIME", "T#infs", std::nullopt},
      {"DINT", "", 0.0},
      {"DINT", "5", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(controller_number(c.type, c.text), c.number) << c.type << " " << c.text;
  }
  // NaN is checked apart because it never equals itself, so comparing the optional with EXPECT_EQ
  // could not pass.
  const std::optional<double> nan = controller_number("LREAL", "nan");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));
}

// The sample's items: two inputs, an output, a temp.
std::vector<SchemeItem> sample_items() {
  return {{ItemTable::input, "Start", "BOOL"},
          {ItemTable::input, "Limit", "INT"},
          {ItemTable::output, "Level", "LREAL"},
          {ItemTable::temp, "Wait", "TIME"}};
}

// Matches sample_items item for item and in the same order; its texts read as -1, 7, 2.25 and 250.
std::vector<ItemValue> sample_answer() {
  return {{ItemTable::input, "Start", "BOOL", "TRUE"},
          {ItemTable::input, "Limit", "INT", "7"},
          {ItemTable::output, "Level", "LREAL", "2.25"},
          {ItemTable::temp, "Wait", "TIME", "T#0.250s"}};
}

TEST(TakeValues, TakesAnAnswerOfTheSchemesItemsInOrder) {
  std::vector<double> values;
  std::string mismatch;
  ASSERT_TRUE(take_values(sample_items(), sample_answer(), values, mismatch)) << mismatch;
  EXPECT_EQ(values, (std::vector<double>{-1.0, 7.0, 2.25, 250.0}));
}

// Each case changes a copy of the matching answer in one way; take_values must return false, name
// the first difference with items counted from 1, and leave the values it was given as they were.
TEST(TakeValues, SaysTheFirstDifferenceAndKeepsTheValues) {
  struct Case {
    const char* what;
    std::function<void(std::vector<ItemValue>&)> change;
    const char* mismatch;
  } cases[] = {
      {"an item fewer", [](auto& a) { a.pop_back(); }, "it has 3 items, the scheme 4"},
      {"an item more",
       [](auto& a) {
         a.push_back({ItemTable::temp, "More", "BOOL", "TRUE"});
       },
       "it has 5 items, the scheme 4"},
      {"another name", [](auto& a) { a[1].name = "Limit2"; },
       "its item 2 is input Limit2 (INT), the scheme's is input Limit (INT)"},
      {"another table", [](auto& a) { a[2].table = ItemTable::temp; },
       "its item 3 is temp Level (LREAL), the scheme's is output Level (LREAL)"},
      {"another type", [](auto& a) { a[3].type = "INT"; },
       "its item 4 is temp Wait (INT), the scheme's is temp Wait (TIME)"},
      {"a text of another type", [](auto& a) { a[0].text = "7"; }, "the value of input Start is \"7\", no BOOL value"},
      {"a control character", [](auto& a) { a[0].text = "\nTRUE"; },
       "the value of input Start is \"\\x0ATRUE\", no BOOL value"},
  };
  for (const Case& c : cases) {
    std::vector<ItemValue> answer = sample_answer();
    c.change(answer);
    // Prefilled with 1 to 4 so that any partial write by a failed take_values shows up as a
    // change.
    std::vector<double> values = {1, 2, 3, 4};
    std::string mismatch;
    EXPECT_FALSE(take_values(sample_items(), answer, values, mismatch)) << c.what;
    EXPECT_EQ(mismatch, c.mismatch) << c.what;
    EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 4})) << c.what;
  }
}

// Items are added as input Go, temp Held, output Run, input Count; scheme_items must list inputs,
// then outputs, then temps, each in the order added, so Count comes second.
TEST(SchemeItems, ListsInputsOutputsAndTempsAsTheControllerDoes) {
  SchemeBuilder s("plant");
  const SourceRef go = s.input("Go", "BOOL", 0, 0);
  const SourceRef held = s.temp("Held", "BOOL", go);
  s.output("Run", "BOOL", 10, 0, held);
  s.input("Count", "INT", 0, 2);
  const std::vector<SchemeItem> items = scheme_items(s.scheme());
  ASSERT_EQ(items.size(), 4u);
  const std::pair<ItemTable, const char*> expected[] = {
      {ItemTable::input, "Go"}, {ItemTable::input, "Count"}, {ItemTable::output, "Run"}, {ItemTable::temp, "Held"}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].table, expected[i].first) << i;
    EXPECT_EQ(items[i].name, expected[i].second) << i;
  }
  // The type is carried over too, checked on the second item.
  EXPECT_EQ(items[1].type, "INT");
}

}  // namespace
}  // namespace zelta::online
