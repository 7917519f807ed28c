// The display above heads and the boxes in the application's own frame: a
// guild member with title and motto leading a team, a booth keeper, a
// monster far above the player, a ship and a speaker with an expression,
// under a message box and a number box; an expression over a bubble.
#include "support/GameUIFixture.h"
#include "support/PlaceCharacter.h"
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"

#include "engine/VLRender.h"
#include "gui/controls/CItemEx.h"
#include "gui/core/CFormMgr.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CHeadSay.h"
#include "world/CCharacter.h"
#include "world/CSkillStateMgr.h"

#include "support/Pictures.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

using Vexlor::g_Render;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

namespace {

// Set for the run in a real window: where that run leaves its screenshot.
constexpr const char* kShotVariable = "GIX_HEADSAY_SHOT";
constexpr int kMapTemplete = 1;

// Places characters on a small test map, draws frames of the application and then reads either the
// recorder's list of draw calls, for texts and their order, or saved pictures, for pixels.
class HeadSayWindowTest : public GameUIFixture {
protected:
    void SetUp() override
    {
        GameUIFixture::SetUp();
        // The map file is written before the application starts, so it is already in the working
        // folder when a test enters the scene "heads".
        scenetest::WriteTestMap("heads");
        ASSERT_TRUE(Start());
        GUI::CFormMgr::I().SetEnabled(true);
        g_Render.GetRecorder().Enable(true);
    }
    void TearDown() override
    {
        // The boat manager was given a plain pointer to the hero. It is cleared before the
        // application stops, so that it does not keep pointing at a character that is gone. The
        // recorder is global too and is switched off for the tests that follow.
        g_stBoatMgr.SetHuman(nullptr);
        g_Render.GetRecorder().Enable(false);
        GameUIFixture::TearDown();
    }

    CCharacter* Place(int poolId, int x, int y, int ctrlType, const char* name)
    {
        CCharacter* cha = scenetest::PlaceCharacter(*CGameApp::GetCurScene(), poolId, x, y, ctrlType);
        cha->SetName(name);
        // Name and life are switched on for each character, so the texts do not depend on a
        // setting or on the mouse being over them.
        cha->GetHeadSay()->SetIsShowName(true);
        cha->GetHeadSay()->SetIsShowLife(true);
        return cha;
    }
    void Populate()
    {
        CCharacter* hero = Place(0, 300, 300, CCharacter::kCtrlPlayer, "Ann");
        hero->GetChaAttr().Set(SChaAttr::kLevel, 12);
        hero->SetGuildID(3);
        hero->SetGuildName("Tide");
        hero->SetGuildMotto("Onward");
        hero->SetMottoName("brave");
        hero->SetCommID(41);
        // The same number as the hero's own id above, which makes the hero the leader of the team
        // and not just a member.
        hero->SetTeamID(41);
        hero->GetHeadSay()->SetLifeNum(30, 40);
        g_stBoatMgr.SetHuman(hero);

        CCharacter* keeper = Place(1, 700, 300, CCharacter::kCtrlPlayer, "Bo");
        keeper->GetPermission().Reset(CSkillStateMgr::kPermitNoStall);
        keeper->SetStallName("Fresh fish");

        CCharacter* shark = Place(2, 300, 800, CCharacter::kCtrlMonster, "Shark");
        shark->GetChaAttr().Set(SChaAttr::kLevel, 40);
        CCharacter* crab = Place(3, 700, 800, CCharacter::kCtrlMonster, "Crab");
        crab->GetChaAttr().Set(SChaAttr::kLevel, 15);
        crab->RefreshNameColor(12);

        CCharacter* ship = Place(4, 1100, 500, CCharacter::kCtrlPlayer, "Gull");
        ship->SetChaType(2);
        ship->SetCommName("Ann");

        CCharacter* speaker = Place(5, 1100, 900, CCharacter::kCtrlPlayer, "Cy");
        auto said = std::make_unique<GUI::CItemEx>("Fair winds!", 0xffffffff);
        // The bubble takes over the item. While it shows, the name "Cy" is not drawn, which the
        // first test checks.
        speaker->GetHeadSay()->AddItem(std::move(said));
        speaker->GetHeadSay()->SetFaceID(2);
    }
    // Frames of the application with the camera over the characters.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The clock advances by 40 a frame and starts at 1000 again with each call: two frames
            // get 1000 and 1040. The qualified calls run the engine's own frame and not an
            // override in the application class.
            m_app->VLGameApp::FrameMove(1000 + 40 * static_cast<uint32_t>(i));
            // The world's own lens, whatever a stage shown before left.
            g_Render.SetWorldViewAspect(0);
            g_Render.SetWorldViewFOV(D3DX_PI / 4);
            // The camera is set between the move and the drawing, so this view is the one that the
            // frame shows.
            g_Render.LookAt(D3DXVECTOR3(7.0f, -4.0f, 14.0f), D3DXVECTOR3(7.0f, 6.0f, 0.0f), 1);
            m_app->VLGameApp::Render();
        }
    }
    // A set holds each text once, however many frames or characters drew it. "Ann" is both the
    // hero's name and the ship's owner, and still counts as 1.
    static std::set<std::string> Texts()
    {
        std::set<std::string> texts;
        for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
            if (call.kind == VLDrawKind::Text)
                texts.insert(call.text);
        return texts;
    }
};

