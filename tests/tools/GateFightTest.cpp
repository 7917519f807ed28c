// The test gate's walks and fights, through its handler of the action
// request (6): the replies are read back field by field.
#include "support/SampleGateWorld.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateFight.h"
#include "net/NetCommands.h"

#include "GateHandling.h"
#include "RawClient.h"

#include "engine/VLMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using gixgate::Bytes;
using gixgate::GateFight;
using gixgate::GateMessage;
using gixgate::GatePacket;
using gixgate::GatePoint;

namespace {

constexpr uint8_t kWalk = 1;
constexpr uint8_t kSkill = 2;
// The sample's Iron Skin: cast on oneself, it puts state 2 on the caster.
constexpr int32_t kIronSkin = 3;
// The fight's times, much shorter than the player's, so that the tests that
// wait for them take about a second. The rest after a blow stays the longest
// by far: a test's next request after a blow comes well within it.
const gixgate::GateFightTimes kQuickTimes{std::chrono::milliseconds(200), std::chrono::milliseconds(50),
                                          std::chrono::milliseconds(1000)};

class GateFightTest : public ::testing::Test {
protected:
    void SetUp() override { Start(testsupport::SampleGateOptions()); }

    void Start(gixgate::GateOptions options)
    {
        options.chatTriggers["fall"] = {{509, "", "", 0, {}}};
        options.fightTimes = kQuickTimes;
        m_fight.reset();
        m_gate = std::make_unique<gixgate::Gate>(options);
        m_map = options.map;
        m_fight = GateFight::Install(*m_gate, m_map);
    }

    // The commands of the replies to the blows that fell the monster.
    std::vector<uint16_t> FellTheMonster()
    {
        const auto monster = std::find_if(m_map.others.begin(), m_map.others.end(),
                                          [this](const gixgate::GateActor& a) { return a.worldId == m_fight->MonsterID(); });
        std::vector<uint16_t> cmds;
        for (uint8_t fightId = 1; monster != m_map.others.end() && m_fight->MonsterHP() > 0 && fightId < 10; ++fightId)
            for (GatePacket& reply : Request(Attack(fightId, {{m_map.x, m_map.y}, {monster->x, monster->y}})))
                cmds.push_back(reply.Cmd());
        EXPECT_EQ(m_fight->MonsterHP(), 0);
        return cmds;
    }

    std::vector<GatePacket> Request(const GateMessage& request) { return gatetest::Handle(*m_gate, request); }
    GateMessage Action(uint8_t kind) const
    {
        GateMessage message(6);
        message.Long(m_map.playerWorldId).Long(1).Byte(kind);
        return message;
    }
    static GateMessage& PutPath(GateMessage& message, const std::vector<GatePoint>& points)
    {
        const Bytes bytes = gixgate::PathBytes(points);
        return message.Sequence(bytes.data(), bytes.size());
    }
    GateMessage Attack(uint8_t fightId, const std::vector<GatePoint>& approach)
    {
        GateMessage message = Action(kSkill);
        message.Byte(2).Byte(fightId);
        PutPath(message, approach);
        return message.Long(1).Long(m_fight->MonsterID()).Long(0);
    }
    // The head of a 508: world id and kind; the packet id is skipped.
    static std::pair<uint32_t, uint8_t> Head(GatePacket& packet)
    {
        const uint32_t worldId = packet.Long();
        packet.Long();
        return {worldId, packet.Byte()};
    }
    // The points of a walk that came back whole as the walk of `worldId`.
    static std::vector<GatePoint> WalkBack(GatePacket& packet, uint32_t worldId)
    {
        EXPECT_EQ(packet.Cmd(), 508);
        EXPECT_EQ(Head(packet), std::make_pair(worldId, kWalk));
        EXPECT_EQ(packet.Short(), GateFight::kMoveEnd);
        packet.Short();
        return gixgate::ReadPath(packet);
    }
    // The HP a skill effect sets and its state.
    static std::pair<int32_t, uint16_t> HitOf(GatePacket& packet)
    {
        const uint16_t state = EffectHead(packet);
        packet.Short();
        packet.Byte();
        return {static_cast<int32_t>(packet.Long()), state};
    }
    // Reads a skill effect's head up to its attribute changes; gives its state.
    static uint16_t EffectHead(GatePacket& packet)
    {
        packet.Byte();
        const uint16_t state = packet.Short();
        for (int i = 0; i < 3; ++i)
            packet.Byte();
        for (int i = 0; i < 6; ++i)
            packet.Long();
        packet.Short();
        packet.Byte();
        return state;
    }

