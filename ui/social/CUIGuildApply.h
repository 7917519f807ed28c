#pragma once
// The founding of a guild: the form frmName with the guild's name and its
// password typed twice.
//
// FIXME: the form comes with the guild windows' issue; until then ShowForm
// only keeps the name mode and counts the showings.
#include "ui/CUIInterface.h"

#include <cstdint>

namespace GUI {

class CUIGuildApply : public CUIInterface {
public:
    // Mode 0: the name is fixed; any other mode: the player types it.
    void ShowForm(uint32_t nameMode)
    {
        m_nNameMode = nameMode;
        ++m_nShowCount;
    }
    uint32_t GetNameMode() const { return m_nNameMode; }
    int GetShowCount() const { return m_nShowCount; }

private:
    uint32_t m_nNameMode = 0;
    int m_nShowCount = 0;
};

} // namespace GUI

extern GUI::CUIGuildApply g_stUIGuildApply;
