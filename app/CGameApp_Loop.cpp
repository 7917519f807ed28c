#include "app/CGameApp.h"

#include "base/FramePacer.h"
#include "base/LG.h"
#include "engine/VLRender.h"
#include "net/NetIF.h"
#include "platform/MessageQueue.h"
#include "platform/Tick.h"

namespace {

// A pass that finds no message and no due frame waits on the message queue
// until something comes to do: a posted message, a pacer tick (the next due
// frame), a packet from the network, or input in the window. Packets and
// input are taken at once, as by a loop that looks every millisecond, without
// the processor time of those looks. The timeout only bounds the wait should
// a wake not come; without a scene nothing but input and messages can arrive.
constexpr uint32_t kNoSceneWaitMs = 10;
// The packet queue is drained without waiting: its packets end the message
// wait instead.
constexpr uint32_t kPacketBudgetMs = 0;
// A single-step frame runs only when the last frame is this old.
constexpr uint32_t kStepFrameMinMs = 19;
constexpr int kRefreshPasses = 3;
// A frame that comes this long or longer after the one before (the program
// stood: a load, a stall) logs the gap on the "frame" channel; frames on
// time log nothing, so a player standing still writes no line per frame.
constexpr uint32_t kLateFrameLogMs = 1000;

void LogLateFrame(uint32_t lastFrameTick)
{
    const uint32_t gap = platform::GetTickCount() - lastFrameTick;
    if (lastFrameTick != 0 && gap >= kLateFrameLogMs)
        LG("frame", "time:%u\n", gap);
}

void FrameBracket(bool on) { Vexlor::g_Render.GetInterfaceMgr()->SetFrameBracket(on); }

} // namespace

void CGameApp::_RunFrame(uint32_t tick)
{
    FrameBracket(true);
    SetCurTick(tick);
    VLGameApp::FrameMove(tick);
    VLGameApp::Render();
    FrameBracket(false);
}

int CGameApp::MainLoop()
{
    platform::MSG msg{};
    SetCurTick(0);
    m_bIsRun = true;
    FramePacer& pacer = GetFramePacer();
    if (!pacer.StartThread())
        return -1;
    int exitCode = 0;
    bool quitSeen = false;
    while (m_bIsRun) {
        if (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
            if (msg.message == platform::WM_QUIT) {
                // A quit posted from anywhere still runs the window's closing work.
                exitCode = static_cast<int>(msg.wParam);
                quitSeen = true;
                SetIsRun(false);
                break;
            }
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
            continue;
        }
        if (!GetCurScene()) {
            platform::WaitForMessage(kNoSceneWaitMs);
            continue;
        }
        if (g_pNetIF)
            g_pNetIF->PeekPacket(kPacketBudgetMs);
        if (!pacer.IsFrameDue()) {
            platform::WaitForMessage(InputWaitLimit(static_cast<uint32_t>(pacer.GetInterval())));
            continue;
        }
        LogLateFrame(GetCurTick());
        FrameBracket(true);
        SetCurTick(pacer.GetFrameTick());
        VLGameApp::FrameMove(GetCurTick());
        VLGameApp::Render();
        if (m_nLoadingCount > 0)
            CountLoading();
        pacer.EndFrame();
        FrameBracket(false);
        // Input during a loading screen is not taken, so the script waits.
        if (m_pInputScript && m_nLoadingCount == 0 && !m_pInputScript->Frame(platform::GetTickCount()))
            SetIsRun(false);
    }
    // The quit message posted while leaving the loop carries the exit code.
    while (platform::PeekMessage(&msg, nullptr, platform::WM_QUIT, platform::WM_QUIT, platform::PM_REMOVE)) {
        if (!quitSeen)
            exitCode = static_cast<int>(msg.wParam);
        quitSeen = true;
    }
    pacer.StopThread();
    return exitCode;
}

void CGameApp::StepFrame()
{
    if (!m_bIsRun)
        return;
    const uint32_t now = platform::GetTickCount();
    if (now - GetCurTick() < kStepFrameMinMs)
        return;
    SetCurTick(now);
    VLGameApp::FrameMove(now);
    VLGameApp::Render();
}

void CGameApp::_DispatchPendingMessages()
{
    platform::MSG msg{};
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
        platform::TranslateMessage(&msg);
        platform::DispatchMessage(&msg);
    }
}

void CGameApp::RefreshFrames()
{
    if (!GetCurScene())
        return;
    if (!m_bIsRun) {
        LG("end", "RefreshFrames after the main loop ended; the process ends\n");
        QuitAtOnce(-1);
    }
    for (int i = 0; i < kRefreshPasses; ++i) {
        _DispatchPendingMessages();
        _RunFrame(platform::GetTickCount());
    }
}
