#pragma once
// The player's options and the system menu frmSystem, which Esc opens in
// the world.
//
// FIXME: the option windows, the user options file and the menu's buttons
// come with the options' issue; Init finds only the system menu yet.
#include "ui/CUIInterface.h"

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

class CSystemMgr : public CUIInterface {
public:
    bool Init() override;
    // The system menu's form is gone with the GUI after the end.
    void End() override { m_pSystemForm = nullptr; }

    CForm* GetSystemForm() const { return m_pSystemForm; }
    SystemSetting& GetSystemSetting() { return m_sysSetting; }

private:
    CForm* m_pSystemForm = nullptr;
    SystemSetting m_sysSetting;
};

} // namespace GUI

extern GUI::CSystemMgr g_stSystemMgr;
