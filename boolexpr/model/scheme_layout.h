// SPDX-License-Identifier: Apache-2.0
// Where the elements of a translated scheme stand for the editor's view.
#pragma once

#include "boolexpr/model/translation.h"
#include "editor/view/layout.h"

namespace zelta::bxe {

// Places the elements from the sizes the editor's view gives them with
// MEASURE, so that none overlaps another and the view's router finds a path
// for every link (checked with the router, trying wider lanes): the inputs,
// each beside the block that reads it, in a column at the top left; below
// them one band of rows per equation; every block in the column of its depth
// in evaluation order, so that every link keeps its feedback flag and the
// engines compute what they did; free lanes between the columns and free rows
// between the bands; the outputs right of the last column on the rows of what
// drives them. Only coordinates change. False, with the stop box why, when
// the scheme does not fit the grid.
bool lay_out(Translation& translation, const view::TextMeasure& measure);

}  // namespace zelta::bxe
