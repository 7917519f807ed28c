#pragma once
// The window's X display can go away under the program: the window destroyed
// by another program (xkill) or the connection to the X server lost. Xlib
// would then end the process with status 1 from its own error handlers; the
// watch runs the program's own end instead and ends with status 0, as a
// closed window ends. Main thread (the thread whose X call meets the loss).
#include <functional>

namespace Vexlor {

// The program's end for a lost window (the options saved, the link closed);
// called once. It may make no call that reaches the X server.
void SetWindowLostHandler(std::function<void()> handler);
// Installs the watch on the display of the window SDL opened; nothing when
// the window is not an X11 one (the dummy driver of the tests).
void WatchWindowDisplay();

} // namespace Vexlor
