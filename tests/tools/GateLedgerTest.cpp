// The test gate's ledger of a character's goods and money, through the
// gate's own handlers of the storage, the shop, the booth and the trade:
// what the gate answers and what the ledger holds must agree, and nothing
// is made or lost on the way.
#include "GateLedgerFixture.h"

#include "tools/gate/GateGuild.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace gatetest {
namespace {

// m_kit is what Enter returned in SetUp, while Owned() walks the live cells of the bag and the
// storage, so this test compares two separate reads of the ledger. It also fixes the layout the
// other tests address by number: the sword in cell 0, five apples in cell 1 and an empty purse.
TEST_F(GateLedgerTest, ANewCharacterCarriesTheSampleKitAndTheEntryShowsIt)
{
    EXPECT_EQ(m_kit.bag[0].id, kSword);
    EXPECT_EQ(m_kit.bag[1].id, kApple);
    EXPECT_EQ(m_kit.bag[1].num, 5);
    EXPECT_EQ(m_kit.money, 0u);
    EXPECT_EQ(Owned(), (std::map<int16_t, int>{{kSword, 1}, {kApple, 5}, {kLock, 1}, {kPapers, 1}})) << "the ledger holds what the entry shows";
}

// The purse is empty at the start, so the cheapest purchase is already too dear. The booth (332)
// and the shop (308) have handlers of their own, and each must refuse with the 503 line before it
// touches the goods or the money.
TEST_F(GateLedgerTest, APurchaseWithoutTheMoneyIsRefusedAndChangesNothing)
{
    const std::map<int16_t, int> before = Owned();
    for (const GateMessage& buy : {BoothBuy(0, 1), ShopBuy(1, 0, 5, 1)}) {
        SCOPED_TRACE(buy.Cmd());
        std::vector<GatePacket> replies = Request(buy);
        ASSERT_FALSE(replies.empty());
        EXPECT_EQ(replies[0].Cmd(), 503);
        EXPECT_EQ(replies[0].String(), "You do not have enough money");
        // 508 updates the bag, 509 sets the money and 856 belongs to a booth sale. If one of them
        // followed the refusal, the client would show a purchase the ledger never made.
        for (uint16_t cmd : Commands(replies))
            EXPECT_TRUE(cmd != 508 && cmd != 509 && cmd != 856) << cmd << ": nothing sold";
        EXPECT_EQ(Owned(), before);
        EXPECT_EQ(m_play.bag->Money(), 0u);
    }
    // After the refusal the booth must still open for the player, with a single 854 as its answer.
    ASSERT_EQ(Commands(Request(GateMessage(331).Long(testsupport::SampleBoothKeeper().id))), std::vector<uint16_t>{854});
}

// Three of the five apples in cell 1 are offered, so two stay there. Marco's sword and licence
// take cells 3 and 4, the first ones free. The purse was empty, so afterwards it holds exactly the
// trade's money.
TEST_F(GateLedgerTest, TheTradeDeliversMarcosSideAndTakesThePlayersOffer)
{
    std::vector<GatePacket> replies = Trade({{1, 3}});
    ASSERT_EQ(Commands(replies), (std::vector<uint16_t>{811, 811, 811, 508, 509}));
    // The third 811 carries the result of the trade: a word to skip, then the result byte, where 7
    // means success. Reading moves the packet's position, so the word has to be taken first.
    replies[2].Short();
    EXPECT_EQ(replies[2].Byte(), 7) << "the trade succeeds";

    EXPECT_EQ(Owned(), (std::map<int16_t, int>{{kSword, 2}, {kApple, 2}, {kLock, 1}, {kPapers, 1}, {testsupport::SampleTrade().goods.at(1).itemId, 1}}));
    EXPECT_EQ(m_play.bag->Money(), testsupport::SampleTrade().money);
    EXPECT_EQ(ShownCells(replies[3]),
              (std::map<int, std::pair<int16_t, int16_t>>{
                  {1, {kApple, 2}}, {3, {kSword, 1}}, {4, {testsupport::SampleTrade().goods.at(1).itemId, 1}}}))
        << "the bag update names the cells the trade changed, as the ledger has them";
    EXPECT_EQ(ShownMoney(replies[4]), static_cast<int32_t>(testsupport::SampleTrade().money));
}

// The steps are sent one by one because Trade() drops the answer to each offer, and here that
// answer is the point: an offer the bag cannot cover gets no reply at all.
TEST_F(GateLedgerTest, AnOfferTheBagDoesNotHoldIsNotTakenAndFailsNothing)
{
    Request(TradeWith(312));
    EXPECT_TRUE(Request(TradeWith(316).Byte(4).Byte(0).Byte(1).Byte(9)).empty()) << "five apples, nine offered";
    EXPECT_TRUE(Request(TradeWith(316).Byte(4).Byte(0).Byte(7).Byte(1)).empty()) << "an empty cell";
    // The purse holds 0, so an offer of 50 cannot be paid. This is what fails the trade; the two
    // refused item offers before it leave no trace in the result.
    Request(TradeWith(319).Byte(0).Long(50));
    std::vector<GatePacket> replies = Request(TradeWith(318));
    // The result is read from the third reply, so the count has to be certain before the index is
    // used.
    ASSERT_GE(replies.size(), 3u);
    replies[2].Short();
    EXPECT_NE(replies[2].Byte(), 7) << "money the player does not have fails the trade";
    EXPECT_EQ(Owned(), (std::map<int16_t, int>{{kSword, 1}, {kApple, 5}, {kLock, 1}, {kPapers, 1}}));
    EXPECT_EQ(m_play.bag->Money(), 0u);
}

// The purse is followed through both sellers: the sword costs 120 at the booth and four apples
// cost 4 * 5 = 20 at the shop, so the trade's money shrinks by 140 in all. Each 509 must show the
// balance right after its own purchase.
TEST_F(GateLedgerTest, MoneyFromATradeBuysAtTheBoothAndTheShop)
{
    // An empty offer still brings Marco's side, which makes this the short way to money for a test
    // that starts with none. It also adds a sword and a licence to the bag.
    Trade({});
    std::vector<GatePacket> replies = Request(BoothBuy(0, 1));
    ASSERT_EQ(Commands(replies), (std::vector<uint16_t>{856, 508, 509}));
    EXPECT_EQ(ShownMoney(replies[2]), static_cast<int32_t>(testsupport::SampleTrade().money - 120));
    // The four apples go into cell 1, where five already lie, so they join that stack and make the
    // nine counted below.
    replies = Request(ShopBuy(2, 0, 1, 4));
    ASSERT_EQ(Commands(replies), (std::vector<uint16_t>{508, 509, 806}));
    EXPECT_EQ(ShownMoney(replies[1]), static_cast<int32_t>(testsupport::SampleTrade().money - 120 - 4 * 5));
    EXPECT_EQ(Owned()[kSword], 3) << "two from the start and the trade, one from the booth";
    EXPECT_EQ(Owned()[kApple], 9);
    EXPECT_EQ(m_play.bag->Money(), testsupport::SampleTrade().money - 140);

    Request(BoothBuy(0, 1));
    EXPECT_TRUE(Request(BoothBuy(0, 1)).empty()) << "the booth held one sword";
    EXPECT_EQ(Owned()[kSword], 3);
}

// Each row starts from what the rows before it left, so their order matters. Kind 0 is the bag and
// kind 1 the storage, and an amount of 0 moves the whole stack. The apples go 2 + 3 into storage
// cell 0, on to cell 1 and back as five into bag cell 6, while the total per item must equal the
// starting one after every row.
TEST_F(GateLedgerTest, AStoreAndTakeRoundTripNeitherMakesNorLosesGoods)
{
    const std::map<int16_t, int> before = Owned();
    const struct {
        uint8_t fromKind;
        int from;
        int amount;
        uint8_t toKind;
        int to;
        bool bagChanges;
        // The line that says why a move is refused.
        const char* refusal;
    } kMoves[] = {
        {0, 1, 2, 1, 0, true, nullptr},                           // two apples into the storage
        {0, 1, 0, 1, 0, true, nullptr},                           // the rest onto the same stack
        {0, 0, 0, 1, 0, false, "That cell holds other goods"},    // the sword onto the apples
        {0, 0, 1, 1, 3, true, nullptr},                           // the sword into the storage
        {1, 0, 0, 1, 1, false, nullptr},                          // the apples to another cell of the storage
        {1, 1, 5, 0, 6, true, nullptr},                           // the apples back, into another cell
        {1, 3, 0, 0, 6, false, "That cell holds other goods"},    // the sword onto the apples
        {1, 3, 1, 0, 26, false, "That cell cannot be used"},      // the bag's grid shows cells it has not
        {1, 3, 1, 0, 0, true, nullptr},                           // the sword back
        {0, 0, 1, 1, 27, true, nullptr},                          // the storage's last cell shown takes it
        {1, 27, 1, 0, 0, true, nullptr},                          // and gives it back
    };
    // The bag as the entry showed it; the storage shows nothing before it
    // opens.
    Cells bagShown;
    // The shown bag is seeded from the entry because later bag updates name only the cells they
    // change. Without the seed, goods that no row moves would be absent from the sums below.
    for (size_t cell = 0; cell < m_kit.bag.size(); ++cell)
        bagShown[static_cast<int>(cell)] = {m_kit.bag[cell].id, m_kit.bag[cell].num};
    Cells storageShown;
    for (const auto& move : kMoves) {
        SCOPED_TRACE(testing::Message() << "from " << move.from << " to " << move.to);
        std::vector<GatePacket> replies = Request(StorageMove(move.fromKind, move.from, move.amount, move.toKind, move.to));
        // A bag update sounds on the client: it comes only with a change
        // of the bag. The storage comes whole, which sounds nothing.
        ASSERT_EQ(Commands(replies).size(), (move.bagChanges ? 2u : 1u) + (move.refusal ? 1u : 0u));
        EXPECT_EQ(Owned(), before);
        // A refused move still answers with the storage. Its line comes first and is taken off
        // here, so that front() and back() below mean the same for every row.
        if (move.refusal) {
            EXPECT_EQ(NoticeOf(replies), move.refusal);
            replies.erase(replies.begin());
        }
        if (move.bagChanges) {
            EXPECT_FALSE(NamedCells(replies.front()).empty());
            Apply(replies.front(), bagShown);
        }
        // The storage update is the last reply of every row. When the bag does not change it is
        // also the only one left, so it must not be applied to the bag's grid.
        Apply(replies.back(), storageShown);
        // The sums are built from what a client would have drawn, not from the ledger. A reply
        // that left out an emptied cell would show the same goods twice and fail here, even with
        // the ledger itself correct.
        std::map<int16_t, int> shown;
        for (const Cells* grid : {&bagShown, &storageShown})
            for (const auto& [cell, item] : *grid)
                if (item.first > 0)
                    shown[item.first] += item.second;
        EXPECT_EQ(shown, before) << "the bag and the storage shown hold what the ledger holds";
    }
    // Equal totals do not tell where the goods lie, so the end of the walk is checked by cell: the
    // sword is home in cell 0, and the apples are one stack again in cell 6.
    EXPECT_EQ(m_play.bag->Item(m_map.playerWorldId, 0).id, kSword);
    EXPECT_EQ(m_play.bag->Item(m_map.playerWorldId, 6).num, 5);
}

// What the sea market, the shop and the challenge board move, one step after
// another from the sample kit: every change of the hold, the bag and the
// money is the answer's, and a refused step changes nothing.
TEST_F(GateLedgerTest, TheSeaMarketAndTheChallengeBoardTradeThroughTheLedger)
{
    constexpr int16_t kSalt = 3501;
    constexpr uint32_t kKeeper = 5001;
    const uint32_t boat = m_map.boatWorldId;
    // Direction byte 2 sells out of the boat's hold and 3, in the next lambda, buys into it. Both
    // name the boat by its world id; the purchase also names the market's list and the row in it.
    const auto sell = [&](uint8_t cell, uint8_t amount) {
        return GateMessage(308).Long(kKeeper).Short(309).Byte(2).Long(boat).Byte(cell).Byte(amount);
    };
    const auto buy = [&](uint8_t index, uint8_t cell, uint8_t amount) {
        return GateMessage(308).Long(kKeeper).Short(309).Byte(3).Long(boat).Byte(0).Byte(index).Byte(cell).Byte(amount);
    };
    const auto bid = [](uint16_t cmd, uint8_t slot, uint32_t money) { return GateMessage(cmd).Byte(slot).Long(money); };
    // The hold is kept in the same ledger as the bag, under the boat's world id instead of the
    // player's. Owned() does not look there, so the hold needs its own sum.
    const auto hold = [&] {
        std::map<int16_t, int> items;
        for (int cell = 0; cell < gixgate::GateBag::kDefaultCells; ++cell)
            if (const gixgate::GateItem item = m_play.bag->Item(boat, cell); item.id != 0)
                items[item.id] += item.num;
        return items;
    };
    // Money and hold are the full state after each step, not the change. From 0 the purse goes to
    // 35 for one sack, to 175 after four more at 35, to 130 after three apples at 15, to 30 after
    // the bid of 100, and to 10 after the raise to 120, which takes only the difference of 20. A
    // refused step repeats the row before it.
    const struct {
        const char* step;
        GateMessage request;
        int32_t money;
        std::map<int16_t, int> hold;
        // The market's entry the answer changes (list, index, amount left),
        // or the line or message box that refuses the step.
        std::vector<int> entry;
        std::string refusal;
    } kSteps[] = {
        {"one sack of salt at the buy list's price", sell(0, 1), 35, {{kSalt, 9}}, {1, 0, 19}, ""},
        {"four more", sell(0, 4), 175, {{kSalt, 5}}, {1, 0, 15}, ""},
        {"three apples into the hold", buy(0, 1, 3), 130, {{kSalt, 5}, {kApple, 3}}, {0, 0, 17}, ""},
        {"more apples than the market has", buy(0, 1, 18), 130, {{kSalt, 5}, {kApple, 3}}, {},
         "The market has not that many of these goods"},
        {"apples onto the salt", buy(0, 0, 1), 130, {{kSalt, 5}, {kApple, 3}}, {}, ""},
        {"a bid the money does not cover", bid(411, 1, 5050000), 130, {{kSalt, 5}, {kApple, 3}}, {},
         "You do not have enough money"},
        {"a first bid on a free slot", bid(412, 2, 100), 30, {{kSalt, 5}, {kApple, 3}}, {}, ""},
        {"the guild raises its own bid", bid(411, 2, 120), 10, {{kSalt, 5}, {kApple, 3}}, {}, ""},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.step);
        // Sea trade moves goods between the market and the hold only, so the bag and the storage
        // are noted before each request and must be unchanged after it.
        const std::map<int16_t, int> bagBefore = Owned();
        const std::vector<GatePacket> replies = Request(step.request);
        EXPECT_EQ(m_play.bag->Money(), static_cast<uint32_t>(step.money));
        EXPECT_EQ(hold(), step.hold);
        EXPECT_EQ(Owned(), bagBefore) << "the bag and the storage keep what they hold";
        // A refusal reaches the client either as a system line (517) or as a message box (503).
        // Both end up in one string, and it stays empty for a step that passes or is refused
        // without a word, as with the apples put onto the salt.
        std::string refusal = NoticeOf(replies);
        std::vector<int> entry;
        for (GatePacket reply : replies) {
            if (reply.Cmd() == 503)
                refusal = reply.String();
            if (reply.Cmd() == 509) {
                EXPECT_EQ(ShownMoney(reply), step.money);
            }
            // The 807 names the list, the row and, after a word to skip, the amount left there. If
            // none comes, entry stays empty, which is what the table expects of steps that leave
            // the market alone.
            if (reply.Cmd() == 807) {
                reply.Long();
                const uint8_t list = reply.Byte();
                const uint8_t index = reply.Byte();
                reply.Short();
                entry = {list, index, reply.Short()};
            }
        }
        EXPECT_EQ(refusal, step.refusal);
        EXPECT_EQ(entry, step.entry);
    }

