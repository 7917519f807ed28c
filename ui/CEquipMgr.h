#pragma once
// The player's bag window, equipment slots, skill window and quick bar.
// Every other item window finds the bag grid through this manager.
//
// The bag never changes its contents itself: every drag, drop or click on
// the bag grid, a cargo grid or an equipment slot becomes an action request
// of the player's character, and the cells change only when the server's
// bag and look messages come back.
//
// FIXME: the skill bag does not fill the learned skills yet; until it does,
// they are the records handed to AddLearnedSkill.
#include "gui/draw/CGuiPic.h"
#include "tables/LookRecord.h"
#include "ui/CUIInterface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CCharacter;
struct CSkillRecord;
struct CSkillStateRecord;
struct stNetSkillBag;

namespace GUI {

class CCommandObj;
class CCompent;
class CFastCommand;
class CForm;
class CGoodsGrid;
class CImage;
class CItemCommand;
class CLabel;
class COneCommand;
class CSkillList;

// The item waiting to be thrown to the ground, kept while a box asks.
struct stItemThrow {
    int nX = 0;
    int nY = 0;
    int nGridID = -1;
    CCharacter* pCha = nullptr;
};

// The piece of equipment waiting to be taken off.
struct stEquipUnfix {
    int nLink = -1;
    // A bag cell; -1 lets the server choose one, -2 drops it on the ground.
    int nGridID = -1;
    int nX = 0;
    int nY = 0;
    CItemCommand* pItem = nullptr;

    void Reset()
    {
        nLink = -1;
        nGridID = -1;
        pItem = nullptr;
    }
};

// A split waiting for its amount.
struct stItemSplit {
    CCharacter* pCha = nullptr;
    int nSrcGrid = -1;
    int nTarGrid = -1;
};

class CEquipMgr : public CUIInterface {
public:
    static constexpr int kChargeImageCount = 10;
    static constexpr int kEquipSlots = 10;
    static constexpr int kFastControls = 12;
    // The tag the UI script gives the discard slot.
    static constexpr int kLostTag = 999;
    // The item whose presence in the bag lets the player lock it.
    static constexpr int kLockItemID = 2440;
    // Unfix targets below the bag cells.
    static constexpr int kUnfixAnyCell = -1;
    static constexpr int kUnfixGround = -2;

    bool Init() override;
    void End() override;
    void FrameMove(uint32_t tick) override;

    // A key the world scene does not take, for the fast bar.
    // FIXME: the fast bar's pages and keys come with the fast bar's issue;
    // until then the last key is only kept.
    void OnFastKey(int key) { m_nLastFastKey = key; }
    int GetLastFastKey() const { return m_nLastFastKey; }

    // grdItem, whose cell index is the bag cell of every item request. A
    // window built in code (without the UI scripts) hands its own.
    CGoodsGrid* GetGoodsGrid() const { return m_pGoodsGrid; }
    void SetGoodsGrid(CGoodsGrid* grid) { m_pGoodsGrid = grid; }
    // frmItem, which the item windows place beside their own forms. A
    // window built in code hands its own form, whose equipment slots and
    // lock pictures are bound from it.
    CForm* GetItemForm() const { return m_pItemForm; }
    void SetItemForm(CForm* form);

    // The item command in an equipment slot (0..9); null for an unbound or
    // empty slot, another command or another number.
    CItemCommand* GetEquipItem(int slot) const;
    // Rebuilds the ten slots from the player's look.
    void UpdateEquip(const stNetChangeChaPart& look, CCharacter* cha);
    // True when the slot was handled; an unbound slot or an unknown item is not.
    bool UpdateEquipSlot(const stItemInstance& item, int slot);
    // Validity, durability and energy of the equipped items.
    void RefreshEquipData(const stNetChangeChaPart& look, CCharacter* cha);
    const stNetChangeChaPart& GetLook() const { return m_Look; }

    // Shows the locked or the open picture.
    void SetIsLock(bool locked);
    // True while the locked picture shows.
    bool IsLock() const;

    // The server's yes/no question; the answer goes back as 1 or 0.
    static void ShowRequestBox(const char* name, int value);
    // Whether the control belongs to frmItem.
    bool IsEquipSlot(CCompent* control) const;
    // Hides frmItem and frmSkill when shown.
    void HideForms();

    // Takes the slot's equipment off into the bag cell (-1: any free cell).
    void UnfixItem(CItemCommand* command, int gridId, int link);

    // The player's learned skill of that id (its skill-bag entry holds the
    // learned level), else null.
    CSkillRecord* FindLearnedSkill(int skillId) const;
    void AddLearnedSkill(CSkillRecord* skill) { m_LearnedSkills.push_back(skill); }
    void ClearLearnedSkills() { m_LearnedSkills.clear(); }

