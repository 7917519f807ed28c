#pragma once
// The colour dialog in the engine's window. While the screen is open on a
// real display, platform::ChooseColorA shows a modal chooser drawn on the
// screen: a grid of 48 colours above the caller's 16 custom colours, a
// preview of the chosen colour and the buttons OK and Cancel. The arrow keys
// move the choice, Enter answers OK, Escape Cancel; a click picks a colour or
// a button. Headless (see WantsHeadlessDialogs) and for calls from other
// threads the dialog keeps platform's behaviour: it answers Cancel at once.
#include "platform/ColorDialog.h"

namespace Vexlor {

// Called by the engine when the screen opens and closes.
void InstallWindowColorChooser();
void RemoveWindowColorChooser();

bool ShowWindowColorChooser(platform::CHOOSECOLOR& choice);

// The colour of a cell of the chooser's grid: rows 0-5 the chooser's own
// colours, rows 6-7 the caller's custom colours; columns 0-7.
platform::COLORREF ChooserBasicColour(int row, int column);

} // namespace Vexlor
