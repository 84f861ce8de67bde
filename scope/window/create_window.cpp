#include "scope/window/create_window.h"

#include <QApplication>

#include "scope/window/scope_window.h"
#include "scope/window/settings_store.h"

namespace zelta::scope {

ScopeWindow* create_scope_window(Oscillograph& model, QWidget* parent, Messages& messages) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    messages.stop(parent, QString::fromUtf8(kWindowFailure));
    return nullptr;
  }
  model.apply_settings(load_settings());
  auto* window = new ScopeWindow(model, parent);
  window->show();
  return window;
}

}  // namespace zelta::scope