    // The market opened again shows the stock the trades left, and the board
    // the bid under the player's guild.
    std::vector<GatePacket> market = Request(GateMessage(301).Long(kKeeper).Short(303).Byte(0).Byte(4));
    ASSERT_EQ(Commands(market), std::vector<uint16_t>{805});
    market[0].Long();
    market[0].Byte();
    market[0].Long();
    ASSERT_EQ(market[0].Byte(), 2) << "the sale list and the buy list";
    // Both lists go into one map by item id, which works because no item stands in both here.
    // Apples went from 20 to 17 and the salt still wanted from 20 to 15; item 3 was not traded and
    // keeps its 5.
    std::map<uint16_t, uint16_t> stock;
    for (int list = 0; list < 2; ++list) {
        market[0].Byte();
        for (int count = market[0].Byte(); count > 0; --count) {
            const uint16_t item = market[0].Short();
            stock[item] = market[0].Short();
            // The rest of the row is read only to bring the packet to the next row. Leaving out
            // either read would shift every later item and amount.
            market[0].Long();
            market[0].Byte();
        }
    }
    EXPECT_EQ(stock, (std::map<uint16_t, uint16_t>{{kApple, 17}, {kSalt, 15}, {3, 5}}));
}

// Every way goods and money move, one step after another from the sample
// kit: each step changes what the player owns (bag, storage and hold) and
// his money by exactly what it trades, and a refused step changes nothing;
// a purchase into a cell the grid shows but the bag or hold has not is
// refused before it is paid.
TEST_F(GateLedgerTest, EveryMoveOfGoodsAndMoneyChangesTheLedgerByWhatItTrades)
{
    constexpr int16_t kSalt = 3501;
    constexpr uint32_t kKeeper = 5001;
    constexpr uint8_t kBeyondTheGrid = 30;
    const uint32_t boat = m_map.boatWorldId;
    // Owned() covers the bag and the storage, and the hold is added under the boat's id. With all
    // three places in one sum, moving goods between them counts as no change, and only a trade, a
    // reward or a pick-up shows.
    const auto everything = [&] {
        std::map<int16_t, int> items = Owned();
        for (int cell = 0; cell < gixgate::GateBag::kDefaultCells; ++cell)
            if (const gixgate::GateItem item = m_play.bag->Item(boat, cell); item.id != 0)
                items[item.id] += item.num;
        return items;
    };
    // The message is captured by value because the table only stores the closure; the request is
    // sent later, when the loop reaches its row.
    const auto request = [&](GateMessage message) { return [this, message] { Request(message); }; };
    // The keeper's talk page, then its first mission row's page and the
    // answer to it: 6 accepts, 7 hands in with that reward.
    const auto firstMission = [this](uint8_t answer, uint8_t reward) {
        return [this, answer, reward] {
            // The three requests follow the pages a player would open: the talk page, the first
            // mission row, then the answer. The row is always the first one, so which mission it
            // stands for depends on the steps already done, and the rows that use this must keep
            // their order.
            Request(GateMessage(301).Long(kKeeper).Short(302));
            Request(GateMessage(301).Long(kKeeper).Short(322).Byte(4).Byte(0));
            Request(GateMessage(301).Long(kKeeper).Short(322).Byte(answer).Byte(reward).Byte(0));
        };
    };
    const auto pickUp = [this](uint32_t worldId) {
        return [this, worldId] { Request(GateMessage(6).Long(m_map.playerWorldId).Long(1).Byte(8).Long(worldId)); };
    };
    // The hunt can be handed in only once the wolf is down. The failing checks in here return from
    // this lambda alone, so after one of them the table still goes on to its next rows.
    const auto fellTheWolf = [this] {
        const auto wolf = std::find_if(m_map.others.begin(), m_map.others.end(), [this](const gixgate::GateActor& a) {
            return a.worldId == m_play.fight->MonsterID();
        });
        ASSERT_NE(wolf, m_map.others.end());
        const Bytes path = gixgate::PathBytes({{m_map.x, m_map.y}, {wolf->x, wolf->y}});
        // Each attack carries a new fight id, and the loop ends as soon as the wolf has no life
        // left. The limit of nine attacks keeps a fight that does no damage from running forever;
        // the check after the loop then reports it.
        for (uint8_t fightId = 1; fightId < 10 && m_play.fight->MonsterHP() > 0; ++fightId) {
            GateMessage attack(6);
            attack.Long(m_map.playerWorldId).Long(1).Byte(2).Byte(2).Byte(fightId).Sequence(path.data(), path.size());
            Request(attack.Long(1).Long(wolf->worldId).Long(0));
        }
        ASSERT_EQ(m_play.fight->MonsterHP(), 0);
    };
    const gixgate::GateGroundItem& lying = m_map.groundItems.at(0);
    const auto shopSell = [](uint8_t cell, uint8_t amount) {
        return GateMessage(308).Long(kKeeper).Short(309).Byte(0).Byte(cell).Byte(amount);
    };
    const auto seaSell = [&](uint8_t cell, uint8_t amount) {
        return GateMessage(308).Long(kKeeper).Short(309).Byte(2).Long(boat).Byte(cell).Byte(amount);
    };
    const auto seaBuy = [&](uint8_t index, uint8_t cell, uint8_t amount) {
        return GateMessage(308).Long(kKeeper).Short(309).Byte(3).Long(boat).Byte(0).Byte(index).Byte(cell).Byte(amount);
    };
    // Money and goods are changes here, not totals, so a row can be read without adding up the
    // ones before it. Two apples sold bring 4, that is 2 each, half of the price of 5 rounded
    // down. A refused step has 0 and no goods.
    const struct {
        const char* step;
        std::function<void()> move;
        int64_t money;
        std::map<int16_t, int> goods;
    } kMoves[] = {
        {"the trade with Marco", [this] { Trade({}); }, testsupport::SampleTrade().money,
         {{testsupport::SampleTrade().goods.at(0).itemId, 1}, {testsupport::SampleTrade().goods.at(1).itemId, 1}}},
        {"a sword at Marco's booth", request(BoothBuy(0, 1)), -120, {{kSword, 1}}},
        {"four apples at the shop", request(ShopBuy(2, 0, 1, 4)), -20, {{kApple, 4}}},
        {"apples at the shop into a cell the bag has not", request(ShopBuy(2, 0, kBeyondTheGrid, 4)), 0, {}},
        {"two apples sold to the shop at half their price", request(shopSell(1, 2)), 4, {{kApple, -2}}},
        {"a sack of salt sold at sea trade", request(seaSell(0, 1)), 35, {{kSalt, -1}}},
        {"three apples bought at sea trade", request(seaBuy(0, 1, 3)), -45, {{kApple, 3}}},
        {"apples at sea trade into a cell the hold has not", request(seaBuy(0, kBeyondTheGrid, 3)), 0, {}},
        {"a bid on the challenge board", request(GateMessage(412).Byte(2).Long(100)), -100, {}},
        {"two apples into the storage", request(StorageMove(0, 1, 2, 1, 0)), 0, {}},
        {"and back into the bag", request(StorageMove(1, 0, 2, 0, 1)), 0, {}},
        {"the letter accepted at the keeper", firstMission(6, 0), 0, {{kLetter, 1}}},
        {"the letter handed in for its reward", firstMission(7, 0), 200, {{kLetter, -1}}},
        {"three apples to the lighthouse keeper for the shirt", firstMission(7, 1), 0, {{kApple, -3}, {kShirt, 1}}},
        {"the wolf felled", fellTheWolf, 0, {}},
        {"the hunt handed in for its reward", firstMission(7, 0), 100, {}},
        {"the item on the grass picked up", pickUp(lying.worldId), 0, {{lying.itemId, 1}}},
        {"and not a second time", pickUp(lying.worldId), 0, {}},
    };
    for (const auto& move : kMoves) {
        SCOPED_TRACE(move.step);
        // The expected state is taken from the ledger just before the move, so a failing step does
        // not make all the later ones fail with it.
        std::map<int16_t, int> expected = everything();
        for (const auto& [item, change] : move.goods)
            if ((expected[item] += change) == 0)
                expected.erase(item);
        // The purse is unsigned and some changes are negative, such as -120 at the booth, so the
        // sum is done in a signed 64-bit type.
        const int64_t money = static_cast<int64_t>(m_play.bag->Money()) + move.money;
        move.move();
        EXPECT_EQ(everything(), expected);
        EXPECT_EQ(static_cast<int64_t>(m_play.bag->Money()), money);
    }
}

