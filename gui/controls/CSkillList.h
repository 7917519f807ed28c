#pragma once
// GUI::CSkillList: the rows of skill commands of the skill window, with a
// vertical scroll bar of its own.
//
// FIXME: only what the UI scripts reach so far (the control type table and
// the scroll bar); the rows, pictures and drawing come with the list itself.
#include "gui/controls/CScroll.h"
#include "gui/core/CCompent.h"

namespace GUI {

class CSkillList : public CCompent {
public:
    explicit CSkillList(CForm& frmOwn) : CCompent(frmOwn), m_pScroll(new CScroll(frmOwn))
    {
        m_pScroll->SetParent(this);
    }
    // The copy gets a copy of the scroll bar.
    CSkillList(const CSkillList& rhs) : CCompent(rhs), m_pScroll(static_cast<CScroll*>(rhs.m_pScroll->Clone()))
    {
        m_pScroll->SetParent(this);
    }
    CGuiData* Clone() override { return new CSkillList(*this); }

    CScroll* GetScroll() { return m_pScroll; }

private:
    CScroll* m_pScroll;
};

} // namespace GUI
