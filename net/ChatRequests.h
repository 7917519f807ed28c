#pragma once
// The chat lines to the group service: one request per channel and the GM
// box, and the requests of the private chat sessions. Each goes out through
// the network interface; without one, or without a link, nothing is sent.
// Main thread.
#include <cstdint>

void CP_GmSay(const char* text);
void CP_TradeSay(const char* text);
void CP_WorldSay(const char* text);
void CP_PrivateSay(const char* name, const char* text);
void CP_TeamSay(const char* text);
void CP_GuildSay(const char* text);

// Asks for a session with the named characters (never the player's own
// name): the count as one byte, then that many names.
void CP_ChatSessionCreate(const char* const* names, uint8_t count);
void CP_ChatSessionSay(uint32_t sessionId, const char* text);
void CP_ChatSessionInvite(uint32_t sessionId, const char* name);
void CP_ChatSessionLeave(uint32_t sessionId);
