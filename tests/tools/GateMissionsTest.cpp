// The harbour keeper's missions at the test gate, through its own handlers:
// the talk page, the mission pages, the log and the hand-ins agree with the
// ledger of the player's bag.
#include "GateLedgerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gatetest {
namespace {

// The harbour keeper's missions as the player meets them: the talk page's
// row states, the mission pages and the hand-ins agree with the bag.
class GateMissionsTest : public GateLedgerTest {
protected:
    static constexpr uint32_t kKeeper = 2002;

    // The mission rows of the talk page: text and state.
    std::vector<std::pair<std::string, uint8_t>> Rows()
    {
        std::vector<GatePacket> replies = Request(GateMessage(301).Long(kKeeper).Short(302));
        EXPECT_EQ(Commands(replies), std::vector<uint16_t>{802});
        GatePacket page = replies.at(0);
        page.Long();
        page.Byte();
        page.String();
        for (uint8_t n = page.Byte(); n > 0; --n)
            page.String();
        std::vector<std::pair<std::string, uint8_t>> rows;
        for (uint8_t n = page.Byte(); n > 0; --n) {
            std::string text = page.String();
            rows.emplace_back(text, page.Byte());
        }
        return rows;
    }
    // The page kind of the row's mission page and its first objective's
    // current count.
    std::pair<uint8_t, uint8_t> Select(uint8_t row)
    {
        std::vector<GatePacket> replies = Request(GateMessage(301).Long(kKeeper).Short(322).Byte(4).Byte(row));
        EXPECT_EQ(Commands(replies), std::vector<uint16_t>{827});
        GatePacket page = replies.at(0);
        const uint8_t kind = page.Byte();
        page.Long();
        page.String();
        uint8_t current = 0;
        if (page.Byte() > 0 && page.Byte() != 5) {
            page.Short();
            page.Short();
            current = page.Byte();
        }
        return {kind, current};
    }
    std::vector<GatePacket> Answer(uint8_t kind, uint8_t reward)
    {
        return Request(GateMessage(301).Long(kKeeper).Short(322).Byte(kind).Byte(reward).Byte(0));
    }
};

TEST_F(GateMissionsTest, OneToAcceptAndHandInOneToHandInAndOneNotYetDone)
{
    using Shown = std::vector<std::pair<std::string, uint8_t>>;
    EXPECT_EQ(Rows(), (Shown{{"Harbour Letter", 1}, {"The Lighthouse", 4},
                            {"Wolf Hunt", 2}}));
    EXPECT_EQ(Select(2), std::make_pair(uint8_t{8}, uint8_t{0})) << "the wolves: not yet done";
    EXPECT_TRUE(Answer(7, 0).empty()) << "a page not ready to hand in hands nothing in";

    EXPECT_EQ(Select(0).first, 6) << "the letter is offered";
    EXPECT_EQ(Commands(Answer(6, 0)), (std::vector<uint16_t>{508, 832, 803, 825}));
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, kLetter), 1) << "the sealed letter comes into the bag";
    EXPECT_EQ(Rows().at(0), std::make_pair(std::string("Harbour Letter"), uint8_t{4}));
    EXPECT_EQ(Select(0).first, 7);
    std::vector<GatePacket> replies = Answer(7, 0);
    EXPECT_EQ(Commands(replies), (std::vector<uint16_t>{508, 831, 825, 509, 517}));
    EXPECT_EQ(ShownMoney(replies[3]), 200);
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, kLetter), 0) << "the letter is handed over";
    EXPECT_EQ(NoticeOf(replies), "Mission done: Harbour Letter") << "named, not numbered";
    EXPECT_EQ(m_play.bag->Money(), 200u);

    EXPECT_EQ(Rows().size(), 2u) << "the letter is done";
    EXPECT_EQ(Select(0), std::make_pair(uint8_t{7}, uint8_t{3})) << "the lighthouse keeper: three apples of three";
    replies = Answer(7, 1);
    EXPECT_EQ(Commands(replies), (std::vector<uint16_t>{508, 831, 508, 517})) << "it leaves the log too";
    EXPECT_EQ(NoticeOf(replies), "Mission done: The Lighthouse");
    EXPECT_EQ(Owned(), (std::map<int16_t, int>{{kSword, 1}, {kApple, 2}, {kLock, 1}, {kPapers, 1}, {2554, 1}})) << "the apples for a shirt";
    EXPECT_EQ(m_play.bag->Money(), 200u) << "the shirt was chosen, not the money";
    EXPECT_EQ(Rows(), (Shown{{"Wolf Hunt", 2}})) << "what is done is not offered again";
}

