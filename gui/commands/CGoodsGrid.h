#pragma once
// GUI::CGoodsGrid: the item grid of the bag, bank, cargo, shop, booth and
// trade windows, with a vertical scroll bar of its own.
//
// FIXME: only what the UI scripts reach so far (the type table and the
// scroll bar); the cells and their commands come with the grid itself.
#include "gui/controls/CScroll.h"
#include "gui/core/CCompent.h"

namespace GUI {

class CGoodsGrid : public CCommandCompent {
public:
    explicit CGoodsGrid(CForm& frmOwn) : CCommandCompent(frmOwn), m_pScroll(new CScroll(frmOwn))
    {
        m_pScroll->SetParent(this);
    }
    // The copy gets a copy of the scroll bar.
    CGoodsGrid(const CGoodsGrid& rhs) : CCommandCompent(rhs), m_pScroll(static_cast<CScroll*>(rhs.m_pScroll->Clone()))
    {
        m_pScroll->SetParent(this);
    }
    CGuiData* Clone() override { return new CGoodsGrid(*this); }

    CScroll* GetScroll() { return m_pScroll; }

private:
    CScroll* m_pScroll;
};

} // namespace GUI
