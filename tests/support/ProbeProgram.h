#pragma once
// What the window probes share: the program's own start path ("startgame")
// in whatever display the environment names, with a scene of the probe's,
// and mouse events pushed into the engine as the window system would.
//
// Exit codes the probes share: 0 all well, 2 no screenshot argument, 3 only
// the dummy video driver was there, 4 the start path failed or never showed
// the scene, 6 the screenshot failed, 40 a message box showed (its text is
// on the error output); each probe adds its own.
#include "gui/core/CFormMgr.h"
#include "scene/CGameScene.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace guitest {

constexpr int kUnexpectedBox = 40;

// The probe's entry: the first argument is the screenshot's path. After the
// static start-up and the font script's share (the GUI starts only with a
// font), declare adds the probe's forms; then the program runs until it
// ends, makeScene making the probe's scene once the program is up. The exit
// code the scene gave EndProbe.
int ProbeMain(int argc, char** argv, const char* counterName, void (*declare)(), void (*makeScene)());
// ProbeMain for a probe whose form a form manager init hook builds, as a
// game window's manager builds its forms once the GUI has started, in a
// copy of the sample folder that holds the tables in their text form only.
int ProbeFormMain(int argc, char** argv, const char* counterName, GUI::CFormMgr::FormInitEvent buildForm,
                  void (*makeScene)());
// Where the screenshot goes.
const char* ShotPath();
// A picture of 8 x 8 texels of one colour, written below the working folder
// for the probe's frames and cells; its file name.
std::string ColourFile(uint32_t argb);
// A scene with one character slot.
SceneDesc OneCharacterDesc();
// Makes the scene the current one with the character of slot 0 as its main
// character; ends the probe with 4 when the scene does not start.
void StartMainChaScene(std::unique_ptr<CGameScene> scene);
// Ends the program with the probe's exit code; the first code given counts.
void EndProbe(int code);
// Only the dummy video driver is there: no real window to look at.
bool IsDummyVideo();
// The probe's first frame: shows its form (modal when asked), or ends the
// probe with code 3 when there is no real window to look at.
void ShowProbeForm(GUI::CForm* form, bool modal = false);
// type is SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP; button
// is SDL's (1 the left button, 5 a notch of the wheel down).
void PushMouse(int x, int y, uint8_t type, uint8_t button = 1);
// A key going down, with the character it types (0 for none).
void PushKey(int sym, uint16_t unicode = 0);

// A scene in one form template that takes over from the login scene without
// leaving that template: on its first frame it shows the named forms of the
// template (the template switch hid every form) and starts the recorder; a
// few frames later, once the recorder holds a drawn frame, it ends the probe
// with what check returns (7 when a named form is missing from the
// template).
class TempleteFormsScene : public CGameScene {
public:
    TempleteFormsScene(int templete, std::initializer_list<const char*> forms, int (*check)());
    void FrameMove(uint32_t tick) override;
    void Render() override {}

private:
    std::vector<const char*> m_forms;
    int (*m_check)();
    int m_frames = 0;
    bool m_bAllFound = true;
};

// The mouse as a hand moves it: a press pushed in one frame is handled in
// the next, so it is let go there and the release handled in the frame after.
class ProbeHand {
public:
    void Move(int x, int y);
    // Moves there and presses the left button.
    void Press(int x, int y);
    // Lets go of a press pushed in an earlier frame; nothing without one.
    void Release();
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

private:
    bool m_bPressed = false;
    int m_nX = 0;
    int m_nY = 0;
};

} // namespace guitest
