/*
 * Turns the player's actions into request packets. Each function opens a NetRequest with its
 * command, appends the fields in packet order and sends it, without waiting for an answer. NPC
 * requests mostly share a head made by NpcRequest, after which a sub-command and often an
 * operation byte decide the layout of the rest. Changing the order or width of a field changes the
 * packet, so both must match what the receiver reads.
 */
#include "net/GameRequests.h"

#include "base/LG.h"
#include "net/CChaLogTable.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "net/NetRequest.h"
#include "platform/Tick.h"

#include <algorithm>

namespace {

// Operation bytes of the mission sub-command. CS_NpcMission writes its caller's value into the
// same position.
constexpr uint8_t kNpcMissionSelect = 4;
constexpr uint8_t kNpcMissionFunction = 5;
// The five values from here to kNpcShipPick share the byte after CMD_CS_NPC_SUB_ITEM, so they must
// stay distinct. The 4 of kNpcMissionSelect does not clash, as it follows another sub-command.
constexpr uint8_t kNpcTradeBuy = 0;
constexpr uint8_t kNpcTradeSell = 1;
constexpr uint8_t kBourseBuy = 2;
constexpr uint8_t kBourseSell = 3;
constexpr uint8_t kNpcShipPick = 4;
constexpr uint8_t kTradeMoney = 6;

using Request = NetRequest;

void LogSent(const char* name)
{
    // The cast fits the tick to %d, so a tick above 2147483647 shows as negative. The line is
    // written whatever became of the send.
    LG(g_ChaLogTable.GetMain(), "###Send(%s):\tTick:[%d]\n", name, static_cast<int>(platform::GetTickCount()));
}

// Returns an unfinished request holding the NPC id and the 16-bit sub-command; the caller appends
// the remaining fields and calls Send.
Request NpcRequest(uint16_t cmd, uint32_t npcId, uint16_t sub)
{
    Request request(cmd);
    request.Long(npcId).Short(sub);
    return request;
}

} // namespace

void CS_DieReturn(uint8_t way)
{
    Request(CMD_CS_DIE_RETURN).Byte(way).Send();
    LogSent("DieReturn");
}

void CS_MapMask(const char* text)
{
    Request(CMD_CS_MAP_MASK).String(text).Send();
    LogSent("MapMask");
}

void CS_UpdateHair(int16_t hairId, int16_t item0, int16_t item1, int16_t item2, int16_t item3)
{
    Request(CMD_CS_UPDATE_HAIR).Short(hairId).Short(item0).Short(item1).Short(item2).Short(item3).Send();
}

void CS_PlayerMenuAction(uint8_t kind, uint32_t worldId, uint32_t handle)
{
    Request(CMD_CS_PLAYER_MENU_ACTION).Byte(kind).Long(worldId).Long(handle).Send();
}

void CS_TeamPkAnswer(bool yes) { Request(CMD_CS_TEAM_PK_ANSWER).Byte(yes ? 1 : 0).Send(); }

void CS_ItemRepair(uint32_t worldId, uint32_t handle, uint8_t place, uint8_t index)
{
    Request(CMD_CS_ITEM_REPAIR).Long(worldId).Long(handle).Byte(place).Byte(index).Send();
}

void CS_ConfirmAnswer(bool yes) { Request(CMD_CS_CONFIRM_ANSWER).Byte(yes ? 1 : 0).Send(); }

void CS_ForgeItems(uint8_t kind, const stForgeItems* items)
{
    Request request(CMD_CS_FORGE_ITEMS);
    // Kind 0 and a null pointer both send a single 0 byte. Any other kind is sent as 1, so its own
    // value is not in the packet; items->chKind is what follows.
    if (kind == 0 || !items) {
        request.Byte(0).Send();
        return;
    }
    request.Byte(1).Byte(items->chKind);
    for (const stForgeItems::Group& group : items->groups) {
        // The clamped count is the one written, so it always agrees with the pairs after it. A
        // count of -1 becomes 0 and the group is sent as a bare zero, which keeps its place before
        // the next group.
        const int count = std::clamp<int>(group.sCount, 0, stForgeItems::kPairsPerGroup);
        request.Short(count);
        for (int i = 0; i < count; ++i)
            request.Short(group.pairs[i].sGridID).Short(group.pairs[i].sCount);
    }
    request.Send();
}

void CS_ForgeConfirm(bool yes) { Request(CMD_CS_FORGE_CONFIRM).Byte(yes ? 1 : 0).Send(); }
void CS_KitbagLock() { Request(CMD_CS_KITBAG_LOCK).Send(); }
void CS_KitbagUnlock(const char* digest) { Request(CMD_CS_KITBAG_UNLOCK).String(digest).Send(); }
void CS_GameOption(bool on) { Request(CMD_CS_GAME_OPTION).Byte(on ? 1 : 0).Send(); }