// A bid on a slot that another guild holds does not take the slot over: the row keeps the guild
// challenged and names the player's guild beside it with the bid. The whole bid leaves the purse
// at once.
TEST_F(GateLedgerTest, ABidOnATakenSlotChallengesItsGuildUnderThePlayersGuild)
{
    // One trade does not bring enough for a bid of 5050000, so Marco's money is collected five
    // times. The check below stops the test if the sample's sum ever becomes too small for that.
    for (int trade = 0; trade < 5; ++trade)
        Trade({});
    ASSERT_GT(m_play.bag->Money(), 5050000u);
    const uint32_t before = m_play.bag->Money();
    std::vector<GatePacket> replies = Request(GateMessage(411).Byte(1).Long(5050000));
    ASSERT_EQ(Commands(replies), (std::vector<uint16_t>{509, 905}));
    EXPECT_EQ(m_play.bag->Money(), before - 5050000);
    GatePacket board = replies[1];
    board.Byte();
    EXPECT_EQ(board.Byte(), 1) << "the first slot";
    board.Byte();
    EXPECT_EQ(board.String(), "Crew B") << "the guild challenged keeps its row";
    EXPECT_EQ(board.String(), testsupport::SampleGuilds().own.name);
    EXPECT_EQ(board.Long(), 5050000u);
}

