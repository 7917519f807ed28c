/*
 * Sends the player's chat lines and session requests, one packet per call. Each function opens a
 * NetRequest with its command, appends the fields in packet order and ends with Send; nothing is
 * kept between calls.
 */
#include "net/ChatRequests.h"

#include "net/NetRequest.h"
#include "net/NetCommands.h"

void CP_GmSay(const char* text) { NetRequest(CMD_CP_GM_SAY).String(text).Send(); }
void CP_TradeSay(const char* text) { NetRequest(CMD_CP_TRADE_SAY).String(text).Send(); }
void CP_WorldSay(const char* text) { NetRequest(CMD_CP_WORLD_SAY).String(text).Send(); }
void CP_PrivateSay(const char* name, const char* text) { NetRequest(CMD_CP_PRIVATE_SAY).String(name).String(text).Send(); }
void CP_TeamSay(const char* text) { NetRequest(CMD_CP_TEAM_SAY).String(text).Send(); }
void CP_GuildSay(const char* text) { NetRequest(CMD_CP_GUILD_SAY).String(text).Send(); }

void CP_ChatSessionCreate(const char* const* names, uint8_t count)
{
    NetRequest request(CMD_CP_CHAT_SESSION_CREATE);
    request.Byte(count);
    // A null array still writes one null string per announced name, so the number of strings
    // agrees with the count byte before them.
    for (uint8_t i = 0; i < count; ++i)
        request.String(names ? names[i] : nullptr);
    request.Send();
}

void CP_ChatSessionSay(uint32_t sessionId, const char* text)
{
    NetRequest(CMD_CP_CHAT_SESSION_SAY).Long(sessionId).String(text).Send();
}

void CP_ChatSessionInvite(uint32_t sessionId, const char* name)
{
    NetRequest(CMD_CP_CHAT_SESSION_INVITE).Long(sessionId).String(name).Send();
}

void CP_ChatSessionLeave(uint32_t sessionId) { NetRequest(CMD_CP_CHAT_SESSION_LEAVE).Long(sessionId).Send(); }
