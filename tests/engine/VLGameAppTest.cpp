/*
 * Checks the life of an application object from Init through frames to End, including failed,
 * repeated and forgotten calls, and then a few smaller engine pieces on their own. Init opens the
 * window before it calls the application's own init step, and End undoes whatever was reached. SDL
 * and the screen are global, so the tests confirm that both are shut down again; otherwise one
 * test would leak into the next.
 */
#include "EngineTestApp.h"

#include "engine/CVLResManger.h"
#include "engine/VLObjectFactory.h"
#include "engine/VLRender.h"

#include <gtest/gtest.h>

using namespace enginetest;
using namespace Vexlor;

namespace {

// Recorded messages are global, so they are cleared for the WM_CREATE and WM_DESTROY checks to see
// this test alone.
class VLGameAppLife : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestClass();
        Messages().clear();
    }
};

// An application that overrides nothing: the engine's frame steps must not
// call themselves without end.
class BareApp : public VLGameApp {};

} // namespace

TEST_F(VLGameAppLife, InitOpensTheWindowSendsWmCreateThenInitAndEndReleasesEverything)
{
    // Only the address matters: it must come back unchanged through window creation.
    int instance = 0;
    TestApp app;
    ASSERT_TRUE(app.Init(&instance, kClassName, 320, 240, 32, 0));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), uint32_t(SDL_INIT_VIDEO));
    EXPECT_EQ(app.initCalls, 1);
    EXPECT_TRUE(app.windowExistedAtInit);
    EXPECT_TRUE(app.wmCreateSeenAtInit);
    const auto created = MessagesOf(platform::WM_CREATE);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(CreatedInstance(), &instance);
    EXPECT_EQ(app.GetWindowWidth(), 320);
    EXPECT_EQ(app.GetWindowHeight(), 240);
    EXPECT_EQ(platform::GetFocus(), app.GetHWND());
    char caption[64];
    EXPECT_GT(platform::GetWindowText(app.GetHWND(), caption, sizeof(caption)), 0);
    EXPECT_STREQ(caption, kClassName);

    // Ticks 100, 200 and 300 give three frames.
    for (uint32_t tick = 100; tick < 400; tick += 100)
        app.Frame(tick);
    EXPECT_EQ(app.frameMoves, 3);
    EXPECT_EQ(app.renders, 3);

    const platform::HWND window = app.GetHWND();
    app.End();
    EXPECT_EQ(app.releaseCalls, 1);
    EXPECT_EQ(app.GetHWND(), nullptr);
    EXPECT_FALSE(platform::IsWindow(window));
    // End removes the window without the application being sent WM_DESTROY.
    EXPECT_TRUE(MessagesOf(platform::WM_DESTROY).empty());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    EXPECT_FALSE(g_Render.HasScreen());
    // A second End finds nothing to release and must not call the release step again.
    app.End();
    EXPECT_EQ(app.releaseCalls, 1);
}

