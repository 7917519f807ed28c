#include "tools/gate/GateNpc.h"

#include "tools/gate/Gate.h"
#include "tools/gate/GateBag.h"
#include "net/NetCommands.h"
#include "tools/gate/GateGroup.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GateShip.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace gixgate {

namespace {

constexpr uint8_t kLogInProgress = 0;
constexpr uint8_t kLogReady = 1;
constexpr uint8_t kNeedText = 5;
constexpr uint8_t kNumberNotice = 2;
// A mission's count of a monster: "Quest progress", shown as it dies.
constexpr uint8_t kMonsterNotice = 2;
constexpr uint8_t kSeaTrade = 2;
constexpr uint8_t kShop = 1;
constexpr uint8_t kOffer = 6;
constexpr uint8_t kHandIn = 7;
constexpr uint8_t kNotYet = 8;
constexpr uint8_t kMissionSelect = 4;
constexpr uint8_t kMarkNone = 0;
constexpr uint8_t kMarkYellow = 2;
// The talk page's mission rows: on offer ("!"), under way (a grey "?") and
// ready to hand in (a gold "?").
constexpr uint8_t kRowOffer = 1;
constexpr uint8_t kRowUnderWay = 2;
constexpr uint8_t kRowHandIn = 4;
constexpr uint16_t kLetterMission = 1;
constexpr uint16_t kLighthouseMission = 2;
constexpr uint16_t kWolfMission = 3;
constexpr uint8_t kNeedItem = 0;
constexpr uint8_t kNeedHunt = 1;
constexpr uint8_t kPrizeItem = 0;
constexpr uint8_t kPrizeMoney = 1;
constexpr uint16_t kLighthouseItem = 2;
// The sealed letter the first mission carries from its acceptance to its
// hand-in.
constexpr int16_t kSealedLetter = 4;
constexpr uint16_t kLighthousePrize = 2554;
constexpr uint16_t kForestWolf = 103;
constexpr uint16_t kLighthouseApples = 3;
// A reward item comes as a plain bag update.
constexpr uint8_t kBagChanged = 1;
constexpr uint8_t kBourseBuy = 2;
constexpr uint8_t kBourseSell = 3;

GateMessage NoRoomForTheReward()
{
    return GateMessage(CMD_SC_SYSTEM_TEXT).String("The bag has no room for the reward");
}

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
        {"@Harbour shop http://127.0.0.1/shop", "Open my storage", "The guilds of the harbour", "Buy goods",
         "Trade cargo", "Build a ship", "Forge", "Make equipment"},
        {{"A Letter for the Harbour Master", kRowOffer}, {"The Lighthouse Keeper", kRowHandIn}, {"Wolves at the Edge of Town", kRowUnderWay}},
    };
    return page;
}

const GateGoodsPages& SampleShop()
{
    static const GateGoodsPages shop = {{{0, {{1}}}, {1, {{2554}}}, {2, {{2}}}}};
    return shop;
}

const GateGoodsPages& SampleSeaTrade()
{
    static const GateGoodsPages trade = {{{0, {{2, 20, 15, 1}}}, {1, {{3501, 20, 35, 1}, {3, 5, 40, 1}}}}};
    return trade;
}

