#pragma once
// GUI::CDragTitle: a picture that is dragged from the press on (the thumb of
// a scroll bar). So far only what the scroll bar uses: the picture, the drag
// that starts at once, and the picture following the drag.
#include "gui/core/CCompent.h"
#include "gui/core/CDrag.h"
#include "gui/draw/CGuiPic.h"

namespace GUI {

class CDragTitle : public CCompent {
public:
    explicit CDragTitle(CForm& frmOwn) : CCompent(frmOwn), m_Image(this, 1)
    {
        SetIsDrag(true);
        GetDrag()->SetStartDistance(0);
    }
    CDragTitle(const CDragTitle& rhs) : CCompent(rhs), m_Image(this, 1), m_bShowDrag(rhs.m_bShowDrag)
    {
        m_Image.Copy(rhs.m_Image);
    }
    bool CopyFrom(const CGuiData* pSrc) override
    {
        if (!CCompent::CopyFrom(pSrc))
            return false;
        const auto& src = static_cast<const CDragTitle&>(*pSrc);
        m_Image.Copy(src.m_Image);
        m_bShowDrag = src.m_bShowDrag;
        return true;
    }
    CGuiData* Clone() override { return new CDragTitle(*this); }
    void Render() override
    {
        if (m_bShow)
            m_Image.Render(GetX(), GetY());
    }
    void Refresh() override
    {
        CCompent::Refresh();
        m_Image.Refresh();
    }
    bool MouseRun(int x, int y, uint32_t dwKey) override
    {
        if (!IsShowAndEnabled())
            return false;
        if (!InRect(x, y))
            return m_bMouseIn;
        if (CDrag* drag = GetDrag())
            drag->BeginMouseRun(this, m_bMouseIn, x, y, dwKey);
        return true;
    }
    CGuiPic* GetImage() override { return &m_Image; }
    void DragRender() override
    {
        if (!m_bShowDrag)
            return;
        if (CDrag::GetDragObj() == this)
            m_Image.RenderAlpha(GetX() + CDrag::GetDragX(), GetY() + CDrag::GetDragY(), 160);
        else
            m_Image.Render(GetX(), GetY());
    }
    bool IsHandleKey() override { return true; }

    void SetIsShowDrag(bool v) { m_bShowDrag = v; }

private:
    CGuiPic m_Image;
    bool m_bShowDrag = true;
};

} // namespace GUI