    GateMessage CastIronSkin(uint8_t fightId, const GatePoint& at) const
    {
        return Action(kSkill).Byte(0).Byte(fightId).Long(kIronSkin).Long(at.x).Long(at.y).Long(1);
    }
    // What a skill effect puts on its target: attribute changes and states.
    static std::pair<gixgate::GateAttrs, gixgate::GateStates> Changes(GatePacket& packet)
    {
        EffectHead(packet);
        std::pair<gixgate::GateAttrs, gixgate::GateStates> changes;
        for (uint16_t n = packet.Short(); n > 0; --n) {
            const uint8_t id = packet.Byte();
            changes.first.emplace_back(id, static_cast<int32_t>(packet.Long()));
        }
        if (packet.Byte() == 1)
            for (uint8_t n = packet.Byte(); n > 0; --n) {
                const uint8_t id = packet.Byte();
                changes.second.emplace_back(id, packet.Byte());
            }
        return changes;
    }
    // A plain change of the player's SP alone, to the value given.
    void ExpectSPChange(GatePacket sp, int32_t value) const
    {
        EXPECT_EQ(sp.Cmd(), CMD_SC_SYN_ATTR);
        EXPECT_EQ(sp.Long(), m_map.playerWorldId);
        EXPECT_EQ(sp.Byte(), 1) << "a plain change";
        ASSERT_EQ(sp.Short(), 1);
        EXPECT_EQ(sp.Byte(), 2);
        EXPECT_EQ(static_cast<int32_t>(sp.Long()), value);
    }

    // With the client in session, the player's first blow at the wolf,
    // which strikes back.
    void FirstBlowAtTheWolf(gatetest::RawClient& client)
    {
        ASSERT_TRUE(client.IsConnected());
        ASSERT_TRUE(m_gate->WaitForSession());
        ASSERT_EQ(GatePacket(client.NextFrame()).Cmd(), 940);
        const auto wolf = std::find_if(m_map.others.begin(), m_map.others.end(),
                                       [this](const gixgate::GateActor& a) { return a.worldId == m_fight->MonsterID(); });
        ASSERT_NE(wolf, m_map.others.end());
        ASSERT_EQ(Request(Attack(1, {{m_map.x, m_map.y}, {wolf->x, wolf->y}})).size(), 5u);
    }

    std::unique_ptr<gixgate::Gate> m_gate;
    gixgate::GateMap m_map;
    std::shared_ptr<GateFight> m_fight;
};

} // namespace

TEST_F(GateFightTest, AWalkComesBackAlongItsPointsEndedAtTheLast)
{
    const std::vector<GatePoint> path = {{m_map.x, m_map.y}, {m_map.x - 100, m_map.y}, {m_map.x - 200, m_map.y + 50}};
    GateMessage walk = Action(kWalk);
    std::vector<GatePacket> replies = Request(PutPath(walk, path));
    ASSERT_EQ(replies.size(), 1u);
    const std::vector<GatePoint> points = WalkBack(replies[0], m_map.playerWorldId);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2].x, m_map.x - 200);
    EXPECT_EQ(m_fight->PlayerPos().y, m_map.y + 50);

    GateMessage empty = Action(kWalk);
    replies = Request(PutPath(empty, {}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].Cmd(), 520);
    replies[0].Long();
    replies[0].Byte();
    EXPECT_EQ(replies[0].Byte(), GateFight::kRefusedNoPath);
}

