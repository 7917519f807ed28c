// SDL events become window messages for the program's procedures and, at
// the same time, the polled input state of the engine's frame.
#include "engine/VLGameApp.h"

#include "engine/VLKeyMap.h"
#include "engine/VLTextCodec.h"
#include "platform/KeyState.h"
#include "platform/MessageQueue.h"
#include "platform/Tick.h"
#include "platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

namespace Vexlor {
namespace {

using namespace platform;

LPARAM KeyLParam(const VLKeyCodes& codes, bool down, bool wasDown, bool alt)
{
    LPARAM l = 1 | (LPARAM(codes.dik) << 16);
    if (codes.extended)
        l |= KF_EXTENDED_BIT;
    if (alt)
        l |= KF_ALTDOWN_BIT;
    if (wasDown || !down)
        l |= KF_REPEAT_BIT;
    if (!down)
        l |= KF_UP_BIT;
    return l;
}

// SDL numbers the buttons 1 left, 2 middle, 3 right; the game 0 left, 1 right, 2 middle.
int GameButton(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

constexpr WPARAM kButtonBits[VLInput::kButtons] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
constexpr uint32_t kDownMessages[VLInput::kButtons] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr uint32_t kUpMessages[VLInput::kButtons] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
constexpr uint32_t kDoubleMessages[VLInput::kButtons] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};

LPARAM PointLParam(int x, int y) { return MAKELPARAM(uint16_t(int16_t(x)), uint16_t(int16_t(y))); }

} // namespace

void VLGameApp::_WatchWindowSystemInput()
{
    // The X display's connection becomes readable when input arrives. Other
    // video drivers (the headless one among them) give none: their input,
    // if any, waits for the loop's next pass.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const bool x11 = SDL_GetWMInfo(&info) > 0 && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display;
    platform::SetInputDescriptor(x11 ? ConnectionNumber(info.info.x11.display) : -1);
}

uint32_t VLGameApp::InputWaitLimit(uint32_t limitMs) const
{
    constexpr uint32_t kKeyRepeatPollMs = 1;
    if (!m_videoOpen)
        return limitMs;
    int count = 0;
    const Uint8* keys = SDL_GetKeyState(&count);
    const bool held = keys && std::any_of(keys, keys + count, [](Uint8 down) { return down != 0; });
    return held ? std::min(limitMs, kKeyRepeatPollMs) : limitMs;
}

void VLGameApp::_PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) > 0)
        _OnEvent(event);
}

void VLGameApp::_OnEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        _OnKeyEvent(event);
        break;
    case SDL_MOUSEMOTION:
        m_input.OnMove(event.motion.x, event.motion.y);
        _PostToMain(WM_MOUSEMOVE, _MouseKeyState(), PointLParam(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        _OnMouseButtonEvent(event);
        break;
    case SDL_ACTIVEEVENT:
        if (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE))
            _PostToMain(WM_ACTIVATEAPP, event.active.gain ? 1 : 0, 0);
        break;
    case SDL_QUIT:
        _PostToMain(WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void VLGameApp::_OnKeyEvent(const SDL_Event& event)
{
    const SDL_keysym& key = event.key.keysym;
    const bool down = event.type == SDL_KEYDOWN;
    const VLKeyCodes codes = MapSDLKey(key.sym);
    m_input.OnKeyEvent(codes.dik, down);
    const bool wasDown = codes.vk != 0 && GetKeyState(codes.vk) < 0;
    if (codes.vk != 0)
        SetKeyState(codes.vk, down);
    // Alt combinations and F10 are system keys, as is Alt itself.
    const bool alt = (key.mod & KMOD_ALT) != 0 || GetKeyState(VK_MENU) < 0 || codes.vk == VK_MENU;
    const LPARAM lparam = KeyLParam(codes, down, wasDown, alt);
    if (codes.vk != 0) {
        const bool system = alt || codes.vk == VK_F10;
        const uint32_t message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        _PostToFocus(message, codes.vk, lparam);
    }
    // A typed character follows its key-down, one message per GBK byte.
    // With Ctrl held only control characters come (Ctrl+L is 0x0C): Ctrl
    // with a digit or a sign is a command, never text.
    const bool ctrl = (key.mod & KMOD_CTRL) != 0 || GetKeyState(VK_CONTROL) < 0;
    const bool typed = key.unicode != 0 && !alt && !(ctrl && key.unicode >= 0x20);
    if (down && typed)
        for (char byte : CodePointToGbk(key.unicode))
            _PostToFocus(WM_CHAR, static_cast<unsigned char>(byte), lparam);
}

void VLGameApp::_OnMouseButtonEvent(const SDL_Event& event)
{
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    const int x = event.button.x;
    const int y = event.button.y;
    if (event.button.button == SDL_BUTTON_WHEELUP || event.button.button == SDL_BUTTON_WHEELDOWN) {
        // The wheel reports a press and a release per notch; the press counts.
        if (!down)
            return;
        const int delta = event.button.button == SDL_BUTTON_WHEELUP ? WHEEL_DELTA : -WHEEL_DELTA;
        m_input.OnWheel(delta);
        _PostToMain(WM_MOUSEWHEEL, MAKEWPARAM(uint16_t(_MouseKeyState()), uint16_t(int16_t(delta))),
                    PointLParam(x, y));
        return;
    }
    const int button = GameButton(event.button.button);
    if (button < 0)
        return;
    const bool doubleClick = down && m_doubleClick.Press(button, x, y, GetTickCount());
    m_input.OnButton(button, down, doubleClick, x, y);
    if (down)
        m_messageButtons |= kButtonBits[button];
    else
        m_messageButtons &= ~kButtonBits[button];
    uint32_t message = down ? kDownMessages[button] : kUpMessages[button];
    if (doubleClick && (GetClassStyle(m_hwnd) & CS_DBLCLKS))
        message = kDoubleMessages[button];
    _PostToMain(message, _MouseKeyState(), PointLParam(x, y));
}

WPARAM VLGameApp::_MouseKeyState() const
{
    WPARAM state = m_messageButtons;
    if (GetKeyState(VK_SHIFT) < 0)
        state |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        state |= MK_CONTROL;
    return state;
}

void VLGameApp::_PostToFocus(uint32_t message, WPARAM wparam, LPARAM lparam)
{
    HWND target = GetFocus();
    if (!target || !IsWindow(target))
        target = m_hwnd;
    if (target)
        PostMessage(target, message, wparam, lparam);
}

void VLGameApp::_PostToMain(uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (m_hwnd)
        PostMessage(m_hwnd, message, wparam, lparam);
}

} // namespace Vexlor
