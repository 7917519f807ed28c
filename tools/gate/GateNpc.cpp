#include "tools/gate/GateNpc.h"

#include "tools/gate/Gate.h"

namespace gixgate {

namespace {

constexpr uint16_t kNpcFunctions = 802;
constexpr uint16_t kNpcText = 804;
constexpr uint16_t kMissionPage = 827;
constexpr uint16_t kMisLogList = 828;
constexpr uint16_t kMisLogInfo = 829;
constexpr uint16_t kMisLogClear = 831;
constexpr uint16_t kAskMisLogInfo = 326;
constexpr uint16_t kAskMisLogClear = 327;
constexpr uint8_t kNeedText = 5;
constexpr uint8_t kNumberNotice = 2;

// The mission body after its header: objectives, rewards, description.
void PutMissionBody(GateMessage& message, const GateMission& mission)
{
    message.Byte(static_cast<uint8_t>(mission.needs.size()));
    for (const GateMisNeed& need : mission.needs) {
        message.Byte(need.type);
        if (need.type == kNeedText)
            message.String(need.text);
        else
            message.Short(need.id).Short(need.required).Byte(need.current);
    }
    message.Byte(mission.prizeSelect).Byte(static_cast<uint8_t>(mission.prizes.size()));
    for (const GateMisPrize& prize : mission.prizes)
        message.Byte(prize.kind).Short(prize.param1).Short(prize.param2);
    message.String(mission.description);
}

} // namespace

const GateNpcPage& SampleNpcPage()
{
    static const GateNpcPage page = {
        5001,
        1,
        "Welcome to the harbour, sailor._What brings you here?",
        {"@Harbour shop http://127.0.0.1/shop", "Repair my ship", "Tell me about the sea"},
        {{"A Letter for the Harbour Master", 1}, {"The Lighthouse Keeper", 2}, {"Crabs on the Pier", 4}},
    };
    return page;
}

const std::vector<GateMission>& SampleMissions()
{
    static const std::vector<GateMission> missions = {
        {1, "A Letter for the Harbour Master", "Take the <rsealed letter> to the harbour master.",
         {{kNeedText, 0, 0, 0, "Find the harbour master"}}, 1, {{1, 200, 0}}},
        {2, "The Lighthouse Keeper", "The keeper needs <yoil> for the lamp. Choose your reward.",
         {{0, 1, 3, 1, ""}}, 0, {{1, 300, 0}, {2, 5, 0}, {3, 10, 0}}},
        {3, "Crabs on the Pier", "Drive the crabs off the pier.", {{1, 1, 5, 5, ""}}, 1, {{1, 100, 0}}},
        {4, "Salt for the North Quay", "Bring salt to the north quay.", {{0, 1, 10, 0, ""}}, 1, {{3, 20, 0}}},
        {5, "A Song of the Sea", "Listen to the old sailor's song.", {}, 1, {{2, 1, 0}}},
    };
    return missions;
}

const GateMission* FindSampleMission(uint16_t id)
{
    for (const GateMission& mission : SampleMissions())
        if (mission.id == id)
            return &mission;
    return nullptr;
}

GateMessage NpcTalkPage(const GateNpcPage& page)
{
    GateMessage message(kNpcFunctions);
    message.Long(page.npcId).Byte(page.page).String(page.text);
    message.Byte(static_cast<uint8_t>(page.functions.size()));
    for (const std::string& function : page.functions)
        message.String(function);
    message.Byte(static_cast<uint8_t>(page.missions.size()));
    for (const auto& [text, state] : page.missions)
        message.String(text).Byte(state);
    return message;
}

GateMessage NpcNotice(uint8_t kind, const std::string& text, uint16_t value)
{
    GateMessage message(kNpcText);
    message.Byte(kind);
    if (kind == kNumberNotice)
        message.Short(value);
    else
        message.String(text);
    return message;
}

GateMessage MissionPage(uint8_t kind, uint32_t npcId, const GateMission& mission)
{
    GateMessage message(kMissionPage);
    message.Byte(kind).Long(npcId).String(mission.name);
    PutMissionBody(message, mission);
    return message;
}

GateMessage MisLogList(const std::vector<std::pair<uint16_t, uint8_t>>& entries)
{
    GateMessage message(kMisLogList);
    message.Byte(static_cast<uint8_t>(entries.size()));
    for (const auto& [id, state] : entries)
        message.Short(id).Byte(state);
    return message;
}

GateMessage MisLogInfo(const GateMission& mission)
{
    GateMessage message(kMisLogInfo);
    message.Short(mission.id).String(mission.name);
    PutMissionBody(message, mission);
    return message;
}

GateMessage MisLogClear(uint16_t id) { return GateMessage(kMisLogClear).Short(id); }

void InstallNpcHandlers(Gate& gate)
{
    gate.OnCommand(kAskMisLogInfo, [](GatePacket& packet) {
        const GateMission* mission = FindSampleMission(packet.Short());
        return mission ? std::vector<GateMessage>{MisLogInfo(*mission)} : std::vector<GateMessage>{};
    });
    gate.OnCommand(kAskMisLogClear, [](GatePacket& packet) {
        const uint16_t id = packet.Short();
        return packet.IsShort() ? std::vector<GateMessage>{} : std::vector<GateMessage>{MisLogClear(id)};
    });
}

} // namespace gixgate
