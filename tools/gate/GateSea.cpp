// The sea at the harbour (GateSea.h).
#include "tools/gate/GateSea.h"

#include "net/NetCommands.h"
#include "tools/gate/GateFight.h"
#include "tools/gate/GateTrade.h"
#include "tools/gate/GateWire.h"

#include <algorithm>
#include <map>
#include <utility>

namespace gixgate {
namespace {

constexpr uint8_t kEvent = 18;
constexpr uint8_t kPlayerTrade = 0;
constexpr uint8_t kShipTrade = 1;
// 505's flag that only hides one of the player's own characters.
constexpr uint8_t kHideOnly = 1;

using Replies = std::vector<GateMessage>;

// A trade step of that kind with the ship at sea: the trade's kind byte and
// partner.
bool IsTradeWithShip(GatePacket packet, uint8_t kind, uint32_t ship)
{
    // The packet is a copy, so the caller's reading position does not move: the handler can test
    // the same request for both trade kinds, and _Offer reads the kind and partner again.
    const uint8_t asked = packet.Byte();
    return asked == kind && packet.Long() == ship && !packet.IsShort();
}

} // namespace

// Creates the sea's state and ties it to the gate. The handlers each hold a shared pointer to it,
// so it lives as long as they do. An event on the tender switches the player between shore and
// sloop, and the trade commands are answered only while he is at sea. A begin play resets the
// place and the trade but not Tern's hold, which keeps what earlier trades left in it.
std::shared_ptr<GateSea> GateSea::Install(Gate& gate, const GateMap& map, std::shared_ptr<GateBag> bag)
{
    auto sea = std::make_shared<GateSea>(gate, map, std::move(bag));
    // Every entry starts ashore.
    gate.Join(CMD_CS_BEGIN_PLAY, GateStep::kSea, [sea](GatePacket&, GateTurn&) {
        std::lock_guard<std::mutex> hold(sea->m_lock);
        sea->m_atSea = false;
        sea->m_trading = false;
    });
    gate.Serve(CMD_CS_BEGIN_ACTION, GateStep::kSea, [sea](GatePacket& request, GateTurn& turn) {
        const uint32_t requester = request.Long();
        // The second long is read only to reach the kind byte behind it.
        request.Long();
        if (request.Byte() == kEvent && request.Long() == sea->m_tender && !request.IsShort())
            turn.Answer(sea->_AtTheQuay(requester));
    });
    for (uint16_t cmd :
         {CMD_CS_TRADE_REQUEST, CMD_CS_TRADE_CANCEL, CMD_CS_TRADE_ITEM, CMD_CS_TRADE_VALIDATE, CMD_CS_TRADE_CONFIRM}) {
        gate.Serve(cmd, GateStep::kSea, [sea, cmd](GatePacket& packet, GateTurn& turn) {
            // The ship at sea trades cargo between the boats only: a
            // player trade asked of its captain is cancelled on his side.
            if (cmd == CMD_CS_TRADE_REQUEST && IsTradeWithShip(packet, kPlayerTrade, sea->m_shipAtSea) &&
                sea->IsAtSea())
                return turn.Answer({TradeMessage(CMD_SC_TRADE_CANCEL).Long(sea->m_shipAtSea)});
            // IsAtSea takes the lock and releases it before returning. The methods called below
            // lock it again, which a std::mutex does not allow while the same thread still holds
            // it.
            if (!IsTradeWithShip(packet, kShipTrade, sea->m_shipAtSea) || !sea->IsAtSea())
                return;
            switch (cmd) {
            case CMD_CS_TRADE_REQUEST: return turn.Answer(sea->_OpenTrade());
            case CMD_CS_TRADE_CANCEL: return turn.Answer(sea->_Cancel());
            case CMD_CS_TRADE_ITEM: return turn.Answer(sea->_Offer(packet));
            case CMD_CS_TRADE_VALIDATE:
                // The player's validation is only echoed for his boat and changes no state; the
                // ship's own was already sent when the trade opened.
                return turn.Answer({TradeMessage(CMD_SC_TRADE_VALIDATE).Long(sea->m_map.boatWorldId)});
            default: return turn.Answer(sea->_Conclude());
            }
        });
    }
    return sea;
}

GateSea::GateSea(Gate& gate, const GateMap& map, std::shared_ptr<GateBag> bag)
    : m_gate(gate), m_map(map), m_shipAtSea(ActorWithRole(map, kGateShipAtSea).worldId),
      m_tender(ActorWithRole(map, kGateTender).worldId), m_bag(std::move(bag)),
      m_ternHold(ActorWithRole(map, kGateShipAtSea).cargo)
{
}

bool GateSea::IsAtSea()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_atSea;
}

