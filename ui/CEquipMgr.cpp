#include "ui/CEquipMgr.h"

#include "base/StringSet.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/core/CForm.h"
#include "net/NetChaRecords.h"
#include "tables/CSkillRecord.h"

namespace GUI {

namespace {

// The control-error format of the bag's controls.
constexpr int kTextNoControl = 45;

} // namespace

bool CEquipMgr::Init()
{
    m_pItemForm = _FindForm("frmItem");
    if (!m_pItemForm)
        return false;
    m_pGoodsGrid = dynamic_cast<CGoodsGrid*>(m_pItemForm->Find("grdItem"));
    if (!m_pGoodsGrid)
        return Error(g_StringSet.GetString(kTextNoControl), m_pItemForm->GetName().c_str(), "grdItem");
    return true;
}

CSkillRecord* CEquipMgr::FindLearnedSkill(int skillId) const
{
    for (CSkillRecord* skill : m_LearnedSkills)
        if (skill && skill->sID == skillId)
            return skill;
    return nullptr;
}

void CEquipMgr::UpdateSkillBag(uint32_t worldId, const stNetSkillBag& bag)
{
    m_dwSkillBagOwner = worldId;
    m_nSkillBagType = bag.chType;
    m_SkillBagIDs.clear();
    for (const stNetSkillBag::Entry& entry : bag.SBag)
        m_SkillBagIDs.push_back(entry.sID);
}

} // namespace GUI
