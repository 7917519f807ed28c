// The test gate's local chat and chat triggers. A local say (1) comes back
// as the speaker's local say (501) to the characters in view, which at the
// gate is the player alone. A local say whose text is one of the world's
// chat triggers is followed by the trigger's lines: local says of the
// characters in sight, the mate's lines on the channels, GM lines and
// notices, server texts and state broadcasts. A GM line (6400) is passed to the group service only from a
// character whose GM level is not 0.
#include "tools/gate/Gate.h"
#include "net/NetCommands.h"
#include "tools/gate/GateItems.h"
#include "tools/gate/GateMapWindows.h"

#include <algorithm>
#include <optional>

namespace gixgate {
namespace {

constexpr const char* kGmSpeaker = "GM";

} // namespace

const GateCharacter* Gate::_Playing()
{
    const GateAccount* account = _LoggedIn();
    if (!account || m_playing.empty())
        return nullptr;
    const auto cha = std::find_if(account->characters.begin(), account->characters.end(),
                                  [&](const GateCharacter& c) { return c.name == m_playing; });
    return cha == account->characters.end() ? nullptr : &*cha;
}

void Gate::_InstallChatHandlers()
{
    Serve(CMD_CS_SAY, GateStep::kChat, [this](GatePacket& packet, GateTurn& turn) {
        const std::string text = packet.String();
        uint32_t speaker = 0;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            speaker = m_options.map.playerWorldId;
        }
        turn.Answer({GateMessage(CMD_SC_SAY).Long(speaker).String(text)});
        turn.Add(_ChatTrigger(text, turn));
    });

    // The group service's channel, for a GM alone.
    Serve(CMD_CP_GM_SAY, GateStep::kChat, [this](GatePacket&, GateTurn& turn) {
        std::lock_guard<std::mutex> hold(m_lock);
        const GateCharacter* playing = _Playing();
        if (!playing || playing->gmLevel == 0)
            turn.Answer({});
    });
}

std::vector<GateMessage> Gate::_ChatTrigger(const std::string& text, GateTurn& turn)
{
    std::vector<GateChatLine> lines;
    GateMap map;
    // The guild's channel speaks only to a character in a guild.
    const bool inGuild = CharacterState().guildId != 0;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto found = m_options.chatTriggers.find(text);
        if (found == m_options.chatTriggers.end())
            return {};
        lines = found->second;
        map = m_options.map;
        // A fight notice without a name names the character playing.
        for (GateChatLine& line : lines)
            if (line.cmd == CMD_SC_NOTICE_FORMAT_A && line.text.empty())
                line.text = m_playing;
    }
    std::vector<GateMessage> messages;
    for (const GateChatLine& line : lines) {
        if (line.cmd == CMD_SC_SAY) {
            if (const uint32_t speaker = WorldIdInSight(map, line.speaker))
                messages.push_back(GateMessage(CMD_SC_SAY).Long(speaker).String(line.text));
        } else if (line.cmd >= CMD_PC_TRADE_SAY && line.cmd <= CMD_PC_GUILD_SAY) {
            if (line.cmd != CMD_PC_GUILD_SAY || inGuild)
                messages.push_back(_MateLine(line.cmd, line.text));
        } else if (line.cmd == CMD_PC_GM_SAY) {
            messages.push_back(
                GateMessage(CMD_PC_GM_SAY).String(line.speaker.empty() ? kGmSpeaker : line.speaker).String(line.text));
        } else if (line.cmd == CMD_SC_SYSTEM_TEXT) {
            messages.push_back(GateMessage(CMD_SC_SYSTEM_TEXT).String(line.text));
        } else if (line.cmd == CMD_SC_TEAM_PK_INVITE) {
            messages.push_back(TeamPkChallenge(*this));
        } else if (std::optional<GateMessage> server = ServerLineMessage(line, map)) {
            messages.push_back(std::move(*server));
            if (line.cmd == CMD_SC_SYN_ATTR && WorldIdInSight(map, line.speaker) == map.playerWorldId)
                turn.playerHP = line.value;
        }
    }
    return messages;
}

} // namespace gixgate
