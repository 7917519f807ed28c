#include "AppFixture.h"

#include "app/WinMain.h"
#include "base/FramePacer.h"
#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "platform/MessageQueue.h"
#include "platform/Tick.h"

#include "support/WaitFor.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

constexpr uint32_t kTestMessage = 0x5000;

std::string Text(int id) { return g_StringSet.GetString(id); }

} // namespace

using CGameAppTest = AppFixture;

TEST_F(CGameAppTest, EachFailingStepEndsInitWithItsText)
{
    const struct {
        const char* step;
        void (*fail)();
        std::string logged;
    } kCases[] = {
        {"script", [] { g_GameModules.initScript = [] { return false; }; }, Text(68)},
        {"gui", [] { g_GameModules.initGui = [](platform::HWND) { return false; }; }, Text(69)},
        {"table script", [] { g_GameModules.loadTableScript = [](const char*) { return false; }; }, Text(70)},
        {"scene module", [] { g_GameModules.initSceneModule = [] { return false; }; },
         "[MSG]CGameScene::_InitScene() return false"},
        {"terrain", [] { std::filesystem::remove("scripts/table/TerrainInfo.txt"); },
         "engine terrain or resource set not loaded"},
    };
    ASSERT_FALSE(Text(68).empty());
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.step);
        g_GameModules = GameModules{};
        bool netCreated = false;
        g_GameModules.createNetIF = [&] { netCreated = true; };
        c.fail();
        CGameApp app;
        g_pGameApp = &app;
        EXPECT_FALSE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
        app.End();
        g_pGameApp = nullptr;
        EXPECT_NE(ReadLog("init").find(c.logged), std::string::npos);
        EXPECT_FALSE(app.IsInit());
        if (std::string(c.step) != "scene module") {
            EXPECT_FALSE(netCreated) << "nothing after the failing step runs";
        }
    }
}

TEST_F(CGameAppTest, LoopRunsFramesAfterPendingMessagesAndQuitsOnce)
{
    int handled = 0;
    int logouts = 0;
    std::vector<int> reasons;
    g_GameModules.msgProc = [&](platform::HWND, uint32_t message, platform::WPARAM, platform::LPARAM) {
        handled += message == kTestMessage;
        return false;
    };
    g_GameModules.logout = [&] { ++logouts; };
    g_GameModules.disconnect = [&](int reason) { reasons.push_back(reason); };
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
    auto scene = std::make_unique<CountingScene>();
    CountingScene* counting = scene.get();
    counting->quitAfter = 5;
    counting->onFrame = [&] { EXPECT_EQ(handled, 3) << "messages go before any frame"; };
    CGameApp::SetCurScene(std::move(scene));
    for (int i = 0; i < 3; ++i)
        platform::PostMessage(app.GetHWND(), kTestMessage, 0, 0);

    GetFramePacer().SetFPS(200);
    EXPECT_EQ(app.MainLoop(), 0);
    EXPECT_EQ(counting->frames, 5);
    EXPECT_EQ(counting->renders, 5);
    EXPECT_EQ(logouts, 1);
    EXPECT_EQ(reasons, std::vector<int>{0xfffe});

    app.SetIsRun(false);
    app.SetIsRun(false);
    EXPECT_EQ(logouts, 1) << "the closing work runs once";
    app.End();
    g_pGameApp = nullptr;
    GetFramePacer().SetFPS(30);
}

TEST_F(CGameAppTest, WithoutASceneTheLoopWaitsForMessagesAndRunsNoFrame)
{
    int pumped = 0;
    g_GameModules.peekPackets = [&](uint32_t) { ++pumped; };
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
    // Every pass of the loop looks at the message queue once, which runs the
    // input pump first: counting the pump counts the passes.
    std::atomic<int> passes{0};
    platform::SetMessagePump([&] { ++passes; });
    const auto start = std::chrono::steady_clock::now();
    std::thread quitter([&] {
        testsupport::WaitFor([&] { return passes >= 50; });
        platform::PostMessage(nullptr, platform::WM_QUIT, 7, 0);
    });
    EXPECT_EQ(app.MainLoop(), 7) << "the quit message's wparam";
    quitter.join();
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // A waiting loop passes once per pacer tick or wait timeout, a few times
    // in 50 ms; one that spins passes thousands of times per millisecond once
    // the first tick has come. A slow machine only makes the passes fewer.
    EXPECT_LE(passes, 20 + elapsedMs / 2) << "in " << elapsedMs << " ms";
    EXPECT_EQ(pumped, 0);
    EXPECT_EQ(CGameApp::GetCurTick(), 0u);
    app.End();
    g_pGameApp = nullptr;
}

