#pragma once
// GUI::CContainer: a control that holds child controls and routes the mouse
// to them (the pages of a tab control are containers). The children stay
// owned by the registry. Main thread only.
#include "gui/core/CCompent.h"

#include <functional>
#include <vector>

namespace GUI {

class CContainer : public CCompent {
public:
    explicit CContainer(CForm& frmOwn) : CCompent(frmOwn) {}
    // The copy holds clones of the source's children, each placed in the
    // copy; its mouse list starts empty.
    CContainer(const CContainer& rhs);

    // Children that match the source's one to one in class take the source
    // children's settings and stay the registered ones, so a container copied
    // onto again and again holds no more controls than after the first copy.
    // Otherwise the container holds clones of the source's children, as a
    // copy does.
    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CContainer(*this); }
    void Init() override;
    void Render() override;
    void Refresh() override;
    // The first child of the mouse list that takes the event becomes the
    // control under the mouse; the container itself is never hit.
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    void SetAlpha(uint8_t alpha) override;
    // A child by exact name.
    CGuiData* Find(const char* str) override;
    void FrameMove(uint32_t dwTime) override;
    CGuiData* GetHintCompent(int x, int y) override;
    CCompent* GetCommandCompent(int x, int y) override;

    // Refused for the container itself, its own parent and a child it has.
    bool AddCompent(CCompent* pCompent);
    void ForEachCompent(const std::function<void(CCompent*, int)>& fn);
    int GetCount() const { return static_cast<int>(m_Compents.size()); }

private:
    void _CloneChildren(const CContainer& src);
    // False, with nothing copied, when the children differ in count or class.
    bool _CopyOntoChildren(const CContainer& src);

    std::vector<CCompent*> m_Compents;
    std::vector<CCompent*> m_MouseCompents;
};

} // namespace GUI
