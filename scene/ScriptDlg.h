#pragma once
// The script console: a small window over the bottom-right part of the main
// window in which a developer types Lua text and runs it in the built-in Lua
// state, or reads the help list of the built-in functions. It is made at
// start-up, shown at once in editor mode and hidden otherwise; in editor
// mode Ctrl+D shows or hides it.
//
// Its parts, in pixels from its top-left corner below the caption bar: the
// input line (id 1000) and the read-only help page (id 1001) lie on top of
// each other, only one shown; below them execute (1), help (4, a push-like
// check box), clear (3) and exit (2). A part is pressed by a left click;
// the window sends its procedure WM_COMMAND with the part's id. A click into
// the input line gives it the keyboard (Enter executes, Escape exits), a
// click elsewhere in the main window takes the keyboard back. Main thread
// only.
#include "platform/Window.h"

enum ScriptDlgPart {
    kScriptDlgExecute = 1,
    kScriptDlgExit = 2,
    kScriptDlgClear = 3,
    kScriptDlgHelp = 4,
    kScriptDlgInput = 1000,
    kScriptDlgHelpPage = 1001,
};

// The console window; null before CreateScriptDlg.
extern platform::HWND g_hScriptDlg;

// Makes the console owned by the main window (a console made before is
// destroyed first), visible in editor mode, with its top-left corner 300
// pixels left of and above the main window's bottom-right corner.
void CreateScriptDlg(platform::HINSTANCE instance, platform::HWND mainWindow);
// Shows the console when it is hidden, hides it when it shows.
void ToggleScriptDlg();
// The console's procedure. On creation it copies the help list into the help
// page and hides the page; execute writes at most 8191 characters of the
// input to "tmp.txt" and runs that file; clear empties the input; exit
// hides the console; help shows the help page while checked, else the
// input. Answers 0 for those; other messages get the default answers.
platform::LRESULT ScriptDlgProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam,
                                platform::LPARAM lparam);

// A part of the console by id; null for an unknown id or no console.
platform::HWND GetScriptDlgPart(int id);
bool IsScriptDlgHelpChecked();

// The main window's mouse message for the console: true when it landed on
// the shown console and was taken (a press of a part, a wheel turn over the
// help page). A left press elsewhere takes the keyboard back.
bool ScriptDlgMouseMsg(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam);
// Whether the point (main window pixels) lies on the shown console.
bool IsScriptDlgAt(int x, int y);
// The input line while it holds the keyboard, else null.
platform::HWND GetScriptDlgKeyboard();
// Draws the shown console; nothing while it is hidden.
void RenderScriptDlg();
