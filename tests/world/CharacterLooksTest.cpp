#include "../scene/SceneSamples.h"
#include "WorldSamples.h"

#include "base/StringSet.h"
#include "scene/CGameScene.h"
#include "world/CCharacter.h"
#include "world/CSceneItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kDeckhand = 1;
constexpr int kSword = 1;
constexpr int kHair = 2000;
constexpr int kShirt = 2554;

class CharacterLooksTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        scenetest::WriteTestMap("looks");
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("looks", 8, 0, 8, 8));
        m_pHero = m_scene->AddCharacter(kDeckhand);
        ASSERT_NE(m_pHero, nullptr);
    }
    void TearDown() override
    {
        m_scene.reset();
        WorldSampleTest::TearDown();
    }

    stNetChangeChaPart Look(int head, int rightHand)
    {
        stNetChangeChaPart look{};
        look.sTypeID = kDeckhand;
        look.sHairID = kHair;
        look.SLink[0].sID = static_cast<int16_t>(head);
        look.SLink[9].sID = static_cast<int16_t>(rightHand);
        return look;
    }
    static bool LoadedPart(const std::string& file)
    {
        for (const std::string& loaded : TakeModelLoads())
            if (loaded.find(file) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<CGameScene> m_scene;
    CCharacter* m_pHero = nullptr;
};

TEST_F(CharacterLooksTest, AnEmptyOrFailingHeadSlotFallsBackToTheHair)
{
    constexpr int kApple = 2;
    m_pHero->UpdateLook(Look(0, 0));
    EXPECT_EQ(m_pHero->GetPartID(0), kHair) << "an empty slot 0 loads the hair";
    m_pHero->UpdateLook(Look(kApple, 0));
    EXPECT_EQ(m_pHero->GetPartID(0), kHair) << "a head that does not load falls back to the hair";
    EXPECT_NE(ReadLogText("xXx").find("Invalid ID: 2,"), std::string::npos) << "the apple was tried first";
    EXPECT_TRUE(m_pHero->ChangePart(kShirt, 7)) << "slot 7 shows nothing and reports success";
}

TEST_F(CharacterLooksTest, TheSwordIsInHandOnAFightTileAndOnTheBackElsewhere)
{
    m_pHero->SetPos(550, 550);
    m_pHero->UpdateLook(Look(0, kSword));
    CSceneItem* sword = m_pHero->GetSlotItem(CCharacter::kRightHand);
    ASSERT_NE(sword, nullptr);
    EXPECT_TRUE(m_pHero->IsFightArea());
    EXPECT_EQ(m_pHero->GetDummyItem(CCharacter::kRightHand), sword);
    EXPECT_EQ(m_pHero->GetHandItem(), sword);

    m_pHero->SetPos(350, 150);
    m_pHero->RefreshFightPose(true);
    EXPECT_FALSE(m_pHero->IsFightArea()) << "tile (3, 1) has attribute 0x2";
    EXPECT_EQ(m_pHero->GetDummyItem(CCharacter::kRightHand), nullptr);
    EXPECT_EQ(m_pHero->GetDummyItem(21), sword);
    EXPECT_TRUE(sword->IsFadingIn());

    m_pHero->EnterFightPose();
    EXPECT_EQ(m_pHero->GetDummyItem(CCharacter::kRightHand), sword);
    EXPECT_EQ(m_pHero->GetDummyItem(21), nullptr);
}

TEST_F(CharacterLooksTest, TheSameHandItemStaysAndAnEmptyHandReleasesIt)
{
    m_pHero->UpdateLook(Look(0, kSword));
    CSceneItem* sword = m_pHero->GetSlotItem(CCharacter::kRightHand);
    ASSERT_NE(sword, nullptr);
    EXPECT_FALSE(m_pHero->ChangePart(kSword, CCharacter::kRightHand));
    EXPECT_EQ(m_pHero->GetSlotItem(CCharacter::kRightHand), sword);
    m_pHero->ChangePart(9999, CCharacter::kRightHand);
    EXPECT_EQ(m_pHero->GetSlotItem(CCharacter::kRightHand), nullptr);
    EXPECT_FALSE(sword->IsValid());
    EXPECT_EQ(m_pHero->GetHandItem(), nullptr);
}

TEST_F(CharacterLooksTest, ReleasingTheLinkItemsTakesThemOutOfUse)
{
    m_pHero->UpdateLook(Look(0, kSword));
    CSceneItem* sword = m_pHero->GetSlotItem(CCharacter::kRightHand);
    ASSERT_NE(sword, nullptr);
    m_pHero->SetValid(false);
    EXPECT_FALSE(sword->IsValid());
    EXPECT_EQ(m_pHero->GetSlotItem(CCharacter::kRightHand), nullptr);
}

TEST_F(CharacterLooksTest, HeadMarksFollowTheGMLevelThenTheMissionFlags)
{
    const struct {
        int gm;
        int flags;
        const char* file;
    } cases[] = {{25, 2, "hd.lgo"}, {31, 2, "gm.lgo"}, {0, 3, "sighyellow.lgo"},
                 {0, 1, "sighgreen.lgo"}, {0, 4, "sighgray.lgo"}, {0, 0, nullptr}};
    m_pHero->SetPos(700, 700);
    for (const auto& c : cases) {
        CSceneItem* old = m_pHero->GetHeadMark();
        m_pHero->SetGMLevel(c.gm);
        m_pHero->RefreshHeadMark(c.flags);
        if (old) {
            EXPECT_FALSE(old->IsValid() && old != m_pHero->GetHeadMark()) << "the old mark leaves use";
        }
        CSceneItem* mark = m_pHero->GetHeadMark();
        if (!c.file) {
            EXPECT_EQ(mark, nullptr);
            continue;
        }
        ASSERT_NE(mark, nullptr) << c.file;
        EXPECT_EQ(mark->GetPrimitive()->GetFile(), c.file);
        EXPECT_TRUE(mark->IsHeadItem());
        EXPECT_EQ(mark->GetCurX(), 700);
    }
    m_pHero->SetGMLevel(0);
    m_pHero->RefreshHeadMark(1);
    m_pHero->SetPos(900, 800);
    EXPECT_EQ(m_pHero->GetHeadMark()->GetCurX(), 900) << "the mark follows the character";
}

TEST_F(CharacterLooksTest, TitlesKeepWholeCharactersAndOtherItemsClearTheText)
{
    const struct {
        int item;
        int text;
        uint32_t colour;
    } cases[] = {{822, 14, 0xFFFF0000}, {3936, 7, 0xFFC0C0C0}, {3942, 13, 0xFFF10EF0}};
    for (const auto& c : cases) {
        char text[CCharacter::kTitleSize] = "x";
        uint32_t colour = 0;
        CCharacter::GetTitleInfo(c.item, text, colour);
        EXPECT_EQ(colour, c.colour);
        const std::string full = Text(c.text);
        EXPECT_EQ(full.compare(0, std::strlen(text), text), 0);
        EXPECT_LE(std::strlen(text), 15u);
        EXPECT_EQ(std::strlen(text) % 2, 0u) << "no half of a double-byte character";
    }
    char text[CCharacter::kTitleSize] = "x";
    uint32_t colour = 0x12345678;
    CCharacter::GetTitleInfo(1, text, colour);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(colour, 0x12345678u);

    stNetChangeChaPart look = Look(0, 0);
    look.SLink[5].sID = 3937;
    m_pHero->UpdateLook(look);
    EXPECT_STREQ(m_pHero->GetTitle(), Text(8));
    m_pHero->SetCtrlType(CCharacter::kCtrlMonster);
    m_pHero->UpdateLook(look);
    EXPECT_STREQ(m_pHero->GetTitle(), "");
}

} // namespace
