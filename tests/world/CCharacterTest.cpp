/*
 * Puts characters into a sample harbor scene and checks how they turn, walk, fade, sink, make
 * sounds and report to the scene and the player. A test gives an order such as TurnTo, MoveTo or
 * RunEffectCode and then calls FrameMove by hand, once per frame, reading the state in between.
 * Time is under the test's control: the pacer is fixed at 30 frames per second and the
 * application's tick moves when a test sets it. Pacer, tick, application pointer and ready skill
 * are global, so their old values are saved and put back.
 */
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "base/FramePacer.h"
#include "engine/VLMap.h"
#include "support/ChatLines.h"
#include "support/TextLines.h"
#include "tables/CMusicSet.h"
#include "tables/CSkillRecord.h"
#include "world/CCharacter.h"
#include "world/CShadeEff.h"

#include <string>
#include <vector>

namespace {

std::string FormatText(const char* format, const std::string& name)
{
    char text[256];
    std::snprintf(text, sizeof(text), format, name.c_str());
    return text;
}

// A scene that notes the notices its nodes send.
class NoticeScene : public CGameScene {
public:
    using CGameScene::CGameScene;
    void HandleSceneMsg(int notice, int a, int b, int) override
    {
        m_Notices.push_back(std::to_string(notice) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    std::vector<std::string> m_Notices;
};

// The sample harbor with the pacer fixed at 30 frames per second and the
// application's tick driven by the test.
class CharacterTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        m_nSavedFps = GetFramePacer().GetFPS();
        m_dwSavedTick = CGameApp::GetCurTick();
        ASSERT_TRUE(GetFramePacer().SetFPS(30));
        CGameApp::SetCurTick(1000);
        m_scene = std::make_unique<NoticeScene>(scenetest::MakeDesc("harbor", 4, 0, 0, 0));
        ASSERT_TRUE(m_scene->_InitScene());
    }
    void TearDown() override
    {
        // The scene goes first, while the tick, the pacer and the base fixture's tables that its
        // characters use are still in place.
        m_scene.reset();
        GetFramePacer().SetFPS(m_nSavedFps);
        CGameApp::SetCurTick(m_dwSavedTick);
        WorldSampleTest::TearDown();
    }

    CCharacter* Add(int typeId, int x, int y)
    {
        CCharacter* cha = m_scene->AddCharacter(typeId);
        EXPECT_NE(cha, nullptr);
        if (cha)
            cha->SetPos(x, y);
        return cha;
    }
    // Returns the plain difference in yaw, which is not wrapped: a turn from 350 to 10 ends at yaw
    // 370, so the result is 20. The bound of 40 frames keeps a turn that never ends from hanging
    // the test; 180 degrees at 20 a frame take 9.
    int TurnedBy(CCharacter* cha, int from, int to)
    {
        cha->SetYaw(from);
        cha->TurnTo(to);
        for (int frame = 0; frame < 40 && cha->IsTurning(); ++frame)
            cha->FrameMove(CGameApp::GetCurTick());
        return cha->GetYaw() - from;
    }

    std::unique_ptr<NoticeScene> m_scene;
    int m_nSavedFps = 30;
    uint32_t m_dwSavedTick = 0;
};

} // namespace

TEST_F(CharacterTest, TurnToTakesTheShortWay)
{
    CCharacter* cha = Add(1, 22000, 18000);
    ASSERT_NE(cha, nullptr);
    const struct {
        int from;
        int to;
        int turned;
    } kCases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {180, 0, -180}, {90, 95, 5}, {0, 0, 0}};
    // At exactly half a turn both ways are equally short and the sign of to minus from decides: 0
    // to 180 turns by +180, 180 to 0 by -180.
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        EXPECT_EQ(TurnedBy(cha, c.from, c.to), c.turned);
    }
}

TEST_F(CharacterTest, TurnStepsFollowTheFrameRateAndTheKindOfCharacter)
{
    CCharacter* cha = Add(1, 22000, 18000);
    CCharacter* ship = Add(301, 21000, 18000);
    ASSERT_TRUE(cha && ship);
    ship->SetChaType(2);
    const struct {
        CCharacter* who;
        bool mainWalking;
        int step;
    } kCases[] = {{cha, false, 20}, {ship, false, 10}, {cha, true, 15}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.step);
        if (c.mainWalking) {
            // This case has to stay last, since the scene keeps its main character from here on.
            // The walk of 1000 cm keeps the character moving while the turn is measured.
            m_scene->SetMainCha(c.who->GetID());
            c.who->MoveTo(c.who->GetCurX() + 1000, c.who->GetCurY());
            ASSERT_FALSE(c.who->IsArrive());
        }
        c.who->SetYaw(0);
        c.who->TurnTo(170);
        const int before = c.who->GetYaw();
        c.who->FrameMove(CGameApp::GetCurTick());
        EXPECT_EQ(c.who->GetYaw() - before, c.step);
    }
}

