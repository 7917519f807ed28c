#pragma once
// The list of guilds the player may apply to (frmConAsk), and the question
// whether an application replaces an earlier one.
//
// FIXME: the list window comes with the guild windows' issue; until then
// its refreshes are counted.
#include "ui/CUIInterface.h"

namespace GUI {

class CUIGuildList : public CUIInterface {
public:
    // Fills frmConAsk from the guild list and shows it.
    void Refresh() { ++m_nRefreshCount; }
    int GetRefreshCount() const { return m_nRefreshCount; }

    // A modal yes/no box with the question and the server's text; its
    // answer goes back as 403, 1 for yes.
    void AskReplace(const char* text);

private:
    int m_nRefreshCount = 0;
};

} // namespace GUI

extern GUI::CUIGuildList g_stUIGuildList;
