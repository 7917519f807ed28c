/*
 * Runs the application from opening the video to closing it, with the fixed steps of a frame in
 * between. Init opens the screen, then creates the window, then calls _Init; End undoes this
 * through Release and _Shutdown, while the destructor runs _Shutdown alone. In a frame, FrameMove
 * pumps events, starts the input frame and passes the input on to the virtual operations, and
 * Render wraps the application's drawing. The screen itself lives in g_Render; m_videoOpen and
 * m_hwnd tell the teardown what there is to undo.
 */
#include "engine/VLGameApp.h"

#include "engine/CVLResManger.h"
#include "engine/VLColorChooser.h"
#include "engine/VLCursor.h"
#include "engine/VLKeys.h"
#include "engine/VLMessageBox.h"
#include "engine/VLRender.h"
#include "engine/VLTextCodec.h"
#include "platform/KeyState.h"
#include "platform/LogSink.h"
#include "platform/Tick.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace Vexlor {
namespace {

struct DesktopSize {
    bool known = false;
    int width = 0;
    int height = 0;
};

// SDL reports the desktop's size only until the first video mode is set, so
// the first reading is kept for the whole run.
DesktopSize& Desktop()
{
    static DesktopSize size;
    return size;
}

void ReadDesktopSize()
{
    DesktopSize& desktop = Desktop();
    if (desktop.known || g_Render.HasScreen())
        return;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    // Marked known even when SDL gives no info: the zeros are then kept, and GetDesktopSize goes
    // on returning false.
    desktop.known = true;
    desktop.width = info ? info->current_w : 0;
    desktop.height = info ? info->current_h : 0;
}

// SDL's X11 driver opens a display connection to see whether X is there,
// closes it and opens the real one at once. When it is the server's only
// client, that close makes the server reset, and the second open can come
// while the reset is under way and be refused. A display that refuses is
// asked again a few times, a little later.
constexpr int kVideoAttempts = 5;
constexpr std::chrono::milliseconds kVideoRetryWait(200);

bool StartVideo(const char* purpose)
{
    // Five attempts have four waits between them, so a display that keeps refusing costs at least
    // 800 ms (4 x 200) before this returns false.
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        if (attempt == kVideoAttempts) {
            platform::LogLine("engine", "%s: video cannot start: %s\n", purpose, SDL_GetError());
            return false;
        }
        platform::LogLine("engine", "%s: video did not start (%s); attempt %d of %d follows in %d ms\n", purpose,
                          SDL_GetError(), attempt + 1, kVideoAttempts, static_cast<int>(kVideoRetryWait.count()));
        std::this_thread::sleep_for(kVideoRetryWait);
    }
}

void QuitVideo()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The rest of SDL is shut down only when no other subsystem, such as audio, is still in use.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

} // namespace

VLGameApp::VLGameApp() = default;

VLGameApp::~VLGameApp() { _Shutdown(); }

bool VLGameApp::GetDesktopSize(int* width, int* height)
{
    // Video that was down is started just for the reading and stopped again; video already running
    // is left alone. When it cannot start, a size read earlier in the run is still returned.
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && !StartVideo("desktop size")) {
        platform::LogLine("engine", "desktop size unknown\n");
    } else {
        ReadDesktopSize();
        if (!wasUp)
            QuitVideo();
    }
    const DesktopSize& desktop = Desktop();
    if (width)
        *width = desktop.width;
    if (height)
        *height = desktop.height;
    return desktop.width > 0 && desktop.height > 0;
}

bool VLGameApp::Init(platform::HINSTANCE instance, const char* caption, int width, int height, int depth,
                     int fullScreen)
{
    // A failure after _OpenVideo has succeeded leaves m_videoOpen set, so End must run before Init
    // can be tried again.
    if (m_hwnd || m_videoOpen) {
        platform::LogLine("engine", "Init: the engine runs already; a second Init is refused\n");
        return false;
    }
    const char* name = caption ? caption : "";
    if (!_OpenVideo(name, width, height, depth, fullScreen != 0))
        return false;
    // The caption serves as both class name and title. The size comes from g_Render, not from the
    // arguments, so the screen must be open by now.
    m_hwnd = platform::CreateWindow(name, name, platform::WS_VISIBLE, 0, 0, g_Render.GetScrWidth(),
                                    g_Render.GetScrHeight(), nullptr, 0, instance);
    if (!m_hwnd) {
        platform::LogLine("engine", "Init: the main window of class [%s] cannot be created\n", name);
        return false;
    }
    platform::SetFocus(m_hwnd);
    // Set before the call, so that End runs Release even when _Init fails and what it had set up
    // by then can be freed.
    m_appInitCalled = true;
    if (!_Init()) {
        platform::LogLine("engine", "Init: the application's _Init failed\n");
        return false;
    }
    return true;
}

