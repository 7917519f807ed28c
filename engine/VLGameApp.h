#pragma once
// VLGameApp: the engine's application base. It owns the main window (a
// platform window whose content is the SDL screen), the input state, the
// console and the engine's tables, and calls the application back through
// its virtual operations. The same program runs in a real window and
// headless (SDL_VIDEODRIVER=dummy).
//
// How an application plugs in
// ---------------------------
// 1. Register the main window class with platform::RegisterClass: its name is
//    the caption later given to Init, its procedure the program's window
//    procedure, its style CS_DBLCLKS if the procedure wants the double-click
//    messages. Before Init, GetDesktopSize gives the size for a full screen.
// 2. Derive from VLGameApp and override the operations below (all optional):
//       InputFrame(mouse key bits)       first, every frame
//       FrameMove(tick), Render()        the application's frame
//       _Init() -> bool                  called back by Init
//       Release()                        called back by End
//       End()                            the override must call VLGameApp::End() last
//       OnMouseDown/Up/DblClick(button), OnMouseMove(dx, dy), OnMouseWheel(+-120),
//       OnMouseHold(button), HandleKeyDown(), HandleKeyUp()   polled-input notices
//       LG_Config(info)                  the override should call VLGameApp::LG_Config
// 3. Init(instance, caption, width, height, depth, 0) opens the screen, sets the
//    caption, creates the main window (its procedure receives WM_CREATE with a
//    platform::CREATESTRUCT whose hInstance is the instance given here) and then
//    calls _Init. False when any step fails; End is still to be called.
// 4. The main loop takes messages with platform::PeekMessage (which first turns
//    pending SDL events into messages: keys and characters to the focused
//    window, else the main window; mouse, activation and close to the main
//    window) and dispatches them with platform::DispatchMessage. For a frame it
//    calls VLGameApp::FrameMove(tick) and then VLGameApp::Render() QUALIFIED
//    with the base class name: the unqualified names are the application's own
//    overrides. The engine's FrameMove gathers input, calls InputFrame, the
//    mouse and key notices and the application's FrameMove; the engine's Render
//    clears to the background colour, calls the application's Render, draws the
//    debug prints, the console and the mouse cursor (VLCursor.h) over it, and
//    shows the frame.
// 5. A window close (SDL quit, WM_CLOSE) reaches the procedure as WM_CLOSE;
//    platform::DefWindowProc turns it into WM_DESTROY, where the program posts
//    the quit message (platform::PostQuitMessage) and leaves its loop.
// 6. After the loop, End: the application's Release, then the engine removes
//    the main window (without calling the program's procedure again: its
//    WM_DESTROY has run) and shuts SDL video down.
//
// Main thread only.
#include "engine/LGInfo.h"
#include "engine/VLConsole.h"
#include "engine/VLInput.h"
#include "engine/VLTableSets.h"
#include "platform/WinMsg.h"

#include <cstdint>
#include <memory>

union SDL_Event;

namespace Vexlor {

class VLGameApp {
public:
    VLGameApp();
    virtual ~VLGameApp();
    VLGameApp(const VLGameApp&) = delete;
    VLGameApp& operator=(const VLGameApp&) = delete;

    // The desktop's size, read before the first video mode is set; false when
    // the video driver cannot tell (the dummy driver), with zeros.
    static bool GetDesktopSize(int* width, int* height);

    // fullScreen != 0 opens the screen in full screen. depth is 16 or 32.
    bool Init(platform::HINSTANCE instance, const char* caption, int width, int height, int depth, int fullScreen);

    // The engine's frame steps (see the top of this file for calling them).
    virtual void FrameMove(uint32_t tick);
    virtual void Render();
    // Release, then the engine's shutdown. Safe to call more than once and
    // after a failed Init.
    virtual void End();
    // Keeps the log settings for GetLGConfig.
    virtual void LG_Config(const LGInfo& info);

