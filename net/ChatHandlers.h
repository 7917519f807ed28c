#pragma once
// The handlers of the chat lines that reach the chat box and the private
// chat sessions: the group service's channels and sessions (5400-5409) and
// the game server's local say (501) and system line (517). Main thread.
#include "net/NetGroupRecords.h"

#include <cstdint>
#include <vector>

void NetPCGmSay(const char* name, const char* text);
void NetPCTradeSay(const char* name, const char* text);
void NetPCWorldSay(const char* name, const char* text);
void NetPCPrivateSay(const char* from, const char* to, const char* text);
void NetPCTeamSay(uint32_t speakerId, const char* text);
void NetPCGuildSay(const char* name, const char* text);

// No session was made for that name: the sessions waiting for it with that
// one member drop what they kept.
void NetPCChatSessionFail(const char* name);
// The session's whole member list, the player's own entry among it.
void NetPCChatSessionCreate(uint32_t sessionId, const std::vector<stNetSessionMember>& members);
void NetPCChatSessionSay(uint32_t sessionId, uint32_t speakerId, const char* text);
void NetPCChatSessionInvite(uint32_t sessionId, const stNetSessionMember& member);
void NetPCChatSessionLeave(uint32_t sessionId, uint32_t memberId);

// A nearby character's say; an unknown speaker is logged on "roadsay".
void NetSay(uint32_t worldId, const char* text);
void NetSysInfo(const char* text);
