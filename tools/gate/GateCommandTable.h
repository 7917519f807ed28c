#pragma once
// The gate's table of commands: for each command the client sends, the
// services that take part in it, in the order they run. A service installs
// its step of a command under its name (Gate::Serve, Gate::Join); the gate
// answers the command by running the steps of its row in the row's order.
// A serving step answers the command while no step before it has; a joining
// step always runs and adds to the replies. What a step has done that the
// steps after it need to know stands in the turn, never only in the
// messages it wrote.
#include "tools/gate/GateMessage.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace gixgate {

// The services' parts in the commands; a name stands in the rows of the
// commands its service takes part in.
enum class GateStep : uint8_t {
    kAccounts,
    // The character's map after a begin play the world accepts.
    kEntry,
    kGroup,
    // The local say and the world's chat triggers; the GM channel's check.
    kChat,
    // The private chat sessions the mate is in.
    kMateSessions,
    kShoreFriends,
    kNpc,
    kShip,
    kItems,
    kMapWindows,
    // The deckhand's own team and friend requests.
    kDeckhand,
    // The invitations of the mate and the deckhand, and the team they make.
    kInvite,
    // The team as it stood before the command, and the team ids it changed.
    kTeamBefore,
    kTeamIds,
    kOptions,
    kSkills,
    kHud,
    kGuild,
    kTrade,
    kBag,
    kShop,
    kFight,
    kSea,
};

// One command from the client as the steps of its row see it.
struct GateTurn {
    std::vector<GateMessage> replies;
    bool answered = false;
    // The begin play or the revival put the character into the map.
    bool entered = false;
    // It was the character's first entry since the gate started.
    bool firstEntry = false;
    // A chat line set the playing character's HP to this.
    std::optional<int32_t> playerHP;
    // The group service ended the team of the player and the mate.
    bool mateTeamEnded = false;
    // The private chat session the group service opened; 0 for none.
    uint32_t sessionMade = 0;
    // The fight felled the monster of this world id.
    std::optional<uint32_t> monsterFelled;

    void Answer(const std::vector<GateMessage>& messages);
    void Add(const std::vector<GateMessage>& messages);
};

struct GateCommandRow {
    uint16_t cmd = 0;
    std::vector<GateStep> steps;
};

// The step's name as the gate's errors give it: "fight" for kFight.
const char* GateStepName(GateStep step);

// Every command the gate serves, each once.
const std::vector<GateCommandRow>& GateCommandTable();
// The command's row; null for a command the gate does not serve.
const GateCommandRow* FindGateCommandRow(uint16_t cmd);

} // namespace gixgate
