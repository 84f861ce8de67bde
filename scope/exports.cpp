// SPDX-License-Identifier: Apache-2.0
// The library's exports: one oscillograph per process, driven by the host.
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "scope/model/oscillograph.h"
#include "scope/scope_api.h"
#include "scope/window/create_window.h"
#include "scope/window/scope_window.h"

#define SCOPE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using zelta::scope::Oscillograph;

struct Instance {
  Oscillograph model;
  QPointer<zelta::scope::ScopeWindow> window;

  // The library owns its window: it goes with the library, while there is
  // still an application for it to leave.
  ~Instance() {
    if (window && QCoreApplication::instance()) delete window;
  }
};

// The one instance the host talks to.
Instance& instance() {
  static Instance the_instance;
  return the_instance;
}

}  // namespace

SCOPE_EXPORT QWidget* CreateWindowHandle(QWidget* parent) {
  Instance& scope = instance();
  if (scope.window) return scope.window;
  scope.window = zelta::scope::create_scope_window(scope.model, parent, zelta::scope::user_messages());
  return scope.window;
}

SCOPE_EXPORT ScopeListCallBack SetListCallBackHandle(ScopeListCallBack callback) {
  instance().model.set_refresh_callback(callback);
  return callback;
}

SCOPE_EXPORT int SetListSizeHandle(int n) {
  instance().model.set_list_size(n);
  return n;
}

SCOPE_EXPORT void SetListItemHandle(int index, const char* name, const char* type) {
  instance().model.set_list_item(index, name, type);
}

SCOPE_EXPORT void SaveLoadHandle(int save, const char* scheme_path) {
  instance().model.save_load(save != 0, scheme_path);
}

SCOPE_EXPORT void BeginHandle(double steps_per_second) { instance().model.begin(steps_per_second); }

SCOPE_EXPORT int NewValueNameHandle(const char* name, double value) { return instance().model.new_value(name, value); }

SCOPE_EXPORT int NextStepHandle() {
  instance().model.next_step();
  return 0;
}

SCOPE_EXPORT int EndHandle() {
  instance().model.end();
  return 0;
}

SCOPE_EXPORT int RedrawHandle() {
  if (instance().window) instance().window->invalidate();
  return 0;
}
