#pragma once
// GUI::CGraph: the picture item, an entry of a list-like control that draws
// one picture of one or more frames (a face of the chat text, a reward of a
// quest page, a mission icon). It owns its picture; copies are deep.
#include "gui/controls/CItemObj.h"
#include "gui/draw/CGuiPic.h"

namespace GUI {

class CGraph : public CItemObj {
public:
    // Frame i cut from the file at (x + i * w, y), w x h texels each.
    CGraph(const char* file, int w, int h, int x, int y, int nFrames);
    // Frames left empty for the caller to fill.
    explicit CGraph(int nFrames);
    CGraph(const CGraph& rhs);

    // Only from another CGraph: its frames and its tag.
    bool CopyFrom(const CItemObj* pSrc) override;
    CItemObj* Clone() override { return new CGraph(*this); }
    // The current frame.
    void Render(int x, int y) override;
    // Of frame 0.
    int GetWidth() override { return m_Image.GetWidth(); }
    int GetHeight() override { return m_Image.GetHeight(); }

    CGuiPic* GetImage() { return &m_Image; }
    // One frame on, back to frame 0 after the last.
    void NextFrame() { m_Image.Next(); }
    void ResetFrame() { m_Image.SetFrame(0); }

    // Free for the scripts and the owners of the item.
    int nTag = 0;

private:
    CGuiPic m_Image;
};

} // namespace GUI
