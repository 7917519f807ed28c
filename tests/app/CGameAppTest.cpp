/*
 * Starts the application object in the fixture's folder and checks its start-up order, main loop,
 * single steps and closing. Most tests follow one pattern: point g_pGameApp at a local CGameApp,
 * call Init, enter a scene if one is needed, then call End and clear the pointer before the object
 * goes away. CountingScene shows how many frames ran, while a counting message pump shows how
 * often the loop came round. The frame pacer and the message pump are shared, so settings made
 * there outlast the app object.
 */
#include "support/AppFixture.h"
#include "support/SceneRoad.h"

#include "app/WinMain.h"
#include "base/FramePacer.h"
#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "devtools/CTerrainEditor.h"
#include "engine/VLRender.h"
#include "gui/controls/CGraph.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CTextParse.h"
#include "jzr/Buffers.h"
#include "net/NetIF.h"
#include "platform/MessageQueue.h"
#include "platform/Tick.h"
#include "platform/Window.h"
#include "scene/CGameScene.h"
#include "support/GameForms.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "tables/VLTexSet.h"
#include "tools/gate/GateMessage.h"
#include "tulua/TuLua.h"

#include "support/WaitFor.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>

using CGameAppTest = AppFixture;

TEST_F(CGameAppTest, EachFailingStepEndsInitWithItsText)
{
    // The handle table cannot start again while an object holds a handle.
    std::unique_ptr<CScript> held;
    const struct {
        const char* step;
        std::function<void()> fail;
        std::string logged;
    } kCases[] = {
        {"script", [&] { held = std::make_unique<CScript>(); }, Text(68)},
        {"gui without fonts", [] { GUI::CGuiFont::I().Reset(); }, Text(69)},
        {"scene statics", [] { std::filesystem::remove("scripts/txt/item.lit"); },
         "[MSG]CGameScene::_InitScene() return false"},
        {"terrain", [] { std::filesystem::remove("scripts/table/TerrainInfo.txt"); },
         "engine terrain or resource set not loaded"},
    };
    // Searching a log for an empty text succeeds at once, so an unloaded message table would let
    // the script case pass without proof.
    ASSERT_NE(*Text(68), '\0');
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.step);
        // The second case takes the fonts away; without declaring them again the later cases would
        // stop at the GUI and not reach their own step.
        DeclareFont();
        c.fail();
        CGameApp app;
        g_pGameApp = &app;
        EXPECT_FALSE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
        // Read before End, so that the closing work cannot change the answer.
        const bool netCreated = g_pNetIF != nullptr;
        held.reset();
        app.End();
        g_pGameApp = nullptr;
        EXPECT_NE(ReadLog("init").find(c.logged), std::string::npos);
        EXPECT_FALSE(app.IsInit());
        if (std::string(c.step) != "scene statics") {
            EXPECT_FALSE(netCreated) << "nothing after the failing step runs";
        }
    }
}

