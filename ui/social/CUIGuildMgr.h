#pragma once
// The own guild's management window frmManage of "manage.tlu" and its motto
// editor frmEditMaxim: the guild's values on the first page, the members and
// the applicants on pages of pgePublic, and the guild's actions, each one
// request to the server. Only the leader (the leader byte of the player's
// own member record) may change the motto, accept, refuse or remove; any
// member may leave, the leader disbands with the guild's password.
//
// Every attempt to show frmManage asks the server first (404); the answer
// (904) shows it through ShowInfo.
#include "ui/CUIInterface.h"

#include <cstdint>

namespace GUI {

class CCompent;
class CEdit;
class CGuiData;
class CLabelEx;
class CListView;
class CPage;
class CTextButton;

class CUIGuildMgr : public CUIInterface {
public:
    bool Init() override;
    void End() override;

    // After the 904 message stored the guild and its applicants: refresh
    // and show frmManage.
    void ShowInfo();
    void Refresh();
    // The information page, from the own guild's records.
    void RefreshInfo();
    // The member and applicant lists.
    void RefreshList();
    // Dismisses frmManage.
    void Close();

    CForm* GetForm() const { return m_pForm; }
    CForm* GetMottoForm() const { return m_pMottoForm; }
    CListView* GetMemberList() const { return m_pMembers; }
    CListView* GetApplicantList() const { return m_pApplicants; }

private:
    static void _OnBeforeShow(CForm* form, bool& show);
    static void _OnPage(CGuiData* sender);
    static void _OnMottoButton(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnMottoSend(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnQuitButton(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnAccept(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnRefuse(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnKick(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnKickAnswer(CCompent* sender, int result, int x, int y, uint32_t key);
    static void _OnLeaveAnswer(CCompent* sender, int result, int x, int y, uint32_t key);
    static void _OnDisbandAnswer(CCompent* sender, int result, int x, int y, uint32_t key);
    bool _BindManageForm();
    bool _BindMottoForm();
    void _RefreshState();
    void _RefreshQuitPicture();

    CForm* m_pForm = nullptr;
    // labName, labMaxim, labState, labPeople, labNum, labExp, labMen,
    // labReason, labRemain.
    CLabelEx* m_pLabels[9] = {};
    CTextButton* m_pMotto = nullptr;
    CTextButton* m_pQuit = nullptr;
    CTextButton* m_pAccept = nullptr;
    CTextButton* m_pRefuse = nullptr;
    CTextButton* m_pKick = nullptr;
    CListView* m_pMembers = nullptr;
    CListView* m_pApplicants = nullptr;
    CPage* m_pPages = nullptr;
    CForm* m_pMottoForm = nullptr;
    CEdit* m_pMottoEdit = nullptr;
};

} // namespace GUI

extern GUI::CUIGuildMgr g_stUIGuildMgr;