TEST_F(CharacterTest, MoveToReachesItsTargetOnTheClockOrFrameByFrame)
{
    CCharacter* other = Add(1, 22000, 18000);
    ASSERT_NE(other, nullptr);
    other->MoveTo(22000, 18000);
    EXPECT_TRUE(other->IsArrive()) << "already there";

    other->MoveTo(22950, 18000);  // 950 cm at 400 / 950 cm per ms
    ASSERT_FALSE(other->IsArrive());
    // This is 1000 ms after the start at tick 1000: 1000 x 400 / 950 = 421 cm. The full 950 cm
    // take about 2256 ms, so at tick 4000 the walk is over and ends on the target, not beyond it.
    CGameApp::SetCurTick(2000);
    other->FrameMove(CGameApp::GetCurTick());
    EXPECT_EQ(other->GetCurX(), 22000 + 421) << "where the driven tick puts it";
    EXPECT_FALSE(other->IsArrive());
    CGameApp::SetCurTick(4000);
    other->FrameMove(CGameApp::GetCurTick());
    EXPECT_TRUE(other->IsArrive());
    EXPECT_EQ(other->GetCurX(), 22950);

    m_scene->SetMainCha(other->GetID());
    other->MoveTo(22951, 18000);
    EXPECT_TRUE(other->IsArrive()) << "nearer than one frame's step";
    other->MoveTo(23950, 18300);
    ASSERT_FALSE(other->IsArrive());
    int frames = 0;
    // The main character walks by frames, so the tick stands still in this loop. The way is about
    // 1044 cm; at some 421 cm per second and 32 frames per second that makes about 79 frames,
    // above the 70 demanded and well below the bound of 200.
    while (!other->IsArrive() && frames < 200) {
        other->FrameMove(CGameApp::GetCurTick());
        ++frames;
    }
    EXPECT_EQ(other->GetCurX(), 23950);
    EXPECT_EQ(other->GetCurY(), 18300);
    EXPECT_GT(frames, 70) << "about (30 + 2) x distance / speed frames";
    EXPECT_FLOAT_EQ(other->GetPos().z, m_scene->GetGridHeight(239.5f, 183.0f)) << "on the ground";
}

TEST_F(CharacterTest, TheMainCharacterLogsEveryStepAndMarksLongJumps)
{
    CCharacter* cha = Add(1, 22000, 18000);
    ASSERT_NE(cha, nullptr);
    m_scene->SetMainCha(cha->GetID());
    cha->SetPos(22300, 18000);
    cha->SetPos(22000, 18001);
    cha->SetPos(22301, 18000);
    // Three lines for three steps: the SetPos inside Add came before SetMainCha and was not
    // logged. Distances come out in whole cm, so 300 across and 1 down still count as 300, without
    // tabs; the jump of 301 gets them.
    const std::vector<std::string> lines = testsupport::Lines(ReadLogText("main_cha_pos"));
    ASSERT_EQ(lines.size(), 3u);
    const char* const kStarts[] = {"pos:22000, 18000, target:22300, 18000, dis:300,",
                                   "pos:22300, 18000, target:22000, 18001, dis:300,",
                                   "\t\tpos:22000, 18001, target:22301, 18000, dis:301,"};
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind(kStarts[i], 0), 0u) << lines[i];
}