// Returns a copy made under the lock, so the caller can go through it while a trade changes the
// hold.
std::vector<GateItem> GateSea::TernHold()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_ternHold;
}

std::vector<GateMessage> GateSea::_AtTheQuay(uint32_t requester)
{
    const std::optional<GateCharacter> playing = m_gate.PlayingCharacter();
    if (!playing || !m_map.withBoat)
        return {};
    const std::vector<GateMessage> labels = m_gate.OwnGuildLabels();
    // _SetSail and _GoAshore change the state without locking, so they must be called with this
    // lock held.
    std::lock_guard<std::mutex> hold(m_lock);
    // The requester tells the direction: the boat asks to land, the player's own figure asks to
    // sail, and any other id gets no answer.
    if (requester == m_map.boatWorldId) {
        // The character shown again wears its guild's line as at its entry.
        Replies replies = _GoAshore(*playing);
        replies.insert(replies.end(), labels.begin(), labels.end());
        return replies;
    }
    return requester == m_map.playerWorldId ? _SetSail(*playing) : Replies{};
}

std::vector<GateMessage> GateSea::_SetSail(const GateCharacter& playing)
{
    // The figure is hidden and the sloop shown before control passes to it, so the client already
    // knows the actor that becomes its main character. Sailing and landing draw on the same
    // serial, which rises by one at each switch.
    m_atSea = true;
    return {ActorDestroyMessage(m_map.playerWorldId, kHideOnly),
            OwnActorShownMessage(SloopActor(m_map, m_gate.Wares().sloop, playing.name, m_map.seaX, m_map.seaY)),
            MainChaMessage(m_map.playerWorldId, ++m_serial, m_map.boatWorldId)};
}

std::vector<GateMessage> GateSea::_GoAshore(const GateCharacter& playing)
{
    m_atSea = false;
    // Landing ends an open trade, so after sailing again an offer or a confirmation is ignored
    // until a new trade is opened. The offer itself may stay, because _OpenTrade clears it.
    m_trading = false;
    const GateActor human = PlayerActor(m_map, playing, m_map.shoreX, m_map.shoreY);
    return {ActorDestroyMessage(m_map.boatWorldId, kHideOnly), OwnActorShownMessage(human),
            MainChaMessage(m_map.boatWorldId, ++m_serial, m_map.playerWorldId)};
}

std::vector<GateMessage> GateSea::_OpenTrade()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_trading = true;
    // Opening starts from an empty table, even if an earlier trade was left without a cancel or a
    // confirmation.
    m_offer.clear();
    Replies replies{TradeMessage(CMD_SC_TRADE_START).Byte(kShipTrade).Long(m_map.boatWorldId).Long(m_shipAtSea)};
    for (size_t cell = 0; cell < m_ternHold.size(); ++cell) {
        const GateItem& item = m_ternHold[cell];
        // Tern's goods lie in the trade window at the same index as in the hold, so one number
        // serves as both cells.
        const auto at = static_cast<uint8_t>(cell);
        replies.push_back(TradeItemMessage(m_shipAtSea, item.id, at, at, static_cast<uint8_t>(item.num)));
    }
    // The ship validates at once, since its side is always its whole hold and does not depend on
    // what the player offers.
    replies.push_back(TradeMessage(CMD_SC_TRADE_VALIDATE).Long(m_shipAtSea));
    return replies;
}

std::vector<GateMessage> GateSea::_Offer(GatePacket& packet)
{
    // The kind and the partner were checked on a copy by the handler and are skipped here.
    packet.Byte();
    packet.Long();
    const uint8_t operation = packet.Byte();
    const uint8_t tradeCell = packet.Byte();
    const uint8_t holdCell = packet.Byte();
    const uint8_t count = packet.Byte();
    // Without a bag the item is empty with id 0, which the check for an added item below refuses.
    const GateItem item = m_bag ? m_bag->Item(m_map.boatWorldId, holdCell) : GateItem{};
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_trading)
        return {};
    if (operation == kOperationRemove) {
        const auto offered = m_offer.find(tradeCell);
        if (offered == m_offer.end())
            return {};
        // The hold cell in the answer comes from the stored offer, not from the request, so the
        // client frees the cell the item was really offered from.
        const uint8_t fromCell = offered->second.first;
        m_offer.erase(offered);
        return {TradeMessage(CMD_SC_TRADE_ITEM)
                    .Long(m_map.boatWorldId)
                    .Byte(kOperationRemove)
                    .Byte(fromCell)
                    .Byte(tradeCell)
                    .Byte(0)};
    }
    // A hold cell may be offered only once. Otherwise a stack of 5 could lie in two trade cells
    // and be offered as 10.
    const bool cellOffered = std::any_of(m_offer.begin(), m_offer.end(),
                                         [holdCell](const auto& offer) { return offer.second.first == holdCell; });
    // With 5 in the cell, counts of 1 to 5 pass and 0 or 6 are refused. A trade cell in use must
    // be emptied before it takes another offer.
    if (operation != kOperationAdd || item.id == 0 || count < 1 || count > item.num || m_offer.count(tradeCell) ||
        cellOffered)
        return {};
    // Only the offer is noted here; the item stays in the bag until _Conclude takes it.
    m_offer[tradeCell] = {holdCell, {item.id, static_cast<int16_t>(count), item.licence}};
    return {TradeItemMessage(m_map.boatWorldId, item.id, holdCell, tradeCell, count)};
}