const std::vector<GateMission>& SampleMissions()
{
    static const std::vector<GateMission> missions = {
        {kLetterMission, "A Letter for the Harbour Master",
         "Carry the <bsealed letter> to the harbour master, who keeps the harbour.",
         {{kNeedText, 0, 0, 0, "Hand the letter to the harbour master"}}, 1, {{kPrizeMoney, 200, 0}}},
        {kLighthouseMission, "The Lighthouse Keeper", "The lighthouse keeper is hungry: bring him <b3 apples>. When you hand "
         "them in, choose your reward.",
         {{kNeedItem, kLighthouseItem, kLighthouseApples, kLighthouseApples, ""}}, 0, {{kPrizeMoney, 300, 0}, {kPrizeItem, kLighthousePrize, 1}}},
        {kWolfMission, "Wolves at the Edge of Town", "Drive the forest wolf away from the town.",
         {{kNeedHunt, kForestWolf, 1, 0, ""}}, 1, {{kPrizeMoney, 100, 0}}},
        {4, "Salt for the North Quay", "Bring salt to the north quay.", {{kNeedItem, kLighthouseItem, 10, 0, ""}}, 1, {{3, 20, 0}}},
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
    GateMessage message(CMD_SC_NPC_FUNCTIONS);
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
    return GateMessage(CMD_SC_NPC_TALK).Long(npcId).Byte(0).String(text);
}

GateMessage NpcTalkClose(uint32_t npcId) { return GateMessage(CMD_SC_NPC_CLOSE).Long(npcId); }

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
    return GateMessage(CMD_SC_NPC_TRADE_ITEM_UPDATE)
        .Long(npcId)
        .Byte(list)
        .Byte(index)
        .Short(goods.itemId)
        .Short(goods.amount)
        .Long(goods.price);
}

GateMessage NpcMark(uint32_t worldId, uint8_t flags)
{
    return GateMessage(CMD_SC_NPC_STATE_CHANGE).Long(worldId).Byte(flags);
}

GateMessage MissionNotice(uint8_t kind, uint16_t value1, uint16_t value2, uint16_t value3)
{
    return GateMessage(CMD_SC_MISSION_TRIGGER).Byte(kind).Short(value1).Short(value2).Short(value3);
}

GateMessage NpcNotice(uint8_t kind, const std::string& text, uint16_t value)
{
    GateMessage message(CMD_SC_NPC_TEXT);
    message.Byte(kind);
    if (kind == kNumberNotice)
        message.Short(value);
    else
        message.String(text);
    return message;
}

GateMessage MissionPage(uint8_t kind, uint32_t npcId, const GateMission& mission)
{
    GateMessage message(CMD_SC_MISSION_PAGE);
    message.Byte(kind).Long(npcId).String(mission.name);
    PutMissionBody(message, mission);
    return message;
}

GateMessage MisLogList(const std::vector<std::pair<uint16_t, uint8_t>>& entries)
{
    GateMessage message(CMD_SC_MISLOG_LIST);
    message.Byte(static_cast<uint8_t>(entries.size()));
    for (const auto& [id, state] : entries)
        message.Short(id).Byte(state);
    return message;
}

GateMessage MisLogInfo(const GateMission& mission)
{
    GateMessage message(CMD_SC_MISLOG_INFO);
    message.Short(mission.id).String(mission.name);
    PutMissionBody(message, mission);
    return message;
}

GateMessage MisLogClear(uint16_t id) { return GateMessage(CMD_SC_MISLOG_CLEAR).Short(id); }
GateMessage MisLogAdd(uint16_t id, uint8_t state) { return GateMessage(CMD_SC_MISLOG_ADD).Short(id).Byte(state); }
GateMessage MisLogState(uint16_t id, uint8_t state) { return GateMessage(CMD_SC_MISLOG_STATE).Short(id).Byte(state); }

namespace {

using Replies = std::vector<GateMessage>;

// What the sample NPC remembers of each character (the letter offered,
// accepted or handed in, the lighthouse keeper fed), and the missions of the
// rows and the page shown last. The lighthouse keeper's apples are counted
// in the player's bag, so the page, the row and the hand-in agree with it;
// the sealed letter is in the bag from the acceptance to the hand-in.
class NpcTalk {
public:
    explicit NpcTalk(Gate& gate) : m_gate(gate) {}

    Replies Request(GatePacket& packet)
    {
        const uint32_t npcId = packet.Long();
        switch (packet.Short()) {
        case CMD_CS_NPC_SUB_TALK: return {NpcTalkPage(_Page(npcId))};
        case CMD_CS_NPC_SUB_FUNCTION: {
            packet.Byte();
            return _Function(npcId, packet.Byte());
        }
        case CMD_CS_NPC_SUB_MISSION: return _Mission(npcId, packet);
        default: return {};
        }
    }

