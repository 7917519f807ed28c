/*
 * Keeps one active box among the children and reports a change of choice. A click reaches
 * _OnBoxChange through the box's callback, which finds the group by the box's parent and calls
 * SetActiveBox. The active pointer and index are updated together there, before evtSelectChange
 * runs.
 */
#include "gui/controls/CCheckGroup.h"

#include "gui/controls/CCheckBox.h"

namespace GUI {

CCheckGroup::CCheckGroup(const CCheckGroup& rhs)
    : CContainer(rhs), evtSelectChange(rhs.evtSelectChange), m_nActiveIndex(rhs.m_nActiveIndex)
{
    _Rebind();
}

bool CCheckGroup::CopyFrom(const CGuiData* pSrc)
{
    if (!CContainer::CopyFrom(pSrc))
        return false;
    const auto& src = static_cast<const CCheckGroup&>(*pSrc);
    evtSelectChange = src.evtSelectChange;
    m_nActiveIndex = src.m_nActiveIndex;
    _Rebind();
    return true;
}

// Runs after the children were copied: the active pointer is looked up again by index among this
// group's own children, so it cannot keep pointing at a box of the source. An index out of range
// leaves no box active.
void CCheckGroup::_Rebind()
{
    m_nBoxCount = GetCount();
    m_pActiveBox = nullptr;
    ForEachCompent([](CCompent* child, int) {
        if (auto* box = dynamic_cast<CCheckBox*>(child)) {
            box->evtCheckChange = _OnBoxChange;
            box->SetIsChecked(false);
        }
    });
    if (m_nActiveIndex >= 0 && m_nActiveIndex < m_nBoxCount) {
        m_pActiveBox = _BoxAt(m_nActiveIndex);
        if (m_pActiveBox)
            m_pActiveBox->SetIsChecked(true);
    }
}

void CCheckGroup::Init()
{
    CContainer::Init();
    if (GetCount() > 0)
        SetActiveBox(_BoxAt(0));
}

bool CCheckGroup::AddCheckBox(CCheckBox* pBox)
{
    if (!AddCompent(pBox))
        return false;
    m_nBoxCount = GetCount();
    pBox->evtCheckChange = _OnBoxChange;
    return true;
}

void CCheckGroup::_OnBoxChange(CGuiData* pSender)
{
    auto* box = static_cast<CCheckBox*>(pSender);
    if (auto* group = dynamic_cast<CCheckGroup*>(box->GetParent()))
        group->SetActiveBox(box);
}

void CCheckGroup::SetActiveBox(CCheckBox* pBox)
{
    if (!pBox)
        return;
    // The box has already toggled itself off when its click arrives here, so it is checked again.
    if (pBox == m_pActiveBox) {
        pBox->SetIsChecked(true);
        return;
    }
    bool changed = false;
    ForEachCompent([&](CCompent* child, int index) {
        // A child that is not a check box is skipped but still uses up an index.
        auto* box = dynamic_cast<CCheckBox*>(child);
        if (!box || index >= m_nBoxCount)
            return;
        if (box != pBox) {
            box->SetIsChecked(false);
            return;
        }
        m_pActiveBox = box;
        box->SetIsChecked(true);
        m_nActiveIndex = index;
        changed = true;
    });
    if (changed && evtSelectChange)
        evtSelectChange(this);
}

void CCheckGroup::SetActiveIndex(int index)
{
    // An empty group stores the index unchecked; _Rebind tests its range before using it.
    if (GetCount() == 0) {
        m_nActiveIndex = index;
        return;
    }
    if (index < 0 || index >= GetCount())
        return;
    m_nActiveIndex = index;
    SetActiveBox(_BoxAt(index));
}

CCheckBox* CCheckGroup::_BoxAt(int index)
{
    CCheckBox* found = nullptr;
    ForEachCompent([&](CCompent* child, int i) {
        if (i == index)
            found = dynamic_cast<CCheckBox*>(child);
    });
    return found;
}

} // namespace GUI
