#include "tools/gate/GateNpc.h"

#include "tools/gate/Gate.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GateShip.h"

#include <iterator>
#include <memory>
#include <mutex>

namespace gixgate {

namespace {

constexpr uint16_t kNpcTalk = 801;
constexpr uint16_t kNpcFunctions = 802;
constexpr uint16_t kNpcClose = 803;
constexpr uint16_t kNpcGoods = 805;
constexpr uint16_t kNpcTradeResult = 806;
constexpr uint16_t kNpcGoodsUpdate = 807;
constexpr uint16_t kNpcMark = 825;
constexpr uint16_t kMissionNotice = 826;
constexpr uint16_t kNpcText = 804;
constexpr uint16_t kMissionPage = 827;
constexpr uint16_t kMisLogList = 828;
constexpr uint16_t kMisLogInfo = 829;
constexpr uint16_t kMisLogState = 830;
constexpr uint16_t kMisLogClear = 831;
constexpr uint16_t kMisLogAdd = 832;
constexpr uint16_t kNpcRequest = 301;
constexpr uint16_t kSubTalk = 302;
constexpr uint16_t kSubFunction = 303;
constexpr uint16_t kSubMission = 322;
constexpr uint16_t kNpcItem = 308;
constexpr uint16_t kAskMisLogInfo = 326;
constexpr uint16_t kAskMisLogClear = 327;
constexpr uint8_t kNeedText = 5;
constexpr uint8_t kNumberNotice = 2;
constexpr uint8_t kSeaTrade = 2;
constexpr uint8_t kShop = 1;
constexpr uint8_t kOffer = 6;
constexpr uint8_t kHandIn = 7;
constexpr uint8_t kNotYet = 8;
constexpr uint8_t kMissionSelect = 4;
constexpr uint8_t kMarkNone = 0;
constexpr uint8_t kMarkYellow = 2;
constexpr uint8_t kRowOffer = 1;
constexpr uint8_t kRowHandIn = 2;
constexpr uint16_t kLetterMission = 1;
constexpr uint8_t kBourseBuy = 2;
constexpr uint8_t kBourseSell = 3;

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
        {"@Harbour shop http://127.0.0.1/shop", "Open my storage", "Tell me about the sea", "Buy goods",
         "Trade cargo", "Build a ship", "Forge", "Make equipment"},
        {{"A Letter for the Harbour Master", 1}, {"The Lighthouse Keeper", 2}, {"Crabs on the Pier", 4}},
    };
    return page;
}

const GateGoodsPages& SampleShop()
{
    static const GateGoodsPages shop = {{{0, {}}, {1, {{1}, {2554}}}, {2, {{2}}}}};
    return shop;
}