TEST_F(CharacterTest, MotionCodesMoveTheCharacterFrameByFrame)
{
    CCharacter* cha = Add(1, 22000, 18000);
    ASSERT_NE(cha, nullptr);
    const int8_t circleIn[] = {9, 0};
    cha->RunEffectCode(circleIn, 2);
    for (int frame = 1; frame <= 20; ++frame) {
        cha->FrameMove(CGameApp::GetCurTick());
        const bool atCentre = cha->GetCurX() == 22000 && cha->GetCurY() == 18000;
        // The character is off the centre for 19 frames and back on it exactly at the 20th, by
        // which time the code has cleared itself.
        EXPECT_EQ(atCentre, frame == 20) << "frame " << frame;
    }
    EXPECT_EQ(cha->GetCurX(), 22000);
    EXPECT_EQ(cha->GetCurY(), 18000);
    EXPECT_FALSE(cha->GetMotionCodes().IsAny());

    const int8_t sink[] = {5};
    const struct {
        int start;
        std::vector<int> heights;
        std::vector<bool> set;
    } kSinks[] = {{60, {35, 10, 0}, {true, true, false}}, {50, {25, 0, 0}, {true, true, false}}};
    // The height falls by 25 a frame and stops at 0. The code is cleared when a step would pass
    // below 0, not on reaching it: from 50 the second frame lands on 0 with code 5 still set, and
    // the third clears it. From 60 the third step, 10 - 25, is cut to 0 and clears it at once.
    for (const auto& c : kSinks) {
        SCOPED_TRACE(c.start);
        cha->RunEffectCode(sink, 1);
        cha->SetHeightOff(c.start);
        for (size_t frame = 0; frame < c.heights.size(); ++frame) {
            cha->FrameMove(CGameApp::GetCurTick());
            EXPECT_EQ(cha->GetHeightOff(), c.heights[frame]) << "frame " << frame + 1;
            EXPECT_EQ(cha->GetMotionCodes().IsSet(5), c.set[frame]) << "frame " << frame + 1;
        }
    }

    const int8_t hide[] = {10};
    cha->RunEffectCode(hide, 1);
    EXPECT_TRUE(cha->IsHide());
}

TEST_F(CharacterTest, PlayPoseLogsAndTellsTheSceneAboutTheMovingPoses)
{
    CCharacter* cha = Add(1, 22000, 18000);
    ASSERT_NE(cha, nullptr);
    m_scene->m_Notices.clear();
    const std::string who = "1 " + std::to_string(cha->GetID());
    const struct {
        int pose;
        std::vector<std::string> notices;
    } kSteps[] = {{5, {"3 " + who}}, {6, {}}, {1, {"4 " + who}}, {1, {}}};
    // The steps share one character and depend on their order: notice 3 comes on entering pose 5,
    // none on the change from 5 to 6, notice 4 on going back to pose 1, and none when 1 repeats.
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.pose);
        m_scene->m_Notices.clear();
        cha->PlayPose(s.pose, 2, -1, 30, false);
        EXPECT_EQ(m_scene->m_Notices, s.notices);
    }
    EXPECT_NE(ReadLogText("LogName").find("Pose:5, type:2, time:-1"), std::string::npos);
}

TEST_F(CharacterTest, NameColoursFollowTheLevelDifferenceOfMonsters)
{
    CCharacter* cha = Add(103, 22000, 18000);
    ASSERT_NE(cha, nullptr);
    const struct {
        int ctrlType;
        int level;
        uint32_t colour;
    } kCases[] = {{5, 16, 0xFFFF0000}, {5, 17, 0xFFF10EF0}, {5, 3, 0xFFC0C0C0}, {5, 4, 0xFF00FF0C},
                  {5, 10, 0xFFFFFFFF}, {5, 13, 0xFFFFCF00}, {1, 30, 0xFFFFFFFF}};
    // For control type 5 the colour follows the level minus the 10 passed in. The outer limits are
    // tested from both sides: +6 and +7 differ, as do -6 and -7. Control type 1 stays white even
    // at +20.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.level);
        cha->SetCtrlType(c.ctrlType);
        cha->GetChaAttr().Set(SChaAttr::kLevel, c.level);
        cha->RefreshNameColor(10);
        EXPECT_EQ(cha->GetNameColor(), c.colour);
    }
}

TEST_F(CharacterTest, ResetKeepsTheNamesAndIdsButClearsStallAndSide)
{
    CCharacter* cha = Add(1, 22000, 18000);
    ASSERT_NE(cha, nullptr);
    cha->SetName("Anne");
    cha->SetCommID(42);
    cha->SetStallName("Fish");
    cha->SetSideID(2);
    cha->MoveTo(23000, 18000);
    cha->Reset();
    EXPECT_STREQ(cha->GetName(), "Anne");
    EXPECT_EQ(cha->GetCommID(), 42u);
    EXPECT_STREQ(cha->GetStallName(), "");
    EXPECT_EQ(cha->GetSideID(), 0);
    EXPECT_TRUE(cha->IsArrive());
    EXPECT_EQ(cha->GetOverrideHeight(), CSceneNode::kOnGround);
}

