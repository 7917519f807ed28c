#pragma once
// The equipment-making window frmMakeEquip: a scroll (a recipe or catalyst)
// and up to four materials from the bag. The message that opens the window
// names one of four make kinds (2, 4, 5, 6), each with its own slot rules,
// cost and request size. The request goes out with the forge's command and
// the server's question and result come through the forge's messages. The
// bag keeps its items, greyed, while the slots show copies. Main thread only.
#include "ui/CUIInterface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace GUI {

class CCommandObj;
class CCompent;
class CForm;
class CItemCommand;
class CLabel;
class CMemo;
class COneCommand;
class CTextButton;

class CMakeEquipMgr : public CUIInterface {
public:
    static constexpr int kMaterials = 4;
    static constexpr int kNoCell = -1;
    // One accepted drop: the bag cell and how many of it.
    struct stMaterial {
        int32_t nCell;
        int32_t nAmount;
    };

    bool Init() override;
    void End() override;
    void CloseForm() override {}
    void SwitchMap() override { Clear(); }

    void SetType(int kind) { m_nKind = kind; }
    int GetType() const { return m_nKind; }
    void ShowMakeEquip(bool show);
    // The server's question with the cost: yes confirms, anything else
    // (Esc too) refuses.
    void ShowMakeAsk(int32_t value);
    // Effect 345 or 346 on the character; the main character's window closes.
    void MakeSuccess(uint32_t chaId);
    void MakeFailed(uint32_t chaId);
    // The server's close; the answer to the window's own cancel finds it
    // closed already and leaves the bag as the player has it.
    void MakeClose();

    // Label empty, OK disabled, scroll and materials cleared.
    void Clear();
    bool IsScrollSlot(const CCompent* control) const;
    bool IsMySlot(const CCompent* control) const { return IsScrollSlot(control) || GetMaterialIndex(control) >= 0; }
    // The material slot of that control (0..3), -1 for any other.
    int GetMaterialIndex(const CCompent* control) const;
    void ClearScroll() { _ClearScroll(); }
    // A material dragged back to the bag, by the rules of the kind.
    void DragOut(int index);

    CForm* GetForm() const { return m_pForm; }
    COneCommand* GetScrollSlot() const { return m_pScroll; }
    COneCommand* GetMaterialSlot(int index) const { return m_Materials[static_cast<size_t>(index)]; }
    const std::vector<stMaterial>& GetMaterialList(int index) const { return m_Lists[static_cast<size_t>(index)]; }
    int GetScrollCell() const { return m_nScrollCell; }
    CLabel* GetCostLabel() const { return m_pLabGold; }
    CTextButton* GetOkButton() const { return m_pBtnOk; }

    // The steps the slots' drops and the buttons run.
    void _DropScroll(CCommandObj* pCommand);
    void _DropMaterial(int index, CCommandObj* pCommand);
    void _SetScroll(CItemCommand* pCommand);
    void _SetMaterial(int index, CItemCommand* pCommand);
    void _ClearMaterial(int index);
    void _ClearScroll();
    void _Refresh();
    int _GetMoney() const;
    void _SendMake();
    void _Close();

private:
    // The refusal text of the scroll for the kind; 0 when it fits.
    int _ScrollRefusal(const CItemCommand& scroll) const;
    // The refusal text of a material (0 when it fits); place is false when
    // the slot takes nothing without saying so.
    int _MaterialRefusal(int index, CItemCommand& item, bool& place) const;
    int _Kind4Refusal(int index, const CItemCommand& item, bool& place) const;
    int _Kind6Refusal(int index, CItemCommand& item, bool& place) const;
    CItemCommand* _Item(int index) const;
    CItemCommand* _Scroll() const;
    int _ScrollType() const;
    bool _IsReady() const;
    void _FreeList(int index) { m_Lists[static_cast<size_t>(index)].clear(); }
    // Whether the drag carries a valid item command from the bag grid.
    static CItemCommand* _BagItem(CCommandObj* pCommand);
    void _Result(uint32_t chaId, int effect);
    static void _evtButton(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtBeforeClose(CForm* pForm, bool& cancel);
    static void _evtScrollDrop(CCompent* pSender, CCommandObj* pCommand, bool& accept);
    static void _evtMaterialDrop(CCompent* pSender, CCommandObj* pCommand, bool& accept);
    static void _evtNoGemAnswer(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtAskAnswer(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtAskEsc(CForm* pForm);

    CForm* m_pForm = nullptr;
    COneCommand* m_pScroll = nullptr;
    COneCommand* m_pLastEquip = nullptr;
    std::array<COneCommand*, kMaterials> m_Materials{};
    CLabel* m_pLabGold = nullptr;
    CMemo* m_pMemState = nullptr;
    CTextButton* m_pBtnOk = nullptr;
    std::array<std::vector<stMaterial>, kMaterials> m_Lists;
    int32_t m_nScrollCell = kNoCell;
    bool m_bBagShown = false;
    int32_t m_nKind = 0;
};

} // namespace GUI

extern GUI::CMakeEquipMgr g_stMakeEquipMgr;
