// SPDX-License-Identifier: Apache-2.0
// Making the oscillograph window inside the host's parent widget.
#pragma once

#include <QtGlobal>

#include "scope/model/oscillograph.h"
#include "scope/window/messages.h"

class QWidget;

namespace zelta::scope {

class ScopeWindow;

inline constexpr const char* kWindowFailure = QT_TRANSLATE_NOOP("Scope", "Не удалось создать окно осциллографа");

// Loads the settings and makes the window; null after telling the user when
// there is no widget application to make it in.
ScopeWindow* create_scope_window(Oscillograph& model, QWidget* parent, Messages& messages);

}  // namespace zelta::scope
