#pragma once
// Editor mode: the scripts' print output (standard output) goes into a pipe;
// a reader thread collects it and posts a message to the main window, whose
// procedure shows the text as chat system lines on the main thread. A library
// of its own, needing only the platform and the LG channels, so that its
// thread can be watched without the rest of the program.
#include "platform/WinMsg.h"

#include <cstdint>

#include <string>
#include <vector>

// Redirects standard output into the pipe and starts the reader, which posts
// the message to the window after each chunk it reads; false when the pipe
// cannot be made (output then stays where it was).
bool StartLuaPrintPipe(platform::HWND notifyWindow, uint32_t notifyMessage);
// Puts standard output back and stops and joins the reader. The end of the
// process does the same for a pipe still running, however it ends.
void StopLuaPrintPipe();
// The chunks read since the last call, in order.
std::vector<std::string> TakeLuaPrintText();