// Owned() asks for the same player world id throughout, so it is Enter that decides whose goods
// are read. Anna must find the untouched starting kit, and Marin, entering again, the result of
// his trade.
TEST_F(GateLedgerTest, EachCharacterKeepsItsOwnLedger)
{
    // Marin gives his own sword and gets Marco's, so his sword count stays at 1. The licence and
    // the money are what set his ledger apart from Anna's.
    Trade({{0, 1}});
    const std::map<int16_t, int> marin = Owned();
    const gixgate::GateKit anna = m_play.bag->Enter("Anna", m_map.boatWorldId);
    EXPECT_EQ(anna.money, 0u);
    EXPECT_EQ(Owned(), (std::map<int16_t, int>{{kSword, 1}, {kApple, 5}, {kLock, 1}, {kPapers, 1}}));
    const gixgate::GateKit again = m_play.bag->Enter("Marin", m_map.boatWorldId);
    EXPECT_EQ(again.money, testsupport::SampleTrade().money);
    EXPECT_EQ(Owned(), marin);
}

} // namespace

// While the bag is locked, a move inside it gets one system line and nothing else. The lock has to
// outlast a wrong password, which the second, identical move proves.
TEST_F(GateLedgerTest, ALockedBagRefusesItsItemRequestsWhileTheSecondPasswordIsWrong)
{
    // Kind 12 moves goods inside the bag: source cell, amount, target cell. Amount 0 takes the
    // whole stack, so without the lock all five apples would go from cell 1 to cell 5.
    const GateMessage moveApples = GateMessage(6).Long(m_map.playerWorldId).Long(1).Byte(12).Short(1).Short(0).Short(5);
    std::vector<GatePacket> locked = Request(GateMessage(31));
    ASSERT_EQ(Commands(locked), std::vector<uint16_t>{553});
    EXPECT_EQ(locked[0].Byte(), 1);
    EXPECT_TRUE(m_play.bag->IsLocked());
    // The order is the test: a move, a wrong password, the same move again. Only the last one
    // shows that the password attempt changed nothing.
    for (const GateMessage& request :
         {moveApples, GateMessage(32).String("0123456789ABCDEF0123456789ABCDEF"), moveApples}) {
        std::vector<GatePacket> replies = Request(request);
        ASSERT_EQ(replies.size(), 1u);
        if (request.Cmd() == 6) {
            EXPECT_EQ(replies[0].Cmd(), 517) << "a system line refuses the move";
            EXPECT_EQ(replies[0].String(), gixgate::kGateBagLockedText);
        } else {
            EXPECT_EQ(replies[0].Byte(), 1) << "a wrong second password leaves the bag locked";
        }
    }
    EXPECT_TRUE(m_play.bag->IsLocked());
    // The refusal is also checked in the ledger itself: the source cell still has all five apples
    // and the target cell is empty.
    EXPECT_EQ(m_play.bag->Item(m_map.playerWorldId, 1).num, 5) << "the apples stayed";
    EXPECT_EQ(m_play.bag->Item(m_map.playerWorldId, 5).id, 0);
}