// The player's offer leaves the sloop's hold for Tern's, and Tern's cargo
// fills the sloop's free cells; nothing moves when the hold lacks the room.
std::vector<GateMessage> GateSea::_Conclude()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_trading)
        return {};
    // Cleared before anything moves, so a repeated confirmation finds no open trade and cannot
    // move the goods twice.
    m_trading = false;
    Replies replies{TradeMessage(CMD_SC_TRADE_CONFIRM).Long(m_map.boatWorldId),
                    TradeMessage(CMD_SC_TRADE_CONFIRM).Long(m_shipAtSea)};
    // Moves the offer into a local copy and leaves the member empty on every way out, failures
    // included.
    const std::map<uint8_t, std::pair<uint8_t, GateItem>> offer = std::exchange(m_offer, {});
    if (!m_bag) {
        replies.push_back(TradeMessage(CMD_SC_TRADE_RESULT).Byte(kTradeFailed));
        return replies;
    }
    // What leaves the hold makes room for Tern's cargo; without the room it
    // goes back where it lay.
    std::vector<std::pair<uint8_t, GateItem>> given;
    // Each item is kept with the cell it came from, so that it can be put back there. An offer of
    // which nothing could be taken is left out.
    for (const auto& [tradeCell, offered] : offer)
        if (const GateItem taken = m_bag->Take(m_map.boatWorldId, offered.first, offered.second.num); taken.id != 0)
            given.emplace_back(offered.first, taken);
    // Counted after the offer has left the hold: with two cells free and a third emptied by the
    // offer, three items from Tern fit.
    if (_FreeHoldCells() < static_cast<int>(m_ternHold.size())) {
        for (const auto& [cell, item] : given)
            m_bag->Give(m_map.boatWorldId, cell, item);
        replies.push_back(TradeMessage(CMD_SC_TRADE_RESULT).Byte(kTradeFailed));
        return replies;
    }
    // Walks the cells upwards and always places the first item left. The item is erased only once
    // the bag has accepted it, so a refusal leaves it in Tern's hold to be tried at the next free
    // cell.
    for (int cell = 0; cell < GateBag::kDefaultCells && !m_ternHold.empty(); ++cell)
        if (m_bag->Item(m_map.boatWorldId, cell).id == 0 && m_bag->Give(m_map.boatWorldId, cell, m_ternHold.front()))
            m_ternHold.erase(m_ternHold.begin());
    // Added only after Tern's cargo has been placed; earlier, the loop above could hand the player
    // his own goods back. They are now Tern's cargo and will be offered in the next trade.
    for (const auto& [cell, item] : given)
        m_ternHold.push_back(item);
    replies.push_back(TradeMessage(CMD_SC_TRADE_RESULT).Byte(kTradeSucceeded));
    if (std::optional<GateMessage> changes = m_bag->ChangesMessage(m_map.boatWorldId))
        replies.push_back(*changes);
    return replies;
}

// Uses the bag without a null test, so it may be called only where one is known to exist, as in
// _Conclude. It counts the same cells that the loop there fills.
int GateSea::_FreeHoldCells()
{
    int freeCells = 0;
    for (int cell = 0; cell < GateBag::kDefaultCells; ++cell)
        freeCells += m_bag->Item(m_map.boatWorldId, cell).id == 0 ? 1 : 0;
    return freeCells;
}

std::vector<GateMessage> GateSea::_Cancel()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_trading = false;
    // Dropping the notes is enough, because the offered items never left the sloop's hold.
    m_offer.clear();
    return {TradeMessage(CMD_SC_TRADE_CANCEL).Long(m_map.boatWorldId)};
}

} // namespace gixgate