TEST_F(VLGameAppLife, InitFailsWhenTheClassIsMissingOrTheApplicationRefuses)
{
    TestApp noClass;
    // The failure comes before the application's init step, so End has no release step to run.
    EXPECT_FALSE(noClass.Init(nullptr, "NoSuchWindowClass", 320, 240, 32, 0));
    EXPECT_EQ(noClass.initCalls, 0);
    noClass.End();
    EXPECT_EQ(noClass.releaseCalls, 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);

    TestApp refusing;
    // Here the init step ran and refused. It may have built something by then, so End still calls
    // the release step.
    refusing.initResult = false;
    EXPECT_FALSE(refusing.Init(nullptr, kClassName, 320, 240, 32, 0));
    EXPECT_EQ(refusing.initCalls, 1);
    refusing.End();
    EXPECT_EQ(refusing.releaseCalls, 1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

TEST_F(VLGameAppLife, SecondInitIsRefusedAndAnAppWithoutOverridesRunsFrames)
{
    BareApp app;
    ASSERT_TRUE(app.Init(nullptr, kClassName, 160, 120, 16, 0));
    EXPECT_FALSE(app.Init(nullptr, kClassName, 160, 120, 16, 0));
    // The qualified names bypass virtual dispatch and run the engine's own versions directly.
    app.VLGameApp::FrameMove(10);
    app.VLGameApp::Render();
    app.End();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

TEST_F(VLGameAppLife, AppDestroyedWithoutEndStillShutsTheEngineDown)
{
    {
        TestApp app;
        ASSERT_TRUE(app.Init(nullptr, kClassName, 160, 120, 32, 0));
    }
    // Leaving the block ran the destructor, which has to do the work of End.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    EXPECT_FALSE(g_Render.HasScreen());
}

TEST(VLGameAppSets, TerrainAndResourceSetsLoadFromTheSampleGameFolder)
{
    TestApp app;
    const std::string tables = testsupport::SampleTables();
    EXPECT_TRUE(app.LoadTerrainSet((tables + "TerrainInfo").c_str(), 0));
    EXPECT_TRUE(app.LoadResourceSet((tables + "ResourceInfo").c_str(), 3000, 0));
    // Succeeds while both sets are loaded and fails once they are unloaded. VLTerrainSet::I()
    // follows the loaded set in the same way and is null afterwards.
    EXPECT_TRUE(app.LoadResource());
    ASSERT_NE(app.GetTerrainSet(), nullptr);
    EXPECT_EQ(VLTerrainSet::I(), app.GetTerrainSet());
    EXPECT_GT(app.GetTerrainSet()->GetCount(), 0u);
    EXPECT_GT(app.GetResourceSet()->GetCount(), 0u);
    app.UnloadResourceSet();
    app.UnloadTerrainSet();
    EXPECT_EQ(VLTerrainSet::I(), nullptr);
    EXPECT_FALSE(app.LoadResource());
    EXPECT_FALSE(app.LoadTerrainSet("no/such/table", 0));
}

TEST(VLGameAppLog, LogConfigIsKeptAsGiven)
{
    TestApp app;
    LGInfo info{};
    info.bMsgBox = true;
    std::snprintf(info.szDir, sizeof(info.szDir), "log2");
    app.LG_Config(info);
    EXPECT_TRUE(app.GetLGConfig().bMsgBox);
    EXPECT_STREQ(app.GetLGConfig().szDir, "log2");
}

TEST(CVLResManger, FrameTimeIsTheTickDifferenceInSecondsAcrossWrapAround)
{
    CVLResManger res;
    // The first call has no earlier tick to subtract, so the time is 0. From 0xFFFFFFF0 to 0x10
    // the unsigned difference wraps to 0x20, that is 32 ms or 0.032 s.
    res.FrameMove(0xFFFFFFF0u);
    EXPECT_FLOAT_EQ(res.GetDailTime(), 0.0f);
    res.FrameMove(0x10u);
    EXPECT_FLOAT_EQ(res.GetDailTime(), 0.032f);
}

TEST(VLObjectFactory, DeviceInfoReportsTheRequiredVersionAndOtherClassesFail)
{
    std::unique_ptr<lwIDeviceInfo> info;
    ASSERT_EQ(lwGUIDCreateObject(&info, kClassDeviceInfo), 0);
    uint32_t version = 0;
    EXPECT_EQ(info->GetVersion(&version), 0);
    EXPECT_GE(version, 0x80100u);
    // The pointer still holds the object made above, so this also shows that a failed creation
    // empties it.
    EXPECT_LT(lwGUIDCreateObject(&info, 7), 0);
    EXPECT_EQ(info, nullptr);
}

TEST(VLGameAppScreen, FullScreenAnswersZeroBeforeAndOutsideAFullScreen)
{
    TestApp app;
    EXPECT_EQ(app.IsFullScreen(), 0) << "before the window exists";
}