    // Drawn over the icon of a skill whose state is on; the scripts load it.
    static CGuiPic* GetSkillActiveImage()
    {
        static CGuiPic s_SkillActive;
        return &s_SkillActive;
    }
    // Drawn over equipment slot 0 to 9 while its charged item's state is
    // on; null for any other slot. The scripts load them.
    static CGuiPic* GetChargeImage(int slot)
    {
        static std::array<CGuiPic, kChargeImageCount> s_Charge;
        return slot >= 0 && slot < kChargeImageCount ? &s_Charge[static_cast<size_t>(slot)] : nullptr;
    }

    // The ground point 100 cm from the main character toward (x, y), or the
    // character's own point where that one is blocked; false without a
    // main character.
    bool _GetThrowPos(int& x, int& y) const;

    // ---- handlers of the grids and slots; each refuses the local change ----
    static void _evtThrowItem(CGoodsGrid* pSender, int nIndex, bool& accept);
    static void _evtSwapItem(CGoodsGrid* pSender, int nTarget, int nSource, bool& accept);
    static void _evtItemRMouse(CGoodsGrid* pSender, CCommandObj* pCommand, int nIndex);
    static void _evtEquipDrop(CCompent* pSender, CCommandObj* pCommand, bool& accept);
    static void _evtUnfixToGround(CCompent* pSender, CCommandObj* pCommand, bool& accept);

private:
    bool _BindSkillForm();
    bool _BindItemForm();
    bool _BindFastForm();
    void _BindEquipSlots();
    void _BindLockImages();
    void _GatherSlotStates();
    void _RefreshItemForm();
    void _RefreshChargeImages(CCharacter* main);

    void _Throw(CGoodsGrid* grid, int cell);
    void _SendThrow(int amount);
    void _AskUnfix();
    void _SendUnfix();

    static void _evtItemFormButton(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtLockAnswer(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtRequestAnswer(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtThrowAnswer(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtThrowNumber(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtSplitNumber(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtDiscardAnswer(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtUnfixNumber(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtSkillShow(CForm* pForm);
    static void _evtItemBeforeClose(CForm* pForm, bool& cancel);

    int m_nLastFastKey = 0;

    CForm* m_pSkillForm = nullptr;
    CLabel* m_pLabPoint = nullptr;
    CLabel* m_pLabPoint1 = nullptr;
    std::array<CSkillList*, 3> m_SkillLists{};

    CForm* m_pItemForm = nullptr;
    CGoodsGrid* m_pGoodsGrid = nullptr;
    std::array<COneCommand*, kEquipSlots> m_EquipSlots{};
    COneCommand* m_pLostSlot = nullptr;
    stNetChangeChaPart m_Look{};

    CForm* m_pFastForm = nullptr;
    std::array<CFastCommand*, kFastControls> m_FastSlots{};

    CLabel* m_pGoldLabel = nullptr;
    CImage* m_pImgItem4 = nullptr;
    CImage* m_pImgLock = nullptr;
    CImage* m_pImgUnLock = nullptr;

    stItemThrow m_Throw;
    stEquipUnfix m_Unfix;
    stItemSplit m_Split;
    int m_nDiscardGrid = -1;

    std::vector<CSkillRecord*> m_LearnedSkills;
    std::vector<CSkillStateRecord*> m_SlotStates;

    // ---- the skill bag ----
public:
    // FIXME: the skill lists of the skill form come with the skill form's
    // issue; until then the owner, kind and skill ids of the last bag the
    // server sent are only kept.
    void UpdateSkillBag(uint32_t worldId, const stNetSkillBag& bag);
    uint32_t GetSkillBagOwner() const { return m_dwSkillBagOwner; }
    int GetSkillBagType() const { return m_nSkillBagType; }
    const std::vector<int16_t>& GetSkillBagIDs() const { return m_SkillBagIDs; }

private:
    uint32_t m_dwSkillBagOwner = 0;
    int m_nSkillBagType = 0;
    std::vector<int16_t> m_SkillBagIDs;

    // ---- the quick bar from the server ----
public:
    // FIXME: the fast bar comes with its own issue; until then the quick bar
    // the server sent is only kept.
    void UpdateShortcut(const stNetShortCut& shortcut) { m_Shortcut = shortcut; }
    const stNetShortCut& GetShortcut() const { return m_Shortcut; }

private:
    stNetShortCut m_Shortcut{};

    // ---- the fast bar's links to bag cells ----
public:
    // A bag cell emptied by the server drops the fast slot linked to its
    // command; a swap of two bag cells resends the fast bar's table.
    // FIXME: the fast bar comes with its own issue; until then the calls
    // are only counted.
    void DelShortcut(CCommandObj* /*command*/) { ++m_nDelShortcuts; }
    int SyncShortcut()
    {
        ++m_nSyncShortcuts;
        return 0;
    }
    int GetDelShortcutCount() const { return m_nDelShortcuts; }
    int GetSyncShortcutCount() const { return m_nSyncShortcuts; }

private:
    int m_nDelShortcuts = 0;
    int m_nSyncShortcuts = 0;
};

} // namespace GUI

extern GUI::CEquipMgr g_stEquipMgr;
