// The display above heads for the characters the test gate's sample world
// sends into sight: the sailor's booth frame with his stall name, his title,
// name, motto and guild lines, the wolf's level and the serpent's hidden
// level, and the other player's ship; drawn by the program's own frame
// through the draw recorder. Ctrl+B takes the sailor's booth model away and
// brings it back.
#include "support/SampleGateWorld.h"
#include "LoginSceneFixture.h"

#include "engine/VLInjectInput.h"
#include "engine/VLRender.h"
#include "gui/core/CFormMgr.h"
#include "platform/Tick.h"
#include "platform/MessageQueue.h"
#include "scene/CGameScene.h"
#include "scene/CWorldScene.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateMap.h"
#include "ui/CHeadSay.h"
#include "world/CCharacter.h"
#include "world/CSceneItem.h"
#include "world/CSkillStateMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using Vexlor::g_Render;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

namespace {

constexpr int kSailorTitleText = 7;
constexpr uint32_t kSailorTitleColour = 0xFFC0C0C0;
constexpr int kBoothFrameAtLeast = 40;
// A point on the HUD's character panel at the window's top left, and what
// the window manager says while the mouse is off every window.
constexpr int kOnTheHud = 40;
constexpr int kMouseOffGui = 0;
// The rows a line of the name block takes.
constexpr int kNameLineStep = 14;

class HeadsAtTheGateTest : public GateWorldFixture {
protected:
    void TearDown() override
    {
        g_Render.GetRecorder().Enable(false);
        GateWorldFixture::TearDown();
    }

    // One frame of the program with every character's name block on, as
    // Shift shows them; the texts it drew, shadows and outlines left out.
    static std::vector<VLDrawCall> FrameTexts()
    {
        g_pGameApp->Vexlor::VLGameApp::FrameMove(platform::GetTickCount());
        CGameScene* scene = CGameApp::GetCurScene();
        for (int i = 0; i < scene->GetChaCnt(); ++i)
            scene->GetCha(i)->GetHeadSay()->SetIsShowName(true);
        g_Render.GetRecorder().Enable(true);
        g_pGameApp->Vexlor::VLGameApp::Render();
        std::vector<VLDrawCall> texts;
        for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls()) {
            if (call.kind != VLDrawKind::Text)
                continue;
            if (IsShadowOf(texts, call))
                texts.back() = call;
            else
                texts.push_back(call);
        }
        return texts;
    }
    // A shadowed text draws its shadow one pixel right and down first, an
    // outlined one its outline's copies a pixel around it.
    static bool IsShadowOf(const std::vector<VLDrawCall>& texts, const VLDrawCall& call)
    {
        return !texts.empty() && texts.back().text == call.text && std::abs(texts.back().x1 - call.x1) <= 2 &&
               std::abs(texts.back().y1 - call.y1) <= 2;
    }
    // The draw of that text nearest to the point; null when none drew it.
    static const VLDrawCall* Nearest(const std::vector<VLDrawCall>& texts, const std::string& text, int x, int y)
    {
        const VLDrawCall* nearest = nullptr;
        for (const VLDrawCall& call : texts)
            if (call.text == text && (!nearest || std::abs(call.x1 - x) + std::abs(call.y1 - y) <
                                                      std::abs(nearest->x1 - x) + std::abs(nearest->y1 - y)))
                nearest = &call;
        return nearest;
    }
};

} // namespace

TEST_F(HeadsAtTheGateTest, TheGatesCharactersShowBoothTitleGuildLevelsAndShip)
{
    gixgate::Gate gate(SampleWorldWithoutSchedule());
    ASSERT_TRUE(EnterWorld(gate, "captain", "captain", "Anna"));
    const gixgate::GateMap map = testsupport::SampleGateOptions().map;
    ASSERT_TRUE(RunUntil([&] { return CGameApp::GetCurScene()->SearchByID(map.others.back().worldId) != nullptr; }));
    CCharacter* marco = CGameApp::GetCurScene()->SearchByID(map.others.front().worldId);
    ASSERT_NE(marco, nullptr);
    EXPECT_TRUE(marco->IsShop()) << "the stall state came with the sailor";
    EXPECT_EQ(CSkillStateMgr::GetStallModel(), 1);
    EXPECT_STREQ(marco->GetShopName(), "Marco's Wares");
    EXPECT_STREQ(marco->GetTitleName(), Text(kSailorTitleText));
    EXPECT_EQ(marco->GetTitleColor(), kSailorTitleColour);

    const std::vector<VLDrawCall> texts = FrameTexts();
    for (const char* text : {"Marco's Wares", "Marco", "Old salt", "Gulls", "Together", "Lv5 Forest Wolf",
                             "??? Sea Serpent", "[", "Tern", "]", "Anna"})
        EXPECT_NE(Nearest(texts, text, 0, 0), nullptr) << text;
    // The serpent stands on dry ground in the first view: the sea, drawn at
    // height 0 over its bed, would hide it.
    const CCharacter* serpent = CGameApp::GetCurScene()->SearchByID(gixgate::WorldIdInSight(map, "Sea Serpent"));
    ASSERT_NE(serpent, nullptr);
    EXPECT_GE(serpent->GetPos().z, 0.0f);
    const VLDrawCall* serpentName = Nearest(texts, "??? Sea Serpent", 0, 0);
    ASSERT_NE(serpentName, nullptr);
    EXPECT_TRUE(serpentName->x1 >= 0 && serpentName->x1 < 800 && serpentName->y1 >= 0 && serpentName->y1 < 600);

    // Over the sailor from the bottom: the booth frame, the guild line, the
    // name line with the title, in its colour, before the name.
    const VLDrawCall* booth = Nearest(texts, "Marco's Wares", 0, 0);
    ASSERT_NE(booth, nullptr);
    const VLDrawCall* guild = Nearest(texts, "Gulls", booth->x1, booth->y1);
    ASSERT_NE(guild, nullptr);
    const VLDrawCall* name = Nearest(texts, "Marco", guild->x1, guild->y1);
    ASSERT_NE(name, nullptr);
    const VLDrawCall* title = Nearest(texts, Text(kSailorTitleText), name->x1, name->y1);
    ASSERT_NE(title, nullptr) << "the sailor's title";
    EXPECT_EQ(title->colour, kSailorTitleColour);
    EXPECT_LT(guild->y1, booth->y1) << "the guild line over the booth frame";
    EXPECT_LT(name->y1, guild->y1) << "the name line over the guild line";
    EXPECT_EQ(title->y1, name->y1);
    EXPECT_LT(title->x1, name->x1) << "the title before the name";

    // The booth frame is at least 40 pixels wide, and a click on its
    // middle visits the booth.
    const GUI::CHeadSay* head = marco->GetHeadSay();
    const int middleX = booth->x1 + (booth->x2 - booth->x1) / 2;
    const int middleY = booth->y1 + (booth->y2 - booth->y1) / 2;
    EXPECT_TRUE(head->InShopName(middleX, middleY));
    EXPECT_FALSE(head->InShopName(middleX, booth->y1 - 30));
    int frameLeft = middleX;
    int frameRight = middleX;
    while (head->InShopName(frameLeft - 1, middleY))
        --frameLeft;
    while (head->InShopName(frameRight + 1, middleY))
        ++frameRight;
    EXPECT_GE(frameRight - frameLeft, kBoothFrameAtLeast);
}

