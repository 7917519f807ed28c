#pragma once
// The player's bag window, equipment slots, skill window and quick bar.
// Every other item window finds the bag grid through this manager.
//
// FIXME: the bag window is not bound yet. Until it is, the bag grid is the
// one handed to SetGoodsGrid, and a take-off request is only kept here.
// FIXME: the skill bag does not fill the learned skills yet; until it does,
// they are the records handed to AddLearnedSkill.
#include "gui/draw/CGuiPic.h"

#include <array>
#include <cstddef>
#include <vector>

struct CSkillRecord;

namespace GUI {

class CCommandObj;
class CGoodsGrid;

// The last piece of equipment asked to go back into the bag.
struct UnfixRequest {
    CCommandObj* pCommand = nullptr;
    int nGridID = 0;
    int nLink = 0;
};

class CEquipMgr {
public:
    static constexpr int kChargeImageCount = 10;

    CGoodsGrid* GetGoodsGrid() const { return m_pGoodsGrid; }
    void SetGoodsGrid(CGoodsGrid* grid) { m_pGoodsGrid = grid; }

    // Takes the equipment slot's piece off into the bag cell (-1: any free cell).
    void UnfixItem(CCommandObj* command, int gridId, int link) { m_LastUnfix = {command, gridId, link}; }
    const UnfixRequest& GetLastUnfix() const { return m_LastUnfix; }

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

    // FIXME: the bag's lock pictures come with the equipment form's issue;
    // until then the lock state is only kept.
    void SetIsLock(bool locked) { m_bLocked = locked; }
    bool GetIsLock() const { return m_bLocked; }

private:
    bool m_bLocked = false;
    CGoodsGrid* m_pGoodsGrid = nullptr;
    UnfixRequest m_LastUnfix;
    std::vector<CSkillRecord*> m_LearnedSkills;
};

} // namespace GUI

inline GUI::CEquipMgr g_stEquipMgr;