    Replies Item(GatePacket& packet)
    {
        packet.Long();
        packet.Short();
        const uint8_t operation = packet.Byte();
        // The sea market's trades are the shop's (GateShop.h).
        if (operation == kBourseBuy || operation == kBourseSell)
            return {};
        return {GateMessage(CMD_SC_NPC_TRADE_RESULT).Byte(operation).Byte(0).Byte(0).Short(0).Long(0)};
    }

    // The log's entries as a begin play lists them: the missions taken and
    // not yet handed in, each in progress.
    std::vector<std::pair<uint16_t, uint8_t>> LogEntries()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<std::pair<uint16_t, uint8_t>> entries;
        if (!_Mine().lighthouseFed && !_Mine().offeredAgain.contains(kLighthouseMission))
            entries.push_back({kLighthouseMission, kLogInProgress});
        if (!_Mine().offeredAgain.contains(kWolfMission) && !_Mine().wolvesDriven)
            entries.push_back({kWolfMission, _WolvesReady() ? kLogReady : kLogInProgress});
        if (_Mine().letter == Letter::kAccepted)
            entries.push_back({kLetterMission, kLogInProgress});
        return entries;
    }

    // A mission abandoned in the log leaves it and is offered again, the
    // letter without the keeper's mark; nothing for one the log cannot hold.
    Replies Abandon(uint16_t id)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (id == kLetterMission && _Mine().letter == Letter::kAccepted) {
            _Mine().letter = Letter::kOffered;
            Replies replies{MisLogClear(id), NpcMark(_Mine().letterNpc, kMarkNone)};
            if (std::optional<GateMessage> taken = _TakeTheLetter())
                replies.insert(replies.begin(), *taken);
            return replies;
        }
        const bool taken =
            (id == kLighthouseMission && !_Mine().lighthouseFed) || (id == kWolfMission && !_Mine().wolvesDriven);
        if (!taken || !_Mine().offeredAgain.insert(id).second)
            return {};
        // The hunt starts again from nothing when the mission is taken
        // anew.
        if (id == kWolfMission)
            _Mine().wolvesKilled = 0;
        return {MisLogClear(id)};
    }

    // The mission as the player's state has it now; null for an unknown id.
    std::optional<GateMission> Mission(uint16_t id)
    {
        const GateMission* sample = FindSampleMission(id);
        if (!sample)
            return std::nullopt;
        GateMission mission = *sample;
        if (id == kLighthouseMission)
            mission.needs.front().current = static_cast<uint8_t>(std::min<int>(_Apples(), kLighthouseApples));
        if (id == kWolfMission) {
            std::lock_guard<std::mutex> hold(m_lock);
            mission.needs.front().current = static_cast<uint8_t>(_Mine().wolvesKilled);
        }
        return mission;
    }

    // A forest wolf the fight fells counts while the hunt is taken and not
    // yet done: its notice shows as it dies, and the last one needed makes
    // the mission ready to hand in.
    Replies CountKill(int32_t monsterRecord)
    {
        if (monsterRecord != kForestWolf)
            return {};
        std::lock_guard<std::mutex> hold(m_lock);
        Remembered& mine = _Mine();
        const uint16_t required = FindSampleMission(kWolfMission)->needs.front().required;
        if (mine.offeredAgain.contains(kWolfMission) || mine.wolvesDriven || mine.wolvesKilled >= required)
            return {};
        ++mine.wolvesKilled;
        Replies replies{MissionNotice(kMonsterNotice, kForestWolf, required, static_cast<uint16_t>(mine.wolvesKilled))};
        if (_WolvesReady())
            replies.push_back(MisLogState(kWolfMission, kLogReady));
        return replies;
    }

