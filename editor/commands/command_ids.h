// SPDX-License-Identifier: Apache-2.0
// The editor's command ids: every action carries its id as its object name
// ("id32779"), as every control does.
#pragma once

namespace zelta::editor {

// Standard file commands sit in the 57600 range, and their object names follow the same pattern,
// e.g. kFileOpen is "id57601".
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintPreview = 57609;
// The first of kMruCount consecutive recent-file ids: 57616 through 57619.
inline constexpr int kFileMru1 = 57616;
// A count, not a command id; no action carries it.
inline constexpr int kMruCount = 4;
inline constexpr int kAppAbout = 57664;
inline constexpr int kAppExit = 57665;
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditRedo = 57644;
// Each of the two shows or hides its bar.
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;

// The editor's own commands run from 32771 to 33041; kFind, for example, is "id33030".
inline constexpr int kInsertItem = 32771;
inline constexpr int kShowGrid = 32777;
inline constexpr int kInsertBlock = 32779;
inline constexpr int kZoomIn = 32780;
inline constexpr int kZoomOut = 32781;
inline constexpr int kToolbarLabels = 32797;
inline constexpr int kDelete = 32798;
inline constexpr int kProperties = 32800;
inline constexpr int kExternalPrograms = 32806;
inline constexpr int kDebugScheme = 32808;
inline constexpr int kDebugPanelShow = 32809;
inline constexpr int kDebugStep = 32810;
inline constexpr int kDebugStart = 32811;
inline constexpr int kDebugStop = 32812;
inline constexpr int kProjectOpen = 32816;
inline constexpr int kProjectClose = 32817;
inline constexpr int kProjectCreate = 32818;
// Each of the three Show commands toggles the bar whose id follows, 32819 to 101, 32820 to 102 and
// 32821 to 103.
inline constexpr int kProjectBarShow = 32819;
inline constexpr int kConsoleBarShow = 32820;
inline constexpr int kScopeBarShow = 32821;
inline constexpr int kCopyToClipboard = 32822;
inline constexpr int kSelectAll = 33000;
inline constexpr int kCopyElements = 33001;
inline constexpr int kCutElements = 33002;
inline constexpr int kPasteElements = 33003;
inline constexpr int kPinValuesShow = 33020;
inline constexpr int kFind = 33030;
inline constexpr int kFindNext = 33031;
inline constexpr int kPlcopenImport = 33040;
inline constexpr int kPlcopenExport = 33041;

// Bars and their contents.
inline constexpr int kDebugPanelId = 168;
// Ids of dockable bars rather than of commands.
inline constexpr int kProjectBarId = 101;
inline constexpr int kConsoleBarId = 102;
inline constexpr int kScopeBarId = 103;
// Controls inside the library bar.
inline constexpr int kLibraryTreeId = 32822;
inline constexpr int kLibraryFilterId = 33032;
// Status-bar panes for the Caps Lock, Num Lock and Scroll Lock indicators.
inline constexpr int kStatusCaps = 59137;
inline constexpr int kStatusNum = 59138;
inline constexpr int kStatusScroll = 59139;

}  // namespace zelta::editor
