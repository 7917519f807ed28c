#pragma once
// Input fed to the program's own event queue, as the window would deliver
// it: the next pass of the message loop takes it like a player's. Key names
// are a letter or digit, Return, Escape, Tab, Backspace, Delete, Space, Up,
// Down, Left, Right, Home, End, PageUp, PageDown, F1..F12, Backquote,
// PrintScreen, [ or ] (any letter case), with "ctrl+", "alt+" and "shift+"
// in front for keys held around it.
#include <string>

namespace Vexlor {

bool IsInjectableKey(const std::string& name);
// Presses and releases the named key, reported with the modifiers of its
// name held; false (and nothing fed) for an unknown name. The modifier keys
// themselves go down and up by InjectModifiers, a frame before and a frame
// after, as a player's hands press them: the window's messages are taken
// after the whole frame's input, so a modifier let go in the key's own
// frame would already be up when the key's message is handled.
bool InjectKey(const std::string& name);
// Only the press (down) or only the release of the named key, for a key
// held across frames; its modifiers as InjectKey reports them.
bool InjectKeyHeld(const std::string& name, bool down);
// The modifier keys named in front of a key, pressed in their order or let
// go in the reverse one; false when the name has none.
bool InjectModifiers(const std::string& name, bool down);
// Each byte of the text as a key press carrying that character.
void InjectText(const std::string& text);
void InjectMouseMove(int x, int y);
void InjectMouseButton(int x, int y, bool right, bool down);
// The wheel turned by delta at the position: one notch (a press and a
// release of the wheel button) per 120, up for a positive delta; the part
// of a notch left over is dropped.
void InjectMouseWheel(int x, int y, int delta);

} // namespace Vexlor
