#pragma once
// The character attribute window frmState: the values of the player's own
// character (never the boat), refreshed while the window is open, and five
// plus buttons that spend one free attribute point each through a request
// to the server. The window changes only when the server's update arrives.
#include "ui/CUIInterface.h"

#include <array>
#include <cstdint>

namespace GUI {

class CCompent;
class CGuiData;
class CLabelEx;
class CTextButton;

class CStateMgr : public CUIInterface {
public:
    static constexpr int kButtons = 5;
    static constexpr int kShownValues = 14;

    bool Init() override;
    void End() override;
    // Refreshes the open window every 100 ms.
    void FrameMove(uint32_t tick) override;

    // Nothing unless the window is shown and the player has a character.
    void Refresh();
    CForm* GetForm() const { return m_pForm; }

private:
    static void _StateShowEvent(CForm* pForm);
    static void _AttrButtonEvent(CGuiData* pSender, int x, int y, uint32_t dwKey);
    // The attribute a plus button raises; -1 for any other control.
    int _AttrOfButton(const CGuiData* pSender) const;

    CForm* m_pForm = nullptr;
    CLabelEx* m_pName = nullptr;
    CLabelEx* m_pGuild = nullptr;
    CLabelEx* m_pJob = nullptr;
    CLabelEx* m_pLevel = nullptr;
    CLabelEx* m_pPoint = nullptr;
    CLabelEx* m_pSkillPoint = nullptr;
    CLabelEx* m_pFame = nullptr;
    std::array<CTextButton*, kButtons> m_pButtons{};
    CLabelEx* m_pExp = nullptr;
    CLabelEx* m_pHP = nullptr;
    CLabelEx* m_pSP = nullptr;
    // The optional value labels of the last row (any control with a caption).
    std::array<CCompent*, kShownValues> m_pValues{};
};

} // namespace GUI

extern GUI::CStateMgr g_stStateMgr;
