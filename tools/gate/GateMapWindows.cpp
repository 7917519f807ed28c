/*
 * Answers the hair change and the player menu, and builds the messages behind them. A hair request
 * gets a result for the player's own world id. A team fight gathers two sides, the player's team
 * from the gate and the people it knows, the rivals by name from the accounts, and puts both into
 * one invitation. Names and ids that cannot be found are left out, so a side may be shorter than
 * its list. The handlers keep a reference to the gate, which must outlive them.
 */
#include "tools/gate/GateMapWindows.h"

#include "tools/gate/Gate.h"
#include "net/NetCommands.h"
#include "tools/gate/GatePeople.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace gixgate {
namespace {

constexpr uint8_t kActionTeamFight = 1;
constexpr uint8_t kActionDuel = 2;

// Caps the level at what a byte holds: 300 becomes 255, where a plain cast would give 44.
uint8_t PkLevel(uint16_t level) { return static_cast<uint8_t>(std::min<uint16_t>(level, UINT8_MAX)); }
uint16_t LeaderFlag(bool leads) { return leads ? 1 : 0; }

// The first character of that name among the accounts.
std::optional<GateCharacter> AccountCharacter(const std::map<std::string, GateAccount>& accounts, const std::string& name)
{
    // The map is ordered by its key, so if two accounts hold the same name, the one with the
    // smaller key wins.
    for (const auto& [account, held] : accounts)
        for (const GateCharacter& cha : held.characters)
            if (cha.name == name)
                return cha;
    return std::nullopt;
}

} // namespace

GateMessage OpenBarberMessage() { return GateMessage(CMD_SC_OPEN_BARBER); }

GateMessage HairResultMessage(uint32_t worldId, const std::string& result)
{
    GateMessage message(CMD_SC_UPDATE_HAIR_RESULT);
    message.Long(worldId).Short(0).String(result);
    return message;
}

GateMessage TeamPkInviteMessage(const std::vector<GatePkMember>& teamA, const std::vector<GatePkMember>& teamB)
{
    GateMessage message(CMD_SC_TEAM_PK_INVITE);
    // The members of both teams form one run with no mark between them. Only the two counts at the
    // end divide it, so team A must come first in both places.
    for (const auto* team : {&teamA, &teamB})
        for (const GatePkMember& member : *team)
            message.String(member.name).Byte(member.level).String(member.job).Short(member.value1).Short(member.value2);
    message.Byte(static_cast<uint8_t>(teamA.size())).Byte(static_cast<uint8_t>(teamB.size()));
    return message;
}

// Leaves out unknown names and the player itself. The leader flag goes to the first rival kept: if
// the first name is unknown, the second one leads.
std::vector<GatePkMember> TeamPkRivals(const std::vector<std::string>& names,
                                       const std::map<std::string, GateAccount>& accounts, const std::string& playing)
{
    std::vector<GatePkMember> rivals;
    for (const std::string& name : names) {
        const std::optional<GateCharacter> cha = AccountCharacter(accounts, name);
        if (cha && name != playing)
            rivals.push_back({cha->name, PkLevel(cha->level), cha->job, LeaderFlag(rivals.empty()), 0});
    }
    return rivals;
}

GateMessage TeamPkChallenge(Gate& gate)
{
    const GatePlayer player = gate.Player();
    const std::optional<GateCharacter> playing = gate.PlayingCharacter();
    const GatePeople& people = gate.People();
    GateTeam team = gate.Team();
    // A player without a team fights alone, as a team of one.
    if (team.empty())
        team.push_back(player.worldId);
    std::vector<GatePkMember> own;
    // The team's first member leads it.
    for (const uint32_t id : team) {
        // Taken before anyone is added, so it is true until the first member is in the list.
        const bool leads = own.empty();
        if (id == player.worldId) {
            if (playing)
                own.push_back({playing->name, PkLevel(playing->level), playing->job, LeaderFlag(leads), 0});
            continue;
        }
        // The player is not looked up here; other ids must belong to one of the people, or they
        // are skipped.
        const auto mate = std::find_if(people.begin(), people.end(), [id](const GatePerson& p) { return p.id == id; });
        if (mate != people.end())
            own.push_back({mate->name, PkLevel(mate->level), GateJobNameOf(people, mate->name), LeaderFlag(leads), 0});
    }
    return TeamPkInviteMessage(own, TeamPkRivals(gate.TeamFightRivals(), gate.Accounts(), player.name));
}

void InstallMapWindowHandlers(Gate& gate)
{
    gate.Serve(CMD_CS_UPDATE_HAIR, GateStep::kMapWindows, [&gate](GatePacket& packet) {
        const uint16_t style = packet.Short();
        // The packet is checked after the read, which shows whether it held a style at all. A
        // cut-off packet or style 0 gets no answer.
        if (packet.IsShort() || style == 0)
            return std::vector<GateMessage>{};
        return std::vector<GateMessage>{HairResultMessage(gate.Player().worldId, "ok")};
    });
    // A team fight asked of another player challenges the player's team; a
    // duel is declined with a message box.
    gate.Serve(CMD_CS_PLAYER_MENU_ACTION, GateStep::kMapWindows, [&gate](GatePacket& packet) {
        const uint8_t action = packet.Byte();
        if (action == kActionTeamFight)
            return std::vector<GateMessage>{TeamPkChallenge(gate)};
        if (action == kActionDuel)
            return std::vector<GateMessage>{GateMessage(CMD_SC_MESSAGE).String("The duel is declined: not today.")};
        // Other menu actions get no reply.
        return std::vector<GateMessage>{};
    });
}

} // namespace gixgate
