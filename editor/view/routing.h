// SPDX-License-Identifier: Apache-2.0
// The routing pass over a laid-out scheme: the router's maps rebuilt from the
// elements, then every link of the list routed in order.
#pragma once

#include "editor/document/scheme.h"
#include "editor/view/diagram.h"
#include "editor/view/layout.h"
#include "editor/view/router.h"

namespace zelta::view {

// Clears the maps and blocks the cells of every element and temp label.
void build_routing_maps(Router& router, const editor::Scheme& scheme, const Diagram& diagram);

// Maps, then every link of DIAGRAM routed.
void route_links(Router& router, const editor::Scheme& scheme, Diagram& diagram);

// What the view does on every update: layout, link rebuild, routing.
void update_diagram(editor::Scheme& scheme, Diagram& diagram, Router& router, const TextMeasure& measure, int cell);

}  // namespace zelta::view
