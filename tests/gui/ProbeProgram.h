#pragma once
// What the window probes share: the program's own start path ("startgame")
// in whatever display the environment names, with a scene of the probe's,
// and mouse events pushed into the engine as the window system would.
#include <cstdint>

namespace guitest {

// The static start-up and the font script's share (the GUI starts only with
// a font); before the probe declares its forms.
void PrepareProgram();
// Runs the program until it ends; makeScene makes the probe's scene once the
// program is up. False when the start path failed.
bool RunProgram(const char* counterName, void (*makeScene)());
// Only the dummy video driver is there: no real window to look at.
bool IsDummyVideo();
// type is SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP (left button).
void PushMouse(int x, int y, uint8_t type);

} // namespace guitest
