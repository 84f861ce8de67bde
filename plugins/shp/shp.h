// SPDX-License-Identifier: Apache-2.0
// The simulator plug-in interface: fourteen plain C exports that every debug
// plug-in (the simulators lumo, runa and basra, and online, which watches a
// running controller) provides and every host binds by name, and two
// optional exports that a host binds only when they are there.
#pragma once

#if defined(__GNUC__)
#define SHP_EXPORT __attribute__((visibility("default")))
#else
#define SHP_EXPORT
#endif

extern "C" {

SHP_EXPORT const char* ShP_GetName();
SHP_EXPORT const char* ShP_GetVersion();
SHP_EXPORT int ShP_Start(const char* parameters);
SHP_EXPORT int ShP_Step();
SHP_EXPORT int ShP_LoadShema(const char* name);
SHP_EXPORT int ShP_SetInput(int index, const char* value);
SHP_EXPORT int ShP_GetInput(int index, char* buffer);
SHP_EXPORT int ShP_GetOutput(int index, char* buffer);
SHP_EXPORT int ShP_GetTempo(int index, char* buffer);
SHP_EXPORT double ShP_GetValue(const char* name);
SHP_EXPORT int ShP_GetY7File(char* buffer);
SHP_EXPORT double ShP_GetStep();
SHP_EXPORT int ShP_Stop();
SHP_EXPORT int ShP_Func();

// Optional: what went wrong in the last call that failed, in words (UTF-8,
// lines separated by "\n", cut to kMessageBufferSize bytes with the closing
// zero); the empty text when the plug-in has nothing to add to its result
// code, which has no room for which controller or which file it was.
SHP_EXPORT int ShP_GetMessage(char* buffer);

// Optional: the value text of output pin PIN of block BLOCK (indices into the
// loaded scheme's block table and the block's outputs) in the plug-in's own
// value-text format, written into BUFFER of SIZE bytes, cut to fit and ended
// by a zero byte. 0; 1 when nothing is loaded; 2 for an index outside the
// scheme or the block.
SHP_EXPORT int ShP_GetPinValue(int block, int pin, char* buffer, int size);
}

// Result codes of the int exports.
namespace shp {
constexpr int kOk = 0;
constexpr int kNoSimulation = -1;
constexpr int kNotLoaded = 1;  // also: runa's name without extension; a failed step
constexpr int kBadIndex = 2;
constexpr int kBadBool = 3;     // also: runa's empty stimulus file
constexpr int kBadInt = 4;      // also: runa's stimulus file format error
constexpr int kLoadFailed = 5;  // also: runa's bad LREAL text
constexpr int kBadTime = 6;
constexpr int kNoAnswer = 7;  // online: the controller did not answer

// Hosts hand value texts over in buffers of this size.
constexpr int kValueBufferSize = 256;
// ShP_GetMessage's buffer.
constexpr int kMessageBufferSize = 1024;
}  // namespace shp