// At sea the sloop is the main character: its walk comes back as the
// sloop's, and the player's character stays where it stood.
TEST_F(GateFightTest, TheSloopsWalkComesBackAsTheSloopsAndLeavesThePlayerWhereHeStood)
{
    const std::vector<GatePoint> path = {{m_map.seaX, m_map.seaY}, {m_map.seaX + 500, m_map.seaY - 200}};
    GateMessage walk(6);
    walk.Long(m_map.boatWorldId).Long(1).Byte(kWalk);
    std::vector<GatePacket> replies = Request(PutPath(walk, path));
    ASSERT_EQ(replies.size(), 1u);
    const std::vector<GatePoint> points = WalkBack(replies[0], m_map.boatWorldId);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].x, m_map.seaX + 500);
    EXPECT_EQ(m_fight->PlayerPos().x, m_map.x) << "the character ashore did not move";
}

// The whole harbour town is its peaceful ground (region 2): the player enters
// on it, and a straight walk from the start to anyone of the town (the
// keeper, Marco's booth, the wolf, the sea serpent) or to the sword on the
// grass never leaves it, so the client greets no one with "You left the
// region". Only the ship lies off the town.
TEST_F(GateFightTest, ThePlayerWalksAboutTheWholeHarbourTownOnItsPeacefulGround)
{
    constexpr int kPeacefulRegion = 2;
    Vexlor::VLMap harbor;
    ASSERT_TRUE(harbor.Load((std::string(GIX_SOURCE_DIR) + "/gamedata/map/" + m_map.name + ".map").c_str(), 0));
    const auto peaceful = [&harbor](int x, int y) {
        const Vexlor::VLTile* tile = harbor.GetTile(x / 100, y / 100);
        return tile && tile->IsRegion(kPeacefulRegion);
    };
    std::vector<std::pair<std::string, GatePoint>> town;
    for (const gixgate::GateActor& actor : m_map.others)
        if (actor.shipParts.empty())
            town.push_back({actor.name, {actor.x, actor.y}});
    for (const gixgate::GateGroundItem& item : m_map.groundItems)
        town.push_back({"the item on the grass", {item.x, item.y}});
    ASSERT_EQ(town.size(), 5u);
    constexpr int kSteps = 100;
    for (const auto& [name, to] : town)
        for (int step = 0; step <= kSteps; ++step) {
            const int x = m_map.x + (to.x - m_map.x) * step / kSteps;
            const int y = m_map.y + (to.y - m_map.y) * step / kSteps;
            EXPECT_TRUE(peaceful(x, y)) << "on the way to " << name << " at (" << x << ", " << y << ")";
        }
}

// The player walks up to the monster to fight it: it must stand on land of
// the sample map, not in the sea round the island.
TEST_F(GateFightTest, TheMonsterStandsOnLandOfTheSampleMap)
{
    Vexlor::VLMap harbor;
    ASSERT_TRUE(harbor.Load((std::string(GIX_SOURCE_DIR) + "/gamedata/map/" + m_map.name + ".map").c_str(), 0));
    for (const gixgate::GateActor& actor : m_map.others) {
        if (actor.worldId != m_fight->MonsterID())
            continue;
        const int tileX = actor.x / 100;
        const int tileY = actor.y / 100;
        ASSERT_NE(harbor.GetTile(tileX, tileY), nullptr);
        EXPECT_TRUE(harbor.GetTile(tileX, tileY)->IsLand());
        EXPECT_FALSE(harbor.IsGridBlock(actor.x / 50, actor.y / 50));
    }
}

