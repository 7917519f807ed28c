#pragma once
// The bag cells that the forge and making windows grey while their slots
// show copies of the items.
namespace GUI::bagcells {

// The item in the bag cell becomes valid again, but only while the cell
// still holds an item of that id: the server may have emptied or refilled
// the cell since it was greyed, and a refilled cell is not this window's.
void GiveBack(int cell, int itemId);

} // namespace GUI::bagcells
