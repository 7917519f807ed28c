#pragma once
// The handlers of the NPC messages that do more than hand their record to
// one window: the goods pages of the shop and of sea trade, the sea trade's
// updates, the trade result's log, the mission marks over NPCs and the
// mission notices. Main thread.
#include "net/NetNpcTrade.h"

#include <cstdint>

// The mission notice as the server sends it: a kind and three values.
struct stNetMisTrigger {
    uint8_t byKind = 0;
    uint16_t wValue1 = 0;
    uint16_t wValue2 = 0;
    uint16_t wValue3 = 0;
};

// 806: the three bytes, the short and the long of the result.
struct stNetNpcTradeResult {
    uint8_t byValue[3] = {};
    uint16_t wValue = 0;
    uint32_t dwValue = 0;
};

// 805: kinds 0 and 1 fill the shop, kind 2 opens sea trade for that boat.
void NetNpcTradePage(uint32_t npcId, uint8_t kind, uint32_t boatId, const stNetNpcTradePage& page);
// 806: logged on "trade".
void NetNpcTradeResult(const stNetNpcTradeResult& result);
// 807 and 808 act only on the shown sea trade of that NPC; 808 only for
// kind 2, and a boat id of 0 keeps the boat shown.
void NetNpcTradeUpdate(uint32_t npcId, uint8_t list, uint8_t index, uint16_t itemId, uint16_t amount,
                       uint32_t price);
void NetNpcTradeRefresh(uint32_t npcId, uint8_t kind, uint32_t boatId, const stNetNpcTradePage& page);
// 825: the head mark of the character with that world id.
void NetNpcStateChange(uint32_t worldId, uint8_t flags);
// 826, by kind.
void NetMissionTrigger(const stNetMisTrigger& notice);
