// SPDX-License-Identifier: Apache-2.0
#include "scope/window/create_window.h"

#include <QApplication>

#include "scope/window/scope_window.h"
#include "scope/window/settings_store.h"
#include "translations/translators.h"

namespace zelta::scope {

ScopeWindow* create_scope_window(Oscillograph& model, QWidget* parent, Messages& messages) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    messages.stop(parent, QCoreApplication::translate("Scope", kWindowFailure));
    return nullptr;
  }
  // The host's translators speak for the whole application; the window
  // adds its own catalogue in the host's language, from the host's folder.
  translations::install_plugin_translation(*QCoreApplication::instance(), "scope");
  model.apply_settings(load_settings());
  auto* window = new ScopeWindow(model, parent);
  window->show();
  return window;
}

}  // namespace zelta::scope