// The update's type byte depends on how the cells change. A whole stack moved into an empty cell,
// or two items changing places, answers type 5; a split, which leaves goods of one kind in both
// cells, answers type 1.
TEST_F(GateLedgerTest, AWholeMoveInsideTheBagAnswersASwapAndASplitAPlainUpdate)
{
    const auto move = [this](int source, int amount, int target) {
        return GateMessage(6).Long(m_map.playerWorldId).Long(1).Byte(12).Short(static_cast<uint16_t>(source))
            .Short(static_cast<uint16_t>(amount)).Short(static_cast<uint16_t>(target));
    };
    // The type follows two longs and a byte, the same head that NamedCells skips. The packet is
    // taken by value, so the reply can be read from its start again for the cells.
    const auto updateType = [](GatePacket reply) {
        reply.Long();
        reply.Long();
        reply.Byte();
        return reply.Byte();
    };
    // The rows build on each other: five apples go to cell 5, two of them on to cell 6, and the
    // sword from cell 0 then trades places with those two. ShownCells leaves out emptied cells, so
    // the first row lists cell 5 and not cell 1.
    const struct {
        int source;
        int amount;
        int target;
        uint8_t type;
        Cells shown;
    } kMoves[] = {
        {1, 0, 5, 5, {{5, {kApple, 5}}}},                  // the whole stack into an empty cell
        {5, 2, 6, 1, {{5, {kApple, 3}}, {6, {kApple, 2}}}}, // a split: both cells keep apples
        {0, 0, 6, 5, {{0, {kApple, 2}}, {6, {kSword, 1}}}}, // two items change places
    };
    for (const auto& step : kMoves) {
        std::vector<GatePacket> replies = Request(move(step.source, step.amount, step.target));
        ASSERT_EQ(Commands(replies), std::vector<uint16_t>{508});
        EXPECT_EQ(updateType(replies[0]), step.type) << step.source << " -> " << step.target;
        EXPECT_EQ(ShownCells(replies[0]), step.shown) << step.source << " -> " << step.target;
    }
    EXPECT_EQ(Owned(), (std::map<int16_t, int>{{kSword, 1}, {kApple, 5}, {kLock, 1}, {kPapers, 1}})) << "nothing made or lost";
}

