#pragma once
// The test gate's ledger of a character's goods and money, driven through
// the gate's own handlers as the sample world's player meets them: the
// fixture of the ledger's tests and of the missions' tests.
#include "GateHandling.h"
#include "GateLogin.h"
#include "RawClient.h"

#include "support/SampleGateWorld.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateFight.h"
#include "tools/gate/GateShop.h"
#include "tools/gate/GateTrade.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gatetest {

using gixgate::Bytes;
using gixgate::GateMessage;
using gixgate::GatePacket;

constexpr int16_t kSword = 1;
constexpr int16_t kApple = 2;
constexpr int16_t kLock = 2440;
constexpr int16_t kLetter = 4;
constexpr int16_t kShirt = 2554;
constexpr int16_t kPapers = gixgate::kGateTradeLicenceItem;
constexpr uint32_t kStore = gixgate::GateShop::kStoreId;

class GateLedgerTest : public ::testing::Test {
protected:
    // Marin plays: his account logs in unscrambled and begins play, whose
    // answer comes once every service has taken the entry.
    void SetUp() override
    {
        const gixgate::GateOptions options = testsupport::SampleGateOptionsWithAccounts();
        m_gate = std::make_unique<gixgate::Gate>(options);
        m_map = options.map;
        m_play = gixgate::InstallPlay(*m_gate, m_map);
        m_client = std::make_unique<RawClient>(m_gate->Port());
        ASSERT_TRUE(LogInAndPlay(*m_client, *m_gate, "sailor", "sailor", "Marin"));
        ASSERT_NE(GatePacket(m_client->NextFrame()).Cmd(), 0);
        m_kit = m_play.bag->Enter("Marin", m_map.boatWorldId);
    }

    std::vector<GatePacket> Request(const GateMessage& request) { return Handle(*m_gate, request); }
    static std::vector<uint16_t> Commands(const std::vector<GatePacket>& replies)
    {
        std::vector<uint16_t> cmds;
        for (const GatePacket& reply : replies)
            cmds.push_back(reply.Cmd());
        return cmds;
    }
    // Every item the player owns, in the bag and the storage, by id.
    std::map<int16_t, int> Owned()
    {
        std::map<int16_t, int> owned;
        for (uint32_t owner : {m_map.playerWorldId, kStore})
            for (int cell = 0; cell < gixgate::GateShop::kStoreCells; ++cell)
                if (const gixgate::GateItem item = m_play.bag->Item(owner, cell); item.id != 0)
                    owned[item.id] += item.num;
        return owned;
    }
    // The cells a bag update (508 kind 6 or 26) names, by cell: an empty
    // one as item 0; the whole grid's update first empties every cell.
    using Cells = std::map<int, std::pair<int16_t, int16_t>>;
    static Cells NamedCells(GatePacket reply, int* wholeSize = nullptr)
    {
        reply.Long();
        reply.Long();
        reply.Byte();
        const uint8_t type = reply.Byte();
        const int size = type == 0 ? reply.Short() : -1;
        if (wholeSize)
            *wholeSize = size;
        Cells cells;
        for (int cell = 0; cell < size; ++cell)
            cells[cell] = {0, 0};
        for (uint16_t cell = reply.Short(); cell != 0xFFFF && !reply.IsShort(); cell = reply.Short()) {
            const auto id = static_cast<int16_t>(reply.Short());
            cells[cell] = {id, 0};
            if (id < 1)
                continue;
            const auto num = static_cast<int16_t>(reply.Short());
            for (int i = 0; i < 4; ++i)
                reply.Short();
            reply.Byte();
            reply.Byte();
            reply.Long();
            reply.Long();
            reply.Byte();
            cells[cell] = {id, num};
        }
        return cells;
    }
    // The cells holding an item that a bag update names.
    static Cells ShownCells(const GatePacket& reply)
    {
        Cells shown;
        for (const auto& [cell, item] : NamedCells(reply))
            if (item.first > 0)
                shown[cell] = item;
        return shown;
    }
    // The grid the client shows after the update: a whole grid's update
    // replaces it, any other changes the cells it names.
    static void Apply(const GatePacket& reply, Cells& grid)
    {
        int wholeSize = -1;
        const Cells named = NamedCells(reply, &wholeSize);
        if (wholeSize >= 0)
            grid.clear();
        for (const auto& [cell, item] : named)
            grid[cell] = item;
    }
    // The first system line of the replies; empty for none.
    static std::string NoticeOf(const std::vector<GatePacket>& replies)
    {
        for (GatePacket reply : replies)
            if (reply.Cmd() == 517)
                return reply.String();
        return {};
    }
    // The first of the ship values of a ship form's record: the price the
    // building form shows.
    static int32_t FormPrice(GatePacket form)
    {
        form.Long();
        for (int text = 0; text < 4; ++text)
            form.String();
        const uint8_t withParts = form.Byte();
        form.Short();
        form.Long();
        form.String();
        if (withParts) {
            for (int part = 0; part < 2; ++part)
                form.Byte(), form.Long(), form.String();
            for (int word = 0; word < 4; ++word)
                form.Long();
        }
        for (int part = 0; part < 2; ++part)
            form.Byte(), form.String();
        return static_cast<int32_t>(form.Long());
    }
    // The money a 509 of the player sets.
    static int32_t ShownMoney(GatePacket reply)
    {
        reply.Long();
        reply.Byte();
        reply.Short();
        EXPECT_EQ(reply.Byte(), 8) << "the gold attribute";
        return static_cast<int32_t>(reply.Long());
    }
    GateMessage StorageMove(uint8_t fromKind, int from, int amount, uint8_t toKind, int to) const
    {
        GateMessage move(6);
        move.Long(m_map.playerWorldId).Long(1).Byte(26).Byte(fromKind).Short(static_cast<uint16_t>(from));
        return move.Short(static_cast<uint16_t>(amount)).Byte(toKind).Short(static_cast<uint16_t>(to));
    }
    static GateMessage BoothBuy(uint8_t cell, uint8_t count)
    {
        return GateMessage(332).Long(testsupport::SampleBoothKeeper().id).Byte(cell).Byte(count);
    }
    static GateMessage ShopBuy(uint8_t list, uint8_t index, uint8_t cell, uint8_t amount)
    {
        return GateMessage(308).Long(5001).Short(309).Byte(1).Byte(list).Byte(index).Byte(cell).Byte(amount);
    }
    static GateMessage TradeWith(uint16_t cmd)
    {
        return GateMessage(cmd).Byte(0).Long(testsupport::SampleBoothKeeper().id);
    }
    // A trade with Marco, with the player's offer of those (bag cell, count)
    // pairs, up to its result.
    std::vector<GatePacket> Trade(const std::vector<std::pair<uint8_t, uint8_t>>& offer)
    {
        Request(TradeWith(312));
        uint8_t tradeCell = 0;
        for (const auto& [cell, count] : offer)
            Request(TradeWith(316).Byte(4).Byte(tradeCell++).Byte(cell).Byte(count));
        Request(TradeWith(317));
        return Request(TradeWith(318));
    }

    std::unique_ptr<gixgate::Gate> m_gate;
    std::unique_ptr<RawClient> m_client;
    gixgate::GateMap m_map;
    gixgate::GatePlay m_play;
    gixgate::GateKit m_kit;
};

} // namespace gatetest
