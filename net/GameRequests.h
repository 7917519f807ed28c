#pragma once
// The small requests of the game windows and world objects to the game
// server: each builds one packet from plain values and sends it; nothing
// leaves while the link is not up. Main thread.
#include <cstdint>

// The forge and make-equip forms' choice: a kind and five groups of
// (bag cell, count) pairs.
struct stForgeItems {
    static constexpr int kGroups = 5;
    static constexpr int kPairsPerGroup = 8;

    struct Pair {
        int16_t sGridID;
        int16_t sCount;
    };
    struct Group {
        int16_t sCount;
        Pair pairs[kPairsPerGroup];
    };

    uint8_t chKind;
    Group groups[kGroups];
};

// The booth form's goods: how many, then each entry.
struct stNetBoothSetup {
    static constexpr int kMaxEntries = 18;

    struct Entry {
        int32_t lPrice;
        uint8_t chBoothCell;
        uint8_t chCount;
        uint8_t chBagSlot;
    };

    uint8_t chCount;
    Entry entries[kMaxEntries];
};

void CS_DieReturn(uint8_t way);
void CS_MapMask(const char* text);
void CS_UpdateHair(int16_t hairId, int16_t item0, int16_t item1, int16_t item2, int16_t item3);
void CS_PlayerMenuAction(uint8_t kind, uint32_t worldId, uint32_t handle);
void CS_TeamPkAnswer(bool yes);
void CS_ItemRepair(uint32_t worldId, uint32_t handle, uint8_t place, uint8_t index);
void CS_ConfirmAnswer(bool yes);
// Kind 0 cancels and sends the kind alone.
void CS_ForgeItems(uint8_t kind, const stForgeItems* items);
void CS_ForgeConfirm(bool yes);
void CS_KitbagLock();
void CS_KitbagUnlock(const char* digest);
void CS_GameOption(bool on);

void CS_NpcTalk(uint32_t npcId);
void CS_NpcFunction(uint32_t npcId, uint8_t page, uint8_t index);
void CS_NpcMission(uint32_t npcId, uint8_t operation, uint8_t value0, uint8_t value1);
void CS_NpcMissionSelect(uint32_t npcId, uint8_t index);
void CS_NpcMissionFunction(uint32_t npcId, uint8_t page, uint8_t index);
void CS_NpcTradeBuy(uint32_t npcId, uint8_t cell, uint8_t count);
void CS_NpcTradeSell(uint32_t npcId, uint8_t place0, uint8_t place1, uint8_t place2, uint8_t amount);
void CS_BourseBuy(uint32_t npcId, uint32_t goodsId, uint8_t value, uint8_t amount);
void CS_BourseSell(uint32_t npcId, uint32_t goodsId, uint8_t value0, uint8_t value1, uint8_t value2, uint8_t value3);
void CS_NpcShipPickItem(uint32_t npcId, uint8_t index);

void CS_TradeRequest(uint8_t kind, uint32_t targetId);
void CS_TradeAccept(uint8_t kind, uint32_t inviterId);
void CS_TradeCancel(uint8_t kind, uint32_t partnerId);
void CS_TradeItem(uint8_t kind, uint32_t partnerId, uint8_t operation, uint8_t tradeCell, uint8_t bagCell,
                  uint8_t amount);
void CS_TradeValidate(uint8_t kind, uint32_t partnerId);
void CS_TradeConfirm(uint8_t kind, uint32_t partnerId);
void CS_TradeMoney(uint8_t kind, uint32_t partnerId, uint32_t amount);

void CS_MisLogInfo(int16_t missionId);
void CS_MisLogClear(int16_t missionId);

void CS_BoothSetup(const char* name, const stNetBoothSetup& booth);
void CS_BoothOpen(uint32_t ownerId);
void CS_BoothBuy(uint32_t ownerId, uint8_t index, uint8_t amount);
void CS_BoothClose();

void CS_ShipBuild(const char* name, uint8_t part0, uint8_t part1, uint8_t part2, uint8_t part3);
void CS_ShipSelectParts(uint8_t part0, uint8_t part1, uint8_t part2, uint8_t part3);
void CS_ShipBuildCancel();
void CS_NpcShipPickA(uint32_t npcId, uint8_t index);
void CS_NpcShipPickB(uint32_t npcId, uint8_t index);
// Mode 0 asks for the ship through the NPC's item request instead.
void CS_NpcShipPickC(uint32_t npcId, uint8_t mode, uint8_t index);
void CS_ShipFormRequest();
void CS_EventEntity(uint32_t worldId);

// Second-password digests: never written to a log.
void CS_DoublePwdCreate(const char* digest);
void CS_DoublePwdAlter(const char* oldDigest, const char* newDigest);
void CS_CancelExit();
