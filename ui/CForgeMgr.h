#pragma once
// The NPC forge window frmNPCforge, in two modes: forging puts gems into an
// item, milling opens sockets in it. The player drags an item and two
// materials from the bag into three slots; the bag keeps its items, greyed,
// while the slots show copies. The window shows the item's sockets and
// bonuses and the cost, the OK button sends the bag cells, the server asks
// for the cost, a 10-second bar runs and its end sends the confirmation; the
// server's result plays an effect and closes the window. Main thread only.
#include "ui/CUIInterface.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct stForgeItems;

namespace GUI {

class CCommandObj;
class CCompent;
class CForm;
class CGuiData;
class CImage;
class CItemCommand;
class CLabelEx;
class CList;
class COneCommand;
class CProgressBar;
class CTextButton;

class CForgeMgr : public CUIInterface {
public:
    enum eForgeKind : uint8_t { kForging = 0, kMilling = 1 };
    static constexpr int kSlots = 3;
    static constexpr int kNoSlot = -1;
    static constexpr int kNoCell = -1;
    static constexpr int kForgeTimeMs = 10000;
    // The kind bytes of the request.
    static constexpr uint8_t kRequestForging = 1;
    static constexpr uint8_t kRequestMilling = 3;

    bool Init() override;
    void End() override;
    void CloseForm() override {}
    void SwitchMap() override { Clear(); }

    void ShowForge(bool show, eForgeKind kind);
    // The server's question with the cost; the answer starts the bar or
    // refuses.
    void ShowForgeAsk(int32_t value);
    // Effect 345 or 346 on the character; the main character's window closes.
    void ForgeSuccess(uint32_t chaId);
    void ForgeFailed(uint32_t chaId);
    // The server's close; the answer to the window's own cancel finds it
    // closed already and leaves the bag as the player has it.
    void ForgeClose();

    // Cost label empty, bar at 0, both OK buttons disabled, slots emptied.
    void Clear();
    // The slot of that control (0..2), kNoSlot for any other.
    int GetSlotIndex(const CCompent* control) const;
    // The bag routing takes a slot's item back.
    void ClearItem(int slot) { _ClearSlot(slot); }
    bool IsForging() const;

    CForm* GetForm() const { return m_pForm; }
    COneCommand* GetSlot(int slot) const { return m_Slots[static_cast<size_t>(slot)]; }
    int GetSlotCell(int slot) const { return m_SlotCells[static_cast<size_t>(slot)]; }
    CLabelEx* GetCostLabel() const { return m_pLabGold; }
    CTextButton* GetOkButton() const { return m_pBtnOk; }
    CList* GetStateList() const { return m_pLstState; }
    CProgressBar* GetProgress() const { return m_pProgress; }
    bool IsMilling() const { return m_bMilling; }

    // The steps the slots' drops and the buttons run.
    bool _CanAccept(int slot, CCommandObj* pCommand);
    void _SetSlot(int slot, CItemCommand* pCommand);
    void _ClearSlot(int slot);
    void _Refresh();
    void _SendItems();
    void _Answer(bool yes);
    void _Finish();
    void _Close();

private:
    // The refusal text of an item type on the slot; 0 when it fits.
    int _Refusal(int slot, int type) const;
    void _RefreshState();
    void _SetRow(int row, const char* text);
    void _Result(uint32_t chaId, int effect);
    static void _evtButton(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtBeforeClose(CForm* pForm, bool& cancel);
    static void _evtSlotDrop(CCompent* pSender, CCommandObj* pCommand, bool& accept);
    static void _evtSlotDragBegin(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _evtTimeUp(CGuiData* pSender);
    static void _evtCostAnswer(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);

    CForm* m_pForm = nullptr;
    std::array<COneCommand*, kSlots> m_Slots{};
    CLabelEx* m_pLabGold = nullptr;
    CProgressBar* m_pProgress = nullptr;
    CTextButton* m_pBtnForge = nullptr;
    CTextButton* m_pBtnMilling = nullptr;
    CTextButton* m_pBtnOk = nullptr;
    CList* m_pLstState = nullptr;
    CImage* m_pImgMilling = nullptr;
    std::array<int32_t, kSlots> m_SlotCells{kNoCell, kNoCell, kNoCell};
    bool m_bBagShown = false;
    bool m_bConfirmed = false;
    bool m_bMilling = false;
};

} // namespace GUI

extern GUI::CForgeMgr g_stForgeMgr;
