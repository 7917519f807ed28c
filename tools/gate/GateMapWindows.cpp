#include "tools/gate/GateMapWindows.h"

#include "tools/gate/Gate.h"
#include "net/NetCommands.h"
#include "tools/gate/GatePeople.h"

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

GateMessage SampleTeamPkInvite(const GatePeople& people)
{
    const auto member = [&people](const std::string& name, uint8_t level, uint16_t leader) {
        return GatePkMember{name, level, GateJobNameOf(people, name), leader, 0};
    };
    const GatePerson& keeper = GatePersonWithRole(people, kGateBoothKeeper);
    return TeamPkInviteMessage({member("Marin", 10, 1), member(keeper.name, static_cast<uint8_t>(keeper.level), 0),
                                member("Anna", 10, 0)},
                               {member("Bosun", 12, 1), member("Admiral", 30, 0)});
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
            return std::vector<GateMessage>{SampleTeamPkInvite(gate.People())};
        if (action == kActionDuel)
            return std::vector<GateMessage>{GateMessage(CMD_SC_MESSAGE).String("The duel is declined: not today.")};
        return std::vector<GateMessage>{};
    });
}

} // namespace gixgate
