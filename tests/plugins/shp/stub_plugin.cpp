// SPDX-License-Identifier: Apache-2.0
// A plug-in for binding tests. Every export answers with its own number, so a
// test sees which function an entry point reaches; OMIT_N leaves export N out.
#include "plugins/shp/shp.h"

extern "C" {
#ifndef OMIT_1
SHP_EXPORT const char* ShP_GetName() { return "1"; }
#endif
#ifndef OMIT_2
SHP_EXPORT const char* ShP_GetVersion() { return "2"; }
#endif
#ifndef OMIT_3
SHP_EXPORT int ShP_Start(const char*) { return 3; }
#endif
#ifndef OMIT_4
SHP_EXPORT int ShP_Step() { return 4; }
#endif
#ifndef OMIT_5
SHP_EXPORT int ShP_LoadShema(const char*) { return 5; }
#endif
#ifndef OMIT_6
SHP_EXPORT int ShP_SetInput(int, const char*) { return 6; }
#endif
#ifndef OMIT_7
SHP_EXPORT int ShP_GetInput(int, char*) { return 7; }
#endif
#ifndef OMIT_8
SHP_EXPORT int ShP_GetOutput(int, char*) { return 8; }
#endif
#ifndef OMIT_9
SHP_EXPORT int ShP_GetTempo(int, char*) { return 9; }
#endif
#ifndef OMIT_10
SHP_EXPORT double ShP_GetValue(const char*) { return 10; }
#endif
#ifndef OMIT_11
SHP_EXPORT int ShP_GetY7File(char*) { return 11; }
#endif
#ifndef OMIT_12
SHP_EXPORT double ShP_GetStep() { return 12; }
#endif
#ifndef OMIT_13
SHP_EXPORT int ShP_Stop() { return 13; }
#endif
#ifndef OMIT_14
SHP_EXPORT int ShP_Func() { return 14; }
#endif
}
