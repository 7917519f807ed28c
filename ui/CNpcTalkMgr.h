#pragma once
// The NPC talk window: what an NPC says, its function and mission rows, and
// the help texts shown while no talk is open.
//
// FIXME: the talk window is not built yet. Until it is, the manager keeps
// the base bodies of every manager operation and only the row mode, which
// the NPC action state resets when the player starts talking.
#include "ui/CUIInterface.h"

#include <cstdint>

namespace GUI {

class CNpcTalkMgr : public CUIInterface {
public:
    // 0: the last click concerned a function row, 1 a mission row.
    void SetTalkMode(uint8_t mode) { m_btTalkMode = mode; }
    uint8_t GetTalkMode() const { return m_btTalkMode; }

private:
    uint8_t m_btTalkMode = 0;
};

} // namespace GUI

extern GUI::CNpcTalkMgr g_stNpcTalkMgr;
