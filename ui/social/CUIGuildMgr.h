#pragma once
// The own guild's management window.
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CUIGuildMgr : public CUIInterface {
public:
    // Refills the member and applicant lists; the social model calls it
    // after it gave a guild member a new motto.
    // FIXME: the lists come with the window; until then the refills are
    // counted.
    void RefreshList() { ++m_nRefreshCount; }
    int GetRefreshCount() const { return m_nRefreshCount; }

private:
    int m_nRefreshCount = 0;
};

} // namespace GUI

extern GUI::CUIGuildMgr g_stUIGuildMgr;
