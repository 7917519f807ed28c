#pragma once
// The main window's procedure, the subclass procedure of its hidden EDIT
// child (which carries text input) and the registration of the window class.
#include "platform/Window.h"

platform::LRESULT WndProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam);
platform::LRESULT EditWndProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam);
bool RegisterWndClass(const char* className);

// The hidden EDIT child, null until the main window exists.
platform::HWND GetEditWindow();
// The end of a window destroyed under the program: as a closed window ends,
// the link closed and the game windows ended, which saves the options.
void EndAtLostWindow();
