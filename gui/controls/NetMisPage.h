#pragma once
// stNetMisPage: one quest page as the game server sends it (a quest's name,
// description, objectives and rewards); the mission windows show it in a
// quest page memo. Counts and texts come from the server: readers clamp the
// counts to the arrays and read each text only within its field.
#include <cstdint>
#include <cstring>
#include <string>

namespace GUI {

constexpr int kMisMaxNeed = 8;
constexpr int kMisMaxPrize = 8;
constexpr int kMisNeedSize = 256;
constexpr int kMisNameSize = 32;
constexpr int kMisDescSize = 1024;

// A text field of fixed size, up to its first NUL or its end.
template <size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// One objective: obtain an item, hunt a character type, or a free text.
struct stNetMisNeed {
    enum eKind : uint8_t { kItem = 0, kKill = 1, kDesp = 5 };

    uint8_t byType = 0;
    union {
        // Kind 5: the text, NUL-terminated when it is shorter than the field.
        char szNeed[kMisNeedSize];
        // Kinds 0 and 1: the record id, the goal and the current count.
        struct {
            uint16_t wParam1;
            uint16_t wParam2;
            uint16_t wParam3;
        } stData;
    };
};
static_assert(sizeof(stNetMisNeed) == 258);

// One reward; the first parameter is the item id for an item, else the amount.
struct stNetMisPrize {
    enum eKind : uint8_t { kItem = 0, kMoney = 1, kFame = 2, kTradePoint = 3 };

    uint8_t byType = 0;
    uint16_t wParam1 = 0;
    uint16_t wParam2 = 0;
};
static_assert(sizeof(stNetMisPrize) == 6);

struct stNetMisPage {
    // 1: every reward is given; any other value lets the player pick one.
    static constexpr uint8_t kPrizeAll = 1;

    uint8_t byNeedNum = 0;
    stNetMisNeed MisNeed[kMisMaxNeed];
    uint8_t byPrizeSelType = 0;
    uint8_t byPrizeNum = 0;
    stNetMisPrize MisPrize[kMisMaxPrize];
    char szName[kMisNameSize] = {};
    char szDesp[kMisDescSize] = {};
};
static_assert(sizeof(stNetMisPage) == 3172);

} // namespace GUI