// Used from the bag, the sword goes onto the body and the body's piece back
// into its cell; an apple is eaten; the bag lock is no food and stays.
TEST_F(GateLedgerTest, AnItemUsedFromTheBagIsWornEatenOrKept)
{
    // Kind 11 uses the item in the given cell, and 0xFFFF stands where a move would name its
    // target. Only the command numbers come back, which is enough to tell a worn item (two 508),
    // an eaten one (one 508) and a kept one (no reply) apart.
    const auto use = [this](int cell) {
        return Commands(Request(GateMessage(6).Long(m_map.playerWorldId).Long(1).Byte(11).Short(cell).Short(0xFFFF)));
    };
    constexpr int kSwordHand = 9;
    EXPECT_EQ(use(0), (std::vector<uint16_t>{508, 508})) << "the look and the bag";
    EXPECT_EQ(m_play.bag->Equip(kSwordHand), kSword);
    EXPECT_EQ(m_play.bag->Item(m_map.playerWorldId, 0).id, 0);
    EXPECT_EQ(use(1), std::vector<uint16_t>{508});
    EXPECT_TRUE(use(2).empty());
    // The sword is absent because Owned() counts the bag and the storage, not what is worn. One of
    // five apples was eaten, which leaves four.
    EXPECT_EQ(Owned(), (std::map<int16_t, int>{{kApple, 4}, {kLock, 1}, {kPapers, 1}}));
}

