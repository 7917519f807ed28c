#pragma once
// A small application on the engine for the tests: it counts the engine's
// callbacks, keeps the polled-input notices as text, and its window
// procedure keeps every message it receives.
#include "engine/VLGameApp.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace enginetest {

constexpr const char* kClassName = "GixEngineTest";
constexpr int kQuitCode = 5;

// Every message the test window procedure saw, oldest first.
std::vector<platform::MSG>& Messages();
// The instance the last WM_CREATE carried.
platform::HINSTANCE CreatedInstance();
// The main window class (CS_DBLCLKS), registered once per process. Its
// procedure posts the quit message (kQuitCode) on WM_DESTROY.
void RegisterTestClass();
// Dispatches queued messages until none is left or the quit message comes;
// returns the quit message's wparam, or -1 without one.
int DispatchAll();
// The saved messages with this number.
std::vector<platform::MSG> MessagesOf(uint32_t message);

class TestApp : public Vexlor::VLGameApp {
public:
    int initCalls = 0;
    int releaseCalls = 0;
    int frameMoves = 0;
    int renders = 0;
    bool initResult = true;
    bool windowExistedAtInit = false;
    bool wmCreateSeenAtInit = false;
    uint32_t lastMouseKeyBits = 0;
    std::vector<std::string> notices;
    std::function<void()> draw;

    // Runs one frame the way the main loop does.
    void Frame(uint32_t tick)
    {
        VLGameApp::FrameMove(tick);
        VLGameApp::Render();
    }

protected:
    bool _Init() override;
    void Release() override { ++releaseCalls; }
    void FrameMove(uint32_t) override { ++frameMoves; }
    void Render() override
    {
        ++renders;
        if (draw)
            draw();
    }
    void InputFrame(uint32_t bits) override { lastMouseKeyBits = bits; }
    bool OnMouseDown(int b) override { return _Note("down", b); }
    bool OnMouseUp(int b) override { return _Note("up", b); }
    bool OnMouseDblClick(int b) override { return _Note("dbl", b); }
    bool OnMouseHold(int b) override { return _Note("hold", b); }
    bool OnMouseWheel(int delta) override { return _Note("wheel", delta); }
    bool OnMouseMove(int dx, int dy) override { return _Note("move", dx * 1000 + dy); }
    bool HandleKeyDown() override { return _Note("keydown", 0); }
    bool HandleKeyUp() override { return _Note("keyup", 0); }

private:
    bool _Note(const char* what, int value)
    {
        notices.push_back(std::string(what) + " " + std::to_string(value));
        return true;
    }
};

// Injected SDL events, as the window system would deliver them.
void PushKey(SDLKey key, bool down, uint16_t unicode = 0, SDLMod mod = KMOD_NONE);
void PushMotion(int x, int y);
void PushButton(uint8_t button, bool down, int x, int y);
void PushActive(bool gain);
void PushQuit();

} // namespace enginetest
