#pragma once
// What the window probes share: the program's own start path ("startgame")
// in whatever display the environment names, with a scene of the probe's,
// and mouse events pushed into the engine as the window system would.
//
// Exit codes the probes share: 0 all well, 2 no screenshot argument, 3 only
// the dummy video driver was there, 4 the start path failed or never showed
// the scene, 6 the screenshot failed; each probe adds its own.
#include <cstdint>

namespace guitest {

// The probe's entry: the first argument is the screenshot's path. After the
// static start-up and the font script's share (the GUI starts only with a
// font), declare adds the probe's forms; then the program runs until it
// ends, makeScene making the probe's scene once the program is up. The exit
// code the scene gave EndProbe.
int ProbeMain(int argc, char** argv, const char* counterName, void (*declare)(), void (*makeScene)());
// Where the screenshot goes.
const char* ShotPath();
// Ends the program with the probe's exit code; the first code given counts.
void EndProbe(int code);
// Only the dummy video driver is there: no real window to look at.
bool IsDummyVideo();
// type is SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP; button
// is SDL's (1 the left button, 5 a notch of the wheel down).
void PushMouse(int x, int y, uint8_t type, uint8_t button = 1);
// A key going down, with the character it types (0 for none).
void PushKey(int sym, uint16_t unicode = 0);

// A left press and its release a frame or more later, as a hand makes them:
// the press is handled in the next frame and the release in the one after.
class ProbeHand {
public:
    void Press(int x, int y);
    // Lets go of a held press; nothing when none is held.
    void Release();

private:
    bool m_bPressed = false;
    int m_nX = 0;
    int m_nY = 0;
};

} // namespace guitest
