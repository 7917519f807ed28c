/*
 * Starts the program, logs it in at a gate running inside the test, and lets tests work the NPC
 * windows by mouse and read the requests that arrive. SetUp must succeed before the helpers are
 * used, since Sent needs the live link. A typical test turns a gate page into a client record with
 * TalkRecord, shows it, presses a row and checks Sent. Time is driven by hand: NextTick serves the
 * windows' timers, while Frame steps the program's own clock.
 */
#include "NpcWindowsFixture.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CTreeNodeObj.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"
#include "net/ActionRequests.h"
#include "net/GameRequests.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "tools/gate/GateNpc.h"
#include "ui/CMisLogForm.h"
#include "ui/CMissionMgr.h"
#include "ui/CNpcTalkMgr.h"

#include "support/GateLink.h"
#include "support/ShownBox.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kPress = 0x01 | 0x08;
constexpr uint32_t kMove = 0x80;

} // namespace

void NpcWindowsFixture::SetUp()
{
    GameUIFixture::SetUp();
    ASSERT_TRUE(Start());
    m_gate = std::make_unique<gixgate::Gate>(testsupport::WithGateAccount());
    ASSERT_TRUE(testsupport::LogInAtGate(m_gate->Port(), 5000));
    // Texts queued by earlier tests drain while the window stays hidden.
    while (!g_stNpcTalkMgr.GetHelpQueue().empty()) {
        // Each pass needs a fresh tick, because the queue gives up one entry per interval, and the
        // Close after it, because a shown window holds the queue back.
        g_stNpcTalkMgr.FrameMove(NextTick());
        g_stNpcTalkMgr.GetForm()->Close();
    }
    g_stNpcTalkMgr.SetTalkMode(0);
}

void NpcWindowsFixture::TearDown()
{
    testsupport::CloseMsgBoxes();
    testsupport::CloseSelectBoxes();
    GameUIFixture::TearDown();
    // The gate goes last, so it is still there while the base class tears down.
    m_gate.reset();
}

std::vector<gixgate::GatePacket> NpcWindowsFixture::Sent(uint16_t cmd)
{
    // The cancel-exit request marks the end: once the gate has it, the requests sent before it on
    // the same link have arrived too, so an empty result means none was sent.
    CS_CancelExit();
    EXPECT_TRUE(m_gate->WaitForCommand(CMD_CS_CANCEL_EXIT));
    std::vector<gixgate::GatePacket> packets;
    for (const gixgate::GatePacket& packet : m_gate->Received())
        if (packet.Cmd() == cmd)
            packets.push_back(packet);
    return packets;
}

bool NpcWindowsFixture::PressRow(GUI::CMemo* memo, bool mission, int row)
{
    const int x = memo->GetX() + 30;
    for (int y = memo->GetY(); y < memo->GetY() + memo->GetHeight(); ++y) {
        // The hover comes first because it sets the selection that tells which row lies under this
        // point.
        memo->MouseRun(x, y, kMove);
        if ((mission ? memo->GetSelectMis() : memo->GetSelectItem()) == row) {
            memo->MouseRun(x, y, kPress);
            return true;
        }
    }
    return false;
}

void NpcWindowsFixture::PressNode(GUI::CTreeNodeObj* node)
{
    node->GetTree()->MouseRun(node->GetLeft() + 2, node->GetTop() + 2, kPress);
}

// Ten minutes past both the last tick handed out and the program's own
// clock, whose frames also step the windows' timers: far past the ticks a
// test steps on from the one it was handed.
uint32_t NpcWindowsFixture::NextTick()
{
    static uint32_t s_tick = 100000;
    s_tick = std::max(s_tick, CGameApp::GetCurTick()) + 600000;
    return s_tick;
}

GUI::stNpcTalkPage NpcWindowsFixture::TalkRecord(const gixgate::GateNpcPage& page)
{
    // The zeroed record and the copies of at most size - 1 bytes keep each text terminated; rows
    // beyond the record's arrays are dropped.
    GUI::stNpcTalkPage record{};
    std::strncpy(record.szTalk, page.text.c_str(), sizeof(record.szTalk) - 1);
    for (size_t i = 0; i < page.functions.size() && i < GUI::stNpcTalkPage::kFuncRows; ++i)
        std::strncpy(record.szFunc[i], page.functions[i].c_str(), GUI::stNpcTalkPage::kRowSize - 1);
    for (size_t j = 0; j < page.missions.size() && j < GUI::stNpcTalkPage::kMisRows; ++j) {
        std::strncpy(record.MisRow[j].szText, page.missions[j].first.c_str(), GUI::stNpcTalkPage::kRowSize - 1);
        record.MisRow[j].byState = page.missions[j].second;
    }
    return record;
}

void NpcWindowsFixture::Frame(const char* variable, const char* name)
{
    m_frameTick += 33;
    CGameApp::SetCurTick(m_frameTick);
    // The qualified names call VLGameApp's own versions, bypassing virtual dispatch.
    g_pGameApp->Vexlor::VLGameApp::FrameMove(m_frameTick);
    g_pGameApp->Vexlor::VLGameApp::Render();
    if (const char* folder = std::getenv(variable)) {
        char driver[32] = {};
        SDL_VideoDriverName(driver, sizeof(driver));
        EXPECT_NE(std::string(driver), "dummy") << "the run for the real window had no display";
        EXPECT_TRUE(Vexlor::g_Render.CaptureScreen((std::string(folder) + "/" + name).c_str()));
    }
}