TEST_F(CGameAppTest, StepFrameNeedsNineteenMilliseconds)
{
    platform::ScopedManualTick tick(10000);
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
    auto scene = std::make_unique<CountingScene>();
    CountingScene* counting = scene.get();
    CGameApp::SetCurScene(std::move(scene));
    app.StepFrame();
    EXPECT_EQ(counting->frames, 0) << "not running yet";

    platform::SendMessage(app.GetHWND(), APP_MSG_STEP_FRAME, 0, 0);
    EXPECT_EQ(counting->frames, 0);
    app.SetIsRun(true);
    CGameApp::SetCurTick(10000);
    tick.Advance(10);
    platform::SendMessage(app.GetHWND(), APP_MSG_STEP_FRAME, 0, 0);
    EXPECT_EQ(counting->frames, 0);
    tick.Advance(9);
    platform::SendMessage(app.GetHWND(), APP_MSG_STEP_FRAME, 0, 0);
    EXPECT_EQ(counting->frames, 1);
    EXPECT_EQ(CGameApp::GetCurTick(), 10019u);

    app.RefreshFrames();
    EXPECT_EQ(counting->frames, 4);
    app.End();
    g_pGameApp = nullptr;
}

TEST_F(CGameAppTest, CaptionAndCentreText)
{
    platform::ScopedManualTick tick(5000);
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
    char caption[256] = {};
    platform::GetWindowText(app.GetHWND(), caption, sizeof(caption));
    EXPECT_NE(std::string(caption).find("1.33"), std::string::npos) << caption;
    EXPECT_NE(std::string(caption).find(std::string(40, ' ')), std::string::npos);

    app.ShowCenterText("centre");
    EXPECT_EQ(app.GetCenterTextAlpha(5000), 255);
    EXPECT_EQ(app.GetCenterTextAlpha(6500), 127);
    EXPECT_EQ(app.GetCenterTextAlpha(8000), 0);
    EXPECT_EQ(app.GetCenterTextAlpha(9000), 0);
    app.End();
    g_pGameApp = nullptr;
}

TEST_F(CGameAppTest, MusicFadesOutThenTheNextPieceFadesIn)
{
    std::vector<std::string> played;
    int stops = 0;
    g_GameModules.bkgSndStop = [&] { ++stops; };
    g_GameModules.bkgSndPlay = [&](const char* file, int loop) {
        played.push_back(file);
        EXPECT_EQ(loop, 1);
    };
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
    app.FadeToMusic("sea.ogg");
    app.FrameMove(1);
    EXPECT_EQ(stops, 1) << "level 1 stops at once";
    EXPECT_EQ(played, std::vector<std::string>{"sea.ogg"});
    EXPECT_EQ(app.GetMusicState(), 2);
    for (int i = 0; i < CGameApp::kMaxMusicLevel; ++i)
        app.FrameMove(1);
    EXPECT_EQ(app.GetMusicState(), 3);
    EXPECT_EQ(app.GetMusicLevel(), CGameApp::kMaxMusicLevel);
    app.End();
    g_pGameApp = nullptr;
}

TEST_F(CGameAppTest, WithoutStartGameTheProgramEndsAtOnce)
{
    char a0[] = "gix";
    char a1[] = "editorial";
    char* argv[] = {a0, a1};
    WinMainOptions options;
    options.counterName = "GixEntryTest" + std::to_string(::getpid());
    EXPECT_EQ(WinMain(2, argv, options), 0);
    RemoveInstanceCounter(options.counterName);
    EXPECT_NE(ReadLog("error").find(Text(190)), std::string::npos);
    EXPECT_EQ(g_Config.m_bEditor, 0);
    EXPECT_EQ(g_Config.m_nCreateScene, 0);
}