    // Polled input. Key numbers are scan codes (engine/VLKeys.h); buttons are
    // 0 left, 1 right, 2 middle. IsKeyDown is true in the frame the key went down.
    bool IsKeyDown(uint8_t scanCode) const { return m_input.IsKeyDown(scanCode); }
    bool IsKeyContinue(uint8_t scanCode) const { return m_input.IsKeyContinue(scanCode); }
    bool IsCtrlPress() const;
    bool IsShiftPress() const;
    bool IsAltPress() const;
    bool IsMouseButtonPress(int button) const { return m_input.IsButtonHeld(button); }
    int GetMouseX() const { return m_input.GetMouseX(); }
    // Milliseconds the application's last FrameMove and Render took.
    uint32_t GetFrameMoveUseTime() const { return m_frameMoveUseTime; }
    uint32_t GetRenderUseTime() const { return m_renderUseTime; }
    int GetMouseY() const { return m_input.GetMouseY(); }
    // The mouse key bits of this frame (engine/VLInput.h).
    uint32_t GetMouseKeyBits() const { return m_input.GetMouseKeyBits(); }
    void SetMouseXY(int x, int y) { m_input.SetMouseXY(x, y); }
    // While inactive no key or button reads as held and no notice is sent.
    void SetInputActive(bool active) { m_input.SetActive(active); }
    // The polled input itself, for tools that feed it keys and buttons
    // without a window.
    VLInput& GetInput() { return m_input; }
    bool IsInputActive() const { return m_input.IsActive(); }
    // How long the main loop may wait for input between pumps, at most
    // `limitMs`: the window system's input wakes the wait itself, but the
    // repeats of a held key come only from pumping, every millisecond.
    uint32_t InputWaitLimit(uint32_t limitMs) const;

    platform::HWND GetHWND() const { return m_hwnd; }
    void SetCaption(const char* caption);
    int GetWindowWidth() const;
    int GetWindowHeight() const;
    // 1 in full screen; 0 also before the screen is opened.
    int IsFullScreen() const;
    VLConsole* GetConsole() { return &m_console; }

    // The engine's tables. binary is accepted as the callers pass it; only
    // the text form exists.
    bool LoadTerrainSet(const char* path, int binary);
    bool LoadResourceSet(const char* path, int capacity, int binary);
    // Reads the listed effects into the resource manager (ResMgr); false
    // when no resource set is loaded. An effect file that cannot be read is
    // logged and left out.
    bool LoadResource();
    void UnloadResourceSet();
    void UnloadTerrainSet();
    VLTerrainSet* GetTerrainSet() { return m_terrainSet.get(); }
    VLResourceSet* GetResourceSet() { return m_resourceSet.get(); }

    const LGInfo& GetLGConfig() const { return m_lgInfo; }

    // Developer capture modes: the minimap capture switch, and the video
    // capture switch (VLRender::EnableCaptureAVI, state only).
    void EnableSprintSmMap(int on) { m_sprintSmMap = on != 0; }
    bool IsEnableSpSmMap() const { return m_sprintSmMap; }
    bool IsEnableSpAvi() const;
    // A screenshot of the frame now (VLRender::CaptureScreen), and the
    // frame capture on or off.
    void EnableSprintScreen(int on);
    void EnableSprintAvi(int on);

protected:
    virtual void InputFrame(uint32_t mouseKeyBits);
    virtual bool _Init();
    virtual void Release();
    virtual bool OnMouseDown(int button);
    virtual bool OnMouseUp(int button);
    virtual bool OnMouseDblClick(int button);
    virtual bool OnMouseMove(int dx, int dy);
    virtual bool OnMouseWheel(int delta);
    virtual bool HandleKeyDown();
    virtual bool HandleKeyUp();
    virtual bool OnMouseHold(int button);

private:
    bool _OpenVideo(const char* caption, int width, int height, int depth, bool fullScreen);
    void _CloseVideo();
    void _Shutdown();
    void _PumpEvents();
    void _WatchWindowSystemInput();
    void _OnEvent(const SDL_Event& event);
    void _OnKeyEvent(const SDL_Event& event);
    void _OnMouseButtonEvent(const SDL_Event& event);
    platform::WPARAM _MouseKeyState() const;
    void _PostToFocus(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam);
    void _PostToMain(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam);
    void _SendInputNotices();

    platform::HWND m_hwnd = nullptr;
    bool m_videoOpen = false;
    bool m_appInitCalled = false;
    bool m_inFrameMove = false;
    bool m_inRender = false;
    uint32_t m_frameMoveUseTime = 0;
    uint32_t m_renderUseTime = 0;
    bool m_sprintSmMap = false;
    LGInfo m_lgInfo{};
    VLInput m_input;
    VLDoubleClick m_doubleClick;
    // Buttons held as the window messages report them (MK_ bits), kept apart
    // from the polled state, which forgets everything while input is inactive.
    platform::WPARAM m_messageButtons = 0;
    VLConsole m_console;
    std::unique_ptr<VLTerrainSet> m_terrainSet;
    std::unique_ptr<VLResourceSet> m_resourceSet;
};

} // namespace Vexlor
