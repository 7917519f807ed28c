#pragma once
// What the script console's procedure and its drawing and mouse handling
// share: the window classes, the sizes and places of the parts, and the
// state that is no window's text.
#include "scene/ScriptDlg.h"

#include <array>

inline constexpr const char* kScriptDlgClass = "ScriptDlg";
inline constexpr const char* kScriptDlgButtonClass = "ScriptDlgButton";

// The parts lie below a caption bar of this height; the window is the caption
// bar and the parts' area.
inline constexpr int kScriptDlgCaption = 20;
inline constexpr int kScriptDlgWidth = 256;
inline constexpr int kScriptDlgHeight = kScriptDlgCaption + 156;

struct ScriptDlgPlace {
    int index;
    int id;
    const char* className;
    const char* text;
    int x;  // from the top-left corner below the caption bar
    int y;
    int width;
    int height;
};

inline constexpr ScriptDlgPlace kScriptDlgPlaces[] = {
    {0, kScriptDlgInput, "EDIT", "", 0, 0, 256, 127},
    {1, kScriptDlgHelpPage, "EDIT", "", 0, 0, 256, 128},
    {2, kScriptDlgExecute, kScriptDlgButtonClass, "执行", 8, 130, 58, 23},
    {3, kScriptDlgHelp, kScriptDlgButtonClass, "帮助", 82, 130, 51, 23},
    {4, kScriptDlgClear, kScriptDlgButtonClass, "清除", 136, 130, 55, 23},
    {5, kScriptDlgExit, kScriptDlgButtonClass, "退出", 195, 130, 60, 23},
};
inline constexpr size_t kScriptDlgPartCount = std::size(kScriptDlgPlaces);

struct ScriptDlgState {
    std::array<platform::HWND, kScriptDlgPartCount> parts{};
    bool helpChecked = false;
    bool keyboard = false;  // the input line holds the keyboard
    int helpTopLine = 0;  // the help page's first shown line
};

ScriptDlgState& GetScriptDlgState();