TEST_F(GateFightTest, ThePlayerApproachesHitsAndTheMonsterStrikesBackUntilItDies)
{
    const auto wolf = std::find_if(m_map.others.begin(), m_map.others.end(),
                                   [this](const gixgate::GateActor& a) { return a.worldId == m_fight->MonsterID(); });
    ASSERT_NE(wolf, m_map.others.end());
    const GatePoint monster = {wolf->x, wolf->y};
    std::vector<GatePacket> replies = Request(Attack(1, {{m_map.x, m_map.y}, monster}));
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_EQ(Head(replies[0]).second, 1);
    EXPECT_EQ(replies[0].Short(), GateFight::kMoveEndInReach);
    replies[0].Short();
    const GatePoint stop = gixgate::ReadPath(replies[0]).back();
    EXPECT_NEAR(std::hypot(stop.x - monster.x, stop.y - monster.y), GateFight::kApproachStop, 2)
        << "the approach stops just inside the reach";
    EXPECT_EQ(Head(replies[1]), std::make_pair(m_map.playerWorldId, uint8_t{3}));
    EXPECT_EQ(replies[1].Byte(), 1) << "the player's fight id";
    EXPECT_EQ(Head(replies[2]), std::make_pair(m_fight->MonsterID(), uint8_t{4}));
    EXPECT_EQ(HitOf(replies[2]), std::make_pair(120 - GateFight::kPlayerHit, uint16_t{0}));
    EXPECT_EQ(Head(replies[3]), std::make_pair(m_fight->MonsterID(), uint8_t{3}));
    EXPECT_EQ(Head(replies[4]), std::make_pair(m_map.playerWorldId, uint8_t{4}));
    EXPECT_EQ(HitOf(replies[4]).first, 200 - GateFight::kMonsterHit);

    // In reach, the approach the client walks ahead of the answer stops
    // where the player stands.
    replies = Request(Attack(2, {stop, monster}));
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_EQ(Head(replies[0]).second, 1);
    EXPECT_EQ(replies[0].Short(), GateFight::kMoveEndInReach);
    replies[0].Short();
    const std::vector<GatePoint> stayed = gixgate::ReadPath(replies[0]);
    ASSERT_EQ(stayed.size(), 2u);
    for (const GatePoint& point : stayed)
        EXPECT_EQ(std::make_pair(point.x, point.y), std::make_pair(stop.x, stop.y));
    EXPECT_EQ(std::make_pair(m_fight->PlayerPos().x, m_fight->PlayerPos().y), std::make_pair(stop.x, stop.y));
    replies = Request(Attack(3, {stop, monster}));
    ASSERT_EQ(replies.size(), 5u) << "a dead monster does not strike back; the hunt counts it (826, 830)";
    Head(replies[2]);
    EXPECT_EQ(HitOf(replies[2]), std::make_pair(0, uint16_t{0x100}));
    const GatePoint drop{m_fight->Drop().x, m_fight->Drop().y};
    EXPECT_NEAR(std::hypot(drop.x - monster.x, drop.y - monster.y), GateFight::kDropBeside, 2)
        << "the drop lands beside the body";
    // The client's automatic pick-up takes what lies within 350 cm.
    const double fromThePlayer = std::hypot(drop.x - stop.x, drop.y - stop.y);
    EXPECT_LE(fromThePlayer, 350) << "where the player stopped, the automatic pick-up reaches it";
    EXPECT_GT(fromThePlayer, GateFight::kDropBeside) << "clear of the player's feet";
    EXPECT_EQ(m_fight->MonsterHP(), 0);

    replies = Request(Attack(4, {stop, monster}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].Cmd(), 520);
    replies[0].Long();
    replies[0].Byte();
    EXPECT_EQ(replies[0].Byte(), GateFight::kRefusedDead);
}

// The monster drops what its entry of the map names as it dies.
TEST_F(GateFightTest, TheMonsterDropsWhatItsEntryNames)
{
    gixgate::GateOptions options = testsupport::SampleGateOptions();
    const auto monster = std::find_if(options.map.others.begin(), options.map.others.end(),
                                      [](const gixgate::GateActor& a) { return a.ctrlType == gixgate::GateActor::kMonster; });
    ASSERT_NE(monster, options.map.others.end());
    monster->drop = {777, 3};
    Start(options);
    FellTheMonster();
    EXPECT_EQ(m_fight->Drop().worldId, 777u);
    EXPECT_EQ(m_fight->Drop().itemId, 3);
}

