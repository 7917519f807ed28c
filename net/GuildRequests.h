#pragma once
// The guild requests to the game server (401-412). Each sends one message;
// without a link nothing leaves. A guild password is never logged, and the
// caller's text of it is wiped once the request is built. Main thread.
#include <cstdint>
#include <string>

// Found 1 with the name and the password; 0 calls the founding off and
// sends two empty texts.
void CS_GuildCreate(uint8_t found, const char* name, std::string& password);
void CS_GuildApply(uint32_t guildId);
// The answer to the 903 question: 1 for yes.
void CS_GuildApplyReplace(uint8_t yes);
void CS_GuildInfo();
void CS_GuildApprove(uint32_t commId);
void CS_GuildReject(uint32_t commId);
void CS_GuildKick(uint32_t commId);
void CS_GuildLeave();
void CS_GuildDisband(std::string& password);
void CS_GuildMotto(const char* motto);
// Slot 1 to 3 of the challenge board.
void CS_GuildChallengeRaise(uint8_t slot, uint32_t money);
void CS_GuildChallenge(uint8_t slot, uint32_t money);