void VLGameApp::FrameMove(uint32_t tick)
{
    // The virtual call below reaches this body again when the application
    // has no FrameMove of its own.
    if (m_inFrameMove)
        return;
    m_inFrameMove = true;
    // Events are pumped before BeginFrame so that they can count in the frame it starts.
    // InputFrame and the notices follow, so the application's FrameMove finds both already done.
    if (m_videoOpen)
        _PumpEvents();
    m_input.BeginFrame();
    InputFrame(m_input.GetMouseKeyBits());
    _SendInputNotices();
    const uint32_t start = platform::GetTickCount();
    FrameMove(tick);
    m_frameMoveUseTime = platform::GetTickCount() - start;
    m_inFrameMove = false;
}

void VLGameApp::Render()
{
    // An application without its own Render comes back here from the call below; the flag ends
    // that second pass at once, where it would otherwise recurse without end.
    if (m_inRender)
        return;
    m_inRender = true;
    g_Render.BeginFrame();
    const uint32_t start = platform::GetTickCount();
    Render();
    m_renderUseTime = platform::GetTickCount() - start;
    g_Render.DrawPrints();
    m_console.Render(g_Render);
    DrawCursor(g_Render, GetMouseX(), GetMouseY());
    // Must stay the last drawing step: whatever is drawn after it misses this frame.
    g_Render.Present();
    m_inRender = false;
}

void VLGameApp::End()
{
    if (m_appInitCalled) {
        // Cleared before Release, so that a second End, even one called from inside Release, does
        // not release twice.
        m_appInitCalled = false;
        Release();
    }
    _Shutdown();
}

void VLGameApp::LG_Config(const LGInfo& info) { m_lgInfo = info; }

bool VLGameApp::IsCtrlPress() const
{
    return m_input.IsKeyContinue(DIK_LCONTROL) || m_input.IsKeyContinue(DIK_RCONTROL);
}

bool VLGameApp::IsShiftPress() const
{
    return m_input.IsKeyContinue(DIK_LSHIFT) || m_input.IsKeyContinue(DIK_RSHIFT);
}

bool VLGameApp::IsAltPress() const { return m_input.IsKeyContinue(DIK_LMENU) || m_input.IsKeyContinue(DIK_RMENU); }

void VLGameApp::SetCaption(const char* caption)
{
    // The platform window takes the text as given, while SDL gets it converted from GBK to UTF-8.
    // During _OpenVideo there is no m_hwnd yet, so only SDL's caption is set then.
    const char* text = caption ? caption : "";
    if (m_hwnd)
        platform::SetWindowText(m_hwnd, text);
    if (m_videoOpen) {
        const std::string utf8 = GbkToUtf8(text);
        SDL_WM_SetCaption(utf8.c_str(), utf8.c_str());
    }
}

int VLGameApp::GetWindowWidth() const { return g_Render.GetScrWidth(); }

int VLGameApp::GetWindowHeight() const { return g_Render.GetScrHeight(); }

int VLGameApp::IsFullScreen() const { return g_Render.IsFullScreen() ? 1 : 0; }

bool VLGameApp::LoadTerrainSet(const char* path, int)
{
    // The old set is destroyed before the file is read, so pointers taken from GetTerrainSet end
    // here, and after a failed Load the new set stays in place.
    m_terrainSet = std::make_unique<VLTerrainSet>();
    return m_terrainSet->Load(path);
}

bool VLGameApp::LoadResourceSet(const char* path, int capacity, int)
{
    m_resourceSet = std::make_unique<VLResourceSet>(capacity);
    return m_resourceSet->Load(path);
}

bool VLGameApp::LoadResource()
{
    if (!m_resourceSet) {
        platform::LogLine("engine", "LoadResource: no resource set is loaded\n");
        return false;
    }
    const int effects = ResMgr.LoadResourceEffects(*m_resourceSet);
    platform::LogLine("engine", "resources: %zu of %d listed, %d effects read\n", m_resourceSet->GetCount(),
                      m_resourceSet->GetCapacity(), effects);
    // True says that a resource set was there, not that its effects were read; it is returned even
    // when effects is 0.
    return true;
}

void VLGameApp::UnloadResourceSet() { m_resourceSet.reset(); }

void VLGameApp::UnloadTerrainSet() { m_terrainSet.reset(); }

