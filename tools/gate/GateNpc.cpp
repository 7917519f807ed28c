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
constexpr uint8_t kTextNotice = 0;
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
// A reward item comes as a plain bag update.
constexpr uint8_t kBagChanged = 1;
constexpr uint8_t kBourseBuy = 2;
constexpr uint8_t kBourseSell = 3;

// The mission body after its header: objectives, rewards, description.
void PutMissionBody(GateMessage& message, const GateMission& mission)
{
    message.Byte(static_cast<uint8_t>(mission.needs.size()));
    for (const GateMisNeed& need : mission.needs) {
        message.Byte(need.type);
        if (need.type == GateMisNeed::kText)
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

uint32_t GateKeeper::Price(int16_t itemId) const
{
    const auto found = prices.find(itemId);
    return found == prices.end() ? 0 : found->second;
}

const GateMission* GateKeeper::Mission(uint16_t id) const
{
    const auto found =
        std::find_if(missions.begin(), missions.end(), [id](const GateMission& mission) { return mission.id == id; });
    return found == missions.end() ? nullptr : &*found;
}

std::optional<GateOpens> GateKeeper::Opens(uint8_t row) const
{
    return row < rows.size() ? std::optional<GateOpens>(rows[row].opens) : std::nullopt;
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

// Where a character stands with a mission: on offer, taken (under way or
// ready to hand in), or handed in.
enum class MissionStage { kOffered, kTaken, kDone };

// A delivery waits to be offered; an errand and a hunt are taken from the
// start; a story is never offered nor taken.
MissionStage FirstStage(GateMissionRole role)
{
    switch (role) {
    case GateMissionRole::kDelivery: return MissionStage::kOffered;
    case GateMissionRole::kErrand:
    case GateMissionRole::kHunt: return MissionStage::kTaken;
    default: return MissionStage::kDone;
    }
}

// What the keeper remembers of each character's missions, and the missions
// of the rows and the page shown last. An errand's items are counted in the
// player's bag, so the page, the row and the hand-in agree with it; a
// delivery's item is in the bag from the acceptance to the hand-in.
class NpcTalk {
public:
    explicit NpcTalk(Gate& gate) : m_gate(gate), m_keeper(gate.Keeper()) {}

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

    // The log's entries as a begin play lists them: the missions taken from
    // the start, a hunt ready once its count is reached, then the
    // deliveries accepted.
    std::vector<std::pair<uint16_t, uint8_t>> LogEntries()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<std::pair<uint16_t, uint8_t>> entries;
        for (const bool accepted : {false, true})
            for (const GateMission& mission : m_keeper.missions)
                if ((mission.role == GateMissionRole::kDelivery) == accepted &&
                    _Progress(mission).stage == MissionStage::kTaken)
                    entries.push_back({mission.id, mission.role == GateMissionRole::kHunt && _IsReady(mission)
                                                       ? kLogReady
                                                       : kLogInProgress});
        return entries;
    }

    // A mission abandoned in the log leaves it and is offered again, a
    // delivery without its item and the keeper's mark; a hunt starts again
    // from nothing. Nothing for one the log does not hold.
    Replies Abandon(uint16_t id)
    {
        const GateMission* mission = m_keeper.Mission(id);
        std::lock_guard<std::mutex> hold(m_lock);
        if (!mission || _Progress(*mission).stage != MissionStage::kTaken)
            return {};
        Progress& progress = _Progress(*mission);
        progress.stage = MissionStage::kOffered;
        progress.felled = 0;
        if (mission->role != GateMissionRole::kDelivery)
            return {MisLogClear(id)};
        Replies replies{MisLogClear(id), NpcMark(progress.markedNpc, kMarkNone)};
        if (std::optional<GateMessage> taken = _TakeCarried(*mission))
            replies.insert(replies.begin(), *taken);
        return replies;
    }

    // The mission as the player's state has it now; null for an unknown id.
    std::optional<GateMission> Mission(uint16_t id)
    {
        const GateMission* known = m_keeper.Mission(id);
        if (!known)
            return std::nullopt;
        GateMission mission = *known;
        std::lock_guard<std::mutex> hold(m_lock);
        if (mission.role == GateMissionRole::kErrand || mission.role == GateMissionRole::kHunt)
            mission.needs.front().current = static_cast<uint8_t>(_Done(mission));
        return mission;
    }

    // A monster the fight fells counts for each hunt that names it while
    // the hunt is taken and not yet done: its notice shows as it dies, and
    // the last one needed makes the mission ready to hand in.
    Replies CountKill(uint32_t monsterId)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        Replies replies;
        for (const GateMission& mission : m_keeper.missions) {
            if (mission.role != GateMissionRole::kHunt || mission.needs.front().monsterId != monsterId)
                continue;
            const GateMisNeed& need = mission.needs.front();
            Progress& progress = _Progress(mission);
            if (progress.stage != MissionStage::kTaken || progress.felled >= need.required)
                continue;
            ++progress.felled;
            replies.push_back(
                MissionNotice(kMonsterNotice, need.id, need.required, static_cast<uint16_t>(progress.felled)));
            if (_IsReady(mission))
                replies.push_back(MisLogState(mission.id, kLogReady));
        }
        return replies;
    }

private:
    // What the keeper remembers of one mission of one character: its stage,
    // the monsters a hunt has felled, the NPC a delivery marked.
    struct Progress {
        MissionStage stage = MissionStage::kOffered;
        int felled = 0;
        uint32_t markedNpc = 0;
    };

    // Under the lock: the character's progress in the mission.
    Progress& _Progress(const GateMission& mission)
    {
        const auto [at, added] = m_progress[m_gate.Player().name].try_emplace(mission.id);
        if (added)
            at->second.stage = FirstStage(mission.role);
        return at->second;
    }

    // Under the lock: how much of an errand's or a hunt's first need is
    // done, up to what it asks: the items in the bag, the monsters felled.
    int _Done(const GateMission& mission)
    {
        const GateMisNeed& need = mission.needs.front();
        if (mission.role == GateMissionRole::kHunt)
            return _Progress(mission).felled;
        const std::shared_ptr<GateBag> ledger = m_gate.Ledger();
        const int held = ledger ? ledger->Count(m_gate.Player().worldId, static_cast<int16_t>(need.id)) : 0;
        return std::min<int>(held, need.required);
    }

    // Under the lock: a taken mission can be handed in.
    bool _IsReady(const GateMission& mission)
    {
        if (mission.role == GateMissionRole::kDelivery)
            return true;
        return mission.role != GateMissionRole::kStory && _Done(mission) >= mission.needs.front().required;
    }

    GateMessage _NoRoom(const std::string& text) const { return GateMessage(CMD_SC_SYSTEM_TEXT).String(text); }

    GateNpcPage _Page(uint32_t npcId)
    {
        GateNpcPage page = m_keeper.page;
        page.npcId = npcId;
        std::lock_guard<std::mutex> hold(m_lock);
        m_rows.clear();
        for (const GateMission& mission : m_keeper.missions) {
            const MissionStage stage = _Progress(mission).stage;
            if (stage == MissionStage::kDone)
                continue;
            const uint8_t state =
                stage == MissionStage::kOffered ? kRowOffer : (_IsReady(mission) ? kRowHandIn : kRowUnderWay);
            page.missions.push_back({mission.name, state});
            m_rows.push_back(mission.id);
        }
        return page;
    }

    Replies _Function(uint32_t npcId, uint8_t row)
    {
        const std::optional<GateOpens> opens = m_keeper.Opens(row);
        if (!opens)
            return {};
        switch (*opens) {
        case GateOpens::kStorage:
            return m_keeper.rows[row].says.empty() ? Replies{} : Replies{NpcTalkText(npcId, m_keeper.rows[row].says)};
        case GateOpens::kGuilds: return m_gate.GuildListAndBoard();
        case GateOpens::kShop: return {NpcGoods(CMD_SC_NPC_TRADE_PAGE, npcId, kShop, 0, m_keeper.shop)};
        case GateOpens::kShipBuilding: return {ShipFormOpen(ShipOfParts(m_gate.Wares().sloop))};
        case GateOpens::kForge: return {ForgeOpen()};
        case GateOpens::kMakeEquipment: return {MakeEquipOpen()};
        default: return {};
        }
    }

    Replies _Mission(uint32_t npcId, GatePacket& packet)
    {
        const uint8_t operation = packet.Byte();
        const uint8_t choice = packet.Byte();
        if (operation == kMissionSelect)
            return _Select(npcId, choice);
        const GateMission* mission = nullptr;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (operation != m_byShownKind)
                return {};
            m_byShownKind = 0;
            mission = m_keeper.Mission(m_wShownMission);
            if (!mission)
                return {};
            const MissionStage stage = _Progress(*mission).stage;
            if (operation == kOffer && stage == MissionStage::kOffered)
                return _Accept(npcId, *mission);
            if (operation != kHandIn || stage != MissionStage::kTaken)
                return {};
        }
        switch (mission->role) {
        case GateMissionRole::kDelivery: return _Deliver(npcId, *mission);
        case GateMissionRole::kErrand: return _BringItems(*mission, choice);
        case GateMissionRole::kHunt: return _ReportTheHunt(*mission);
        default: return {};
        }
    }

    // Under the lock: the mission joins the log. A delivery's item comes
    // into the bag with it, and the NPC is marked; without room for the
    // item the mission stays on offer.
    Replies _Accept(uint32_t npcId, const GateMission& mission)
    {
        Progress& progress = _Progress(mission);
        if (mission.role != GateMissionRole::kDelivery) {
            progress.stage = MissionStage::kTaken;
            return {MisLogAdd(mission.id, kLogInProgress), NpcTalkClose(npcId)};
        }
        const std::shared_ptr<GateBag> ledger = m_gate.Ledger();
        if (!ledger)
            return {};
        Replies replies;
        if (ledger->Count(m_gate.Player().worldId, mission.carried) == 0) {
            std::optional<GateMessage> gained =
                ledger->Gain(m_gate.Player().worldId, {mission.carried, 1, false}, kBagChanged);
            if (!gained)
                return {_NoRoom(m_keeper.noRoomForCarried)};
            replies.push_back(*gained);
        }
        progress.stage = MissionStage::kTaken;
        progress.markedNpc = npcId;
        replies.insert(replies.end(),
                       {MisLogAdd(mission.id, kLogInProgress), NpcTalkClose(npcId), NpcMark(npcId, kMarkYellow)});
        return replies;
    }

    // The delivery's item leaves the bag: its bag update; nothing without it.
    std::optional<GateMessage> _TakeCarried(const GateMission& mission)
    {
        const std::shared_ptr<GateBag> ledger = m_gate.Ledger();
        return ledger ? ledger->TakeItems(m_gate.Player().worldId, mission.carried, 1) : std::nullopt;
    }

    // Under the lock: the mission is handed in.
    void _Finish(const GateMission& mission)
    {
        _Progress(mission).stage = MissionStage::kDone;
    }

    // The delivery's item handed over earns the reward; nothing while the
    // bag lacks it.
    Replies _Deliver(uint32_t npcId, const GateMission& mission)
    {
        if (!_HasRoomForTheReward(mission, 0))
            return {_NoRoom(m_keeper.noRoomForReward)};
        std::optional<GateMessage> taken = _TakeCarried(mission);
        if (!taken)
            return {};
        {
            std::lock_guard<std::mutex> hold(m_lock);
            _Finish(mission);
        }
        return _Reward(mission, 0, {*taken, MisLogClear(mission.id), NpcMark(npcId, kMarkNone)});
    }

    // The errand's items leave the bag and the chosen reward comes; nothing
    // while the bag holds too few.
    Replies _BringItems(const GateMission& mission, uint8_t choice)
    {
        const std::shared_ptr<GateBag> ledger = m_gate.Ledger();
        if (!ledger || choice >= mission.prizes.size())
            return {};
        if (!_HasRoomForTheReward(mission, choice))
            return {_NoRoom(m_keeper.noRoomForReward)};
        const GateMisNeed& need = mission.needs.front();
        std::optional<GateMessage> taken =
            ledger->TakeItems(m_gate.Player().worldId, static_cast<int16_t>(need.id), need.required);
        if (!taken)
            return {};
        {
            std::lock_guard<std::mutex> hold(m_lock);
            _Finish(mission);
        }
        return _Reward(mission, choice, {*taken, MisLogClear(mission.id)});
    }

    // The hunt reported earns the reward; nothing before it is done.
    Replies _ReportTheHunt(const GateMission& mission)
    {
        if (!_HasRoomForTheReward(mission, 0))
            return {_NoRoom(m_keeper.noRoomForReward)};
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (_Progress(mission).stage != MissionStage::kTaken || !_IsReady(mission))
                return {};
            _Finish(mission);
        }
        return _Reward(mission, 0, {MisLogClear(mission.id)});
    }

    // A hand-in takes nothing while an item it rewards with would find no
    // cell in the bag, so that nothing handed in is lost.
    bool _HasRoomForTheReward(const GateMission& mission, uint8_t choice)
    {
        const std::shared_ptr<GateBag> ledger = m_gate.Ledger();
        for (size_t i = 0; i < mission.prizes.size() && ledger; ++i)
            if ((mission.prizeSelect == 1 || i == choice) && mission.prizes[i].kind == GateMisPrize::kItem &&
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
            if (prize.kind == GateMisPrize::kMoney)
                replies.push_back(ledger->Earn(prize.param1));
            else if (prize.kind == GateMisPrize::kItem)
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
        uint16_t shown = 0;
        uint8_t kind = kNotYet;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            const GateMission* mission = row < m_rows.size() ? m_keeper.Mission(m_rows[row]) : nullptr;
            if (!mission || _Progress(*mission).stage == MissionStage::kDone)
                return {};
            if (_Progress(*mission).stage == MissionStage::kOffered)
                kind = kOffer;
            else if (_IsReady(*mission))
                kind = kHandIn;
            shown = mission->id;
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
    const GateKeeper& m_keeper;
    std::mutex m_lock;
    // Each character's progress by mission id.
    std::map<std::string, std::map<uint16_t, Progress>> m_progress;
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
    gate.Join(CMD_CS_BEGIN_PLAY, GateStep::kNpc, [&gate, talk](GatePacket&, GateTurn& turn) {
        if (!turn.entered)
            return;
        turn.Add({MisLogList(talk->LogEntries())});
        if (turn.firstEntry && !gate.Keeper().welcome.empty())
            turn.Add({NpcNotice(kTextNotice, gate.Keeper().welcome)});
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
