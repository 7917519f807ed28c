#pragma once
// The handlers of the server's trade message (811), one per sub-kind; each
// hands its fields to the trade window's manager CTradeMgr. Main thread.
#include <cstddef>
#include <cstdint>

struct stItemInstance;

// The boat that a boat licence in a trade stands for, kept whole with the
// item; the window shows the name in the item's hint and carries the rest.
struct stNetTradeBoat {
    static constexpr size_t kNameBytes = 15;

    char szName[kNameBytes + 1];
    uint16_t sValue[2];
    uint32_t lValue[10];
    uint8_t chValue[2];
    uint32_t lLast;
};
static_assert(sizeof(stNetTradeBoat) == 68);

void NetTradeRequest(uint8_t kind, uint32_t requesterId);
void NetTradeCancel(uint32_t chaId);
void NetTradeRemoveItem(uint32_t chaId, uint8_t tradeCell, uint8_t bagCell);
void NetTradeItem(uint32_t chaId, int16_t itemId, uint8_t tradeCell, uint8_t count, uint8_t bagCell,
                  const stItemInstance& instance);
void NetTradeBoatItem(uint32_t chaId, int16_t itemId, uint8_t tradeCell, uint8_t count, uint8_t bagCell,
                      const stNetTradeBoat& boat);
void NetTradeStart(uint8_t kind, uint32_t askerId, uint32_t accepterId);
void NetTradeValidate(uint32_t chaId);
void NetTradeConfirm(uint32_t chaId);
void NetTradeSuccess();
void NetTradeFailed();
void NetTradeMoney(uint32_t chaId, uint32_t money);
// An item change of an unknown operation: texts 303 and 25 in the game's
// message box; the message is dropped.
void NetTradeBadOperation(uint8_t operation);
