// Editor mode's print pipe when the process ends without the loop's normal
// end: the whole program, its entry function and its window.
#include "support/AppFixture.h"
#include "support/SceneRoad.h"

#include "app/printpipe/LuaPrintPipe.h"
#include "app/WinMain.h"
#include "net/CUdpQueryMgr.h"
#include "net/NetIF.h"
#include "platform/MessageQueue.h"

#include "support/GameForms.h"
#include "support/LoopbackUdp.h"
#include "support/WaitFor.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The two ways the process ends in editor mode without returning through the
// loop's normal end; each ends the process with the code the entry gives.
void RefreshFramesAfterTheLoopEnded()
{
    CGameApp app;
    g_pGameApp = &app;
    if (!app.Init(nullptr, "Gix", 320, 240, 32, 0))
        std::_Exit(3);
    apptest::EnterScene(std::make_unique<CountingScene>());
    StartLuaPrintPipe(app.GetHWND(), APP_MSG_LUA_PRINT);
    app.RefreshFrames();
    std::_Exit(4);
}

void ThrowInsideTheEntryFunction()
{
    // A UDP query whose reply throws: the reply is read by the window
    // procedure inside the entry function's loop.
    sockaddr_in queryAddress{};
    sockaddr_in serverAddress{};
    const int querySocket = testsupport::BindLoopbackUdp(queryAddress);
    const int server = testsupport::BindLoopbackUdp(serverAddress);
    if (querySocket < 0 || server < 0 || !testsupport::SendDatagram(server, queryAddress, "1"))
        std::_Exit(5);
    CUdpQueryMgr& queries = CUdpQueryMgr::Instance();
    queries.AddQuery(queries.AddRegion().AddGroup(), querySocket, serverAddress);
    queries.SetCallback([](CUdpQuery&) { throw std::runtime_error("reply refused"); });
    // The entry function sets the network's ping figure right after the
    // pipe starts; the notice of the reply is posted after that.
    std::thread poster([querySocket] {
        testsupport::WaitFor([] { return g_pNetIF && g_pNetIF->GetLatestPing() != 0; });
        platform::PostMessage(g_pGameApp->GetHWND(), CUdpQueryMgr::kMessageId,
                              static_cast<platform::WPARAM>(querySocket), CUdpQueryMgr::kEventRead);
    });
    poster.detach();
    char a0[] = "gix";
    char a1[] = "editor";
    char a2[] = "startgame";
    char* argv[] = {a0, a1, a2};
    WinMainOptions options;
    options.counterName = "GixPipeTest" + std::to_string(::getpid());
    const int code = WinMain(3, argv, options);
    RemoveInstanceCounter(options.counterName);
    std::exit(code);
}

} // namespace

using LuaPrintPipeDeathTest = AppFixture;

// A reader thread still running when the process ends would abort it.
TEST_F(LuaPrintPipeDeathTest, TheProcessEndsCleanlyOnEveryExitPathOfEditorMode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::WriteEditorPanel();
    EXPECT_EXIT(RefreshFramesAfterTheLoopEnded(), ::testing::ExitedWithCode(255), "");
    EXPECT_EXIT(ThrowInsideTheEntryFunction(), ::testing::ExitedWithCode(255), "");
}
