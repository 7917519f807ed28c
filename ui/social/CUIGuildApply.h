#pragma once
// The founding of a guild: the form frmName of "npc.tlu" with the guild's
// name and its password typed twice. The server opens it (901) with a name
// mode: 0 fixes the name to text 579, any other mode lets the player type
// it. OK checks the name and the passwords and sends 401 with byte 1; any
// other button calls the founding off (401 with byte 0). A refusal shows a
// message box, and its closing brings the form back.
#include "ui/CUIInterface.h"

#include <cstdint>

namespace GUI {

class CCompent;
class CEdit;

class CUIGuildApply : public CUIInterface {
public:
    bool Init() override;
    void End() override;

    void ShowForm(uint32_t nameMode);

    uint32_t GetNameMode() const { return m_nNameMode; }
    CForm* GetForm() const { return m_pForm; }

private:
    static void _OnButton(CCompent* sender, int result, int x, int y, uint32_t key);
    static void _OnMessageClosed(CCompent* sender, int result, int x, int y, uint32_t key);
    // The name's and the passwords' checks; 0 when they pass, else the
    // refusal's text.
    int _Refusal() const;
    void _Refuse(int text);
    void _ShowFixedName();
    void _EmptyPasswords();

    CForm* m_pForm = nullptr;
    CEdit* m_pName = nullptr;
    CEdit* m_pPassword = nullptr;
    CEdit* m_pPassword2 = nullptr;
    uint32_t m_nNameMode = 0;
};

} // namespace GUI

extern GUI::CUIGuildApply g_stUIGuildApply;
