#include "net/ChatRequests.h"

#include "net/NetCommands.h"
#include "net/NetIF.h"

#include <cstring>
#include <initializer_list>

namespace {

// The command and its strings, each with its ending zero.
void SendStrings(uint16_t cmd, std::initializer_list<const char*> texts)
{
    if (!g_pNetIF)
        return;
    WPacket packet = g_pNetIF->GetWPacket();
    packet.WriteCmd(cmd);
    for (const char* text : texts) {
        const char* field = text ? text : "";
        packet.WriteSequence(field, static_cast<uint16_t>(std::strlen(field) + 1));
    }
    g_pNetIF->SendData(packet);
}

} // namespace

void CP_GmSay(const char* text) { SendStrings(CMD_CP_GM_SAY, {text}); }
void CP_TradeSay(const char* text) { SendStrings(CMD_CP_TRADE_SAY, {text}); }
void CP_WorldSay(const char* text) { SendStrings(CMD_CP_WORLD_SAY, {text}); }
void CP_PrivateSay(const char* name, const char* text) { SendStrings(CMD_CP_PRIVATE_SAY, {name, text}); }
void CP_TeamSay(const char* text) { SendStrings(CMD_CP_TEAM_SAY, {text}); }
void CP_GuildSay(const char* text) { SendStrings(CMD_CP_GUILD_SAY, {text}); }
