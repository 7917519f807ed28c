#pragma once
// The edit boxes' caret picture, one for the whole process: 2 x 10 texels at
// (0, 0) of its texture, scale 1, white. Empty (no texture) until loaded.
#include "gui/draw/GuiFrame.h"

namespace GUI {

// Loads the caret from the texture file when the texture set knows it;
// false, and the picture stays as it was, when it does not.
bool LoadEditCursorImage(const char* file);
const stGuiFrame& GetEditCursorImage();

} // namespace GUI