// The Sea Serpent has the forest wolf's record in the character table; the
// wolf hunt counts the wolf it names, never the serpent.
TEST_F(GateFightTest, OnlyTheMonsterTheHuntNamesCountsForIt)
{
    std::vector<uint16_t> cmds = FellTheMonster();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), CMD_SC_MISSION_TRIGGER), 1) << "the wolf counts";

    gixgate::GateOptions options = testsupport::SampleGateOptions();
    std::vector<gixgate::GateActor>& sight = options.map.others;
    std::stable_partition(sight.begin(), sight.end(), [](const gixgate::GateActor& a) { return a.name == "Sea Serpent"; });
    Start(options);
    ASSERT_EQ(m_fight->MonsterID(), gixgate::WorldIdInSight(m_map, "Sea Serpent"));
    cmds = FellTheMonster();
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), CMD_SC_MISSION_TRIGGER), 0) << "the serpent does not";
}

TEST_F(GateFightTest, IronSkinCastOnOneselfPutsItsStateOnThePlayerWhileTheSPLasts)
{
    const GatePoint here{m_map.x, m_map.y};
    const int32_t cost = m_map.skills.Find(kIronSkin)->spCost;
    for (const int32_t spLeft : {80 - cost, 80 - 2 * cost}) {
        std::vector<GatePacket> replies = Request(CastIronSkin(7, here));
        ASSERT_EQ(replies.size(), 3u);
        EXPECT_EQ(Head(replies[0]), std::make_pair(m_map.playerWorldId, uint8_t{3}));
        EXPECT_EQ(replies[0].Byte(), 7) << "the player's fight id";
        replies[0].Short();
        EXPECT_EQ(replies[0].Short(), GateFight::kSkillEnd);
        replies[0].Short();
        EXPECT_EQ(static_cast<int32_t>(replies[0].Long()), kIronSkin);
        replies[0].Long();
        EXPECT_EQ(replies[0].Byte(), 2) << "aimed at the point where the player stands";
        EXPECT_EQ(static_cast<int32_t>(replies[0].Long()), here.x);
        EXPECT_EQ(static_cast<int32_t>(replies[0].Long()), here.y);
        EXPECT_EQ(Head(replies[1]), std::make_pair(m_map.playerWorldId, uint8_t{4}));
        EXPECT_EQ(Changes(replies[1]), std::make_pair(gixgate::GateAttrs{{2, spLeft}}, gixgate::GateStates{{2, 1}}))
            << "the SP left and the skin's state at the skill's level";
        // The effect reaches the bar only at a key frame of the cast pose;
        // the change shows the SP paid at once.
        ExpectSPChange(replies[2], spLeft);
    }
    const struct {
        GatePoint at;
        uint8_t reason;
    } refused[] = {{{here.x + 500, here.y}, GateFight::kRefusedOutOfReach}, {here, GateFight::kRefusedNoSP}};
    for (const auto& cast : refused) {
        SCOPED_TRACE(cast.reason);
        std::vector<GatePacket> replies = Request(CastIronSkin(8, cast.at));
        ASSERT_FALSE(replies.empty());
        if (cast.reason == GateFight::kRefusedNoSP) {
            // The client judges the skill by the same SP: it comes first.
            ASSERT_EQ(replies.size(), 2u);
            ExpectSPChange(replies.front(), 80 - 2 * cost);
            replies.erase(replies.begin());
        }
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].Cmd(), 520);
        replies[0].Long();
        EXPECT_EQ(replies[0].Byte(), kSkill);
        EXPECT_EQ(replies[0].Byte(), cast.reason);
    }
    EXPECT_EQ(m_fight->MonsterHP(), 120) << "the wolf is not touched";
}

