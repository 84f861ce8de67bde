// SPDX-License-Identifier: Apache-2.0
// The oscillograph library's exports, as a host binds them by name.
#pragma once

class QWidget;

extern "C" {

// Makes the oscillograph window inside `parent`; the library owns it. Null
// when it cannot be made.
QWidget* CreateWindowHandle(QWidget* parent);

using ScopeListCallBack = void (*)();
// Stores the function the oscillograph calls to have the signal list
// republished; returns it.
ScopeListCallBack SetListCallBackHandle(ScopeListCallBack callback);

// Announces a signal list of n items (0 empties it at once); returns n.
int SetListSizeHandle(int n);
void SetListItemHandle(int index, const char* name, const char* type);

// save 0 reads, 1 writes the scheme's channel file.
void SaveLoadHandle(int save, const char* scheme_path);

void BeginHandle(double steps_per_second);
// Returns the number of channels that took the value.
int NewValueNameHandle(const char* name, double value);
int NextStepHandle();
int EndHandle();
int RedrawHandle();
}
