/*
 * Drives the application's scene switch and its loading countdown, checking what becomes of the
 * old scene, the message boxes, the GUI and the input. The fixture holds one application, which a
 * test must start before it switches scenes, and builds plain scenes, a tiled loading form and a
 * loop that runs the countdown. Ownership moves with the switch: a scene belongs to the test until
 * GotoScene has made it current. The frame counts depend on what the process has already entered,
 * so the full sequence of counts is taken in a child process.
 */
#include "support/AppFixture.h"
#include "support/SceneRoad.h"

#include "base/MessageFormat.h"
#include "engine/VLRender.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CCompent.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "platform/MessageQueue.h"
#include "scene/CGameScene.h"
#include "ui/CBoxMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "support/ShownBox.h"

namespace {

// A scene whose first clear or first initialisation fails when told so, as
// a scene that cannot let go of or make its map; it counts its loading calls.
class StubbornScene : public CGameScene {
public:
    // The arguments say what works and the fields what is refused, hence the negation:
    // StubbornScene(false, true) fails its first clear only.
    StubbornScene(bool clears, bool inits) : CGameScene(Desc()), m_refusesClear(!clears), m_refusesInit(!inits) {}
    // The exchange reads the flag and lowers it in one step. A refusing scene returns false once
    // without reaching the base class; the next call does the real clearing, so the scene can
    // still be cleaned up afterwards.
    bool _Clear() override { return !std::exchange(m_refusesClear, false) && CGameScene::_Clear(); }
    bool _Init() override { return !std::exchange(m_refusesInit, false) && CGameScene::_Init(); }
    void LoadingCall() override { ++loadingCalls; }

    // Static because the constructor calls it to build the base class, before this object's own
    // fields exist. Type 1 also makes a switch to this scene count as an entry into the world.
    static SceneDesc Desc()
    {
        SceneDesc desc;
        desc.strName = "stubborn";
        desc.nType = 1;
        return desc;
    }

    int loadingCalls = 0;

private:
    bool m_refusesClear;
    bool m_refusesInit;
};

class SceneSwitchTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        testsupport::CloseMsgBoxes();
        g_pGameApp = &m_app;
    }

    void TearDown() override
    {
        m_app.End();
        testsupport::CloseMsgBoxes();
        AppFixture::TearDown();
    }

    // The height follows from the width at four to three, so 320 gives 240. A failed assertion
    // here leaves only this helper, not the test that called it.
    void Start(int width) { ASSERT_TRUE(m_app.Init(nullptr, "Gix", width, width * 3 / 4, 32, 0)); }

    // A scene of the kind, not yet current; the test owns it until a switch.
    static std::unique_ptr<CGameScene> Scene(int kind, int uiTemplate = -1)
    {
        SceneDesc desc;
        desc.nType = kind;
        desc.strName = "scene" + std::to_string(kind);
        desc.nUITemplete = uiTemplate;
        return std::make_unique<CGameScene>(desc);
    }

    // The loading form in template 4 with its twelve tiles, of which the
    // last is a button (it has a picture but is no picture control), and a
    // thirteenth picture beyond the grid.
    GUI::CForm* MakeLoadingForm()
    {
        GUI::CFormMgr& gui = GUI::CFormMgr::I();
        // Five templates are needed for index 4 to exist.
        EXPECT_TRUE(gui.SetFormTempleteMax(5));
        auto* form = new GUI::CForm("frmLoading");
        EXPECT_TRUE(gui.AddFormToTemplete(form, 4));
        for (int i = 1; i <= 13; ++i) {
            // The cast gives both branches of the conditional one pointer type; a button and an
            // image pointer have no common type by themselves.
            GUI::CCompent* tile = i == 12 ? static_cast<GUI::CCompent*>(new GUI::CTextButton(*form))
                                          : new GUI::CImage(*form);
            tile->SetName(("imgLoading" + std::to_string(i)).c_str());
            tile->AddToForm();
        }
        return form;
    }

    int CountTo(int limit)
    {
        int frames = 0;
        // The limit keeps a countdown that never falls from hanging the test. Callers pass more
        // than they expect, so a wrong count shows as a different number.
        while (m_app.GetLoadingCount() > 0 && frames < limit) {
            m_app.CountLoading();
            ++frames;
        }
        return frames;
    }

    CGameApp m_app;
};

} // namespace

TEST_F(SceneSwitchTest, ANullSceneShowsTextSeventyOneAndSwitchesNothing)
{
    Start(320);
    auto scene = Scene(0);
    ASSERT_TRUE(m_app.GotoScene(scene.get(), true, false));
    // Released only after the switch succeeded; had the assertion failed, the unique_ptr would
    // still delete the scene.
    CGameScene* current = scene.release();
    EXPECT_FALSE(m_app.GotoScene(nullptr, true, true));
    EXPECT_EQ(testsupport::ShownMsgBox().text, g_StringSet.GetString(71));
    EXPECT_EQ(CGameApp::GetCurScene(), current);
    EXPECT_TRUE(m_app.IsInputReady()) << "no loading screen";
}