const GateGoodsPages& SampleSeaTrade()
{
    static const GateGoodsPages trade = {{{0, {{2, 20, 15, 1}}}, {1, {{3, 5, 40, 10}}}}};
    return trade;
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

GateMessage NpcTalkText(uint32_t npcId, const std::string& text)
{
    return GateMessage(kNpcTalk).Long(npcId).Byte(0).String(text);
}

GateMessage NpcTalkClose(uint32_t npcId) { return GateMessage(kNpcClose).Long(npcId); }

GateMessage NpcGoods(uint16_t cmd, uint32_t npcId, uint8_t kind, uint32_t boatId, const GateGoodsPages& goods)
{
    GateMessage message(cmd);
    message.Long(npcId).Byte(kind).Long(boatId).Byte(static_cast<uint8_t>(goods.pages.size()));
    for (const auto& [index, entries] : goods.pages) {
        message.Byte(index).Byte(static_cast<uint8_t>(entries.size()));
        for (const GateGoods& entry : entries) {
            message.Short(entry.itemId);
            if (kind == kSeaTrade)
                message.Short(entry.amount).Long(entry.price).Byte(entry.level);
        }
    }
    return message;
}

GateMessage NpcGoodsUpdate(uint32_t npcId, uint8_t list, uint8_t index, const GateGoods& goods)
{
    return GateMessage(kNpcGoodsUpdate)
        .Long(npcId)
        .Byte(list)
        .Byte(index)
        .Short(goods.itemId)
        .Short(goods.amount)
        .Long(goods.price);
}

GateMessage NpcMark(uint32_t worldId, uint8_t flags) { return GateMessage(kNpcMark).Long(worldId).Byte(flags); }

GateMessage MissionNotice(uint8_t kind, uint16_t value1, uint16_t value2, uint16_t value3)
{
    return GateMessage(kMissionNotice).Byte(kind).Short(value1).Short(value2).Short(value3);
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
GateMessage MisLogAdd(uint16_t id, uint8_t state) { return GateMessage(kMisLogAdd).Short(id).Byte(state); }
GateMessage MisLogState(uint16_t id, uint8_t state) { return GateMessage(kMisLogState).Short(id).Byte(state); }

namespace {

using Replies = std::vector<GateMessage>;

// What the sample NPC remembers of the player: whether the letter was
// accepted, and the mission page shown last.
class NpcTalk {
public:
    Replies Request(GatePacket& packet)
    {
        const uint32_t npcId = packet.Long();
        switch (packet.Short()) {
        case kSubTalk: return {NpcTalkPage(_Page(npcId))};
        case kSubFunction: {
            packet.Byte();
            return _Function(npcId, packet.Byte());
        }
        case kSubMission: return _Mission(npcId, packet);
        default: return {};
        }
    }

    Replies Item(GatePacket& packet)
    {
        const uint32_t npcId = packet.Long();
        packet.Short();
        const uint8_t operation = packet.Byte();
        if (operation != kBourseBuy && operation != kBourseSell)
            return {GateMessage(kNpcTradeResult).Byte(operation).Byte(0).Byte(0).Short(0).Long(0)};
        const uint8_t list = operation == kBourseBuy ? 0 : 1;
        GateGoods goods = SampleSeaTrade().pages[list].second.front();
        goods.amount = static_cast<uint16_t>(goods.amount - 1);
        return {NpcGoodsUpdate(npcId, list, 0, goods)};
    }

private:
    GateNpcPage _Page(uint32_t npcId)
    {
        GateNpcPage page = SampleNpcPage();
        page.npcId = npcId;
        std::lock_guard<std::mutex> hold(m_lock);
        page.missions.front().second = m_bLetterAccepted ? kRowHandIn : kRowOffer;
        return page;
    }

    static Replies _Function(uint32_t npcId, uint8_t row)
    {
        switch (row) {
        case 1: return {NpcTalkText(npcId, "Your hull is sound, captain.")};
        case 2: return {NpcTalkText(npcId, "The sea is wide and the wind is kind today.")};
        case 3: return {NpcGoods(kNpcGoods, npcId, kShop, 0, SampleShop())};
        case 4: return {NpcGoods(kNpcGoods, npcId, kSeaTrade, GateMap{}.boatWorldId, SampleSeaTrade())};
        case 5: return {ShipFormOpen(SampleBoatInfo())};
        case 6: return {ForgeOpen()};
        case 7: return {MakeEquipOpen()};
        default: return {};
        }
    }

    Replies _Mission(uint32_t npcId, GatePacket& packet)
    {
        const uint8_t operation = packet.Byte();
        std::lock_guard<std::mutex> hold(m_lock);
        if (operation == kMissionSelect)
            return _Select(npcId, packet.Byte());
        if (operation == kOffer && m_byShownKind == kOffer) {
            m_bLetterAccepted = true;
            m_byShownKind = 0;
            return {MisLogAdd(kLetterMission, 0), NpcTalkClose(npcId), NpcMark(npcId, kMarkYellow)};
        }
        if (operation == kHandIn && m_byShownKind == kHandIn && m_wShownMission == kLetterMission) {
            m_bLetterAccepted = false;
            m_byShownKind = 0;
            return {MisLogClear(kLetterMission), MissionNotice(1, kLetterMission, 1, 1), NpcMark(npcId, kMarkNone)};
        }
        return {};
    }

    // Under the lock: the page of the mission row.
    Replies _Select(uint32_t npcId, uint8_t row)
    {
        static constexpr uint8_t kRowKinds[] = {kOffer, kHandIn, kNotYet};
        if (row >= std::size(kRowKinds))
            return {};
        m_wShownMission = static_cast<uint16_t>(row + 1);
        m_byShownKind = row == 0 && m_bLetterAccepted ? kHandIn : kRowKinds[row];
        return {MissionPage(m_byShownKind, npcId, *FindSampleMission(m_wShownMission))};
    }

    std::mutex m_lock;
    bool m_bLetterAccepted = false;
    uint16_t m_wShownMission = 0;
    uint8_t m_byShownKind = 0;
};

} // namespace

void InstallNpcHandlers(Gate& gate)
{
    auto talk = std::make_shared<NpcTalk>();
    gate.OnCommand(kNpcRequest, [talk](GatePacket& packet) { return talk->Request(packet); });
    gate.OnCommand(kNpcItem, [talk](GatePacket& packet) { return talk->Item(packet); });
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
