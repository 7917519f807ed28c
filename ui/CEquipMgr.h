#pragma once
// The player's bag window, equipment slots, skill window and quick bar.
// Every other item window finds the bag grid through this manager.
//
// The bag never changes its contents itself: every drag, drop or click on
// the bag grid, a cargo grid or an equipment slot becomes an action request
// of the player's character, and the cells change only when the server's
// bag and look messages come back.
//
// The skill window's three lists follow the server's skill bag; the fast bar
// links bag items and listed skills in 36 slots, of which two pages of
// twelve can be shown, and reports every change of a slot to the server.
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
class CGuiData;
class CImage;
class CItemCommand;
class CLabel;
class COneCommand;
class CSkillCommand;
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
    // The job levels of every listed skill, for the main character's job.
    void LoadingCall() override;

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

    // ---- the skill lists (CEquipMgr_Skills.cpp) ----
public:
    // The skill record's list kind: 1 lstSkill, 2 lstSkillS, any other
    // lstSkillW.
    static constexpr int kListSkill = 1;
    static constexpr int kListSkillS = 2;
    static constexpr int kListSkillW = 3;

    // Null before Init.
    CSkillList* GetSkillList(int listKind) const;
    // The server's skill bag of the player's human: kind 0 replaces the
    // lists, 1 adds or updates, 2 removes the rows whose level is 0. A bag
    // of another character or of another kind changes nothing.
    void UpdateSkillBag(uint32_t worldId, const stNetSkillBag& bag);
    // While frmSkill shows: the row buttons follow the skill points, and
    // the job levels of lstSkill and lstSkillW are worked out again.
    void RefreshSkillPoints();

private:
    void _ApplySkillEntries(const stNetSkillBag& bag, int unknownText);
    void _RemoveSkillEntries(const stNetSkillBag& bag);
    void _ListSkill(CSkillRecord* skill);
    void _CheckListJobLevels(CSkillList* list, int job);
    static void _evtSkillUpgrade(CSkillList* pSender, CSkillCommand* pCommand);

    // ---- the fast bar (CEquipMgr_Fast.cpp) ----
public:
    static constexpr int kFastGroups = 3;
    static constexpr int kFastSlots = stNetShortCut::kShortCutNum;
    static constexpr int kFastPages = 2;
    // Shortcut entry types.
    static constexpr int kShortcutEmpty = 0;
    static constexpr int kShortcutItem = 1;
    static constexpr int kShortcutSkill = 2;
    static constexpr int kShortcutSkillW = 3;

    // Pages wrap: above the last comes 0, below 0 the last.
    void SetFastPage(int page);
    int GetFastPage() const { return m_nFastPage; }
    // A key of the world: Ctrl+[ and Ctrl+] or F12 switch pages, F1..F9 use
    // the shown page's slot (with Ctrl held they are the developer's keys).
    // True when the key was the fast bar's.
    bool OnFastKey(int key);
    // Slot 0..35; null for a missing control or another number.
    CFastCommand* GetFastSlot(int slot) const;
    // The entry that stands for the command; false for a skill of lstSkill
    // that is never cast.
    bool GetShortcutKey(CCommandObj* command, int& type, int& gridId) const;
    // The server's table: every slot links what its entry names.
    void UpdateShortcut(const stNetShortCut& shortcut);
    // Sends the entry of every slot that changed since the table was last
    // known; returns the number of requests.
    int SyncShortcut();
    // The slot that links the command is emptied on the server.
    void DelShortcut(CCommandObj* command);
    const stNetShortCut& GetShortcut() const { return m_Shortcut; }

private:
    bool _BindFastSlots();
    void _LinkShortcut(int slot);
    // Action 25 for the human character; the stored entry follows.
    void _SendShortcut(int slot, int type, int gridId);
    static void _evtFastDrop(CCompent* pSender, CCommandObj* pCommand, bool& accept);
    static void _evtFastPage(CGuiData* pSender, int x, int y, uint32_t dwKey);

    std::array<CFastCommand*, kFastSlots> m_FastSlots{};
    int m_nFastPage = 0;
    stNetShortCut m_Shortcut{};
};

} // namespace GUI

extern GUI::CEquipMgr g_stEquipMgr;