private:
    enum class Letter { kOffered, kAccepted, kDelivered };

    int _Apples()
    {
        const std::shared_ptr<GateBag> ledger = m_gate.Ledger();
        return ledger ? ledger->Count(m_gate.Player().worldId, static_cast<int16_t>(kLighthouseItem)) : 0;
    }
    bool _LighthouseReady() { return _Apples() >= kLighthouseApples; }
    // Under the lock.
    bool _WolvesReady() { return _Mine().wolvesKilled >= FindSampleMission(kWolfMission)->needs.front().required; }

    GateNpcPage _Page(uint32_t npcId)
    {
        GateNpcPage page = SampleNpcPage();
        page.npcId = npcId;
        page.missions.clear();
        const bool ready = _LighthouseReady();
        std::lock_guard<std::mutex> hold(m_lock);
        m_rows.clear();
        for (const GateMission& mission : SampleMissions()) {
            uint8_t state = kRowUnderWay;
            if (_Mine().offeredAgain.contains(mission.id))
                state = kRowOffer;
            else if (mission.id == kLetterMission && _Mine().letter != Letter::kDelivered)
                state = _Mine().letter == Letter::kOffered ? kRowOffer : kRowHandIn;
            else if (mission.id == kLighthouseMission && !_Mine().lighthouseFed)
                state = ready ? kRowHandIn : kRowUnderWay;
            else if (mission.id == kWolfMission && !_Mine().wolvesDriven)
                state = _WolvesReady() ? kRowHandIn : kRowUnderWay;
            else
                continue;
            page.missions.push_back({mission.name, state});
            m_rows.push_back(mission.id);
        }
        return page;
    }

    Replies _Function(uint32_t npcId, uint8_t row)
    {
        switch (row) {
        case 1: return {NpcTalkText(npcId, "Your hull is sound, captain.")};
        case 2: return m_gate.GuildListAndBoard();
        case 3: return {NpcGoods(CMD_SC_NPC_TRADE_PAGE, npcId, kShop, 0, SampleShop())};
        case 5: return {ShipFormOpen(SampleBoatInfo())};
        case 6: return {ForgeOpen()};
        case 7: return {MakeEquipOpen()};
        default: return {};
        }
    }

    Replies _Mission(uint32_t npcId, GatePacket& packet)
    {
        const uint8_t operation = packet.Byte();
        const uint8_t choice = packet.Byte();
        if (operation == kMissionSelect)
            return _Select(npcId, choice);
        uint16_t shown = 0;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (operation != m_byShownKind)
                return {};
            m_byShownKind = 0;
            shown = m_wShownMission;
            if (operation == kOffer && shown == kLetterMission && _Mine().letter == Letter::kOffered)
                return _AcceptTheLetter(npcId);
            if (operation == kOffer && _Mine().offeredAgain.erase(shown) > 0)
                return {MisLogAdd(shown, kLogInProgress), NpcTalkClose(npcId)};
            if (operation != kHandIn)
                return {};
        }
        if (shown == kLetterMission)
            return _DeliverLetter(npcId);
        if (shown == kLighthouseMission)
            return _FeedTheLighthouse(choice);
        if (shown == kWolfMission)
            return _ReportTheWolves();
        return {};
    }

    // Under the lock: the sealed letter comes into the bag with the
    // mission; without room for it the mission stays on offer.
    Replies _AcceptTheLetter(uint32_t npcId)
    {
        const std::shared_ptr<GateBag> ledger = m_gate.Ledger();
        if (!ledger)
            return {};
        Replies replies;
        if (ledger->Count(m_gate.Player().worldId, kSealedLetter) == 0) {
            std::optional<GateMessage> gained =
                ledger->Gain(m_gate.Player().worldId, {kSealedLetter, 1, false}, kBagChanged);
            if (!gained)
                return {GateMessage(CMD_SC_SYSTEM_TEXT).String("The bag has no room for the letter")};
            replies.push_back(*gained);
        }
        _Mine().letter = Letter::kAccepted;
        _Mine().letterNpc = npcId;
        replies.insert(replies.end(),
                       {MisLogAdd(kLetterMission, kLogInProgress), NpcTalkClose(npcId), NpcMark(npcId, kMarkYellow)});
        return replies;
    }

    // The letter leaves the bag: its bag update; nothing without it.
    std::optional<GateMessage> _TakeTheLetter()
    {
        const std::shared_ptr<GateBag> ledger = m_gate.Ledger();
        return ledger ? ledger->TakeItems(m_gate.Player().worldId, kSealedLetter, 1) : std::nullopt;
    }

    // The letter handed over earns the reward; nothing while the bag lacks
    // it.
    Replies _DeliverLetter(uint32_t npcId)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (_Mine().letter != Letter::kAccepted)
                return {};
        }
        if (!_HasRoomForTheReward(*FindSampleMission(kLetterMission), 0))
            return {NoRoomForTheReward()};
        std::optional<GateMessage> taken = _TakeTheLetter();
        if (!taken)
            return {};
        {
            std::lock_guard<std::mutex> hold(m_lock);
            _Mine().letter = Letter::kDelivered;
        }
        Replies replies{*taken, MisLogClear(kLetterMission), NpcMark(npcId, kMarkNone)};
        return _Reward(*FindSampleMission(kLetterMission), 0, std::move(replies));
    }

    // The apples leave the bag and the chosen reward comes; nothing while
    // the bag holds too few.
    Replies _FeedTheLighthouse(uint8_t choice)
    {
        const GateMission& mission = *FindSampleMission(kLighthouseMission);
        const std::shared_ptr<GateBag> ledger = m_gate.Ledger();
        if (!ledger || choice >= mission.prizes.size())
            return {};
        if (!_HasRoomForTheReward(mission, choice))
            return {NoRoomForTheReward()};
        std::optional<GateMessage> taken =
            ledger->TakeItems(m_gate.Player().worldId, static_cast<int16_t>(kLighthouseItem), kLighthouseApples);
        if (!taken)
            return {};
        {
            std::lock_guard<std::mutex> hold(m_lock);
            _Mine().lighthouseFed = true;
        }
        return _Reward(mission, choice, {*taken, MisLogClear(kLighthouseMission)});
    }

    // The hunt reported earns the reward; nothing before it is done.
    Replies _ReportTheWolves()
    {
        if (!_HasRoomForTheReward(*FindSampleMission(kWolfMission), 0))
            return {NoRoomForTheReward()};
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (_Mine().wolvesDriven || !_WolvesReady())
                return {};
            _Mine().wolvesDriven = true;
        }
        return _Reward(*FindSampleMission(kWolfMission), 0, {MisLogClear(kWolfMission)});
    }

    // A hand-in takes nothing while an item it rewards with would find no
    // cell in the bag, so that nothing handed in is lost.
    bool _HasRoomForTheReward(const GateMission& mission, uint8_t choice)
    {
        const std::shared_ptr<GateBag> ledger = m_gate.Ledger();
        for (size_t i = 0; i < mission.prizes.size() && ledger; ++i)
            if ((mission.prizeSelect == 1 || i == choice) && mission.prizes[i].kind == kPrizeItem &&
                !ledger->HasFreeCell(m_gate.Player().worldId))
                return false;
        return true;
    }

    // The reward of that index, or all of them when the mission gives all,
    // joins the replies, and the mission is announced done by its name.
    Replies _Reward(const GateMission& mission, uint8_t choice, Replies replies)
    {
        const std::shared_ptr<GateBag> ledger = m_gate.Ledger();
        for (size_t i = 0; i < mission.prizes.size() && ledger; ++i) {
            if (mission.prizeSelect != 1 && i != choice)
                continue;
            const GateMisPrize& prize = mission.prizes[i];
            if (prize.kind == kPrizeMoney)
                replies.push_back(ledger->Earn(prize.param1));
            else if (prize.kind == kPrizeItem)
                if (std::optional<GateMessage> gained = ledger->Gain(
                        m_gate.Player().worldId,
                        {static_cast<int16_t>(prize.param1), static_cast<int16_t>(prize.param2), false}, kBagChanged))
                    replies.push_back(*gained);
        }
        replies.push_back(GateMessage(CMD_SC_SYSTEM_TEXT).String("Mission done: " + mission.name));
        return replies;
    }

    // The page of the mission row.
    Replies _Select(uint32_t npcId, uint8_t row)
    {
        const bool ready = _LighthouseReady();
        uint16_t shown = 0;
        uint8_t kind = kNotYet;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (row >= m_rows.size())
                return {};
            shown = m_rows[row];
            if ((shown == kLetterMission && _Mine().letter == Letter::kDelivered) ||
                (shown == kLighthouseMission && _Mine().lighthouseFed) ||
                (shown == kWolfMission && _Mine().wolvesDriven))
                return {};
            if (_Mine().offeredAgain.contains(shown))
                kind = kOffer;
            else if (shown == kLetterMission)
                kind = _Mine().letter == Letter::kOffered ? kOffer : kHandIn;
            else if (shown == kLighthouseMission)
                kind = ready ? kHandIn : kNotYet;
            else if (shown == kWolfMission)
                kind = _WolvesReady() ? kHandIn : kNotYet;
            m_wShownMission = shown;
            m_byShownKind = kind;
        }
        // The offer lists the rewards; the choice among them comes with the
        // hand-in, whose page lets the player pick one.
        GateMission mission = *Mission(shown);
        if (kind == kOffer)
            mission.prizeSelect = 1;
        return {MissionPage(kind, npcId, mission)};
    }

    Gate& m_gate;
    std::mutex m_lock;
    // What the NPC remembers of one character: the letter offered, accepted
    // or handed in, the lighthouse keeper fed, the wolves felled and the
    // hunt reported, the taken missions the player abandoned, on offer
    // again.
    struct Remembered {
        Letter letter = Letter::kOffered;
        bool lighthouseFed = false;
        int wolvesKilled = 0;
        bool wolvesDriven = false;
        uint32_t letterNpc = 0;
        std::set<uint16_t> offeredAgain;
    };
    // Under the lock: what it remembers of the character playing.
    Remembered& _Mine()
    {
        return m_remembered[m_gate.Player().name];
    }
    std::map<std::string, Remembered> m_remembered;
    std::vector<uint16_t> m_rows;
    uint16_t m_wShownMission = 0;
    uint8_t m_byShownKind = 0;
};

} // namespace