TEST_F(CGameAppTest, ScriptLayerStartsBeforeTheGuiAndTheLoginSceneScriptRuns)
{
    std::filesystem::create_directories("scripts");
    std::filesystem::copy(std::filesystem::path(GIX_SOURCE_DIR) / "gamedata/scripts/lua", "scripts/lua",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // gui.tlu keeps what the start-up scripts had defined when the GUI started.
    testsupport::WriteGameWindowForms("LoadingAtGuiStart = TEMPLETE_LOADING\n"
                                      "function GuiStartedWith() return LoadingAtGuiStart or 0 end\n");
    g_Config.m_nCreateScene = 0;  // as every start without "editor"
    // The chat faces as this start's scripts register them.
    struct FreshFaces {
        FreshFaces() : saved(GUI::g_TextParse) { GUI::g_TextParse = GUI::CTextParse{}; }
        ~FreshFaces() { GUI::g_TextParse = saved; }
        GUI::CTextParse saved;
    } fresh;
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
    GUI::CGraph* face = GUI::g_TextParse.GetFace(5);
    ASSERT_NE(face, nullptr) << "face.tlu registered the chat faces";
    // Follows the face to its picture number and from there to the file name, which can only fit
    // if the number was given out by the texture set in use now.
    const CRawDataInfo* picture = VLTexSet::I()->GetRawDataInfo(face->GetImage()->GetImage(0)->nTexture);
    ASSERT_NE(picture, nullptr);
    EXPECT_STREQ(picture->szDataName, "texture/ui/face.tga") << "the texture set existed when the scripts ran";
    void* record = TLU_CallScriptFunction("GuiStartedWith", "int", "");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(*static_cast<int*>(record), 4) << "the start-up scripts ran before the GUI";
    // The record belongs to the script layer and goes back through its own release function, after
    // the value has been read.
    TLU_DllFree(record);

    auto* scene = dynamic_cast<CGameScene*>(CGameApp::GetCurScene());
    ASSERT_NE(scene, nullptr) << "loginscene.tlu made its scene current";
    EXPECT_EQ(scene->GetSceneDesc().nType, 0);
    EXPECT_EQ(scene->GetSceneDesc().nUITemplete, 0);
    EXPECT_EQ(testsupport::ReadFile("lua_err.txt"), "");

    app.End();
    g_pGameApp = nullptr;
    EXPECT_EQ(CGameApp::GetCurScene(), nullptr);
    EXPECT_EQ(CScript::GetCount(), 0u) << "the table ends with the application";
}

TEST_F(CGameAppTest, LoopRunsFramesAfterPendingMessagesAndQuitsOnce)
{
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
    auto scene = std::make_unique<CountingScene>();
    // EnterScene takes over the scene, so the counters are read through this pointer, and only
    // before End.
    CountingScene* counting = scene.get();
    counting->quitAfter = 5;
    // Each map-switch message starts the terrain editor afresh, switched off.
    g_TerrainEditor.m_bEnable = 1;
    // The flag was set to 1 above and only a handled message clears it, so a frame that ran ahead
    // of the queue would fail here on its first call.
    counting->onFrame = [&] { EXPECT_FALSE(g_TerrainEditor.IsEnable()) << "messages go before any frame"; };
    apptest::EnterScene(std::move(scene));
    for (int map = 1; map <= 3; ++map)
        platform::PostMessage(app.GetHWND(), APP_MSG_MAP_SWITCHED, map, 0);

    // The high rate only shortens the test, as five frames take about 25 ms; the usual 30 is put
    // back at the end for the tests that follow.
    GetFramePacer().SetFPS(200);
    EXPECT_EQ(app.MainLoop(), 0);
    EXPECT_EQ(counting->frames, 5);
    EXPECT_EQ(counting->renders, 5);
    const auto disconnects = [&] {
        const std::string log = ReadLog("connect");
        size_t count = 0;
        // Each search starts one character after the last hit, so every occurrence is counted
        // once.
        for (size_t at = log.find("Disconnect\n"); at != std::string::npos; at = log.find("Disconnect\n", at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(disconnects(), 1u) << "the closing work logs out and disconnects";

    // The scene already ended the run inside the loop; two more calls must not add a second
    // Disconnect to the log.
    app.SetIsRun(false);
    app.SetIsRun(false);
    EXPECT_EQ(disconnects(), 1u) << "the closing work runs once";
    app.End();
    g_pGameApp = nullptr;
    GetFramePacer().SetFPS(30);
}

TEST_F(CGameAppTest, WithoutASceneTheLoopWaitsForMessagesAndRunsNoFrame)
{
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
    // A packet waiting in the network queue stays there while no scene exists.
    ASSERT_NE(g_pNetIF, nullptr);
    // Gives the queue something to take: had the loop handled packets without a scene, the count
    // checked below would have fallen to 0.
    RPacket waiting(g_pNetIF);
    waiting.SetBuffer(jzr::PacketBufferHeap().Get(16));
    g_pNetIF->AddPacket(nullptr, waiting);
    // Every pass of the loop looks at the message queue once, which runs the
    // input pump first: counting the pump counts the passes.
    std::atomic<int> passes{0};
    platform::SetMessagePump([&] { ++passes; });
    const auto start = std::chrono::steady_clock::now();
    // MainLoop blocks this thread, so the quit message has to come from another one, and only
    // after 50 passes, enough to tell waiting from spinning.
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
    EXPECT_EQ(g_pNetIF->GetCount(), 1);
    // Still 0, because the loop ran no frame that could have set it.
    EXPECT_EQ(CGameApp::GetCurTick(), 0u);
    app.End();
    g_pGameApp = nullptr;
}

TEST_F(CGameAppTest, StandingStillTheLoopSleepsFromFrameToFrameAndAPacketWakesIt)
{
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
    auto scene = std::make_unique<CountingScene>();
    CountingScene* counting = scene.get();
    // Twelve frames at 8 a second take about 1.5 seconds, which leaves gaps of 125 ms for the
    // packet to fall into.
    counting->quitAfter = 12;
    apptest::EnterScene(std::move(scene));
    std::atomic<int> passes{0};
    platform::SetMessagePump([&] { ++passes; });
    // A packet comes between two frames at 8 frames a second; it is taken
    // long before the next frame is due.
    GetFramePacer().SetFPS(8);
    std::atomic<int> framesWhenTaken{-1};
    std::atomic<int> framesWhenSent{-1};
    std::thread sender([&] {
        testsupport::WaitFor([&] { return counting->frames >= 2; });
        // A command the game does not know: taken and dropped with a log line.
        const gixgate::Bytes bytes = gixgate::GateMessage(0x7ff0).Frame();
        RPacket packet(g_pNetIF);
        jzr::rbuf* buffer = jzr::PacketBufferHeap().Get(bytes.size());
        std::memcpy(buffer->GetBytes(), bytes.data(), bytes.size());
        packet.SetBuffer(buffer);
        packet.ReadLength();
        // The frame count is noted just before the packet is handed over and again once the queue
        // is empty. Equal counts mean that no frame lay between, so the packet itself woke the
        // loop.
        framesWhenSent = counting->frames;
        g_pNetIF->OnProcessData(nullptr, packet);
        testsupport::WaitFor([&] { return g_pNetIF->GetCount() == 0; });
        framesWhenTaken = counting->frames;
    });
    EXPECT_EQ(app.MainLoop(), 0);
    // The join comes before the comparison, as the thread writes both counts.
    sender.join();
    EXPECT_EQ(framesWhenTaken.load(), framesWhenSent.load()) << "the packet was taken before the next frame";
    // A loop that looks every millisecond passes a hundred times a frame at
    // this rate; one that sleeps passes once for the tick, once after the
    // frame and once for the packet. A slow machine only makes passes fewer.
    EXPECT_LE(passes, 4 * counting->frames + 10);
    app.End();
    g_pGameApp = nullptr;
    GetFramePacer().SetFPS(30);
}

TEST_F(CGameAppTest, StepFrameNeedsNineteenMilliseconds)
{
    platform::ScopedManualTick tick(10000);
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
    auto scene = std::make_unique<CountingScene>();
    CountingScene* counting = scene.get();
    apptest::EnterScene(std::move(scene));
    app.StepFrame();
    EXPECT_EQ(counting->frames, 0) << "not running yet";

    platform::SendMessage(app.GetHWND(), APP_MSG_STEP_FRAME, 0, 0);
    EXPECT_EQ(counting->frames, 0);
    app.SetIsRun(true);
    CGameApp::SetCurTick(10000);
    // Only 10 of the 19 ms have passed. The refused step must leave the current tick at 10000, or
    // the 9 ms added next would not make 19.
    tick.Advance(10);
    platform::SendMessage(app.GetHWND(), APP_MSG_STEP_FRAME, 0, 0);
    EXPECT_EQ(counting->frames, 0);
    tick.Advance(9);
    platform::SendMessage(app.GetHWND(), APP_MSG_STEP_FRAME, 0, 0);
    EXPECT_EQ(counting->frames, 1);
    EXPECT_EQ(CGameApp::GetCurTick(), 10019u);

    // Runs three frames at once although the manual clock stands still, so the 19 ms rule does not
    // hold for this call.
    app.RefreshFrames();
    EXPECT_EQ(counting->frames, 4);
    app.End();
    g_pGameApp = nullptr;
}

TEST_F(CGameAppTest, Caption)
{
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
    char caption[256] = {};
    platform::GetWindowText(app.GetHWND(), caption, sizeof(caption));
    // Looks for parts of the caption only, so the rest of the text may change without breaking the
    // test.
    EXPECT_NE(std::string(caption).find("1.33"), std::string::npos) << caption;
    EXPECT_NE(std::string(caption).find(std::string(40, ' ')), std::string::npos);
    app.End();
    g_pGameApp = nullptr;
}

TEST_F(CGameAppTest, WithoutStartGameTheProgramEndsAtOnce)
{
    char a0[] = "gix";
    // Begins like the word "editor" but is not it, so the two settings checked at the end must
    // stay 0: the argument has to match as a whole.
    char a1[] = "editorial";
    char* argv[] = {a0, a1};
    WinMainOptions options;
    // The process number keeps test programs running side by side from sharing one instance
    // counter.
    options.counterName = "GixEntryTest" + std::to_string(::getpid());
    EXPECT_EQ(WinMain(2, argv, options), 0);
    RemoveInstanceCounter(options.counterName);
    EXPECT_NE(ReadLog("error").find(Text(190)), std::string::npos);
    EXPECT_EQ(g_Config.m_bEditor, 0);
    EXPECT_EQ(g_Config.m_nCreateScene, 0);
}

TEST_F(CGameAppTest, EachFrameReleasesTexturesIdleForAMinuteOnceMoreThanFiftyAreLoaded)
{
    platform::ScopedManualTick tick(1000);
    CGameApp app;
    g_pGameApp = &app;
    ASSERT_TRUE(app.Init(nullptr, "Gix", 320, 240, 32, 0));
    VLTexSet* textures = VLTexSet::I();
    ASSERT_NE(textures, nullptr) << "the tables' start makes the texture set";
    // One texture more than the limit, each from a file of its own, all loaded at tick 1000
    // because the manual clock does not move in between.
    for (int i = 0; i < CRawDataSet::kLoadedLimit + 1; ++i) {
        const std::string file = "texture/t" + std::to_string(i) + ".tga";
        testsupport::WriteFile(file, testsupport::MakeTga(1, 1, 0xffffffffu));
        ASSERT_NE(textures->GetRawData(GetTextureID(file.c_str()), false), nullptr);
    }
    // Exactly the interval is not enough, since a texture has to be idle for longer. One more
    // millisecond releases all of them, not just the one above the limit.
    tick.Advance(CRawDataSet::kReleaseInterval);
    app.FrameMove(platform::GetTickCount());
    EXPECT_EQ(textures->GetLoadedCnt(), CRawDataSet::kLoadedLimit + 1) << "not idle for more than a minute yet";
    tick.Advance(1);
    app.FrameMove(platform::GetTickCount());
    EXPECT_EQ(textures->GetLoadedCnt(), 0);
    app.End();
    g_pGameApp = nullptr;
}
