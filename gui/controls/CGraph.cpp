/*
 * Draws, loads and deep-copies a picture item by handing the work to the CGuiPic it owns. CopyFrom
 * returns false and changes nothing when the source is null or no CGraph.
 */
#include "gui/controls/CGraph.h"

namespace GUI {

CGraph::CGraph(const char* file, int w, int h, int x, int y, int nFrames) : m_Image(nullptr, nFrames)
{
    m_Image.LoadAllImage(file, w, h, x, y);
}

CGraph::CGraph(int nFrames) : m_Image(nullptr, nFrames) {}

CGraph::CGraph(const CGraph& rhs) : CItemObj(rhs), nTag(rhs.nTag) { m_Image.Copy(rhs.m_Image); }

bool CGraph::CopyFrom(const CItemObj* pSrc)
{
    const auto* src = dynamic_cast<const CGraph*>(pSrc);
    if (!src)
        return false;
    m_Image.Copy(src->m_Image);
    nTag = src->nTag;
    return true;
}

void CGraph::Render(int x, int y) { m_Image.Render(x, y); }

} // namespace GUI