void CS_NpcTalk(uint32_t npcId) { NpcRequest(CMD_CS_NPC_REQUEST, npcId, CMD_CS_NPC_SUB_TALK).Byte(0).Send(); }

void CS_NpcFunction(uint32_t npcId, uint8_t page, uint8_t index)
{
    NpcRequest(CMD_CS_NPC_REQUEST, npcId, CMD_CS_NPC_SUB_FUNCTION).Byte(page).Byte(index).Send();
}

void CS_NpcMission(uint32_t npcId, uint8_t operation, uint8_t value0, uint8_t value1)
{
    NpcRequest(CMD_CS_NPC_REQUEST, npcId, CMD_CS_NPC_SUB_MISSION).Byte(operation).Byte(value0).Byte(value1).Send();
}

void CS_NpcMissionSelect(uint32_t npcId, uint8_t index)
{
    // Only one value follows the operation here, where CS_NpcMission writes two.
    NpcRequest(CMD_CS_NPC_REQUEST, npcId, CMD_CS_NPC_SUB_MISSION).Byte(kNpcMissionSelect).Byte(index).Send();
}

void CS_NpcMissionFunction(uint32_t npcId, uint8_t page, uint8_t index)
{
    // Nests a function request in a mission request: after the operation byte come the function
    // sub-command as a short, then page and index as in CS_NpcFunction.
    NpcRequest(CMD_CS_NPC_REQUEST, npcId, CMD_CS_NPC_SUB_MISSION)
        .Byte(kNpcMissionFunction)
        .Short(CMD_CS_NPC_SUB_FUNCTION)
        .Byte(page)
        .Byte(index)
        .Send();
}

void CS_NpcTradeBuy(uint32_t npcId, uint8_t cell, uint8_t count)
{
    // A purchase names one cell, while CS_NpcTradeSell needs three place bytes before the amount.
    NpcRequest(CMD_CS_NPC_ITEM, npcId, CMD_CS_NPC_SUB_ITEM).Byte(kNpcTradeBuy).Byte(cell).Byte(count).Send();
}

void CS_NpcTradeSell(uint32_t npcId, uint8_t place0, uint8_t place1, uint8_t place2, uint8_t amount)
{
    NpcRequest(CMD_CS_NPC_ITEM, npcId, CMD_CS_NPC_SUB_ITEM)
        .Byte(kNpcTradeSell)
        .Byte(place0)
        .Byte(place1)
        .Byte(place2)
        .Byte(amount)
        .Send();
}

void CS_BourseBuy(uint32_t npcId, uint32_t goodsId, uint8_t value, uint8_t amount)
{
    // The goods id takes four bytes, so the bytes after the operation do not line up with those of
    // CS_NpcTradeBuy.
    NpcRequest(CMD_CS_NPC_ITEM, npcId, CMD_CS_NPC_SUB_ITEM).Byte(kBourseBuy).Long(goodsId).Byte(value).Byte(amount).Send();
}

void CS_BourseSell(uint32_t npcId, uint32_t goodsId, uint8_t value0, uint8_t value1, uint8_t value2, uint8_t value3)
{
    NpcRequest(CMD_CS_NPC_ITEM, npcId, CMD_CS_NPC_SUB_ITEM)
        .Byte(kBourseSell)
        .Long(goodsId)
        .Byte(value0)
        .Byte(value1)
        .Byte(value2)
        .Byte(value3)
        .Send();
}

void CS_NpcShipPickItem(uint32_t npcId, uint8_t index)
{
    NpcRequest(CMD_CS_NPC_ITEM, npcId, CMD_CS_NPC_SUB_ITEM).Byte(kNpcShipPick).Byte(index).Send();
}

// This and the other trade requests below begin with the kind and then the other player's id; what
// follows depends on the command.
void CS_TradeRequest(uint8_t kind, uint32_t targetId) { Request(CMD_CS_TRADE_REQUEST).Byte(kind).Long(targetId).Send(); }
void CS_TradeAccept(uint8_t kind, uint32_t inviterId) { Request(CMD_CS_TRADE_ACCEPT).Byte(kind).Long(inviterId).Send(); }
void CS_TradeCancel(uint8_t kind, uint32_t partnerId) { Request(CMD_CS_TRADE_CANCEL).Byte(kind).Long(partnerId).Send(); }

void CS_TradeItem(uint8_t kind, uint32_t partnerId, uint8_t operation, uint8_t tradeCell, uint8_t bagCell,
                  uint8_t amount)
{
    Request(CMD_CS_TRADE_ITEM).Byte(kind).Long(partnerId).Byte(operation).Byte(tradeCell).Byte(bagCell).Byte(amount).Send();
}

void CS_TradeValidate(uint8_t kind, uint32_t partnerId)
{
    Request(CMD_CS_TRADE_VALIDATE).Byte(kind).Long(partnerId).Send();
}

