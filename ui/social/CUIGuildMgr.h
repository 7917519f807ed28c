#pragma once
// The own guild's management window frmManage.
//
// FIXME: the window's forms and buttons come with the guild windows' issue;
// until then the refreshes are counted and the window's shown state kept.
#include "ui/CUIInterface.h"

namespace GUI {

class CUIGuildMgr : public CUIInterface {
public:
    // After the 904 message stored the guild and its applicants: refresh
    // and show frmManage.
    void ShowInfo()
    {
        Refresh();
        m_bShown = true;
    }
    void Refresh()
    {
        RefreshInfo();
        RefreshList();
    }
    // The information page, from the own guild's records.
    void RefreshInfo() { ++m_nInfoRefreshCount; }
    // The member and applicant lists.
    void RefreshList() { ++m_nRefreshCount; }
    // Dismisses frmManage.
    void Close() { m_bShown = false; }

    int GetRefreshCount() const { return m_nRefreshCount; }
    int GetInfoRefreshCount() const { return m_nInfoRefreshCount; }
    bool IsShown() const { return m_bShown; }

private:
    int m_nRefreshCount = 0;
    int m_nInfoRefreshCount = 0;
    bool m_bShown = false;
};

} // namespace GUI

extern GUI::CUIGuildMgr g_stUIGuildMgr;
