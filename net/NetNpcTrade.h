#pragma once
// The goods an NPC offers, as the server sends them for its shop (kinds 0
// and 1) and for sea trade (kind 2). The reader zeroes the record for every
// message, so a page the message leaves out is empty.
#include <cstdint>

struct stNetNpcTradePage {
    static constexpr int kPages = 4;
    static constexpr int kMaxGoods = 120;

    struct stGoods {
        uint16_t wItemID;
        // Sea trade only.
        uint16_t wAmount;
        uint32_t dwPrice;
        uint8_t byLevel;
    };
    struct stPage {
        uint8_t byCount;
        stGoods Goods[kMaxGoods];
    };

    stPage Page[kPages];
};

// The shop kinds and sea trade in the goods messages.
enum eNpcTradeKind : uint8_t { kNpcShopWeapon = 0, kNpcShop = 1, kNpcSeaTrade = 2 };