// From the entry on, with the mouse resting on a window, the names over
// heads follow their rule (an NPC's shows) and stand above the figures: the
// harbour keeper's name line, a line step high, ends over the top of every
// box of his figure.
TEST_F(HeadsAtTheGateTest, OnEntryTheKeepersNameStandsAboveHisHeadWithTheMouseOnAWindow)
{
    gixgate::Gate gate(SampleWorldWithoutSchedule());
    ASSERT_TRUE(EnterWorld(gate, "captain", "captain", "Anna"));
    const uint32_t keeperId = gixgate::WorldIdInSight(testsupport::SampleGateOptions().map, "Harbour Keeper");
    ASSERT_TRUE(RunUntil([&] { return CGameApp::GetCurScene()->SearchByID(keeperId) != nullptr; }));
    const CCharacter* keeper = CGameApp::GetCurScene()->SearchByID(keeperId);
    // The windows take the mouse once the loading screen is gone; the mouse
    // comes onto the status panel as the window reports a move.
    EndLoadingScreen();
    Vexlor::InjectMouseMove(kOnTheHud + 1, kOnTheHud);
    Vexlor::InjectMouseMove(kOnTheHud, kOnTheHud);
    for (int frame = 0; frame < 2; ++frame) {
        g_pGameApp->Vexlor::VLGameApp::FrameMove(platform::GetTickCount());
        platform::MSG msg{};
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            platform::DispatchMessage(&msg);
    }
    ASSERT_NE(GUI::CFormMgr::GetMouseState(), kMouseOffGui);
    g_Render.GetRecorder().Enable(true);
    g_pGameApp->Vexlor::VLGameApp::Render();

    const VLDrawCall* name = nullptr;
    int figureTop = INT32_MAX;
    for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls()) {
        if (call.kind == VLDrawKind::Text && call.text == "Harbour Keeper")
            name = &call;
        if (call.kind == VLDrawKind::Model && std::fabs(call.world.from[0] - keeper->GetPos().x) < 0.01f &&
            std::fabs(call.world.from[1] - keeper->GetPos().y) < 0.01f)
            figureTop = std::min(figureTop, call.y1);
    }
    ASSERT_NE(name, nullptr) << "the keeper's name shows while the mouse rests on a window";
    ASSERT_NE(figureTop, INT32_MAX) << "the keeper's figure is drawn";
    EXPECT_LE(name->y1 + kNameLineStep, figureTop);
}

TEST_F(HeadsAtTheGateTest, CtrlBTakesTheSailorsBoothModelAwayAndBringsItBack)
{
    gixgate::Gate gate(SampleWorldWithoutSchedule());
    ASSERT_TRUE(EnterWorld(gate, "captain", "captain", "Anna"));
    const uint32_t sailor = testsupport::SampleGateOptions().map.others.front().worldId;
    CCharacter* marco = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (marco = CGameApp::GetCurScene()->SearchByID(sailor)) != nullptr; }));
    ASSERT_NE(marco->GetBoothModel(), nullptr) << "the sailor's stall shows its model";
    // The keys come once the loading screen is gone.
    EndLoadingScreen();

    PressKey("ctrl+b");
    EXPECT_FALSE(CWorldScene::IsBoothModel());
    EXPECT_EQ(marco->GetBoothModel(), nullptr) << "booth models hidden";
    PressKey("ctrl+b");
    ASSERT_NE(marco->GetBoothModel(), nullptr) << "booth models shown again";
    EXPECT_TRUE(marco->GetBoothModel()->IsValid());
    EXPECT_TRUE(marco->GetBoothModel()->IsHeadItem());
}