// The world goes on between the player's requests: the skin's state wears
// off after its time, and the HP the wolf took and the SP the skin cost come
// back a step at a time until both are full, each change sent to the
// client of the session.
TEST_F(GateFightTest, TheSkinsStateWearsOffAndTheHPAndSPComeBackOverTime)
{
    gatetest::RawClient client(m_gate->Port());
    ASSERT_NO_FATAL_FAILURE(FirstBlowAtTheWolf(client));
    const GatePoint here = m_fight->PlayerPos();
    ASSERT_EQ(Request(CastIronSkin(2, here)).size(), 3u);
    constexpr int32_t kSPAfterCast = 80 - 30;
    constexpr int32_t kHPAfterHit = 200 - GateFight::kMonsterHit;

    // Attribute id -> the values the steps brought, in order; the states
    // the player keeps when the skin wears off.
    std::map<uint8_t, std::vector<int32_t>> steps;
    std::optional<std::vector<std::pair<uint8_t, uint8_t>>> keeps;
    while (!keeps || steps[2].empty() || steps[2].back() < 80) {
        const Bytes frame = client.NextFrame(60000);
        ASSERT_FALSE(frame.empty()) << (keeps ? "the SP never came back" : "the skin never wore off");
        GatePacket packet(frame);
        if (packet.Cmd() == 509) {
            EXPECT_EQ(packet.Long(), m_map.playerWorldId);
            EXPECT_EQ(packet.Byte(), 1) << "a plain change";
            for (uint16_t n = packet.Short(); n > 0; --n) {
                const uint8_t id = packet.Byte();
                steps[id].push_back(static_cast<int32_t>(packet.Long()));
            }
        } else if (packet.Cmd() == 511) {
            EXPECT_EQ(packet.Long(), m_map.playerWorldId);
            EXPECT_FALSE(keeps) << "the skin wears off once";
            keeps.emplace();
            for (uint8_t n = packet.Byte(); n > 0; --n) {
                const uint8_t id = packet.Byte();
                keeps->emplace_back(id, packet.Byte());
            }
        }
    }
    EXPECT_TRUE(keeps->empty()) << "the skin was the player's only state";
    EXPECT_EQ(steps[1], (std::vector<int32_t>{std::min(200, kHPAfterHit + GateFight::kHPRecovered)}));
    std::vector<int32_t> spSteps;
    for (int32_t sp = kSPAfterCast + GateFight::kSPRecovered; sp < 80; sp += GateFight::kSPRecovered)
        spSteps.push_back(sp);
    spSteps.push_back(80);
    EXPECT_EQ(steps[2], spSteps) << "the SP fills step by step";
    EXPECT_EQ(m_fight->PlayerHP(), 200);

    // Full again: the skin can be cast as often as at the start.
    for (int cast = 0; cast < 2; ++cast) {
        const std::vector<GatePacket> replies = Request(CastIronSkin(3, here));
        ASSERT_EQ(replies.size(), 3u);
        EXPECT_EQ(replies[1].Cmd(), 508);
    }
}

// A chat word that strikes the player down leaves him fallen: the wolf's
// blow brings no HP back and no skill is cast until he rises.
TEST_F(GateFightTest, APlayerStruckDownByAChatWordGetsNothingBackUntilHeRises)
{
    gatetest::RawClient client(m_gate->Port());
    ASSERT_NO_FATAL_FAILURE(FirstBlowAtTheWolf(client));
    ASSERT_LT(m_fight->PlayerHP(), 200);

    ASSERT_EQ(Request(GateMessage(1).String("fall")).size(), 2u) << "the say and the blow";
    EXPECT_EQ(m_fight->PlayerHP(), 0);
    // Through the rest after the blow and two steps of coming back.
    const auto until = std::chrono::steady_clock::now() + kQuickTimes.restAfterBlow + 2 * kQuickTimes.recoverStep;
    while (std::chrono::steady_clock::now() < until) {
        if (const Bytes next = client.NextFrame(500); !next.empty()) {
            EXPECT_NE(GatePacket(next).Cmd(), 509) << "nothing comes back to the fallen";
        }
    }
    EXPECT_EQ(m_fight->PlayerHP(), 0);
    EXPECT_EQ(Request(CastIronSkin(2, m_fight->PlayerPos())).size(), 1u) << "the fallen cast nothing";
}

// The fight learns of a fall from the chat word itself, not by reading
// what answers the say: a say answered by a handler of the test's own, which
// writes a HP of 0 for the player, fells nobody.
TEST_F(GateFightTest, ASayThatOnlyWritesAFallLeavesThePlayerStanding)
{
    auto gate = std::make_unique<gixgate::Gate>(testsupport::SampleGateOptions());
    const uint32_t player = m_map.playerWorldId;
    gate->OnCommand(1, [player](GatePacket&) {
        return std::vector<GateMessage>{GateMessage(509).Long(player).Byte(1).Short(1).Byte(1).Long(0)};
    });
    m_gate = std::move(gate);
    m_fight = GateFight::Install(*m_gate, m_map);
    const int32_t standing = m_fight->PlayerHP();
    ASSERT_GT(standing, 0);

    ASSERT_EQ(Request(GateMessage(1).String("ahoy")).size(), 1u);
    EXPECT_EQ(m_fight->PlayerHP(), standing);
}

