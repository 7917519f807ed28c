/*
 * Feeds keyboard and mouse input to the program by pushing events on SDL's queue, where
 * VLGameApp's pump takes them like those of real devices; they have no effect until that pump
 * runs. Key names are taken apart by SplitModifiers and KeyOfName, and the Push functions build
 * the events. Nothing is remembered between calls: InjectKey, InjectText and InjectMouseWheel send
 * press and release together, while with the others the caller must send the matching release.
 */
#include "engine/VLInjectInput.h"

#include "platform/GbkText.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace Vexlor {
namespace {

// A character of 0 marks a key that types nothing, such as an arrow. Names in the table must be
// lower case, since KeyOfName lowers the name before comparing.
struct NamedKey {
    const char* name;
    SDLKey sym;
    uint16_t character = 0;  // what the key types, as the window reports it
};

constexpr NamedKey kNamedKeys[] = {
    {"return", SDLK_RETURN, '\r'}, {"escape", SDLK_ESCAPE, 0x1B}, {"tab", SDLK_TAB, '\t'},
    {"backspace", SDLK_BACKSPACE, '\b'}, {"delete", SDLK_DELETE}, {"space", SDLK_SPACE, ' '},     {"up", SDLK_UP},       {"down", SDLK_DOWN},
    {"left", SDLK_LEFT},     {"right", SDLK_RIGHT},     {"home", SDLK_HOME},   {"end", SDLK_END},
    {"pageup", SDLK_PAGEUP}, {"pagedown", SDLK_PAGEDOWN},
    {"f1", SDLK_F1},         {"f2", SDLK_F2},           {"f3", SDLK_F3},       {"f4", SDLK_F4},
    {"f5", SDLK_F5},         {"f6", SDLK_F6},           {"f7", SDLK_F7},       {"f8", SDLK_F8},
    {"f9", SDLK_F9},         {"f10", SDLK_F10},         {"f11", SDLK_F11},     {"f12", SDLK_F12},
    {"backquote", SDLK_BACKQUOTE, '`'}, {"printscreen", SDLK_PRINT},
    {"[", SDLK_LEFTBRACKET, '['},       {"]", SDLK_RIGHTBRACKET, ']'},
};

struct Modifier {
    const char* prefix;
    SDLKey sym;
    SDLMod mod;
};

constexpr Modifier kModifiers[] = {
    {"ctrl+", SDLK_LCTRL, KMOD_LCTRL},
    {"alt+", SDLK_LALT, KMOD_LALT},
    {"shift+", SDLK_LSHIFT, KMOD_LSHIFT},
};

// The key a name stands for; its sym is SDLK_UNKNOWN for none.
NamedKey KeyOfName(const std::string& name)
{
    const std::string lowered = platform::LowerText(name);
    // SDL's symbols for letters and digits are their lower-case ASCII codes, so the symbol comes
    // from the lowered name and the typed character from the original: "A" gives the symbol 'a'
    // and the character 'A'.
    if (lowered.size() == 1 && std::isalnum(static_cast<unsigned char>(lowered[0])))
        return {"", static_cast<SDLKey>(lowered[0]), static_cast<uint8_t>(name[0])};
    for (const NamedKey& key : kNamedKeys)
        if (lowered == key.name)
            return key;
    return {"", SDLK_UNKNOWN};
}

// The modifiers in front of a key name, and the name after them.
std::pair<std::vector<const Modifier*>, std::string> SplitModifiers(const std::string& name)
{
    std::vector<const Modifier*> held;
    std::string rest = name;
    // Takes prefixes off in any order until a pass finds none: "Ctrl+Shift+F5" leaves "F5" with
    // two modifiers held. A prefix with nothing after it stays as the name, so "ctrl+" alone is no
    // known key.
    for (bool found = true; found;) {
        found = false;
        for (const Modifier& modifier : kModifiers)
            if (platform::LowerText(rest).rfind(modifier.prefix, 0) == 0 && rest.size() > std::char_traits<char>::length(modifier.prefix)) {
                held.push_back(&modifier);
                rest = rest.substr(std::char_traits<char>::length(modifier.prefix));
                found = true;
            }
    }
    return {held, rest};
}

void PushKeyEvent(SDLKey sym, bool down, SDLMod mod, uint16_t unicode)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    // SDL gives characters with presses only, so a release carries 0.
    event.key.keysym.unicode = down ? unicode : 0;
    SDL_PushEvent(&event);
}