bool VLGameApp::IsEnableSpAvi() const { return g_Render.IsEnableCaptureAVI(); }

void VLGameApp::EnableSprintScreen(int on)
{
    // A screenshot is a single act, so a zero has nothing to switch off and is ignored.
    if (on)
        g_Render.CaptureScreen();
}

void VLGameApp::EnableSprintAvi(int on) { g_Render.EnableCaptureAVI(on != 0); }

void VLGameApp::InputFrame(uint32_t) {}

bool VLGameApp::_Init() { return true; }

void VLGameApp::Release() {}

// _SendInputNotices ignores what the mouse and key notices return, so an override that returns
// true does not hold back the notices after it.
bool VLGameApp::OnMouseDown(int) { return false; }

bool VLGameApp::OnMouseUp(int) { return false; }

bool VLGameApp::OnMouseDblClick(int) { return false; }

bool VLGameApp::OnMouseMove(int, int) { return false; }

bool VLGameApp::OnMouseWheel(int) { return false; }

bool VLGameApp::HandleKeyDown() { return false; }

bool VLGameApp::HandleKeyUp() { return false; }

bool VLGameApp::OnMouseHold(int) { return false; }

bool VLGameApp::_OpenVideo(const char* caption, int width, int height, int depth, bool fullScreen)
{
    if (!StartVideo("Init"))
        return false;
    m_videoOpen = true;
    // Has to come before OpenScreen: once a screen is up, ReadDesktopSize takes no reading.
    ReadDesktopSize();
    if (!g_Render.OpenScreen(width, height, depth, fullScreen)) {
        _CloseVideo();
        return false;
    }
    // Typed text depends on this: without it SDL leaves keysym.unicode at 0 and _OnKeyEvent posts
    // no WM_CHAR.
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(SDL_DEFAULT_REPEAT_DELAY, SDL_DEFAULT_REPEAT_INTERVAL);
    // The pump captures this object, so _CloseVideo must clear it before the object goes away.
    platform::SetMessagePump([this] { _PumpEvents(); });
    _WatchWindowSystemInput();
    InstallWindowMessageBox();
    InstallWindowColorChooser();
    SetCaption(caption);
    return true;
}

void VLGameApp::_CloseVideo()
{
    // This also runs when OpenScreen has failed, before the message box, colour chooser and pump
    // were installed, so the removals must cope with nothing being there.
    RemoveWindowMessageBox();
    RemoveWindowColorChooser();
    platform::SetMessagePump({});
    platform::SetInputDescriptor(-1);
    platform::ClearKeyStates();
    g_Render.CloseScreen();
    QuitVideo();
    m_videoOpen = false;
}

void VLGameApp::_Shutdown()
{
    // Each part is undone only if it exists, so this works after a partly failed Init and does
    // nothing the second time. The procedure is replaced before the window is destroyed, or the
    // program's own would be called once more.
    if (m_hwnd) {
        platform::SetWindowProc(m_hwnd, &platform::DefWindowProc);
        platform::DestroyWindow(m_hwnd);
        m_hwnd = nullptr;
    }
    if (m_videoOpen)
        _CloseVideo();
}

void VLGameApp::_SendInputNotices()
{
    if (!m_input.IsActive())
        return;
    if (m_input.GetMoveX() != 0 || m_input.GetMoveY() != 0)
        OnMouseMove(m_input.GetMoveX(), m_input.GetMoveY());
    if (m_input.GetWheel() != 0)
        OnMouseWheel(m_input.GetWheel());
    for (int button = 0; button < VLInput::kButtons; ++button) {
        // Keeps OnMouseHold out of the frame of the press: a button pressed in frame 1 and still
        // held in frame 2 gives OnMouseDown, then OnMouseHold. A frame with a release gives
        // OnMouseUp and no hold.
        const bool pressed = m_input.ButtonWentDown(button) || m_input.ButtonDoubleClicked(button);
        if (m_input.ButtonWentDown(button))
            OnMouseDown(button);
        if (m_input.ButtonDoubleClicked(button))
            OnMouseDblClick(button);
        if (m_input.ButtonWentUp(button))
            OnMouseUp(button);
        else if (m_input.IsButtonHeld(button) && !pressed)
            OnMouseHold(button);
    }
    // One notice stands for all keys that went down in the frame; the handler asks IsKeyDown which
    // they were.
    if (m_input.AnyKeyDown())
        HandleKeyDown();
    if (m_input.AnyKeyUp())
        HandleKeyUp();
}

} // namespace Vexlor
