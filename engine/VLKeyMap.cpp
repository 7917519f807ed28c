#include "engine/VLKeyMap.h"

#include "engine/VLKeys.h"
#include "platform/WinMsg.h"

#include <SDL.h>

namespace Vexlor {
namespace {

using namespace platform;

// Letters in alphabetical order and digits from 0, by scan code.
constexpr uint8_t kLetterDik[26] = {DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I,
                                    DIK_J, DIK_K, DIK_L, DIK_M, DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R,
                                    DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
constexpr uint8_t kDigitDik[10] = {DIK_0, DIK_1, DIK_2, DIK_3, DIK_4, DIK_5, DIK_6, DIK_7, DIK_8, DIK_9};
constexpr uint8_t kPadDik[10] = {DIK_NUMPAD0, DIK_NUMPAD1, DIK_NUMPAD2, DIK_NUMPAD3, DIK_NUMPAD4,
                                 DIK_NUMPAD5, DIK_NUMPAD6, DIK_NUMPAD7, DIK_NUMPAD8, DIK_NUMPAD9};
constexpr uint8_t kFunctionDik[12] = {DIK_F1, DIK_F2, DIK_F3, DIK_F4,  DIK_F5,  DIK_F6,
                                      DIK_F7, DIK_F8, DIK_F9, DIK_F10, DIK_F11, DIK_F12};

VLKeyCodes Codes(uint32_t vk, uint8_t dik, bool extended = false) { return VLKeyCodes{vk, dik, extended}; }

VLKeyCodes MapSpecial(int key)
{
    switch (key) {
    case SDLK_BACKSPACE: return Codes(VK_BACK, DIK_BACK);
    case SDLK_TAB: return Codes(VK_TAB, DIK_TAB);
    case SDLK_RETURN: return Codes(VK_RETURN, DIK_RETURN);
    case SDLK_PAUSE: return Codes(VK_PAUSE, DIK_PAUSE);
    case SDLK_ESCAPE: return Codes(VK_ESCAPE, DIK_ESCAPE);
    case SDLK_SPACE: return Codes(VK_SPACE, DIK_SPACE);
    case SDLK_QUOTE: return Codes(VK_OEM_7, DIK_APOSTROPHE);
    case SDLK_COMMA: return Codes(VK_OEM_COMMA, DIK_COMMA);
    case SDLK_MINUS: return Codes(VK_OEM_MINUS, DIK_MINUS);
    case SDLK_PERIOD: return Codes(VK_OEM_PERIOD, DIK_PERIOD);
    case SDLK_SLASH: return Codes(VK_OEM_2, DIK_SLASH);
    case SDLK_SEMICOLON: return Codes(VK_OEM_1, DIK_SEMICOLON);
    case SDLK_EQUALS: return Codes(VK_OEM_PLUS, DIK_EQUALS);
    case SDLK_LEFTBRACKET: return Codes(VK_OEM_4, DIK_LBRACKET);
    case SDLK_BACKSLASH: return Codes(VK_OEM_5, DIK_BACKSLASH);
    case SDLK_RIGHTBRACKET: return Codes(VK_OEM_6, DIK_RBRACKET);
    case SDLK_BACKQUOTE: return Codes(VK_OEM_3, DIK_GRAVE);
    case SDLK_DELETE: return Codes(VK_DELETE, DIK_DELETE, true);
    case SDLK_KP_PERIOD: return Codes(VK_DECIMAL, DIK_DECIMAL);
    case SDLK_KP_DIVIDE: return Codes(VK_DIVIDE, DIK_DIVIDE, true);
    case SDLK_KP_MULTIPLY: return Codes(VK_MULTIPLY, DIK_MULTIPLY);
    case SDLK_KP_MINUS: return Codes(VK_SUBTRACT, DIK_SUBTRACT);
    case SDLK_KP_PLUS: return Codes(VK_ADD, DIK_ADD);
    case SDLK_KP_ENTER: return Codes(VK_RETURN, DIK_NUMPADENTER, true);
    case SDLK_UP: return Codes(VK_UP, DIK_UP, true);
    case SDLK_DOWN: return Codes(VK_DOWN, DIK_DOWN, true);
    case SDLK_RIGHT: return Codes(VK_RIGHT, DIK_RIGHT, true);
    case SDLK_LEFT: return Codes(VK_LEFT, DIK_LEFT, true);
    case SDLK_INSERT: return Codes(VK_INSERT, DIK_INSERT, true);
    case SDLK_HOME: return Codes(VK_HOME, DIK_HOME, true);
    case SDLK_END: return Codes(VK_END, DIK_END, true);
    case SDLK_PAGEUP: return Codes(VK_PRIOR, DIK_PRIOR, true);
    case SDLK_PAGEDOWN: return Codes(VK_NEXT, DIK_NEXT, true);
    case SDLK_NUMLOCK: return Codes(VK_NUMLOCK, DIK_NUMLOCK);
    case SDLK_CAPSLOCK: return Codes(VK_CAPITAL, DIK_CAPITAL);
    case SDLK_SCROLLOCK: return Codes(VK_SCROLL, DIK_SCROLL);
    case SDLK_RSHIFT: return Codes(VK_SHIFT, DIK_RSHIFT);
    case SDLK_LSHIFT: return Codes(VK_SHIFT, DIK_LSHIFT);
    case SDLK_RCTRL: return Codes(VK_CONTROL, DIK_RCONTROL, true);
    case SDLK_LCTRL: return Codes(VK_CONTROL, DIK_LCONTROL);
    case SDLK_RALT: return Codes(VK_MENU, DIK_RMENU, true);
    case SDLK_LALT: return Codes(VK_MENU, DIK_LMENU);
    case SDLK_LSUPER: return Codes(VK_LWIN, DIK_LWIN, true);
    case SDLK_RSUPER: return Codes(VK_RWIN, DIK_RWIN, true);
    case SDLK_MENU: return Codes(VK_APPS, DIK_APPS, true);
    case SDLK_PRINT: return Codes(VK_SNAPSHOT, DIK_SYSRQ, true);
    default: return VLKeyCodes{};
    }
}

} // namespace

VLKeyCodes MapSDLKey(int key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return Codes(uint32_t('A' + (key - SDLK_a)), kLetterDik[key - SDLK_a]);
    if (key >= SDLK_0 && key <= SDLK_9)
        return Codes(uint32_t('0' + (key - SDLK_0)), kDigitDik[key - SDLK_0]);
    if (key >= SDLK_KP0 && key <= SDLK_KP9)
        return Codes(VK_NUMPAD0 + uint32_t(key - SDLK_KP0), kPadDik[key - SDLK_KP0]);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return Codes(VK_F1 + uint32_t(key - SDLK_F1), kFunctionDik[key - SDLK_F1]);
    if (key >= SDLK_F13 && key <= SDLK_F15)
        return Codes(VK_F1 + 12 + uint32_t(key - SDLK_F13), 0);
    return MapSpecial(key);
}

} // namespace Vexlor
