// SPDX-License-Identifier: Apache-2.0
// What a host tells the user about a plug-in's results, in the editor's words.
#pragma once

#include <string>

namespace shp {

// The host's steps whose failures have a message of their own.
enum class Call {
  kBind,       // loading the library and binding its exports
  kStart,      // ShP_Start
  kLoadShema,  // ShP_LoadShema
  kStep,       // ShP_Step
  kSetInput,   // ShP_SetInput
  kGetText,    // ShP_GetInput, ShP_GetOutput, ShP_GetTempo
};

// The message for result `code` of `call`; the binding and start messages end
// with the line "Код ошибки N". Empty when the editor shows nothing for that
// result (it takes it as success).
std::string result_message(Call call, int code);

// The message followed by the line "Код ошибки N" (once), for hosts that
// write results out rather than show message boxes.
std::string result_report(Call call, int code);

}  // namespace shp
