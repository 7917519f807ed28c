#pragma once
// The player's options and the system menu frmSystem, which Esc opens in
// the world.
//
// FIXME: the option windows, the user options file and the menu's buttons
// come with the options' issue; Init finds only the system menu yet.
#include "ui/CUIInterface.h"

#include <cstdint>

// The player's options ("user\system.ini"). The options' issue reads and
// writes the file; the start values are the defaults it takes without one.
struct SystemSetting {
    bool cameraRotate = true;
    bool helpMode = false;
    // The option the server keeps for the player (sent with command 34,
    // given back on entering a map).
    bool gameOption = false;
};

namespace GUI {

class CCompent;

class CSystemMgr : public CUIInterface {
public:
    bool Init() override;
    // The system menu's form is gone with the GUI after the end.
    void End() override { m_pSystemForm = nullptr; }

    CForm* GetSystemForm() const { return m_pSystemForm; }
    SystemSetting& GetSystemSetting() { return m_sysSetting; }

    // Leaving the world (CExitCtrl_Forms.cpp): the exit control's passes
    // and the three optional questions, frmAskChange, frmAskRelogin and
    // frmAskExit; any click hides its question, btnYes carries it out.
    void CloseForm() override;
    void FrameMove(uint32_t tick) override;
    CForm* GetAskChangeForm() const { return m_pAskChangeForm; }
    CForm* GetAskReloginForm() const { return m_pAskReloginForm; }
    CForm* GetAskExitForm() const { return m_pAskExitForm; }

private:
    void _InitAskForms();
    static void _AskChangeEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _AskReloginEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _AskExitEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    CForm* m_pAskChangeForm = nullptr;
    CForm* m_pAskReloginForm = nullptr;
    CForm* m_pAskExitForm = nullptr;

    CForm* m_pSystemForm = nullptr;
    SystemSetting m_sysSetting;
};

} // namespace GUI

extern GUI::CSystemMgr g_stSystemMgr;