// A mission abandoned in the log leaves it and is offered again at the
// keeper; accepted, it is back in the log. Only a mission the log holds is
// abandoned.
TEST_F(GateMissionsTest, AnAbandonedMissionIsOfferedAgainAndAcceptedBackIntoTheLog)
{
    auto abandon = [this](uint16_t id) { return Commands(Request(GateMessage(327).Short(id))); };
    EXPECT_EQ(abandon(3), std::vector<uint16_t>{831});
    EXPECT_TRUE(abandon(3).empty()) << "no longer in the log";
    EXPECT_EQ(Rows().at(2), std::make_pair(std::string("Wolf Hunt"), uint8_t{1}));
    EXPECT_EQ(Select(2).first, 6) << "on offer";
    EXPECT_EQ(Commands(Answer(6, 0)), (std::vector<uint16_t>{832, 803}));
    EXPECT_EQ(Rows().at(2).second, 2) << "under way again";

    EXPECT_TRUE(abandon(1).empty()) << "the letter is not taken yet";
    Select(0);
    Answer(6, 0);
    EXPECT_EQ(abandon(1), (std::vector<uint16_t>{508, 831, 825})) << "the letter returned, the keeper's mark off";
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, kLetter), 0);
    EXPECT_EQ(Rows().at(0).second, 1);
    EXPECT_TRUE(abandon(99).empty());

    // The lighthouse keeper's rewards are chosen at the hand-in: its offer
    // is accepted without a choice.
    EXPECT_EQ(abandon(2), std::vector<uint16_t>{831});
    EXPECT_EQ(Select(1).first, 6);
    EXPECT_EQ(Commands(Answer(6, 255)), (std::vector<uint16_t>{832, 803}));
    EXPECT_EQ(Select(1).first, 7) << "three apples in the bag: ready to hand in";
}

// The letter thrown away cannot be handed in; abandoned and accepted
// again, the mission brings a new one, which is handed in.
TEST_F(GateMissionsTest, OnlyTheLetterInTheBagIsHandedIn)
{
    Rows();
    Select(0);
    Answer(6, 0);
    constexpr int kLetterCell = 3;
    ASSERT_EQ(m_play.bag->Item(m_map.playerWorldId, kLetterCell).id, kLetter) << "in the first free cell";
    Request(GateMessage(6).Long(m_map.playerWorldId).Long(1).Byte(9).Short(kLetterCell).Short(1));
    Select(0);
    EXPECT_TRUE(Answer(7, 0).empty()) << "no letter, no hand-in";
    EXPECT_EQ(Rows().at(0).second, 4) << "still to hand in";

    EXPECT_EQ(Commands(Request(GateMessage(327).Short(1))), (std::vector<uint16_t>{831, 825}));
    Select(0);
    Answer(6, 0);
    Select(0);
    EXPECT_EQ(Commands(Answer(7, 0)), (std::vector<uint16_t>{508, 831, 825, 509, 517}));
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, kLetter), 0);
}

TEST_F(GateMissionsTest, TheLighthouseWaitsWhileTheApplesAreStoredAway)
{
    Request(StorageMove(0, 1, 0, 1, 0));
    EXPECT_EQ(Rows().at(1).second, 2) << "under way";
    EXPECT_EQ(Select(1), std::make_pair(uint8_t{8}, uint8_t{0}));
    EXPECT_TRUE(Answer(7, 0).empty());
    Request(StorageMove(1, 0, 0, 0, 1));
    EXPECT_EQ(Rows().at(1).second, 4) << "ready again with the apples back";
}