TEST_F(CharacterTest, SetNameNeverKeepsHalfADoubleByteCharacter)
{
    CCharacter cha;
    const std::string ascii(40, 'a');
    cha.SetName(ascii.c_str());
    EXPECT_EQ(std::string(cha.GetName()), ascii.substr(0, 32));
    std::string gbk(31, 'a');
    // The name holds 32 bytes. The first byte of the pair would fit as byte 32 but the second
    // would not, so both are dropped and 31 remain.
    gbk += "\xB4\xAC";  // the character would end at byte 33
    cha.SetName(gbk.c_str());
    EXPECT_EQ(std::string(cha.GetName()), gbk.substr(0, 31));
}

TEST_F(CharacterTest, AddCharacterStandsASampleTypeOnTheGround)
{
    CCharacter* cha = Add(1, 21500, 17500);
    ASSERT_NE(cha, nullptr);
    EXPECT_TRUE(cha->IsValid());
    EXPECT_EQ(cha->GetTypeID(), 1);
    EXPECT_EQ(cha->GetCurPose(), 1);
    EXPECT_FLOAT_EQ(cha->GetPos().z, m_scene->GetGridHeight(215.0f, 175.0f));
    EXPECT_EQ(m_scene->AddCharacter(999), nullptr);
}

TEST_F(CharacterTest, HidingReachesTheShadesOfTheCharacter)
{
    CCharacter* cha = Add(1, 22000, 18000);
    ASSERT_NE(cha, nullptr);
    CShadeEff* shade = m_scene->GetShadeEff(7);
    shade->SetValid(true);
    cha->AddShadeID(7);
    cha->SetHide(true);
    EXPECT_TRUE(shade->IsHide());
    cha->SetHide(false);
    EXPECT_FALSE(shade->IsHide());
}

TEST_F(CharacterTest, FadingInStopsAtTheRecordsOpacity)
{
    CCharacter* cha = Add(1, 22000, 18000);
    ASSERT_NE(cha, nullptr);
    CChaRecord* record = m_pChaSet->GetRecord(1);
    record->chOpacity = 30;
    // Takes up the edited record: 30 percent becomes a full opacity of 0.3. Fading in from 0 at
    // 0.03 a frame then needs 10 frames, give or take one for rounding.
    cha->SetDefaultChaInfo(record);
    EXPECT_FLOAT_EQ(cha->GetFullOpacity(), 0.3f);
    const int8_t fadeIn[] = {1};
    cha->RunEffectCode(fadeIn, 1);
    EXPECT_FLOAT_EQ(cha->GetOpacity(), 0.0f);
    int frames = 0;
    while (cha->GetMotionCodes().IsSet(1) && frames < 100) {
        cha->FrameMove(CGameApp::GetCurTick());
        ++frames;
    }
    EXPECT_NEAR(frames, 10, 1) << "0.03 a frame";
    EXPECT_FLOAT_EQ(cha->GetOpacity(), 0.3f);
}

TEST_F(CharacterTest, RecordFlagsKeepTheFacingAndAllowTheLiftingCircle)
{
    CCharacter* cha = Add(1, 22000, 18000);
    ASSERT_NE(cha, nullptr);
    CChaRecord* record = m_pChaSet->GetRecord(1);
    cha->SetDefaultChaInfo(record);
    // Set after SetDefaultChaInfo and still obeyed, so the character looks at the record itself
    // when it turns; a flag copied earlier would not show the change.
    record->bCol40 = true;
    EXPECT_EQ(TurnedBy(cha, 90, 180), 0) << "a record that forbids turning";
    record->bCol40 = false;
    EXPECT_EQ(TurnedBy(cha, 90, 180), 90);

    const int8_t lift[] = {11};
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own);
        record->bCol41 = own;
        cha->SetPos(22000, 18000);
        cha->SetHeightOff(0);
        cha->RunEffectCode(lift, 1);
        // A rise of 25 is still allowed at 500, so the height ends at 21 x 25 = 525, reached
        // within these 30 frames. The code stays set and the circling goes on at a radius of about
        // 200.
        for (int frame = 0; frame < 30; ++frame)
            cha->FrameMove(CGameApp::GetCurTick());
        EXPECT_EQ(cha->GetMotionCodes().IsSet(11), own);
        EXPECT_EQ(cha->GetHeightOff(), own ? 525 : 0) << "rises 25 a frame while at most 500";
        const int off = ::GetDistance(cha->GetCurX(), cha->GetCurY(), 22000, 18000);
        EXPECT_NEAR(off, own ? 200 : 0, 2) << "circles the centre";
    }
}