void InstallNpcHandlers(Gate& gate)
{
    auto talk = std::make_shared<NpcTalk>(gate);
    gate.Serve(CMD_CS_NPC_REQUEST, GateStep::kNpc, [talk](GatePacket& packet) { return talk->Request(packet); });
    gate.Serve(CMD_CS_NPC_ITEM, GateStep::kNpc, [talk](GatePacket& packet) { return talk->Item(packet); });
    // The log lists the missions taken whenever a character enters play.
    gate.Join(CMD_CS_BEGIN_PLAY, GateStep::kNpc, [talk](GatePacket&, GateTurn& turn) {
        if (turn.entered)
            turn.Add({MisLogList(talk->LogEntries())});
    });
    gate.Join(CMD_CS_BEGIN_ACTION, GateStep::kNpc, [talk](GatePacket&, GateTurn& turn) {
        if (turn.monsterFelled)
            turn.Add(talk->CountKill(*turn.monsterFelled));
    });
    gate.Serve(CMD_CS_MISLOG_INFO, GateStep::kNpc, [talk](GatePacket& packet) {
        const std::optional<GateMission> mission = talk->Mission(packet.Short());
        return mission ? std::vector<GateMessage>{MisLogInfo(*mission)} : std::vector<GateMessage>{};
    });
    gate.Serve(CMD_CS_MISLOG_CLEAR, GateStep::kNpc, [talk](GatePacket& packet) {
        const uint16_t id = packet.Short();
        return packet.IsShort() ? std::vector<GateMessage>{} : talk->Abandon(id);
    });
}

} // namespace gixgate
