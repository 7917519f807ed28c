#pragma once
// The steps the forge and the equipment-making windows share: both place
// the bag beside them, grey the bag cells whose copies their slots show, and
// play the server's result on a character.
#include <cstdint>

namespace GUI {
class CForm;
} // namespace GUI

namespace GUI::forgesteps {

// What the cost label shows while the window's places are not all filled.
inline constexpr const char* kNoCost = "-";

// The item in the bag cell becomes valid again, but only while the cell
// still holds an item of that id: the server may have emptied or refilled
// the cell since it was greyed, and a refilled cell is not this window's.
void GiveBack(int cell, int itemId);
// Shows the window at (150, 150), reset, with the bag window at its right
// edge, shown when it was hidden (bagShown remembers which); or dismisses
// the window and gives the bag its former visibility back.
void ShowWithBag(CForm& form, bool show, bool& bagShown);
// Plays the effect on the character of the current scene; true when that
// character is the main character.
bool PlayResult(uint32_t chaId, int effect);

} // namespace GUI::forgesteps