TEST_F(CharacterTest, SeaCharactersFloatAtTheirRecordsHeight)
{
    CCharacter* ship = Add(301, 21500, 17500);
    ASSERT_NE(ship, nullptr);
    EXPECT_FLOAT_EQ(ship->GetPos().z, -0.8f) << "sea kind 1 floats at the sea height, whatever the ground";
    m_pChaSet->GetRecord(301)->chSeaKind = 2;
    // Setting the same position again makes the character work out its height anew, now with the
    // changed sea kind.
    ship->SetPos(21500, 17500);
    EXPECT_FLOAT_EQ(ship->GetPos().z, m_scene->GetGridHeight(215.0f, 175.0f));
}

TEST_F(CharacterTest, WalkAndStandSoundsAreSoundEffectsOfTheRecord)
{
    CMusicSet music(0, 500);
    ASSERT_TRUE(music.LoadRawDataInfo("scripts/table/musicinfo", false));
    CCharacter* cha = Add(1, 22000, 18000);
    ASSERT_NE(cha, nullptr);
    CChaRecord* record = m_pChaSet->GetRecord(1);
    const struct {
        int16_t walk;
        int16_t stand;
        const char* walkFile;
        const char* standFile;
    } kCases[] = {{3, 4, "sound\\click.wav", "sound\\coin.wav"}, {-1, 2, nullptr, nullptr}, {99, -1, nullptr, nullptr}};
    // The first case leaves two paths behind, so the nulls of the second show that an id without a
    // sound effect clears the old path.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.walk);
        record->sSound1 = c.walk;
        record->sSound2 = c.stand;
        cha->SetDefaultChaInfo(record);
        EXPECT_STREQ(cha->GetWalkSound(), c.walkFile);
        EXPECT_STREQ(cha->GetStandSound(), c.standFile);
    }
    cha->SetDefaultChaInfo(nullptr);
    EXPECT_EQ(cha->GetWalkSound(), nullptr);
}

TEST_F(CharacterTest, ChangeReadySkillTellsThePlayerWhy)
{
    CSkillRecordSet skills(0, 500, 128);
    ASSERT_TRUE(skills.LoadRawDataInfo("scripts/table/skillinfo", false));
    CSkillRecord* slash = GetSkillRecordInfo(1);
    CSkillRecord* arrow = GetSkillRecordInfo(2);
    ASSERT_TRUE(slash && arrow);
    arrow->chCol10 = 1;
    CGameApp app;
    // The application pointer and the ready skill are global and would point at locals of this
    // test once it ends, so both are saved here and put back at the end.
    CGameApp* savedApp = g_pGameApp;
    g_pGameApp = &app;
    CSkillRecord* savedReady = CCharacter::GetReadySkill();
    CCharacter::ResetReadySkill();
    ClearChatLines();

    const std::string slashName = slash->szName;
    const std::string arrowName = arrow->szName;
    const struct {
        int id;
        bool result;
        CSkillRecord* ready;
        std::string tip;
        std::string info;
    } kSteps[] = {
        {999, false, nullptr, Text(17), ""},
        {2, false, nullptr, "", FormatText(Text(18), arrowName)},
        {1, true, slash, FormatText(Text(19), slashName), ""},
        {1, true, slash, "", ""},
    };
    // An unknown id gives a tip, skill 2 with chCol10 set gives a chat line, and a newly chosen
    // skill gives a tip. Choosing the ready skill again returns true in silence, so the last two
    // steps must follow each other.
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.id);
        const size_t tips = app.GetTips().size();
        ClearChatLines();
        EXPECT_EQ(CCharacter::ChangeReadySkill(s.id), s.result);
        EXPECT_EQ(CCharacter::GetReadySkill(), s.ready);
        ASSERT_EQ(app.GetTips().size(), tips + (s.tip.empty() ? 0 : 1));
        if (!s.tip.empty()) {
            EXPECT_EQ(app.GetTips().back().szText, s.tip);
        }
        EXPECT_EQ(testsupport::ChatTexts(), s.info.empty() ? std::vector<std::string>{} : std::vector<std::string>{s.info});
    }

    CCharacter::SetReadySkill(savedReady);
    g_pGameApp = savedApp;
}
