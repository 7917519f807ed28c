#pragma once
// The chat's channel filter window frmForbid: seven check boxes that switch
// channels of the chat box's main list, or show and hide its notice list.
// Made on first use, which is the chat box's Init, so it joins the managers'
// list last and the same start-up pass initialises it. Main thread only.
#include "ui/CUIInterface.h"

namespace GUI {

class CCheckBox;
class CForm;
class CGuiData;

class CChannelSwitchForm : public CUIInterface {
public:
    static CChannelSwitchForm* GetInstance()
    {
        static CChannelSwitchForm s_Instance;
        return &s_Instance;
    }

    bool Init() override;
    // Forgets the form and boxes, which the GUI's release deletes.
    void End() override;
    // Opens the window with the boxes set from the chat box, or closes it.
    void Toggle();

    CForm* GetForm() const { return m_pFrmForbid; }

private:
    CChannelSwitchForm() = default;

    static void _OnLost(CForm* form);
    static void _OnChannelBox(CGuiData* sender);
    static void _OnSystemBox(CGuiData* sender);

    CForm* m_pFrmForbid = nullptr;
    CCheckBox* m_pChkPersonal = nullptr;
    CCheckBox* m_pChkNear = nullptr;
    CCheckBox* m_pChkSystem = nullptr;
    CCheckBox* m_pChkTeam = nullptr;
    CCheckBox* m_pChkGuild = nullptr;
    CCheckBox* m_pChkWorld = nullptr;
    CCheckBox* m_pChkTrade = nullptr;
};

} // namespace GUI
