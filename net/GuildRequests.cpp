/*
 * Builds and sends the client's guild requests, one message per call: a command number, then the
 * fields in the order in which the chained calls append them, then the send. The two requests that
 * carry a password keep the request in a local variable, so that the caller's text can be wiped
 * between the building and the sending.
 */
#include "net/GuildRequests.h"

#include "net/NetRequest.h"
#include "net/NetCommands.h"

#include <string.h>

namespace {

// The bytes of the text are overwritten in a way the compiler keeps, then
// the text is emptied.
void Wipe(std::string& secret)
{
    // The overwrite has to come before clear(): afterwards size() is 0 and nothing would be
    // overwritten.
    if (!secret.empty())
        explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

} // namespace

void CS_GuildCreate(uint8_t found, const char* name, std::string& password)
{
    NetRequest request(CMD_CS_GUILD_CREATE);
    request.Byte(found);
    if (found)
        request.String(name).String(password.c_str());
    else
        request.String("").String("");
    // Reached from both branches: with found 0 the password is not sent, but the caller's string
    // still comes back empty.
    Wipe(password);
    request.Send();
}

void CS_GuildApply(uint32_t guildId) { NetRequest(CMD_CS_GUILD_APPLY).Long(guildId).Send(); }
void CS_GuildApplyReplace(uint8_t yes) { NetRequest(CMD_CS_GUILD_APPLY_REPLACE).Byte(yes).Send(); }
void CS_GuildInfo() { NetRequest(CMD_CS_GUILD_INFO).Send(); }
void CS_GuildApprove(uint32_t commId) { NetRequest(CMD_CS_GUILD_APPROVE).Long(commId).Send(); }
void CS_GuildReject(uint32_t commId) { NetRequest(CMD_CS_GUILD_REJECT).Long(commId).Send(); }
void CS_GuildKick(uint32_t commId) { NetRequest(CMD_CS_GUILD_KICK).Long(commId).Send(); }
void CS_GuildLeave() { NetRequest(CMD_CS_GUILD_LEAVE).Send(); }

void CS_GuildDisband(std::string& password)
{
    NetRequest request(CMD_CS_GUILD_DISBAND);
    request.String(password.c_str());
    Wipe(password);
    request.Send();
}

void CS_GuildMotto(const char* motto) { NetRequest(CMD_CS_GUILD_MOTTO).String(motto).Send(); }

void CS_GuildChallengeRaise(uint8_t slot, uint32_t money)
{
    NetRequest(CMD_CS_GUILD_CHALLENGE_RAISE).Byte(slot).Long(money).Send();
}

void CS_GuildChallenge(uint8_t slot, uint32_t money)
{
    NetRequest(CMD_CS_GUILD_CHALLENGE).Byte(slot).Long(money).Send();
}