TEST_F(HeadSayWindowTest, TheWorldShowsNamesGuildsBoothsLevelsAndTheBoxes)
{
    apptest::EnterScene(scenetest::MakeScene(scenetest::MakeDesc("heads", 8, 4, 0, 4)));
    ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kMapTemplete));
    Populate();
    GUI::CBoxMgr::ShowMsgBox(nullptr, "The harbour gate is closed for repairs.", true);
    GUI::CBoxMgr::ShowNumberBox(nullptr, 20, nullptr, true, false);
    Frames(2);

    const std::set<std::string> texts = Texts();
    for (const char* text : {"Ann", "Tide", "Onward", "brave", "Fresh fish", "??? Shark", "Lv15 Crab", "[", "Gull",
                             "The harbour gate is closed for repairs."})
        EXPECT_EQ(texts.count(text), 1u) << text;
    EXPECT_EQ(texts.count("Cy"), 0u) << "the speaker's bubble stands in for the name";

    CaptureScreen("heads.bmp", kShotVariable);
}

// The windows are drawn after the display above heads, so a window at a
// name's place hides it: in a frame, every head text comes before the
// message box's text.
TEST_F(HeadSayWindowTest, TheWindowsAreDrawnOverTheNamesAboveHeads)
{
    apptest::EnterScene(scenetest::MakeScene(scenetest::MakeDesc("heads", 8, 4, 0, 4)));
    ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kMapTemplete));
    Populate();
    GUI::CBoxMgr::ShowMsgBox(nullptr, "The harbour gate is closed for repairs.", true);
    Frames(1);
    // Only one frame may be in the list. With two, the names of the second frame would come after
    // the box of the first, and the comparison would fail although each frame is drawn in the
    // right order.
    g_Render.GetRecorder().Clear();
    Frames(1);

    int lastHead = -1;
    int box = -1;
    const std::vector<VLDrawCall>& calls = g_Render.GetRecorder().GetCalls();
    for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
        const std::string& text = calls[static_cast<size_t>(i)].text;
        // The last head text is compared with the first box text, the strictest pair. Both start
        // at -1, so the assertions below catch a text that was not drawn at all.
        if (text == "Ann" || text == "Tide" || text == "Fresh fish" || text == "Fair winds!")
            lastHead = i;
        if (text == "The harbour gate is closed for repairs." && box < 0)
            box = i;
    }
    ASSERT_GE(lastHead, 0);
    ASSERT_GE(box, 0);
    EXPECT_LT(lastHead, box);
}

// A speaker's expression stands above the bubble: of the pixels the face
// changes on the screen, none lies on the bubble's words.
TEST_F(HeadSayWindowTest, AnExpressionLeavesTheBubblesWordsUncovered)
{
    apptest::EnterScene(scenetest::MakeScene(scenetest::MakeDesc("heads", 8, 4, 0, 4)));
    ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kMapTemplete));
    CCharacter* speaker = Place(5, 1100, 900, CCharacter::kCtrlPlayer, "Cy");
    speaker->GetHeadSay()->AddItem(std::make_unique<GUI::CItemEx>("Fair winds!", 0xffffffff));
    Frames(8);
    ASSERT_TRUE(g_Render.CaptureScreen("said.bmp"));
    ASSERT_TRUE(speaker->GetHeadSay()->SetFaceID(2));
    // Cleared so that the rectangle of the words found below comes from the same frame as the
    // second picture.
    g_Render.GetRecorder().Clear();
    Frames(1);
    ASSERT_TRUE(g_Render.CaptureScreen("faced.bmp"));

    const VLDrawCall* words = nullptr;
    for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
        if (call.kind == VLDrawKind::Text && call.text == "Fair winds!")
            words = &call;
    ASSERT_NE(words, nullptr) << "the bubble's words are drawn";
    const testsupport::BmpImage said("said.bmp");
    const testsupport::BmpImage faced("faced.bmp");
    int face = 0;
    int onWords = 0;
    for (int y = 0; y < faced.Height(); ++y)
        for (int x = 0; x < faced.Width(); ++x) {
            if (said.At(x, y) == faced.At(x, y))
                continue;
            ++face;
            // The rectangle includes its left and top edge but not its right and bottom one. Only
            // pixels that differ between the two pictures get this far.
            onWords += x >= words->x1 && x < words->x2 && y >= words->y1 && y < words->y2 ? 1 : 0;
        }
    // Guards the check below: with no face drawn, no pixel would differ and zero pixels on the
    // words would pass for the wrong reason.
    EXPECT_GT(face, 100) << "the face is drawn";
    EXPECT_EQ(onWords, 0) << "face pixels on the bubble's words";
}

TEST_F(HeadSayWindowTest, TheWorldShowsThemInARealWindow)
{
    const size_t colours = ColoursInRealWindow("HeadSayWindowTest.TheWorldShowsNamesGuildsBoothsLevelsAndTheBoxes",
                                               kShotVariable, 0, 0, 640, 480, 4);
    // A skip or a failure inside the helper returns only from the helper, so it is checked here
    // before the number of colours is judged.
    if (IsSkipped() || HasFailure())
        return;
    EXPECT_GT(colours, 8u) << "the map, the texts and the boxes";
}

} // namespace
