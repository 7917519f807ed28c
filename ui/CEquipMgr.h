#pragma once
// The player's bag window, equipment slots, skill window and quick bar.
// Every other item window finds the bag grid through this manager.
//
// FIXME: the bag window is not bound yet. Until it is, the bag grid is the
// one handed to SetGoodsGrid, and a take-off request is only kept here.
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
struct stNetSkillBag;

namespace GUI {

class CCommandObj;
class CForm;
class CGoodsGrid;
class CItemCommand;

// The last piece of equipment asked to go back into the bag.
struct UnfixRequest {
    CCommandObj* pCommand = nullptr;
    int nGridID = 0;
    int nLink = 0;
};

class CEquipMgr : public CUIInterface {
public:
    static constexpr int kChargeImageCount = 10;

    // FIXME: Init binds only the bag (frmItem and its grdItem) yet; the
    // equipment slots, the skill window and the fast bar come with the
    // bag's issue.
    bool Init() override;
    // A key the world scene does not take, for the fast bar.
    // FIXME: the fast bar comes with the bag's issue; until then the last
    // key is only kept.
    void OnFastKey(int key) { m_nLastFastKey = key; }
    int GetLastFastKey() const { return m_nLastFastKey; }
    // The bag's form and grid are gone with the GUI after the end.
    void End() override
    {
        m_pItemForm = nullptr;
        m_pGoodsGrid = nullptr;
    }

    CGoodsGrid* GetGoodsGrid() const { return m_pGoodsGrid; }
    void SetGoodsGrid(CGoodsGrid* grid) { m_pGoodsGrid = grid; }

    // The bag window (frmItem, found by Init), which the item-choosing
    // states show and close.
    CForm* GetItemForm() const { return m_pItemForm; }
    void SetItemForm(CForm* form) { m_pItemForm = form; }

    // Takes the equipment slot's piece off into the bag cell (-1: any free cell).
    void UnfixItem(CCommandObj* command, int gridId, int link) { m_LastUnfix = {command, gridId, link}; }
    const UnfixRequest& GetLastUnfix() const { return m_LastUnfix; }

    // The player's learned skill of that id (its skill-bag entry holds the
    // learned level), else null.
    CSkillRecord* FindLearnedSkill(int skillId) const;
    void AddLearnedSkill(CSkillRecord* skill) { m_LearnedSkills.push_back(skill); }
    void ClearLearnedSkills() { m_LearnedSkills.clear(); }

    static constexpr int kEquipSlots = 10;
    // The item command in an equipment slot (0..9); null for an empty slot
    // or another number. FIXME: the equipment slots are bound with the
    // equipment window; until then they hold what SetEquipItem put there.
    CItemCommand* GetEquipItem(int slot) const
    {
        return slot >= 0 && slot < kEquipSlots ? m_EquipItems[static_cast<size_t>(slot)] : nullptr;
    }
    void SetEquipItem(int slot, CItemCommand* item)
    {
        if (slot >= 0 && slot < kEquipSlots)
            m_EquipItems[static_cast<size_t>(slot)] = item;
    }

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

    // FIXME: the bag's lock pictures come with the equipment form's issue;
    // until then the lock state is only kept.
    void SetIsLock(bool locked) { m_bLocked = locked; }
    bool GetIsLock() const { return m_bLocked; }

private:
    int m_nLastFastKey = 0;
    bool m_bLocked = false;
    CGoodsGrid* m_pGoodsGrid = nullptr;
    CForm* m_pItemForm = nullptr;
    UnfixRequest m_LastUnfix;
    std::vector<CSkillRecord*> m_LearnedSkills;
    std::array<CItemCommand*, kEquipSlots> m_EquipItems{};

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

    // ---- the player's look and quick bar from the server ----
public:
    // FIXME: the equipment slots and the fast bar come with the bag's issue;
    // until then the whole look, the refreshed slot values and the quick
    // bar the server sent are only kept.
    // The whole look of the player's character: the ten equipment slots
    // are built again from it.
    void UpdateEquip(const stNetChangeChaPart& look, CCharacter* cha)
    {
        m_EquipLook = look;
        m_pEquipCha = cha;
    }
    // Only durability, energy and the valid byte of the ten slots change.
    void RefreshEquipData(const stNetChangeChaPart& look, CCharacter* cha)
    {
        m_EquipData = look;
        m_pEquipCha = cha;
    }
    void UpdateShortcut(const stNetShortCut& shortcut) { m_Shortcut = shortcut; }
    const stNetChangeChaPart& GetEquipLook() const { return m_EquipLook; }
    const stNetChangeChaPart& GetEquipData() const { return m_EquipData; }
    CCharacter* GetEquipCha() const { return m_pEquipCha; }
    const stNetShortCut& GetShortcut() const { return m_Shortcut; }

private:
    stNetChangeChaPart m_EquipLook{};
    stNetChangeChaPart m_EquipData{};
    CCharacter* m_pEquipCha = nullptr;
    stNetShortCut m_Shortcut{};
};

} // namespace GUI

extern GUI::CEquipMgr g_stEquipMgr;