TEST_F(SceneSwitchTest, TheBroadcastNoticeLeavesWithTheSceneItCameIn)
{
    Start(320);
    ASSERT_TRUE(m_app.GotoScene(Scene(1).release(), true, false));
    CGameApp::SetCurTick(10000);
    m_app.ShowNotice("the harbour closes at dusk", 0xFFFF8000);
    const auto noticeDrawn = [&] {
        Vexlor::g_Render.GetRecorder().Enable(true);
        // Cleared on every call, so only this one frame is searched. Otherwise the second call
        // would find the text recorded before the switch.
        Vexlor::g_Render.GetRecorder().Clear();
        m_app.Render();
        const auto& calls = Vexlor::g_Render.GetRecorder().GetCalls();
        return std::any_of(calls.begin(), calls.end(), [](const Vexlor::VLDrawCall& call) {
            return call.kind == Vexlor::VLDrawKind::Text && call.text == "the harbour closes at dusk";
        });
    };
    EXPECT_TRUE(noticeDrawn());
    ASSERT_TRUE(m_app.GotoScene(Scene(2).release(), true, false));
    EXPECT_FALSE(noticeDrawn()) << "the selection scene shows no notice of the world";
    // The recorder is global and would go on recording in later tests.
    Vexlor::g_Render.GetRecorder().Enable(false);
}

using SceneSwitchDeathTest = SceneSwitchTest;

// The hundred frames belong to the program's first entry into the world, so
// the switches run in a process of their own, which tells what each counted.
TEST_F(SceneSwitchDeathTest, FirstWorldEntryCountsAHundredFramesEveryOtherSwitchForty)
{
    // In this style the child starts the test binary afresh, so no switch made earlier in this
    // process can use up the first world entry.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto playSwitches = [this] {
        Start(320);
        std::string counts;
        // The first 1 must count a hundred although 0 came before it, and the second 1 only forty.
        // A failed switch cuts the list short, which the expected text then does not match.
        for (const int kind : {0, 1, 2, 1, 0}) {
            if (!m_app.GotoScene(Scene(kind).release(), true, true))
                break;
            const int loading = m_app.GetLoadingCount();
            // Input must be off on both counts while loading and on again afterwards; otherwise a
            // mark in the output spoils the match.
            const bool waits = !m_app.IsInputReady() && !m_app.IsInputActive();
            const int frames = CountTo(200);
            const bool ready = m_app.IsInputReady() && m_app.IsInputActive();
            counts += " " + std::to_string(kind) + ":" + std::to_string(loading) + "/" + std::to_string(frames) +
                      (waits && ready ? "" : " (input!)");
        }
        std::fprintf(stderr, "counted%s.\n", counts.c_str());
        std::fflush(stderr);
        // Leaves at once, without the fixture's teardown or static destructors, so nothing but the
        // counts decides the result.
        std::_Exit(0);
    };
    EXPECT_EXIT(playSwitches(), ::testing::ExitedWithCode(0), "counted 0:40/40 1:100/100 2:40/40 1:40/40 0:40/40\\.");
}

TEST_F(SceneSwitchTest, KeepingTheOldSceneLeavesItAliveAndTheSameSceneAgainIsKept)
{
    Start(320);
    auto first = Scene(1);
    ASSERT_TRUE(m_app.GotoScene(first.get(), false, false));
    auto second = Scene(1);
    ASSERT_TRUE(m_app.GotoScene(second.get(), false, false));
    EXPECT_EQ(CGameApp::GetCurScene(), second.get());
    EXPECT_EQ(first->GetSceneDesc().nType, 1) << "still alive: the test owns it";
    // Old and new scene are the same here while true asks for the old one's deletion; obeying it
    // would leave the current scene dangling.
    ASSERT_TRUE(m_app.GotoScene(second.get(), true, false));
    EXPECT_EQ(CGameApp::GetCurScene(), second.get()) << "the current scene is never deleted by its own switch";
    (void)second.release();
    (void)first;
}

TEST_F(SceneSwitchTest, TheSwitchEnablesTheGuiHidesItsFormsAndTakesTheScenesTemplate)
{
    Start(320);
    GUI::CFormMgr& gui = GUI::CFormMgr::I();
    ASSERT_TRUE(gui.SetFormTempleteMax(3));
    auto* shown = new GUI::CForm("frmShown");
    shown->Show();
    // Disabled GUI and a shown form are the opposite of what is expected below, so the checks
    // prove that the switch changed them.
    gui.SetEnabled(false);
    ASSERT_TRUE(m_app.GotoScene(Scene(2, 2).release(), true, false));
    EXPECT_TRUE(gui.GetEnabled());
    EXPECT_TRUE(gui.GetShowForms().empty());
    EXPECT_EQ(gui.GetTempleteIndex(), 2);

    // The windows find their forms in the scene's template, whichever one a
    // script made current since.
    auto* own = new GUI::CForm("frmOwn");
    auto* other = new GUI::CForm("frmOther");
    ASSERT_TRUE(gui.AddFormToTemplete(own, 2));
    ASSERT_TRUE(gui.AddFormToTemplete(other, 1));
    ASSERT_TRUE(gui.SwitchTemplete(1));
    EXPECT_EQ(gui.Find("frmOwn"), own);
    EXPECT_EQ(gui.Find("frmOther"), nullptr);
}

