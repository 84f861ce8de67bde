// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/copy_list.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zelta::runa {
namespace {

constexpr ValueType B = ValueType::kBool;
constexpr ValueType I = ValueType::kInt;
constexpr ValueType L = ValueType::kLreal;
constexpr ValueType T = ValueType::kTime;
// The two modes differ in how a true made by an inversion is written: the rows give -1 for
// kInputSide and 1 for kAfterLevel.
constexpr BoolInversion kInputSide = BoolInversion::kTrueIsMinusOne;
constexpr BoolInversion kAfterLevel = BoolInversion::kTrueIsOne;

struct CopyCase {
  ValueType from;
  double value;
  ValueType to;
  bool inverted;
  BoolInversion bool_inversion;
  double result;
};

void PrintTo(const CopyCase& c, std::ostream* os) {
  *os << value_type_name(c.from) << ' ' << c.value << (c.inverted ? " inverted" : "") << " into "
      << value_type_name(c.to);
}

class RunaCopy : public ::testing::TestWithParam<CopyCase> {};

// Adds a source and a target cell of the case's types, stores the value, runs a one-entry copy
// list and reads the target back. Conversion, inversion and the BOOL mode all meet in that single
// copy.
TEST_P(RunaCopy, CarriesTheValue) {
  const CopyCase& c = GetParam();
  Cells cells;
  const CellRef from = cells.add(c.from);
  const CellRef to = cells.add(c.to);
  cells.store(from, c.value);
  CopyList list;
  add_copy(list, from, to, c.inverted);
  run_copies(list, cells, c.bool_inversion);
  EXPECT_EQ(cells.read(to), c.result);
}

// Worked rows: inverting INT 5 gives -6, its bitwise complement. Inverting TIME 100000 gives
// 4294967295 - 100000. LREAL 70000 into INT wraps to 70000 - 65536 = 4464, and LREAL 2.7 into INT
// truncates to 2. LREAL 0.5 into BOOL gives true as -1.
const CopyCase kCases[] = {
    {B, 1, B, false, kInputSide, 1},
    {B, 0, B, true, kInputSide, -1},
    {B, 1, B, true, kInputSide, 0},  // a true of 1 negates to false
    {B, -1, B, true, kInputSide, 0},
    {B, 0, B, true, kAfterLevel, 1},
    {B, -1, B, true, kAfterLevel, 0},
    {I, 5, I, true, kAfterLevel, -6},
    {T, 100000, T, true, kInputSide, 4294867295.0},
    {L, 0.5, L, true, kInputSide, 1},
    {L, 2, L, true, kAfterLevel, 0},
    {L, 0.5, B, false, kAfterLevel, -1},
    {L, 2.7, I, false, kAfterLevel, 2},
    {L, 70000, I, false, kAfterLevel, 4464},
    {L, 1.5e5, T, false, kAfterLevel, 150000},
    {B, -1, L, false, kAfterLevel, -1},
    {T, 100000, L, false, kAfterLevel, 100000},
    {B, 0, L, true, kInputSide, -1},  // negated as a BOOL, then converted
    {B, 0, L, true, kAfterLevel, 1},
    {I, 0, B, true, kAfterLevel, -1},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RunaCopy, ::testing::ValuesIn(kCases));

// Entries run from the last added to the first, so the b-to-c copy runs before a-to-b and c gets
// b's old 2. Run in the order added, c would read 1.
TEST(RunaCopyList, RunsEachListFromItsLastEntry) {
  Cells cells;
  const CellRef a = cells.add(I), b = cells.add(I), c = cells.add(I);
  cells.store(a, 1);
  cells.store(b, 2);
  CopyList list;
  add_copy(list, a, b, false);
  add_copy(list, b, c, false);
  run_copies(list, cells, kAfterLevel);
  EXPECT_EQ(cells.read(c), 2);  // b was copied on before a reached it
  EXPECT_EQ(cells.read(b), 1);
}

}  // namespace
}  // namespace zelta::runa
