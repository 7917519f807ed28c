#pragma once
// The guild challenge board frmGuildPK: three ranked slots on which guilds
// bid money for a challenge.
//
// FIXME: the board's form and its bids come with the guild windows' issue;
// until then SetBoard keeps the record and Show the shown state.
#include "ui/CUIInterface.h"

#include <cstddef>
#include <cstdint>

// The whole board as the 905 message sends it.
struct stGuildChallengeBoard {
    static constexpr int kSlots = 3;
    static constexpr size_t kNameBytes = 63;

    struct Slot {
        uint8_t chUsed = 0;
        uint8_t chClosed = 0;
        char szGuild[kNameBytes + 1] = {};
        char szChallenger[kNameBytes + 1] = {};
        uint32_t nMoney = 0;
    };

    // Bidding is allowed only when this is 1.
    uint8_t chOpen = 0;
    Slot slots[kSlots];
};

namespace GUI {

class CGuildChallengeMgr : public CUIInterface {
public:
    void SetBoard(const stGuildChallengeBoard& board) { m_Board = board; }
    void Show(bool show) { m_bShown = show; }

    const stGuildChallengeBoard& GetBoard() const { return m_Board; }
    bool IsShown() const { return m_bShown; }
    // The slot's bid button takes clicks only while bidding is open.
    bool IsChargeEnabled(int slot) const
    {
        return slot >= 0 && slot < stGuildChallengeBoard::kSlots && m_Board.chOpen == 1;
    }

private:
    stGuildChallengeBoard m_Board;
    bool m_bShown = false;
};

} // namespace GUI

extern GUI::CGuildChallengeMgr g_stGuildChallengeMgr;