void PushMotion(int x, int y)
{
    // The relative motion stays 0; _OnEvent reads only the position.
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<Uint16>(x);
    event.motion.y = static_cast<Uint16>(y);
    SDL_PushEvent(&event);
}

void PushButton(int x, int y, uint8_t button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.type = event.type;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    SDL_PushEvent(&event);
}

} // namespace

bool IsInjectableKey(const std::string& name) { return KeyOfName(SplitModifiers(name).second).sym != SDLK_UNKNOWN; }

bool InjectModifiers(const std::string& name, bool down)
{
    const std::vector<const Modifier*> held = SplitModifiers(name).first;
    int mod = KMOD_NONE;
    for (const Modifier* modifier : held)
        mod |= modifier->mod;
    if (down) {
        int pressed = KMOD_NONE;
        // The mask grows with each press and shrinks in reverse on release. For "ctrl+shift+a" the
        // presses carry ctrl, then ctrl and shift; the releases are shift carrying ctrl, then ctrl
        // carrying none.
        for (const Modifier* modifier : held) {
            pressed |= modifier->mod;
            PushKeyEvent(modifier->sym, true, static_cast<SDLMod>(pressed), 0);
        }
    } else {
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            mod &= ~(*it)->mod;
            PushKeyEvent((*it)->sym, false, static_cast<SDLMod>(mod), 0);
        }
    }
    // Tells whether the name had modifiers; the key after them is not checked here.
    return !held.empty();
}

bool InjectKey(const std::string& name)
{
    // An unknown name fails at the press, before anything has been pushed.
    if (!InjectKeyHeld(name, true))
        return false;
    InjectKeyHeld(name, false);
    return true;
}

bool InjectKeyHeld(const std::string& name, bool down)
{
    const auto [held, keyName] = SplitModifiers(name);
    const NamedKey key = KeyOfName(keyName);
    if (key.sym == SDLK_UNKNOWN)
        return false;
    // The modifiers go only into this event's mask; their own key events come from
    // InjectModifiers, which the caller puts around this when they must read as held keys.
    int mod = KMOD_NONE;
    for (const Modifier* modifier : held)
        mod |= modifier->mod;
    // A key held with a modifier types nothing.
    PushKeyEvent(key.sym, down, static_cast<SDLMod>(mod), down && mod == KMOD_NONE ? key.character : 0);
    return true;
}

void InjectText(const std::string& text)
{
    for (unsigned char c : text) {
        // A letter's symbol is lowered while its character keeps its case, with no shift key sent.
        // Signs and spaces have no symbol here and arrive through their character alone.
        const SDLKey sym = static_cast<SDLKey>(std::isalnum(c) ? std::tolower(c) : SDLK_UNKNOWN);
        PushKeyEvent(sym, true, KMOD_NONE, c);
        PushKeyEvent(sym, false, KMOD_NONE, 0);
    }
}

void InjectMouseMove(int x, int y) { PushMotion(x, y); }

void InjectMouseButton(int x, int y, bool right, bool down)
{
    PushButton(x, y, right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT, down);
}

void InjectMouseWheel(int x, int y, int delta)
{
    const Uint8 button = delta > 0 ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN;
    // The window's wheel delta of one notch.
    constexpr int kNotch = 120;
    // Only whole notches count: a delta of 250 gives two, -120 gives one downwards, and anything
    // under 120 either way gives none. Each notch is a press and a release, as SDL reports a real
    // wheel.
    for (int notch = 0; notch < std::abs(delta) / kNotch; ++notch) {
        PushButton(x, y, button, true);
        PushButton(x, y, button, false);
    }
}

} // namespace Vexlor