namespace {

// A part of the sample ship part table: its model number and name.
std::map<uint32_t, std::string> SampleShipParts()
{
    // A table that cannot be opened gives an empty map, not an error, so the caller has to check
    // for that before it relies on the names.
    std::ifstream table(std::string(GIX_SOURCE_DIR) + "/gamedata/scripts/table/shipiteminfo.txt");
    std::map<uint32_t, std::string> parts;
    for (std::string line; std::getline(table, line);) {
        if (line.rfind("//", 0) == 0)
            continue;
        std::vector<std::string> columns;
        std::stringstream row(line);
        for (std::string column; std::getline(row, column, '\t');)
            columns.push_back(column);
        // The third column is the model number and the second the name. Rows too short to have
        // both are passed over, and if a model number came twice the later row's name would stand.
        if (columns.size() > 2)
            parts[static_cast<uint32_t>(std::stoul(columns[2]))] = columns[1];
    }
    return parts;
}

// Model files are named by their number padded with zeros to ten digits, so model 42 would be
// 0000000042.lgo. Ten digits hold any 32-bit number, and the name with its ending fits the buffer.
bool ModelIsShipped(uint32_t model)
{
    char file[32];
    std::snprintf(file, sizeof(file), "%010u.lgo", model);
    return std::filesystem::is_regular_file(std::string(GIX_SOURCE_DIR) + "/gamedata/model/" + file);
}

// The building form's refresh (839): its part choices and the model words
// of its preview with their part names (0 for the words without a name).
struct ShipForm {
    // Four choices in the order of the reply: two that stand before their model word and name,
    // then two that have a name only.
    std::vector<uint8_t> choices;
    // The body comes first, then the two named parts, then four words without a name: seven
    // entries, with the head at index 1.
    std::vector<std::pair<uint32_t, std::string>> parts;
};

// The fields must be read in exactly this order, since each read moves the packet on. The layout
// is that of a ship with a head and a power part; a form without them is shorter, which is why the
// flag is checked.
ShipForm ReadShipForm(GatePacket reply)
{
    ShipForm form;
    reply.Long();
    for (int text = 0; text < 4; ++text)
        reply.String();
    EXPECT_EQ(reply.Byte(), 1) << "the sloop takes a head and a power part";
    reply.Short();
    // The number is read into a variable before the name because C++ does not fix the order in
    // which the arguments of a call are evaluated. With both reads inside emplace_back, the name
    // could be taken from the packet first.
    const uint32_t body = reply.Long();
    form.parts.emplace_back(body, reply.String());
    for (int named = 0; named < 2; ++named) {
        form.choices.push_back(reply.Byte());
        const uint32_t word = reply.Long();
        form.parts.emplace_back(word, reply.String());
    }
    for (int further = 0; further < 4; ++further)
        form.parts.emplace_back(reply.Long(), std::string{});
    for (int named = 0; named < 2; ++named) {
        form.choices.push_back(reply.Byte());
        reply.String();
    }
    // Checks that the reply was long enough for all the reads above, so that no choice or part was
    // made up from a form cut short.
    EXPECT_FALSE(reply.IsShort());
    return form;
}

} // namespace

