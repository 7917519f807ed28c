#pragma once
// What the window probes share: mouse events pushed into the engine's event
// queue as the window would report them, and the program's own start path
// run with a probe's scene.
#include <cstdint>
#include <functional>

namespace guitest {

// SDL_MOUSEMOTION, or the left button's SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP, at (x, y).
void PushMouse(int x, int y, uint8_t type);

// Declares the font script's one font (the GUI starts only with a font) and
// runs the entry function with "startgame"; makeScene makes the probe's
// scene current where the program makes its first one. The entry function's
// exit code. The instance counter is the probe's own.
int RunProgram(const char* counterPrefix, const std::function<void()>& makeScene);

} // namespace guitest