TEST_F(SceneSwitchTest, TheLoadingFormCoversTheScreenWithFourByThreeTiles)
{
    const struct {
        int width;
        // A quarter of the width, which also fits three rows: 800 by 600 gives 200, 1024 by 768
        // gives 256.
        int tile;
    } kCases[] = {{800, 200}, {1024, 256}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.width);
        DeclareFont();
        CGameApp app;
        g_pGameApp = &app;
        ASSERT_TRUE(app.Init(nullptr, "Gix", c.width, c.width * 3 / 4, 32, 0));
        GUI::CForm* form = MakeLoadingForm();
        app.Loading(40);
        EXPECT_TRUE(form->GetIsShow());
        EXPECT_EQ(GUI::CFormMgr::I().GetModals().back(), form);
        EXPECT_EQ(form->GetWidth(), c.width);
        for (int i = 1; i <= 11; ++i) {
            GUI::CGuiData* tile = form->Find(("imgLoading" + std::to_string(i)).c_str());
            ASSERT_NE(tile, nullptr);
            // Tiles run row by row from 1: at width 800, tile 7 has column 6 % 4 = 2 and row 6 / 4
            // = 1, so it stands at 400, 200.
            EXPECT_EQ(tile->GetLeft(), (i - 1) % 4 * c.tile);
            EXPECT_EQ(tile->GetTop(), (i - 1) / 4 * c.tile);
            EXPECT_EQ(tile->GetWidth(), c.tile);
            EXPECT_EQ(tile->GetHeight(), c.tile);
        }
        EXPECT_EQ(form->Find("imgLoading12")->GetWidth(), 0) << "not a picture control: left alone";
        EXPECT_EQ(form->Find("imgLoading13")->GetWidth(), 0) << "beyond the grid: left alone";
        for (int i = 0; i < 40; ++i)
            app.CountLoading();
        EXPECT_FALSE(form->GetIsShow()) << "the end of the countdown closes it";
        app.End();
        // Removes this size's forms, so the next round builds its own loading form under the same
        // name.
        GUI::CFormMgr::I().Clear();
    }
    // The applications of the loop are gone by now, so the global pointer goes back to the
    // fixture's.
    g_pGameApp = &m_app;
}

TEST_F(SceneSwitchTest, WithoutTheLoadingFormTheCountdownStillRuns)
{
    Start(320);
    m_app.Loading(3);
    EXPECT_FALSE(m_app.IsInputReady());
    EXPECT_EQ(CountTo(10), 3);
    EXPECT_TRUE(m_app.IsInputReady());
}

TEST_F(SceneSwitchTest, AFailedClearOrInitialisationNamesTheSceneAndEndsTheProgram)
{
    Start(320);
    const struct {
        bool oldClears;
        bool newInits;
        int text;
    } kCases[] = {{false, true, 72}, {true, false, 73}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        apptest::EnterScene(std::make_unique<StubbornScene>(c.oldClears, true));
        // Set anew in each round, as the failed switch before it has stopped the program; only
        // then does the check below prove anything.
        m_app.SetIsRun(true);
        auto next = std::make_unique<StubbornScene>(true, c.newInits);
        EXPECT_FALSE(m_app.GotoScene(next.get(), true, true));
        // After a failed clear the new scene still belongs to the test and is deleted with next.
        // After a failed initialisation it is already current, so next must let go of it.
        if (c.newInits)
            EXPECT_NE(CGameApp::GetCurScene(), next.get()) << "no switch after a failed clear";
        else
            (void)next.release();  // current now
        EXPECT_EQ(testsupport::ShownMsgBox().text,
                  FormatMessageText(g_StringSet.GetString(78), "stubborn", g_StringSet.GetString(c.text)));
        EXPECT_FALSE(m_app.IsRun());
        platform::MSG msg{};
        // Takes out any quit message left by the ending, so that it cannot stop a later message
        // loop.
        while (platform::PeekMessage(&msg, nullptr, platform::WM_QUIT, platform::WM_QUIT, platform::PM_REMOVE)) {
        }
    }
}

TEST_F(SceneSwitchTest, TheEndOfTheCountdownTellsTheScene)
{
    Start(320);
    auto* scene = new StubbornScene(true, true);
    ASSERT_TRUE(m_app.GotoScene(scene, true, true));
    // Holds while no earlier loading switch in this process has entered the world; a repeated
    // entry counts forty.
    EXPECT_EQ(CountTo(200), 100) << "the first world entry";
    // Once for the whole countdown, not once a frame. The scene is still current, so the raw
    // pointer is valid.
    EXPECT_EQ(scene->loadingCalls, 1);
}