// Whatever choices the client sends, the form must answer with ones that exist, and each model in
// its preview must be in the part table and have its file.
TEST_F(GateLedgerTest, EachPartChoiceOfTheShipyardNamesPartsTheSampleHoldsModelsOf)
{
    const std::map<uint32_t, std::string> table = SampleShipParts();
    ASSERT_FALSE(table.empty());
    // There are two heads, so a head choice of 2 shows 0 and 3 shows 1, while 255, one step below
    // 0 in a byte, shows 1. The other three choices come back as 0 whatever was sent.
    const struct {
        std::array<uint8_t, 4> sent;
        std::array<uint8_t, 4> shown;
        const char* head;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}, "Carved prow"},
        {{1, 0, 0, 0}, {1, 0, 0, 0}, "Iron prow"},
        {{255, 0, 0, 0}, {1, 0, 0, 0}, "Iron prow"},
        {{2, 2, 3, 4}, {0, 0, 0, 0}, "Carved prow"},
        {{3, 255, 1, 255}, {1, 0, 0, 0}, "Iron prow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.sent));
        GateMessage choice(339);
        for (uint8_t each : c.sent)
            choice.Byte(each);
        const std::vector<GatePacket> replies = Request(choice);
        ASSERT_EQ(Commands(replies), std::vector<uint16_t>{839});
        const ShipForm form = ReadShipForm(replies[0]);
        EXPECT_EQ(form.choices, std::vector<uint8_t>(c.shown.begin(), c.shown.end()))
            << "the arrows go on from the choices the form shows";
        EXPECT_EQ(form.parts[1].second, c.head);
        for (const auto& [model, name] : form.parts) {
            if (model == 0)
                continue;
            // The check stops the test before table.at() below, which would throw for a model the
            // table does not have.
            ASSERT_TRUE(table.count(model)) << model << " is no part of the ship part table";
            EXPECT_TRUE(ModelIsShipped(model)) << model;
            if (!name.empty()) {
                EXPECT_EQ(name, table.at(model)) << "the label names the part the preview shows";
            }
        }
    }
}

// The refusals come first, while the player has neither licence nor money, and the trade with
// Marco then supplies both. After the building, the replies, the form's price, the ledger and a
// new entry must all tell of the same ship and the same cost.
TEST_F(GateLedgerTest, BuildingAShipTakesTheLicenceAndThePriceOrSaysWhyNot)
{
    const auto build = [&](const std::string& name) {
        return Request(GateMessage(338).String(name).Byte(1).Byte(0).Byte(0).Byte(0));
    };
    // The first name is valid and so gets as far as the licence. The other two, of 1 and 17
    // letters, get the line about the name although the licence is lacking as well, so the name is
    // checked before the licence.
    const struct {
        const char* name;
        const char* line;
    } refused[] = {
        {"Swift Gull", "Building a ship needs a Caravel Licence"},
        {"G", "A ship's name has 2 to 16 letters"},
        {"Seventeen letters", "A ship's name has 2 to 16 letters"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        const std::vector<GatePacket> replies = build(r.name);
        EXPECT_EQ(Commands(replies), std::vector<uint16_t>{517});
        EXPECT_EQ(NoticeOf(replies), r.line);
    }

    Trade({});
    const std::map<int16_t, int> before = Owned();
    ASSERT_EQ(before.at(gixgate::kGateCaravelLicence), 1);
    // The form is asked for the same choices that build() sends, 1, 0, 0, 0, so its price can be
    // compared with what the building takes.
    const std::vector<GatePacket> chosen = Request(GateMessage(339).Byte(1).Byte(0).Byte(0).Byte(0));
    ASSERT_EQ(Commands(chosen), std::vector<uint16_t>{839});
    const int32_t price = FormPrice(chosen[0]);
    std::vector<GatePacket> replies = build("Swift Gull");
    ASSERT_EQ(Commands(replies), (std::vector<uint16_t>{508, 509, 532, 517})) << "the new ship among the own boats";
    EXPECT_EQ(NoticeOf(replies), "The shipyard has built your ship Swift Gull for your Caravel Licence and 2000 gold");
    EXPECT_EQ(ShownMoney(replies[1]), static_cast<int32_t>(testsupport::SampleTrade().money - 2000));
    EXPECT_EQ(m_play.bag->Money(), testsupport::SampleTrade().money - 2000);
    // The purse held exactly the trade's money before the building, so the difference is what was
    // taken: 2000.
    EXPECT_EQ(static_cast<uint32_t>(price), testsupport::SampleTrade().money - m_play.bag->Money())
        << "the building form's price is what the building takes";
    EXPECT_EQ(Owned().count(gixgate::kGateCaravelLicence), 0u) << "the building uses the licence up";
    const std::vector<gixgate::GateShip> ships = m_play.bag->Ships();
    ASSERT_EQ(ships.size(), 1u) << "the ledger keeps the ship";
    EXPECT_EQ(ships[0].name, "Swift Gull");
    EXPECT_EQ(ships[0].parts, (std::array<uint8_t, 4>{1, 0, 0, 0}));
    // The new ship needs a world id of its own. With the first boat's id the two would share one
    // hold, since goods are looked up by that id.
    EXPECT_NE(ships[0].worldId, m_map.boatWorldId);
    GatePacket made = replies[2];
    made.Long();
    made.Long();
    EXPECT_EQ(made.Long(), ships[0].worldId) << "the boat the client makes";
    // Entering again shows that the ship belongs to the character's ledger and not only to the
    // replies already sent.
    const gixgate::GateKit again = m_play.bag->Enter("Marin", m_map.boatWorldId);
    ASSERT_EQ(again.ships.size(), 1u) << "and carries it into the map";
    EXPECT_EQ(again.ships[0].ship.name, "Swift Gull");

    // The only licence is gone, so a second building is refused although the name is valid, and
    // the purse stays as the first one left it.
    EXPECT_EQ(NoticeOf(build("Second Gull")), "Building a ship needs a Caravel Licence") << "one licence, one ship";
    EXPECT_EQ(m_play.bag->Money(), testsupport::SampleTrade().money - 2000);
}

} // namespace gatetest
