// SPDX-License-Identifier: Apache-2.0
// A plug-in that writes every call it gets into one log, for tests of the
// order in which the editor calls it. Tests set its answers and add their own
// lines (timer, oscillograph) through the Stub_ exports, so the log shows the
// whole sequence. OMIT_STOP leaves ShP_Stop out.
#include <cstdio>
#include <map>
#include <string>

#include "plugins/shp/shp.h"

namespace {

std::string g_log;
std::map<std::string, int> g_results;
double g_step_time = 0.1;
int g_steps = 0;

void note(const std::string& line) { g_log += line + "\n"; }

int result_of(const char* call) {
  const auto found = g_results.find(call);
  return found == g_results.end() ? 0 : found->second;
}

int write_text(char* buffer, const char* kind, int index) {
  std::snprintf(buffer, shp::kValueBufferSize, "%s%d@%d", kind, index, g_steps);
  return 0;
}

}  // namespace

extern "C" {

SHP_EXPORT const char* ShP_GetName() {
  note("GetName");
  return "RECORDER\nfor tests";
}
SHP_EXPORT const char* ShP_GetVersion() {
  note("GetVersion");
  return "v0.0.1";
}
SHP_EXPORT int ShP_Start(const char* parameters) {
  note(std::string("Start ") + parameters);
  g_steps = 0;
  return result_of("Start");
}
SHP_EXPORT int ShP_Step() {
  note("Step");
  ++g_steps;
  return result_of("Step");
}
SHP_EXPORT int ShP_LoadShema(const char* name) {
  note(std::string("LoadShema ") + name);
  return result_of("LoadShema");
}
SHP_EXPORT int ShP_SetInput(int index, const char* text) {
  note("SetInput " + std::to_string(index) + " " + text);
  return result_of("SetInput");
}
SHP_EXPORT int ShP_GetInput(int index, char* buffer) {
  note("GetInput " + std::to_string(index));
  return write_text(buffer, "in", index);
}
SHP_EXPORT int ShP_GetOutput(int index, char* buffer) {
  note("GetOutput " + std::to_string(index));
  return write_text(buffer, "out", index);
}
SHP_EXPORT int ShP_GetTempo(int index, char* buffer) {
  note("GetTempo " + std::to_string(index));
  return write_text(buffer, "tmp", index);
}
SHP_EXPORT double ShP_GetValue(const char* name) {
  note(std::string("GetValue ") + name);
  return g_steps + 0.5;
}
SHP_EXPORT int ShP_GetY7File(char* buffer) {
  note("GetY7File");
  buffer[0] = '\0';
  return 0;
}
SHP_EXPORT double ShP_GetStep() {
  note("GetStep");
  return g_step_time;
}
#ifndef OMIT_STOP
SHP_EXPORT int ShP_Stop() {
  note("Stop");
  return 0;
}
#endif
SHP_EXPORT int ShP_Func() {
  note("Func");
  return 0;
}

SHP_EXPORT const char* Stub_Log() { return g_log.c_str(); }
SHP_EXPORT void Stub_Note(const char* line) { note(line); }
SHP_EXPORT void Stub_Reset() {
  g_log.clear();
  g_results.clear();
  g_step_time = 0.1;
  g_steps = 0;
}
SHP_EXPORT void Stub_SetResult(const char* call, int result) { g_results[call] = result; }
SHP_EXPORT void Stub_SetStepTime(double seconds) { g_step_time = seconds; }
}
