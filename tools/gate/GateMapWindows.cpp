#include "tools/gate/GateMapWindows.h"

#include "tools/gate/Gate.h"
#include "net/NetCommands.h"
#include "tools/gate/GatePeople.h"

#include <algorithm>
#include <cstdint>

namespace gixgate {
namespace {

constexpr uint8_t kActionTeamFight = 1;
constexpr uint8_t kActionDuel = 2;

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
    for (const auto* team : {&teamA, &teamB})
        for (const GatePkMember& member : *team)
            message.String(member.name).Byte(member.level).String(member.job).Short(member.value1).Short(member.value2);
    message.Byte(static_cast<uint8_t>(teamA.size())).Byte(static_cast<uint8_t>(teamB.size()));
    return message;
}

GateMessage SampleTeamPkInvite(const std::map<std::string, GateAccount>& accounts, const GatePeople& people)
{
    const auto join = [&accounts](std::vector<GatePkMember>& team, const char* name, uint16_t leader) {
        for (const auto& [account, held] : accounts)
            for (const GateCharacter& cha : held.characters)
                if (cha.name == name) {
                    const auto level = static_cast<uint8_t>(std::min<uint16_t>(cha.level, UINT8_MAX));
                    team.push_back({cha.name, level, cha.job, leader, 0});
                    return;
                }
    };
    const GatePerson& keeper = GatePersonWithRole(people, kGateBoothKeeper);
    std::vector<GatePkMember> harbour;
    join(harbour, "Marin", 1);
    if (!keeper.name.empty())
        harbour.push_back({keeper.name, static_cast<uint8_t>(std::min<uint16_t>(keeper.level, UINT8_MAX)),
                           GateJobNameOf(people, keeper.name), 0, 0});
    join(harbour, "Anna", 0);
    std::vector<GatePkMember> rivals;
    join(rivals, "Bosun", 1);
    join(rivals, "Admiral", 0);
    return TeamPkInviteMessage(harbour, rivals);
}

void InstallMapWindowHandlers(Gate& gate, uint32_t playerWorldId)
{
    gate.Serve(CMD_CS_UPDATE_HAIR, GateStep::kMapWindows, [playerWorldId](GatePacket& packet) {
        const uint16_t style = packet.Short();
        if (packet.IsShort() || style == 0)
            return std::vector<GateMessage>{};
        return std::vector<GateMessage>{HairResultMessage(playerWorldId, "ok")};
    });
    // A team fight asked of another player brings the sample challenge; a
    // duel is declined with a message box.
    gate.Serve(CMD_CS_PLAYER_MENU_ACTION, GateStep::kMapWindows, [&gate](GatePacket& packet) {
        const uint8_t action = packet.Byte();
        if (action == kActionTeamFight)
            return std::vector<GateMessage>{SampleTeamPkInvite(gate.Accounts(), gate.People())};
        if (action == kActionDuel)
            return std::vector<GateMessage>{GateMessage(CMD_SC_MESSAGE).String("The duel is declined: not today.")};
        return std::vector<GateMessage>{};
    });
}

} // namespace gixgate
