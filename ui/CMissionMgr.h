#pragma once
// The NPC's mission page frmNPCMission: an offer to accept (kind 6), a
// hand-in that can be completed (7) or not yet (8), drawn by the quest page
// memMission, and the player's answer with the chosen reward. Main thread
// only.
#include "ui/CUIInterface.h"

#include <cstdint>

namespace GUI {

class CCompent;
class CForm;
class CMemoEx;
class CTextButton;
struct stNetMisPage;

class CMissionMgr : public CUIInterface {
public:
    enum ePageKind : uint8_t { kOffer = 6, kHandIn = 7, kNotYet = 8 };
    static constexpr uint8_t kNoKind = 255;

    bool Init() override;
    // The form and its controls are gone with the GUI after the end.
    void End() override;
    void CloseForm() override;

    void ShowMissionPage(uint32_t npcId, uint8_t kind, const stNetMisPage& page);

    CForm* GetForm() const { return m_pForm; }
    CMemoEx* GetMemo() const { return m_pMemo; }
    CTextButton* GetYesButton() const { return m_pYes; }
    CTextButton* GetCompleteButton() const { return m_pComplete; }
    uint32_t GetNpcID() const { return m_dwNpcID; }
    uint8_t GetKind() const { return m_byKind; }

private:
    static void _OnButton(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    void _Answer();

    CForm* m_pForm = nullptr;
    CMemoEx* m_pMemo = nullptr;
    CTextButton* m_pYes = nullptr;
    CTextButton* m_pComplete = nullptr;
    CTextButton* m_pClose = nullptr;
    uint32_t m_dwNpcID = 0xffffffff;
    uint8_t m_byKind = kNoKind;
};

} // namespace GUI

extern GUI::CMissionMgr g_stMissionMgr;
