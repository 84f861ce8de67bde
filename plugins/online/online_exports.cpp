// SPDX-License-Identifier: Apache-2.0
// online, the plug-in that debugs on the running controller instead of a
// simulation: the fourteen exports of the plug-in interface and
// ShP_GetPinValue over one OnlineSession, and ShP_GetMessage with the words
// for its failures.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "plugins/online/online_session.h"
#include "plugins/shp/export_guard.h"
#include "plugins/shp/shp.h"

namespace {

using zelta::online::OnlineSession;
using zelta::sender::ItemTable;

// This state is shared by every export. Its session exists only between a ShP_Start that got an
// address and the next ShP_Stop.
struct PluginState {
  // Created by ShP_Start, freed by ShP_Stop.
  std::unique_ptr<OnlineSession> session;
  // Why the last start failed, when it left no session to ask.
  std::string start_message;
};
PluginState g_state;

// At most size - 1 bytes are copied and the text is always terminated, so a longer text is cut; a
// null buffer is ignored. Callers pass the interface's fixed buffer sizes.
void copy_text(const std::string& text, char* buffer, int size) {
  if (!buffer) return;
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

// The three item getters share this: kNoSimulation before a start, otherwise the session's own
// codes for the table.
int item_text(ItemTable table, int index, char* buffer) {
  if (!g_state.session) return shp::kNoSimulation;
  return g_state.session->write_text(table, index, buffer);
}

}  // namespace

extern "C" {

SHP_EXPORT const char* ShP_GetName() {
  return "ONLINE - Отладка на работающем контроллере\n"
         "Zelta: значения и форсирование входов через y7ctl";
}

SHP_EXPORT const char* ShP_GetVersion() { return "v1.0.0"; }

// A start that cannot read an address frees its session but keeps the session's words in
// start_message, so ShP_GetMessage can still say why. A successful start empties them.
SHP_EXPORT int ShP_Start(const char* parameters) {
  return shp::guarded(shp::kNoSimulation, [&] {
    g_state.start_message.clear();
    g_state.session = std::make_unique<OnlineSession>(parameters);
    if (g_state.session->has_address()) return shp::kOk;
    g_state.start_message = g_state.session->message();
    g_state.session.reset();
    return shp::kNoSimulation;
  });
}

SHP_EXPORT int ShP_LoadShema(const char* name) {
  if (!g_state.session) return shp::kNoSimulation;
  // A null name is loaded as the empty text.
  return shp::guarded(shp::kLoadFailed, [&] { return g_state.session->load(name ? name : ""); });
}

SHP_EXPORT int ShP_Step() {
  if (!g_state.session) return shp::kNoSimulation;
  return shp::guarded(shp::kNotLoaded, [] { return g_state.session->step(); });
}

SHP_EXPORT int ShP_SetInput(int index, const char* value) {
  if (!g_state.session) return shp::kNoSimulation;
  return shp::guarded(shp::kNotLoaded, [&] { return g_state.session->set_input(index, value); });
}

SHP_EXPORT int ShP_GetInput(int index, char* buffer) { return item_text(ItemTable::input, index, buffer); }

SHP_EXPORT int ShP_GetOutput(int index, char* buffer) { return item_text(ItemTable::output, index, buffer); }

SHP_EXPORT int ShP_GetTempo(int index, char* buffer) { return item_text(ItemTable::temp, index, buffer); }

SHP_EXPORT double ShP_GetValue(const char* name) {
  if (!g_state.session) return shp::kNoSimulation;
  return shp::guarded(0.0, [&] { return g_state.session->value(name ? name : ""); });
}

SHP_EXPORT int ShP_GetPinValue(int block, int pin, char* buffer, int size) {
  if (!g_state.session) return shp::kNotLoaded;
  return shp::guarded(shp::kNotLoaded, [&] {
    // A size of zero or below is passed as 0, which leaves the buffer untouched.
    return g_state.session->write_pin_text(block, pin, buffer, size > 0 ? static_cast<std::size_t>(size) : 0);
  });
}

SHP_EXPORT int ShP_GetY7File(char* buffer) {
  if (!g_state.session) return shp::kNoSimulation;
  if (!g_state.session->loaded()) return shp::kNotLoaded;
  // The path goes into a buffer of kValueBufferSize bytes and is cut if it is longer.
  copy_text(g_state.session->file(), buffer, shp::kValueBufferSize);
  return shp::kOk;
}

SHP_EXPORT double ShP_GetStep() {
  if (!g_state.session) return shp::kNoSimulation;
  // This is 0.0 until a scheme is loaded, then the controller's period as the session holds it.
  return g_state.session->loaded() ? g_state.session->step_seconds() : 0.0;
}

SHP_EXPORT int ShP_Stop() {
  // Freeing the session drops its connection. start_message is kept until the next start.
  g_state.session.reset();
  return shp::kOk;
}

SHP_EXPORT int ShP_Func() { return g_state.session ? shp::kOk : shp::kNoSimulation; }

SHP_EXPORT int ShP_GetMessage(char* buffer) {
  // While a session exists its last failure is reported, else why the last start failed.
  copy_text(g_state.session ? g_state.session->message() : g_state.start_message, buffer, shp::kMessageBufferSize);
  return shp::kOk;
}

}  // extern "C"
