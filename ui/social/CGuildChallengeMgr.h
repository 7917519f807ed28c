#pragma once
// The guild challenge board frmGuildPK: three ranked slots on which guilds
// bid money for a challenge. The server sends the whole board (905); the
// player's guild places a first bid on an empty slot (412) or raises the bid
// on a taken one (411), within fixed minimums and steps, after a number box
// and a confirmation.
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

class CCompent;
class CGuiData;
class CLabel;
class CTextButton;

class CGuildChallengeMgr : public CUIInterface {
public:
    static constexpr int kSlots = stGuildChallengeBoard::kSlots;
    static constexpr int32_t kRaiseStep = 50000;
    static constexpr int32_t kBidLimit = 2000000000;

    bool Init() override;
    void End() override;

    void SetBoard(const stGuildChallengeBoard& board);
    void Show(bool show);
    // A bid button was pressed: the checks, then the number box.
    void Charge(int slot);
    // The amount typed for the selected slot: a message box and false when
    // it is refused.
    bool CheckBid(int32_t amount);

    const stGuildChallengeBoard& GetBoard() const { return m_Board; }
    bool IsShown() const;
    bool IsChargeEnabled(int slot) const;
    int GetSelectedSlot() const { return m_nSelected; }
    int32_t GetWaitingBid() const { return m_nBid; }
    // -1 for an empty slot.
    int32_t GetSlotMoney(int slot) const { return IsSlot(slot) ? m_nMoney[slot] : -1; }
    static bool IsSlot(int slot) { return slot >= 0 && slot < kSlots; }

private:
    static void _OnCharge0(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnCharge1(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnCharge2(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnBidNumber(CCompent* sender, int result, int x, int y, uint32_t key);
    static void _OnBidConfirm(CCompent* sender, int result, int x, int y, uint32_t key);
    // The first slot whose guild label shows that name; -1 for none.
    int _SlotOfGuild(const char* name) const;

    CForm* m_pForm = nullptr;
    CLabel* m_pChallenger[kSlots] = {};
    CLabel* m_pMoney[kSlots] = {};
    CLabel* m_pGuildName[kSlots] = {};
    CTextButton* m_pCharge[kSlots] = {};
    int m_nSelected = -1;
    int32_t m_nBid = -1;
    int32_t m_nMoney[kSlots] = {-1, -1, -1};
    bool m_bClosed[kSlots] = {};
    stGuildChallengeBoard m_Board;
};

} // namespace GUI

extern GUI::CGuildChallengeMgr g_stGuildChallengeMgr;