void CS_TradeConfirm(uint8_t kind, uint32_t partnerId) { Request(CMD_CS_TRADE_CONFIRM).Byte(kind).Long(partnerId).Send(); }

void CS_TradeMoney(uint8_t kind, uint32_t partnerId, uint32_t amount)
{
    // A fixed operation byte stands between the partner's id and the 32-bit amount.
    Request(CMD_CS_TRADE_MONEY).Byte(kind).Long(partnerId).Byte(kTradeMoney).Long(amount).Send();
}

void CS_MisLogInfo(int16_t missionId) { Request(CMD_CS_MISLOG_INFO).Short(missionId).Send(); }
void CS_MisLogClear(int16_t missionId) { Request(CMD_CS_MISLOG_CLEAR).Short(missionId).Send(); }

void CS_BoothSetup(const char* name, const stNetBoothSetup& booth)
{
    // Caps the count at the size of the entry array. The capped value is also the one sent, so
    // entries beyond it are neither read nor announced.
    const int count = std::min<int>(booth.chCount, stNetBoothSetup::kMaxEntries);
    Request request(CMD_CS_BOOTH_SETUP);
    request.String(name).Byte(static_cast<uint8_t>(count));
    for (int i = 0; i < count; ++i) {
        const stNetBoothSetup::Entry& entry = booth.entries[i];
        // The cast keeps the low 32 bits of the price, so -1 would go out as 0xFFFFFFFF. The order
        // is booth cell, price, count, bag slot.
        request.Byte(entry.chBoothCell).Long(static_cast<uint32_t>(entry.lPrice)).Byte(entry.chCount).Byte(entry.chBagSlot);
    }
    request.Send();
}

void CS_BoothOpen(uint32_t ownerId) { Request(CMD_CS_BOOTH_OPEN).Long(ownerId).Send(); }

void CS_BoothBuy(uint32_t ownerId, uint8_t index, uint8_t amount)
{
    Request(CMD_CS_BOOTH_BUY).Long(ownerId).Byte(index).Byte(amount).Send();
}

void CS_BoothClose() { Request(CMD_CS_BOOTH_CLOSE).Send(); }

void CS_ShipBuild(const char* name, uint8_t part0, uint8_t part1, uint8_t part2, uint8_t part3)
{
    Request(CMD_CS_SHIP_BUILD).String(name).Byte(part0).Byte(part1).Byte(part2).Byte(part3).Send();
}

void CS_ShipSelectParts(uint8_t part0, uint8_t part1, uint8_t part2, uint8_t part3)
{
    Request(CMD_CS_SHIP_SELECT_PARTS).Byte(part0).Byte(part1).Byte(part2).Byte(part3).Send();
}

void CS_ShipBuildCancel() { Request(CMD_CS_SHIP_BUILD_CANCEL).Send(); }
void CS_NpcShipPickA(uint32_t npcId, uint8_t index) { Request(CMD_CS_NPC_SHIP_PICK_A).Long(npcId).Byte(index).Send(); }
void CS_NpcShipPickB(uint32_t npcId, uint8_t index) { Request(CMD_CS_NPC_SHIP_PICK_B).Long(npcId).Byte(index).Send(); }

void CS_NpcShipPickC(uint32_t npcId, uint8_t mode, uint8_t index)
{
    // Mode 0 goes out under CMD_CS_NPC_ITEM with no mode byte; the other modes use their own
    // command and carry the mode before the index.
    if (mode == 0) {
        CS_NpcShipPickItem(npcId, index);
        return;
    }
    Request(CMD_CS_NPC_SHIP_PICK_C).Long(npcId).Byte(mode).Byte(index).Send();
}

void CS_ShipFormRequest() { Request(CMD_CS_SHIP_FORM_REQUEST).Send(); }

void CS_EventEntity(uint32_t worldId)
{
    Request(CMD_CS_EVENT_ENTITY).Long(worldId).Send();
    LogSent("Event-Entyty");
    // Adds an empty line to the log after the entry.
    LG(g_ChaLogTable.GetMain(), "\n");
}

// The text is sent as handed in; no hashing happens here, so the caller must pass the finished
// digest. The same holds for CS_KitbagUnlock and CS_DoublePwdAlter.
void CS_DoublePwdCreate(const char* digest) { Request(CMD_CS_DOUBLEPWD_CREATE).String(digest).Send(); }

void CS_DoublePwdAlter(const char* oldDigest, const char* newDigest)
{
    // The old digest comes first; both are plain strings, so only their order tells them apart.
    Request(CMD_CS_DOUBLEPWD_ALTER).String(oldDigest).String(newDigest).Send();
}

void CS_CancelExit() { Request(CMD_CS_CANCEL_EXIT).Send(); }
