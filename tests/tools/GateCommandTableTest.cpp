// The gate's table of commands: each command has one row, every service's
// step stands in the rows of its commands, the steps run in the row's order
// whatever order they were installed in, and what a step tells the ones
// after it goes through the turn, not through the messages it wrote.
#include "GateHandling.h"

#include "support/SampleGateWorld.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateCommandTable.h"
#include "tools/gate/GateFight.h"
#include "tools/gate/GateWire.h"
#include "net/NetCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using gixgate::Bytes;
using gixgate::Gate;
using gixgate::GateMessage;
using gixgate::GatePacket;
using gixgate::GateStep;
using gixgate::GateTurn;

using gatetest::Received;

namespace {

std::vector<uint16_t> Commands(const std::vector<GateMessage>& replies)
{
    std::vector<uint16_t> commands;
    for (const GateMessage& reply : replies)
        commands.push_back(reply.Cmd());
    return commands;
}

} // namespace

TEST(GateCommandTable, NamesEachCommandOnceAndEachStepOnceInItsRow)
{
    std::set<uint16_t> commands;
    for (const gixgate::GateCommandRow& row : gixgate::GateCommandTable()) {
        SCOPED_TRACE(row.cmd);
        EXPECT_TRUE(commands.insert(row.cmd).second) << "a second row";
        EXPECT_TRUE(row.cmd < CMD_SC_SAY || (row.cmd >= CMD_CP_TEAM_INVITE && row.cmd <= CMD_CP_CHAT_SESSION_LEAVE))
            << "only what the client sends, to the game server or the group service";
        EXPECT_FALSE(row.steps.empty());
        const std::set<GateStep> steps(row.steps.begin(), row.steps.end());
        EXPECT_EQ(steps.size(), row.steps.size()) << "a step twice in one row";
        EXPECT_EQ(gixgate::FindGateCommandRow(row.cmd), &row);
    }
    EXPECT_EQ(gixgate::FindGateCommandRow(CMD_SC_SAY), nullptr) << "the gate's own messages have no row";
}

// The gate and the player's play install every step they serve; one that
// the table gives no place is refused, so the table stays the whole story.
// Before the play is installed the table's check names a step of the play
// that nothing serves yet.
TEST(GateCommandTable, TakesEveryStepOfTheGateAndItsPlayAndRefusesAStepWithoutAPlace)
{
    gixgate::GateOptions options = testsupport::SampleGateOptions();
    Gate gate(options);
    std::string error;
    EXPECT_FALSE(gate.CheckCommandTable(error));
    EXPECT_NE(error.find("names the step fight,"), std::string::npos) << error;
    EXPECT_NO_THROW(gixgate::InstallPlay(gate, options.map));
    EXPECT_TRUE(gate.CheckCommandTable(error)) << error;
    EXPECT_THROW(gate.Serve(CMD_CS_SAY, GateStep::kShip, [](GatePacket&) { return std::vector<GateMessage>{}; }),
                 std::logic_error);
    EXPECT_THROW(gate.Join(CMD_SC_SAY, GateStep::kChat, [](GatePacket&, GateTurn&) {}), std::logic_error);
}

// The action's row is sea, fight, shop, bag, skills, npc: steps installed in the
// reverse order still run in that order, each reading the request from its
// start; the first answer ends the serving, and the skills never run.
TEST(GateCommandTable, RunsTheStepsOfACommandInTheRowsOrder)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    std::vector<std::string> ran;
    const auto passes = [&ran](const char* name) {
        return [&ran, name](GatePacket& packet, GateTurn& turn) {
            ran.push_back(std::string(name) + " " + std::to_string(packet.Long()));
            EXPECT_FALSE(turn.answered);
        };
    };
    gate.Serve(CMD_CS_BEGIN_ACTION, GateStep::kBag, [&ran](GatePacket& packet) {
        ran.push_back("bag " + std::to_string(packet.Long()));
        return std::vector<GateMessage>{GateMessage(9001)};
    });
    gate.Serve(CMD_CS_BEGIN_ACTION, GateStep::kShop, passes("shop"));
    gate.Serve(CMD_CS_BEGIN_ACTION, GateStep::kSea, passes("sea"));
    GatePacket action = Received(GateMessage(CMD_CS_BEGIN_ACTION).Long(7).Long(1).Byte(25).Byte(0).Byte(1).Short(3));

    const std::vector<GateMessage> replies = gate.CommandHandler(CMD_CS_BEGIN_ACTION)(action);

    EXPECT_EQ(ran, (std::vector<std::string>{"sea 7", "shop 7", "bag 7"}));
    EXPECT_EQ(Commands(replies), std::vector<uint16_t>{9001});
}

// A joining step runs after the answer and sees it; a serving step after
// the answer does not run.
TEST(GateCommandTable, AJoiningStepFollowsTheAnswerAndAddsToIt)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    gate.Join(CMD_CS_SAY, GateStep::kFight, [](GatePacket& packet, GateTurn& turn) {
        EXPECT_TRUE(turn.answered);
        EXPECT_EQ(packet.String(), "ahoy");
        turn.Add({GateMessage(9002)});
    });
    GatePacket say = Received(GateMessage(CMD_CS_SAY).String("ahoy"));

    const std::vector<GateMessage> replies = gate.CommandHandler(CMD_CS_SAY)(say);

    EXPECT_EQ(Commands(replies), (std::vector<uint16_t>{CMD_SC_SAY, 9002}));
}

// The fight learns that a chat word felled the player from the turn: a HP
// of 0 that another step merely writes into its replies fells nobody.
TEST(GateCommandTable, TheFightLearnsTheFallFromTheChatNotFromAnotherStepsMessages)
{
    gixgate::GateOptions options = testsupport::SampleGateOptions();
    options.chatTriggers["fall"] = {{CMD_SC_SYN_ATTR, "", "", 0, {}}};
    Gate gate(options);
    const std::shared_ptr<gixgate::GateFight> fight = gixgate::GateFight::Install(gate, options.map);
    const uint32_t player = options.map.playerWorldId;
    gate.Join(CMD_CS_SAY, GateStep::kInvite, [player](GatePacket&, GateTurn& turn) {
        GateMessage fall(CMD_SC_SYN_ATTR);
        fall.Long(player).Byte(gixgate::kKindChange).Short(1).Byte(gixgate::kAttrHP).Long(0);
        turn.Add({fall});
    });
    const int32_t startHP = fight->PlayerHP();
    ASSERT_GT(startHP, 0);

    GatePacket say = Received(GateMessage(CMD_CS_SAY).String("ahoy"));
    ASSERT_EQ(gate.CommandHandler(CMD_CS_SAY)(say).size(), 2u) << "the say and the other step's message";
    EXPECT_EQ(fight->PlayerHP(), startHP);

    GatePacket fall = Received(GateMessage(CMD_CS_SAY).String("fall"));
    ASSERT_EQ(gate.CommandHandler(CMD_CS_SAY)(fall).size(), 3u) << "the say, the blow and the other step's message";
    EXPECT_EQ(fight->PlayerHP(), 0);
}