// The forest wolf the player fells counts for the hunt, whose notice names
// the wolf and its count of the one the world has; the mission is then
// ready, in the log and at the keeper, and handed in for its reward once.
TEST_F(GateMissionsTest, TheWolfTheFightFellsCountsForTheHuntWhichIsHandedInForItsReward)
{
    EXPECT_EQ(Rows().at(2).second, 2);
    EXPECT_EQ(Select(2), std::make_pair(uint8_t{8}, uint8_t{0})) << "no wolf felled yet";
    EXPECT_TRUE(Answer(7, 0).empty());

    const auto wolf = std::find_if(m_map.others.begin(), m_map.others.end(), [this](const gixgate::GateActor& a) {
        return a.worldId == m_play.fight->MonsterID();
    });
    ASSERT_NE(wolf, m_map.others.end());
    const Bytes path = gixgate::PathBytes({{m_map.x, m_map.y}, {wolf->x, wolf->y}});
    std::vector<GatePacket> blow;
    for (uint8_t fightId = 1; fightId < 10 && m_play.fight->MonsterHP() > 0; ++fightId)
        blow = Request(GateMessage(6)
                           .Long(m_map.playerWorldId)
                           .Long(1)
                           .Byte(2)
                           .Byte(2)
                           .Byte(fightId)
                           .Sequence(path.data(), path.size())
                           .Long(1)
                           .Long(wolf->worldId)
                           .Long(0));
    ASSERT_EQ(m_play.fight->MonsterHP(), 0);
    ASSERT_GE(blow.size(), 2u);
    GatePacket notice = blow[blow.size() - 2];
    EXPECT_EQ(notice.Cmd(), 826);
    EXPECT_EQ(notice.Byte(), 2) << "shown as the wolf dies";
    EXPECT_EQ(notice.Short(), wolf->chaId);
    EXPECT_EQ(notice.Short(), 1) << "the hunt asks for the one wolf there is";
    EXPECT_EQ(notice.Short(), 1) << "and has it";
    GatePacket state = blow.back();
    EXPECT_EQ(state.Cmd(), 830);
    EXPECT_EQ(state.Short(), 3);
    EXPECT_EQ(state.Byte(), 1) << "ready to hand in";

    EXPECT_EQ(Rows().at(2).second, 4);
    EXPECT_EQ(Select(2), std::make_pair(uint8_t{7}, uint8_t{1}));
    const std::vector<GatePacket> replies = Answer(7, 0);
    EXPECT_EQ(Commands(replies), (std::vector<uint16_t>{831, 509, 517}));
    EXPECT_EQ(ShownMoney(replies[1]), 100);
    EXPECT_EQ(m_play.bag->Money(), 100u);
    EXPECT_EQ(Rows().size(), 2u) << "the hunt is done";
    EXPECT_TRUE(Answer(7, 0).empty()) << "and rewarded once";
}

// A bag without a free cell cannot take the shirt: the hand-in is refused
// with its reason and keeps the apples, until a sale makes room.
TEST_F(GateMissionsTest, TheLighthouseKeeperTakesNoApplesWhileTheBagHasNoRoomForTheShirt)
{
    Trade({});
    for (uint8_t cell = 0; cell < gixgate::GateBag::kDefaultCells; ++cell)
        Request(ShopBuy(0, 0, cell, 1));
    const std::map<int16_t, int> full = Owned();
    const uint32_t money = m_play.bag->Money();
    Rows();
    ASSERT_EQ(Select(1).first, 7);
    const std::vector<GatePacket> refused = Answer(7, 1);
    EXPECT_EQ(NoticeOf(refused), "The bag has no room for the reward");
    EXPECT_EQ(Owned(), full) << "the apples stay";
    EXPECT_EQ(m_play.bag->Money(), money);
    EXPECT_EQ(Rows().at(1).second, 4) << "still to hand in";

    constexpr uint8_t kLastCell = gixgate::GateBag::kDefaultCells - 1;
    ASSERT_EQ(m_play.bag->Item(m_map.playerWorldId, kLastCell).id, kSword) << "one bought";
    Request(GateMessage(308).Long(5001).Short(309).Byte(0).Byte(kLastCell).Byte(1));
    Rows();
    ASSERT_EQ(Select(1).first, 7);
    EXPECT_EQ(NoticeOf(Answer(7, 1)), "Mission done: The Lighthouse");
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, kShirt), 1);
}

// The keeper reads the player's world id from the gate, so a map that
// places the player under another id still gets the letter into his bag.
TEST(GateMissions, TheKeeperServesThePlayerOfTheGatesMap)
{
    gixgate::GateOptions options = testsupport::SampleGateOptions();
    options.map.playerWorldId = 1501;
    gixgate::Gate gate(options);
    const gixgate::GatePlay play = gixgate::InstallPlay(gate, options.map);
    play.bag->Enter("Marin", options.map.boatWorldId);
    for (const GateMessage& request : {GateMessage(301).Long(2002).Short(302),
                                       GateMessage(301).Long(2002).Short(322).Byte(4).Byte(0),
                                       GateMessage(301).Long(2002).Short(322).Byte(6).Byte(0).Byte(0)})
        Handle(gate, request);
    EXPECT_EQ(play.bag->Count(options.map.playerWorldId, kLetter), 1);
}

TEST_F(GateMissionsTest, TheKeepersGuildRowShowsTheGuildListAndThenTheChallengeBoard)
{
    const std::vector<uint16_t> cmds = Commands(Request(GateMessage(301).Long(kKeeper).Short(303).Byte(1).Byte(2)));
    ASSERT_GE(cmds.size(), 2u);
    EXPECT_EQ(cmds.front(), 902);
    EXPECT_EQ(cmds.back(), 905);
}

} // namespace
} // namespace gatetest
