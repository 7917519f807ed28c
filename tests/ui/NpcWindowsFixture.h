#pragma once
// The program started with the sample forms, its link up to a test gate, and
// the NPC talk window, the mission page and the mission log reset, with
// helpers that press their rows and read back what reached the gate.
#include "support/GameUIFixture.h"

#include "tools/gate/Gate.h"

#include <memory>
#include <string>
#include <vector>

namespace GUI {
class CMemo;
class CTreeNodeObj;
struct stNpcTalkPage;
} // namespace GUI
namespace gixgate {
struct GateNpcPage;
} // namespace gixgate

class NpcWindowsFixture : public GameUIFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The requests of one command that reached the gate, up to a closing
    // request sent last.
    std::vector<gixgate::GatePacket> Sent(uint16_t cmd);

    // Hovers the talk memo's function row (or mission row) and presses it;
    // false when no point of the memo hovers that row.
    static bool PressRow(GUI::CMemo* memo, bool mission, int row);
    // Presses the tree node's row.
    static void PressNode(GUI::CTreeNodeObj* node);
    // A tick more than a second after every tick handed out before.
    static uint32_t NextTick();
    // One frame of the program; with the shot variable set (the run in a
    // real window), the screen is left in the folder it names under the name.
    void Frame(const char* variable, const char* name);

    static GUI::stNpcTalkPage TalkRecord(const gixgate::GateNpcPage& page);

    std::unique_ptr<gixgate::Gate> m_gate;
    uint32_t m_frameTick = 1000;
};
