#pragma once
// The gate's NPC talk and missions: the messages of the harbour's sample
// NPC (its function page, notices, mission offer and hand-in pages) and of
// the mission log, and the log's answers. The gate answers a details request
// (326) with the mission's details (829) and an abandon request (327) with
// the mission's removal (831). The missions are those of the sample mission
// scripts.
#include "tools/gate/GateMessage.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gixgate {

class Gate;

struct GateNpcPage {
    uint32_t npcId = 0;
    uint8_t page = 0;
    std::string text;
    std::vector<std::string> functions;
    // Text and state byte of each mission row.
    std::vector<std::pair<std::string, uint8_t>> missions;
};

struct GateMisNeed {
    uint8_t type = 0;
    uint16_t id = 0;
    uint16_t required = 0;
    uint8_t current = 0;
    // Type 5 only.
    std::string text;
};

struct GateMisPrize {
    uint8_t kind = 0;
    uint16_t param1 = 0;
    uint16_t param2 = 0;
};

struct GateMission {
    uint16_t id = 0;
    std::string name;
    std::string description;
    std::vector<GateMisNeed> needs;
    // 1 gives every reward; any other value lets the player pick one.
    uint8_t prizeSelect = 1;
    std::vector<GateMisPrize> prizes;
};

// The harbour master's function page: a shop link, two functions and three
// mission rows in states 1, 2 and 4.
const GateNpcPage& SampleNpcPage();
// The sample missions 1 to 5; 2 offers rewards to choose from.
const std::vector<GateMission>& SampleMissions();
// Null for an id the sample does not know.
const GateMission* FindSampleMission(uint16_t id);

GateMessage NpcTalkPage(const GateNpcPage& page);
// Kinds 0, 1 and 3 carry the text, kind 2 the value.
GateMessage NpcNotice(uint8_t kind, const std::string& text, uint16_t value = 0);
// Kind 6 offers the mission, 7 takes it in, 8 says it is not done yet.
GateMessage MissionPage(uint8_t kind, uint32_t npcId, const GateMission& mission);
// Mission id and state of each entry.
GateMessage MisLogList(const std::vector<std::pair<uint16_t, uint8_t>>& entries);
GateMessage MisLogInfo(const GateMission& mission);
GateMessage MisLogClear(uint16_t id);

// The log's answers to 326 and 327; an unknown mission gets no details.
void InstallNpcHandlers(Gate& gate);

} // namespace gixgate
