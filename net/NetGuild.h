#pragma once
// The handlers of the game server's guild messages (901-913) and of the
// group service's guild roster (5030). They fill the guild records, the
// guild node of the friends tree, the guild windows and the guild labels of
// the characters in the scene. Main thread.
#include "ui/social/CGuildChallengeMgr.h"
#include "ui/social/GuildData.h"

#include <cstdint>

// 901: 1 lets the player type the name, 0 keeps it fixed.
void NetGuildCreateForm(uint8_t nameFlag);

// 902, the first chunk of a transfer: the list is emptied and takes the mode.
void NetGuildListBegin(uint8_t mode);
void NetGuildListEntry(const stGuildEntry& entry);
// The short chunk that ends a transfer: sorted, then shown.
void NetGuildListEnd();

// 903: the question whether the application replaces an earlier one.
void NetGuildApplyAnswer(const char* text);

// 904: the own guild whole, its applicants one by one, then the window.
void NetGuildInfo(const stGuildInfo& info);
void NetGuildApplicant(const stGuildApplicant& applicant);
void NetGuildInfoEnd();

// 905: the challenge board.
void NetGuildChallengeList(const stGuildChallengeBoard& board);
// 910: the own guild's new motto.
void NetGuildMotto(const char* motto);
// 913: the guild of a character, the player's own characters included.
void NetGuildChaInfo(uint32_t commId, uint32_t guildId, const char* name, const char* motto);

// 5030: the roster from the group service. A member's online flag, CommID,
// name, motto, job, level, chat icon and leader flag come in the record.
void NetPCGuildListBegin(uint32_t guildId, const char* guildName);
void NetPCGuildMember(const stGuildMember& member);
void NetPCGuildListEnd();
void NetPCGuildAdd(const stGuildMember& member);
void NetPCGuildDel(uint32_t commId);
void NetPCGuildOnline(uint32_t commId);
void NetPCGuildOffline(uint32_t commId);
void NetPCGuildClear();
