#pragma once
// The developer console's command handler, which the application plugs into
// the engine's console at start-up. A submitted line is cut into words and
// its first word compared, exactly and with case, with the console's command
// words in one fixed order; the first word that matches and whose condition
// holds runs (a word whose condition fails is no match). A line that matches
// nothing goes on to the monster spawn-script words. Main thread only.
#include <string>

// The reply to the line: the console's reply text for a command that ran,
// an empty text for some, or the monster words' reply. Valid until the next
// call.
const char* ConsoleCommandProc(const char* line);

// How the console shows a line: the password of "netlogin" as stars.
std::string MaskConsoleLine(const std::string& line);
