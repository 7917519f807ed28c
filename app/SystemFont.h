#pragma once
// The one font every text of the game is drawn with: the system's CJK font,
// else "simsun.ttc" from the game's own font folder. A file the font library
// cannot draw with (missing, cut short, not a font) is passed over with a log
// line, so a damaged copy in the game folder never hides a working system font
// and a missing system font never leaves every form without text.
#include <string>

// InstallSystemFont's answer when no font can be drawn with: the game cannot
// show a word, so its start fails.
constexpr int kNoReadableFont = -1;

// Makes the first font that draws the engine's face file. Returns the number
// of fonts taken from the folder: 0 when the system's font serves, 1 when the
// folder's does, kNoReadableFont when neither does (logged on "init").
int InstallSystemFont(const char* folder, const std::string& systemFont);
