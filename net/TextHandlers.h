#pragma once
// The server's notices and questions that are not chat lines: numbered
// notices, the relive question and the explored-area mask. The local say
// and the system line are in ChatHandlers.h. Main thread.
#include <cstddef>
#include <cstdint>
#include <string>

// The notice of the notification table in its display mode; an unknown id
// is ignored.
void NetNotify(int notifyId);
// A server's message box, unless as many stand as a player would answer:
// then the text is logged on "protocol" and dropped, so a flood of them
// never buries the screen.
void ShowServerMsgBox(const char* text);
// The HUD's yes/no question of that kind.
void NetReliveAsk(int value, int kind, const char* text);
// With a block (null for none), the explored-area mask takes it and the
// larger map shows; without one, the big map closes and the player is told.
// A block shorter than its header is refused with a line on "protocol".
void NetMapMask(const uint8_t* block, size_t length);

// The text cut to at most maxBytes bytes, never in the middle of a two-byte
// character.
std::string CutText(std::string text, size_t maxBytes);
