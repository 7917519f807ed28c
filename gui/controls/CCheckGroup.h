#pragma once
// GUI::CCheckGroup: makes the check boxes inside it one set of radio
// buttons. Exactly one box is checked once the group has started: clicking
// another box checks it, unchecks the rest and calls evtSelectChange once;
// clicking the checked box leaves it checked and calls nothing. The boxes
// are the container's children; the group takes their change callbacks.
// Main thread only.
#include "gui/core/CContainer.h"

namespace GUI {

class CCheckBox;

class CCheckGroup : public CContainer {
public:
    explicit CCheckGroup(CForm& frmOwn) : CContainer(frmOwn) {}
    // The copy's boxes (clones of the source's) are bound to the copy; the
    // copy keeps the source's callback and active index.
    CCheckGroup(const CCheckGroup& rhs);

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CCheckGroup(*this); }
    // The children's Init, then the first box becomes the checked one
    // (the change callback runs).
    void Init() override;
    bool IsHandleKey() override { return true; }

    bool AddCheckBox(CCheckBox* pBox);
    void SetActiveBox(CCheckBox* pBox);
    // Checks box n; an index outside the boxes is ignored once there are boxes.
    void SetActiveIndex(int index);
    int GetActiveIndex() const { return m_nActiveIndex; }
    CCheckBox* GetActiveBox() const { return m_pActiveBox; }
    int GetBoxCount() const { return m_nBoxCount; }

    GuiEvent evtSelectChange = nullptr;

private:
    CCheckBox* _BoxAt(int index);
    void _Rebind();
    static void _OnBoxChange(CGuiData* pSender);

    int m_nBoxCount = 0;
    int m_nActiveIndex = -1;
    CCheckBox* m_pActiveBox = nullptr;
};

} // namespace GUI