TEST_F(GateFightTest, AnApproachThatNeverReachesTheMonsterIsRefused)
{
    const std::vector<GatePacket> replies = Request(Attack(1, {{m_map.x, m_map.y}, {m_map.x - 900, m_map.y}}));
    ASSERT_EQ(replies.size(), 1u);
    GatePacket refusal = replies[0];
    EXPECT_EQ(refusal.Cmd(), 520);
    refusal.Long();
    refusal.Byte();
    EXPECT_EQ(refusal.Byte(), GateFight::kRefusedOutOfReach);
    EXPECT_EQ(m_fight->MonsterHP(), 120);
}

TEST_F(GateFightTest, PosesAndShortcutsComeBackAsTheirOwnResults)
{
    std::vector<GatePacket> replies = Request(Action(19).Short(90).Short(12));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(Head(replies[0]).second, 19);
    EXPECT_EQ(replies[0].Short(), 90);
    EXPECT_EQ(replies[0].Short(), 12);

    replies = Request(Action(16).Long(3).Long(90).Long(100).Long(200).Long(0));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(Head(replies[0]).second, 16);
    EXPECT_EQ(replies[0].Byte(), 0);
    EXPECT_EQ(replies[0].Long(), 3u);

    replies = Request(Action(25).Byte(2).Byte(1).Short(7));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(Head(replies[0]).second, 25);
    EXPECT_EQ(replies[0].Fields().size(), 9u + 36 * 3);
    for (int i = 0; i < 2; ++i) {
        replies[0].Byte();
        replies[0].Short();
    }
    EXPECT_EQ(replies[0].Byte(), 1);
    EXPECT_EQ(replies[0].Short(), 7);

    replies = Request(Action(5).Short(1).Short(0).Short(0).Short(0).Short(0).Short(0).Short(0).Short(0).Short(0)
                          .Short(0).Short(0));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(Head(replies[0]).second, 5);
}

// The bag stands after the fight in the action's row, whenever it was
// installed: it answers the kinds the fight leaves.
TEST_F(GateFightTest, OtherKindsGoOnToTheStepsAfterTheFight)
{
    m_gate->Serve(6, gixgate::GateStep::kBag, [](GatePacket&) { return std::vector<GateMessage>{GateMessage(999)}; });
    const std::vector<GatePacket> replies = Request(Action(11).Short(0).Short(0xFFFF));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].Cmd(), 999);
    EXPECT_EQ(Request(Action(19).Short(0).Short(0))[0].Cmd(), 508);
}

TEST_F(GateFightTest, APickUpOfNothingOnTheGroundIsRefused)
{
    std::vector<GatePacket> replies = Request(Action(8).Long(m_fight->Drop().worldId).Long(1));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].Cmd(), 520);
    replies[0].Long();
    EXPECT_EQ(replies[0].Byte(), 8);
    EXPECT_EQ(replies[0].Byte(), GateFight::kRefusedNoItem);
    EXPECT_EQ(m_fight->Drop().sourceId, m_fight->MonsterID()) << "the monster's drop, shown by its death";
}

TEST_F(GateFightTest, TheItemTheMapHasLyingOnTheGroundIsPickedUpOnce)
{
    ASSERT_FALSE(m_map.groundItems.empty());
    const uint32_t lying = m_map.groundItems[0].worldId;
    std::vector<GatePacket> replies = Request(Action(8).Long(lying).Long(1));
    ASSERT_EQ(replies.size(), 1u) << "without a bag only the item's leaving the ground";
    EXPECT_EQ(replies[0].Cmd(), 507);
    EXPECT_EQ(replies[0].Long(), lying);

    replies = Request(Action(8).Long(lying).Long(1));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].Cmd(), 520) << "gone from the ground";
}
