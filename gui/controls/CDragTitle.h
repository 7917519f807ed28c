#pragma once
// GUI::CDragTitle: a picture the player drags, the thumb of scroll bars and
// the size handle of grids. Its drag starts at once on a left press. While
// dragged it draws half transparent at the drag's offset, unless its
// show-drag flag is off; it still draws in place through Render.
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

namespace GUI {

class CDragTitle : public CCompent {
public:
    explicit CDragTitle(CForm& frmOwn);
    CDragTitle(const CDragTitle& rhs);

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CDragTitle(*this); }
    void Render() override;
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    CGuiPic* GetImage() override { return &m_Image; }
    void DragRender() override;
    bool IsHandleKey() override { return true; }

    void SetIsShowDrag(bool v) { m_bShowDrag = v; }
    bool GetIsShowDrag() const { return m_bShowDrag; }

private:
    CGuiPic m_Image;
    bool m_bShowDrag = true;
};

} // namespace GUI
