/*
 * Checks what the results of a fight do to characters once they are replayed, and how a harm holds
 * results back until the attack's impact. Hit and Sync build result objects that wait in the
 * replay queue, which owns and deletes them; Replay runs one pass over it at the test's own tick,
 * and TakeShown then collects the floating numbers. The harm tests put a holder in between:
 * AddReady notes a begun pose that owes an impact, AddHarm keeps a result waiting, and Exec stands
 * for the impact that lets it go.
 */
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "engine/CVLEffectCtrl.h"
#include "platform/Random.h"
#include "support/ChatLines.h"
#include "support/HudForms.h"
#include "support/SavedValue.h"
#include "ui/CSystemMgr.h"
#include "tables/CSkillRecord.h"
#include "ui/CBoatMgr.h"
#include "ui/CStartMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CServerHarm.h"
#include "world/CSynchroManage.h"
#include "world/OtherStates.h"
#include "world/ResultKinds.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::SavedValue;

constexpr int kDeckhand = 1;
constexpr int kWolf = 103;
constexpr int kFightID = 5;

// One floating text as its effect node shows it.
struct Shown {
    std::string text;
    int kind;
    bool style;
    float delay;
    float fromZ;
};

// The sample harbour with eight effect nodes and the sample scene effects
// (the floating text is effect 99), the main character (a deckhand, the
// player's human) at (1000, 1000) and a wolf at (1600, 1000), both with
// world ids; an application for the camera and the system lines. The
// replay queue is emptied before and after each test, and the tick is the
// test's.
class FightResultsTest : public WorldSampleTest {
protected:
    // The application pointer is swapped before the scene is made and put back after it is gone.
    // Both characters start at 100 of 100 HP, so a server value of 70 reads as a loss of 30. The
    // harm starts unbound with no pose begun, so a test has to call AddReady or SetIsOuter before
    // it will take a result.
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        LoadSampleEffects();
        m_pSavedApp = g_pGameApp;
        g_pGameApp = &m_App;
        ClearChatLines();
        GetSynchroManage().Clear();
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("harbor", 8, 0, 0, 16));
        m_pHero = m_scene->AddCharacter(kDeckhand);
        m_pWolf = m_scene->AddCharacter(kWolf);
        ASSERT_TRUE(m_pHero && m_pWolf);
        m_scene->SetMainCha(m_pHero->GetID());
        g_stBoatMgr.SetHuman(m_pHero);
        m_pHero->SetWorldID(11);
        m_pWolf->SetWorldID(77);
        m_pWolf->SetCtrlType(CCharacter::kCtrlMonster);
        m_pHero->SetPos(1000, 1000);
        m_pWolf->SetPos(1600, 1000);
        for (CCharacter* cha : {m_pHero, m_pWolf}) {
            cha->GetChaAttr().Set(SChaAttr::kHP, 100);
            cha->GetChaAttr().Set(SChaAttr::kMaxHP, 100);
        }
        m_Skill.sID = 1;
        m_Skill.chTargetType = CServerHarm::kSingleTarget;
        m_Skill.sHitMode = SkillHitInfo::kStyleKeyFrame;
        m_Skill.sHitEffect = 1;
        m_Skill.sTargetDummy = 2;
        // Copied after the fields above are set, so the two skills differ in the target type
        // alone.
        m_Area = m_Skill;
        m_Area.chTargetType = 2;
        m_pHarm = m_pHero->GetActor()->CreateHarmMgr();
        m_pHarm->SetFightID(kFightID);
        m_pHarm->SetSkill(&m_Skill);
    }
    void TearDown() override
    {
        // Queued results point at characters and harms, so the queue is emptied while the scene
        // still holds them.
        GetSynchroManage().Clear();
        m_scene.reset();
        g_pGameApp = m_pSavedApp;
        WorldSampleTest::TearDown();
    }

    static std::vector<std::string> SysInfo() { return testsupport::ChatTexts(); }
    static void Tick(uint32_t ms) { CGameApp::SetCurTick(CGameApp::GetCurTick() + ms); }
    static void Replay() { GetSynchroManage().FrameMove(CGameApp::GetCurTick()); }

    // A hit of the hero on the wolf, or of the attacker given on the target
    // given, with the HP values as the server sends them.
    CAttackEffect* Hit(std::initializer_list<int32_t> hp, CCharacter* target = nullptr, CCharacter* attacker = nullptr)
    {
        // The queue deletes the result, so a caller may use the pointer only until the replay or
        // Clear that ends it.
        auto* effect = new CAttackEffect;
        effect->SetSkill(&m_Skill);
        effect->SetTarget(target ? target : m_pWolf);
        effect->SetAttacker(attacker ? attacker : m_pHero);
        std::vector<stNetAttrItem> items;
        // Each value becomes an item of its own and is the new HP, not a difference: {90, 85, 60}
        // on 100 HP means losses of 10, 5 and 25.
        for (int32_t value : hp)
            items.push_back({SChaAttr::kHP, 0, value});
        effect->GetAttrList().Assign(items.data(), static_cast<int>(items.size()));
        return effect;
    }
    CAttribSynchro* Sync(CCharacter* cha, int kind, std::initializer_list<stNetAttrItem> items)
    {
        auto* sync = new CAttribSynchro;
        sync->SetCha(cha);
        sync->SetType(kind);
        sync->GetAttrList().Assign(items.begin(), static_cast<int>(items.size()));
        return sync;
    }
    // The floating texts the effect nodes show, in the order they start;
    // the nodes are then free again.
    std::vector<Shown> TakeShown()
    {
        std::vector<Shown> shown;
        for (int i = 0; i < m_scene->GetEffectCnt(); ++i) {
            CEffectObj* effect = m_scene->GetEffect(i);
            if (!effect->IsValid())
                continue;
            const Vexlor::CVLPartCtrl* part = effect->GetEffectCtrl()->GetPartCtrl();
            const std::vector<std::string>& texts = part->GetFontTexts();
            // A delayed effect keeps its start position stored aside, so the height comes from
            // there and not from the part.
            const float fromZ = effect->IsDelayed() ? effect->GetStoredFrom().z : part->GetPos().z;
            shown.push_back({texts.size() == 1 ? texts[0] : "?", part->GetFontKind(), part->GetFontStyle(),
                             effect->GetDelay(), fromZ});
            effect->SetValid(false);
        }
        std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.delay < b.delay; });
        return shown;
    }
    bool Logged(const std::string& line) const
    {
        return ReadLogText(m_pHero->GetLogName()).find(line + "\n") != std::string::npos;
    }

    TestGameClock m_Clock;
    CGameApp m_App;
    CGameApp* m_pSavedApp = nullptr;
    // The boat manager stays in the walkers' list; its state is emptied.
    struct BoatsEmptied {
        ~BoatsEmptied() { g_stBoatMgr.Reset(); }
    } m_BoatsEmptied;
    std::unique_ptr<CGameScene> m_scene;
    CCharacter* m_pHero = nullptr;
    CCharacter* m_pWolf = nullptr;
    CSkillRecord m_Skill;
    CSkillRecord m_Area;
    CServerHarm* m_pHarm = nullptr;
};

// ---- the effect result ----

TEST_F(FightResultsTest, AnHPChangeFloatsItsAmountAsALossOrAGain)
{
    // The text carries the size of the change, 30 both ways, and the kind tells the direction: 1
    // for a loss, 0 for a gain.
    const struct {
        int32_t before;
        int32_t after;
        int kind;
    } kCases[] = {{100, 70, 1}, {70, 100, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.before);
        m_pWolf->GetChaAttr().Set(SChaAttr::kHP, c.before);
        Hit({c.after});
        Replay();
        EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), c.after);
        const std::vector<Shown> shown = TakeShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "30");
        EXPECT_EQ(shown[0].kind, c.kind);
        EXPECT_FALSE(shown[0].style) << "a monster's numbers";
        EXPECT_NEAR(shown[0].fromZ, m_pWolf->GetPos().z + 2.0f, 1e-4f);
    }
}

TEST_F(FightResultsTest, SeveralNumbersOfOneResultFollow100MsApartEachHalfAMetreHigher)
{
    // From 100 HP the three values cost 10, 5 and 25, each measured from the one before. The texts
    // start after 0, 0.1 and 0.2 seconds, at 2, 2.5 and 3 metres above the wolf.
    Hit({90, 85, 60});
    Replay();
    const std::vector<Shown> shown = TakeShown();
    ASSERT_EQ(shown.size(), 3u);
    const char* kTexts[] = {"10", "5", "25"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i].text, kTexts[i]);
        EXPECT_FLOAT_EQ(shown[i].delay, 0.1f * static_cast<float>(i));
        EXPECT_NEAR(shown[i].fromZ, m_pWolf->GetPos().z + 2.0f + 0.5f * static_cast<float>(i), 1e-4f);
    }
}

TEST_F(FightResultsTest, AMissFloatsOnlyOverALivingTarget)
{
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "dead" : "alive");
        m_pWolf->GetActor()->SetIsDie(dead);
        CAttackEffect* miss = Hit({});
        miss->SetMiss(true);
        Replay();
        const std::vector<Shown> shown = TakeShown();
        ASSERT_EQ(shown.size(), dead ? 0u : 1u);
        if (!dead) {
            EXPECT_EQ(shown[0].text, "");
            EXPECT_EQ(shown[0].kind, CAttackEffect::kMissTextKind);
        }
    }
    m_pWolf->GetActor()->SetIsDie(false);
}

TEST_F(FightResultsTest, DoubleHitSkillStatesKnockBackAndDeathReachTheTarget)
{
    CAttackEffect* effect = Hit({10});
    effect->SetDouble(true);
    const stNetSkillStateEntry states[] = {{2, 3}};
    effect->GetSkillStateList().Assign(states, 1);
    effect->SetKnockBack(true, 1700, 1000);
    Replay();
    EXPECT_EQ(CountEffects(m_pWolf, CAttackEffect::kDoubleHitEffect), 1);
    EXPECT_EQ(m_pWolf->GetSkillStateMgr()->GetEntry(2).chLevel, 3);
    EXPECT_EQ(m_pWolf->GetMoveTargetX(), 1700);

    // The first replay has already deleted the earlier result, so a new one is made. Death arrives
    // as a state on the wolf's actor, and the killer and the dead flag are read from that state.
    Hit({0})->SetDeath(true);
    Replay();
    EXPECT_EQ(m_pWolf->GetSkillStateMgr()->GetEntry(2).chLevel, 0) << "the dying ends the states";
    auto* dying = dynamic_cast<CReadyDieState*>(m_pWolf->GetActor()->GetCurState());
    ASSERT_NE(dying, nullptr);
    EXPECT_EQ(dying->GetKiller(), m_pHero);
    EXPECT_EQ(dying->GetDeadFlag(), 1);
}

TEST_F(FightResultsTest, AResultWhoseCharacterNowStandsForSomeoneElseDoesNothingForIt)
{
    Hit({40});
    // The result was made while the wolf had world id 77. A character object can come to stand for
    // someone else, and a result made for the old id must then neither change its HP nor show a
    // number.
    m_pWolf->SetWorldID(91);
    Replay();
    EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), 100);
    EXPECT_TRUE(TakeShown().empty());
}

TEST_F(FightResultsTest, AttributesOutsideTheBlockAreSkippedWithALogLine)
{
    CAttackEffect* effect = Hit({});
    // Valid ids run from 0 to 73, so 74 and -1 are the nearest misses on either side. The good
    // item stands last, which shows that skipping goes on with the list instead of dropping the
    // rest.
    const stNetAttrItem items[] = {{74, 0, 5}, {-1, 0, 5}, {SChaAttr::kHP, 0, 80}};
    effect->GetAttrList().Assign(items, 3);
    Replay();
    EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), 80);
    const std::string log = ReadLogText(m_pWolf->GetLogName());
    EXPECT_NE(log.find("attribute 74 of a result is outside 0..73; skipped\n"), std::string::npos);
    EXPECT_NE(log.find("attribute -1 of a result is outside 0..73; skipped\n"), std::string::npos);
}

TEST_F(FightResultsTest, SplitKeepsTheRatesShareOfTheHPChange)
{
    CAttackEffect* effect = Hit({60});
    // A result of 60 on a wolf with 100 HP is a loss of 40; half of that is 20, so the split part
    // carries 80.
    std::unique_ptr<CStateSynchro> half(effect->Split(0.5f));
    auto* part = dynamic_cast<CAttackEffect*>(half.get());
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetAttrList().GetCount(), 1);
    EXPECT_EQ(part->GetAttrList().GetData()[0].sAttrID, SChaAttr::kHP);
    EXPECT_EQ(part->GetAttrList().GetData()[0].lValue, 80);
    EXPECT_EQ(part->GetCha(), m_pWolf);
    EXPECT_EQ(part->GetAttacker(), m_pHero);
    GetSynchroManage().Clear();
    // Clear has deleted the split part along with the rest of the queue, so the pointer is let go
    // without a second delete.
    half.release();

    // With no HP change to share there is no part: a miss, a list without HP and an empty list
    // each give null.
    CAttackEffect* miss = Hit({60});
    miss->SetMiss(true);
    EXPECT_EQ(miss->Split(0.5f), nullptr);
    CAttackEffect* noHP = Hit({});
    const stNetAttrItem sp{SChaAttr::kSP, 0, 5};
    noHP->GetAttrList().Assign(&sp, 1);
    EXPECT_EQ(noHP->Split(0.5f), nullptr);
    EXPECT_EQ(Hit({})->Split(0.5f), nullptr);
}

// ---- the reply and the links ----

TEST_F(FightResultsTest, AReplyWaitsForItsEffectAndRunsOnceItRan)
{
    CAttackEffect* effect = Hit({90});
    // A result that is not ready stays in the queue across replays. The test makes only the effect
    // ready later; the reply has to be released by the effect as it runs, which is what the link
    // between them is for.
    effect->ClearReady();
    auto* reply = new CAttackRepSynchro;
    reply->SetAttacker(m_pHero);
    reply->SetTarget(m_pWolf);
    const stNetAttrItem drain{SChaAttr::kHP, 0, 95};
    reply->GetAttrList().Assign(&drain, 1);
    reply->ClearReady();
    effect->SetRep(reply);
    reply->SetEffect(effect);
    Replay();
    EXPECT_EQ(m_pHero->GetChaAttr().Get(SChaAttr::kHP), 100);
    effect->SetReady();
    Replay();
    EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), 90);
    EXPECT_EQ(m_pHero->GetChaAttr().Get(SChaAttr::kHP), 95) << "in the same pass, after its effect";
    EXPECT_EQ(GetSynchroManage().GetCount(), 0u);
}

TEST_F(FightResultsTest, EffectAndReplyDroppedInEitherOrderLeaveNoLink)
{
    // Creation order sets the order in the queue, and so which of the two Clear deletes first; the
    // one that goes must cut the link in the one that stays. The effect is also held by the harm,
    // whose count shows that it left there too.
    for (bool effectFirst : {true, false}) {
        SCOPED_TRACE(effectFirst ? "effect first" : "reply first");
        CAttackRepSynchro* reply = nullptr;
        CAttackEffect* effect = nullptr;
        if (!effectFirst)
            reply = new CAttackRepSynchro;
        effect = Hit({90});
        if (effectFirst)
            reply = new CAttackRepSynchro;
        effect->SetRep(reply);
        reply->SetEffect(effect);
        m_pHarm->SetIsOuter(true);
        ASSERT_TRUE(m_pHarm->AddHarm(effect, &m_Skill));
        GetSynchroManage().Clear();
        EXPECT_EQ(m_pHarm->GetCount(), 0);
    }
}

// ---- the attribute update ----

TEST_F(FightResultsTest, TheInitialUpdateAppliesAtOnceWithoutLevelUpAndOnlyOnce)
{
    // The wolf's name is coloured against a level-0 human first: far above.
    m_pWolf->GetChaAttr().Set(SChaAttr::kLevel, 14);
    m_pWolf->RefreshNameColor(0);
    ASSERT_NE(m_pWolf->GetNameColor(), 0xFFFFFFFFu);
    CAttribSynchro* sync = Sync(m_pHero, CAttribSynchro::kKindInitial, {{SChaAttr::kLevel, 0, 12}});
    sync->Activate();
    EXPECT_TRUE(sync->IsApplied());
    EXPECT_EQ(m_pHero->GetChaAttr().Get(SChaAttr::kLevel), 12);
    EXPECT_EQ(CountEffects(m_pHero, result_display::kLevelUpEffect), 0);
    // A marker value: were the update applied a second time by the replay, the level would jump
    // from 3 back to 12.
    m_pHero->GetChaAttr().Set(SChaAttr::kLevel, 3);
    Replay();
    EXPECT_EQ(m_pHero->GetChaAttr().Get(SChaAttr::kLevel), 3) << "the later Exec does nothing";
    // The gap shrinks from 14 levels to 2, and the update itself refreshes the other character's
    // colour; the test does not ask for it.
    EXPECT_EQ(m_pWolf->GetNameColor(), 0xFFFFFFFFu) << "names recoloured against level 12";
}

TEST_F(FightResultsTest, TheOwnExperienceGainIsFiftyFoldFromLevel80)
{
    // Both cases gain 3 points, from 1000 to 1003. At level 79 the line shows 3, at level 85 it
    // shows 3 * 50 = 150.
    const struct {
        int32_t level;
        long long shown;
    } kCases[] = {{79, 3}, {85, 150}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.level);
        ClearChatLines();
        m_pHero->GetChaAttr().Set(SChaAttr::kLevel, c.level);
        m_pHero->GetChaAttr().Set(SChaAttr::kExp, 1000);
        Sync(m_pHero, 1, {{SChaAttr::kExp, 0, 1003}})->Activate();
        Replay();
        ASSERT_EQ(SysInfo().size(), 1u);
        EXPECT_EQ(SysInfo()[0], FormatMessageText(Text(145), c.shown));
    }
}

TEST_F(FightResultsTest, ALevelUpCelebratesOnTheMainCharacterAndShowsOnOthers)
{
    testsupport::HudForms hud;
    ASSERT_TRUE(hud.IsStarted());
    GUI::CTextButton* help = hud.Control<GUI::CTextButton>("frmMainFun", "btnLevelUpHelp");
    bool& helpMode = g_stSystemMgr.GetSystemSetting().helpMode;
    const testsupport::SavedValue<bool> keptHelp(helpMode, true);
    const struct {
        const char* what;
        bool main;
        int kind;
        int effects;
        bool helpOption;
        bool help;
    } kCases[] = {
        {"main, level 12", true, 1, 1, true, true},
        {"main, level 12, newcomer help off", true, 1, 1, false, false},
        {"other", false, 1, 1, true, false},
        {"other, initial", false, 0, 0, true, false},
    };
    // Both main cases send level 12, so the second meets a hero who has it already and still
    // expects the effect: a level item in a non-initial update sets it off, not a comparison with
    // the old level. The help button needs the main character and the option together.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        helpMode = c.helpOption;
        CCharacter* cha = c.main ? m_pHero : m_pWolf;
        EndEffects(m_scene.get());
        help->SetIsShow(false);
        Sync(cha, c.kind, {{SChaAttr::kLevel, 0, 12}})->Activate();
        Replay();
        EXPECT_EQ(CountEffects(cha, result_display::kLevelUpEffect), c.effects);
        EXPECT_EQ(help->GetIsShow(), c.help);
    }
}

TEST_F(FightResultsTest, TheOwnHUDFollowsAndAHealShowsItsEffect)
{
    testsupport::HudForms hud;
    ASSERT_TRUE(hud.IsStarted());
    // The bar's position stays within its range.
    m_pHero->GetChaAttr().Set(SChaAttr::kMaxSP, 10);
    CChaRecord* record = m_pHero->GetDefaultChaInfo();
    record->bAnyCol39 = true;
    // The three entries get different effect ids so that the tag tells which one was chosen: 60 of
    // 100 HP is 0.6 and picks the third, id 3.
    record->lCol39[0] = 1;
    record->lCol39[1] = 2;
    record->lCol39[2] = 3;
    Sync(m_pHero, CAttribSynchro::kKindHeal, {{SChaAttr::kHP, 0, 60}, {SChaAttr::kSP, 0, 7}})->Activate();
    Replay();
    EXPECT_EQ(hud.Bar("proMainHP1")->GetPosition(), 60.0f);
    EXPECT_EQ(hud.Bar("proMainHP1")->GetRange().GetMax(), 100.0f);
    EXPECT_EQ(hud.Bar("proMainSP")->GetPosition(), 7.0f);
    EXPECT_STREQ(hud.Label("frmDetail", "labMainHP")->GetCaption(), "60/100") << "the numbers across the HP bar";
    EXPECT_STREQ(hud.Label("frmDetail", "labMainSP")->GetCaption(), "7/10");
    EXPECT_EQ(CountEffects(m_pHero, result_display::kHealEffect), 1);
    ASSERT_NE(m_pHero->GetHPEffect(), nullptr) << "0.6 of the HP shows the third HP effect";
    EXPECT_EQ(m_pHero->GetHPEffect()->GetTag(), 3);
}

TEST_F(FightResultsTest, AShownUpdateFloatsItsNumbersAndAnHPBelowOneStartsTheDying)
{
    m_pWolf->SetCtrlType(7);
    // With a maximum of 0 the HP ratio would be a division by zero, so this case needs an answer
    // of its own.
    m_pWolf->GetChaAttr().Set(SChaAttr::kMaxHP, 0);
    m_pWolf->PlayPose(7, 1, -1, 30, false);
    Sync(m_pWolf, CAttribSynchro::kKindShown, {{SChaAttr::kHP, 0, 0}})->Activate();
    Replay();
    const std::vector<Shown> shown = TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "100");
    EXPECT_TRUE(shown[0].style) << "the character is no monster now";
    const std::string poses = ReadLogText(m_pWolf->GetLogName());
    // The later search starts at this hit, so the log must hold the two poses in this order: the
    // one for the HP ratio, then the dying one.
    const size_t ratioPose = poses.find("Pose:1, type:4, time:-1\n");
    EXPECT_NE(ratioPose, std::string::npos) << "a maximum HP of 0 counts as whole";
    EXPECT_GT(poses.find("Pose:17, type:1, time:-1\n", ratioPose), ratioPose) << "then the dying pose";
    auto* dying = dynamic_cast<CReadyDieState*>(m_pWolf->GetActor()->GetCurState());
    ASSERT_NE(dying, nullptr);
    // An attribute update names no attacker, so this dying has no killer, unlike a death that
    // comes with a hit.
    EXPECT_EQ(dying->GetKiller(), nullptr);
}

TEST_F(FightResultsTest, TheMainCharactersDyingTakesThePlayersControlAndADeadActorIsLeftAlone)
{
    m_scene->GetControlFlag().SetAll();
    m_pHero->StartDie(m_pWolf);
    EXPECT_TRUE(m_scene->GetControlFlag().IsClear(0));
    ASSERT_NE(dynamic_cast<CReadyDieState*>(m_pHero->GetActor()->GetCurState()), nullptr);

    // For an actor already dead StartDie adds no state, so the dying does not begin a second time.
    m_pWolf->GetActor()->SetIsDie(true);
    m_pWolf->StartDie(m_pHero);
    EXPECT_EQ(m_pWolf->GetActor()->GetCurState(), nullptr);
    m_pWolf->GetActor()->SetIsDie(false);
}

TEST_F(FightResultsTest, NoFreeEffectNodeShowsNothingButKeepsTheValues)
{
    // Marking every node as in use leaves none for the floating text. The HP is still set, and the
    // shortage goes to the error log.
    for (int i = 0; i < m_scene->GetEffectCnt(); ++i)
        m_scene->GetEffect(i)->SetValid(true);
    Hit({70});
    Replay();
    EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), 70);
    EXPECT_EQ(ReadLog("error").find(Text(147)) != std::string::npos, true);
    for (int i = 0; i < m_scene->GetEffectCnt(); ++i)
        m_scene->GetEffect(i)->SetValid(false);
}

// ---- the harm ----

TEST_F(FightResultsTest, AnUnboundSingleTargetHarmHoldsOneResultPerBegunPose)
{
    // While unbound, the harm has room for one result per begun pose: one pose takes the first hit
    // and refuses the second. Holding also clears the result's ready mark, which keeps the replay
    // from running it before the impact.
    m_pHarm->AddReady();
    CAttackEffect* first = Hit({90});
    CAttackEffect* second = Hit({80});
    EXPECT_TRUE(m_pHarm->AddHarm(first, &m_Skill));
    EXPECT_FALSE(first->IsReady());
    EXPECT_EQ(first->GetHolder(), m_pHarm);
    EXPECT_FALSE(m_pHarm->AddHarm(second, &m_Skill));
    EXPECT_TRUE(Logged("AddHarm, FightID[5], Ready[1], Size[1], IsOuter[0]"));
    EXPECT_TRUE(Logged("AddHarm attrange false, FightID[5], Ready[1], Size[1], IsOuter[0]"));

    m_pHarm->SetIsOuter(true);
    EXPECT_TRUE(m_pHarm->AddHarm(second, &m_Skill));
    EXPECT_EQ(m_pHarm->GetCount(), 2);
    EXPECT_FALSE(m_pHarm->IsAllExec()) << "one pose owes two results";
}

TEST_F(FightResultsTest, RefusalsOfTheHarm)
{
    // Four refusals follow in turn: no pose begun while unbound, a result of another skill, a
    // skill with no hit style, and a harm that is already free.
    CSkillRecord silent = m_Skill;
    silent.sHitMode = SkillHitInfo::kStyleNone;
    m_pHarm->SetSkill(&m_Area);
    EXPECT_FALSE(m_pHarm->AddHarm(Hit({90}), &m_Area)) << "unbound, no pose begun";
    EXPECT_TRUE(Logged("AddHarm false, FightID[5], Ready[0], Size[0], IsOuter[0]"));
    m_pHarm->SetIsOuter(true);
    EXPECT_FALSE(m_pHarm->AddHarm(Hit({90}), &m_Skill));
    EXPECT_TRUE(Logged("AddHarm skill false, FightID[5], Ready[0], Size[0], IsOuter[1]"));
    m_pHarm->SetSkill(&silent);
    EXPECT_FALSE(m_pHarm->AddHarm(Hit({90}), &silent)) << "a skill without a hit holds nothing";
    m_pHarm->SetIsOuter(false);
    EXPECT_TRUE(Logged("CServerHarm Over(Outer), FightID[5]"));
    EXPECT_TRUE(m_pHarm->IsFree()) << "unbound with no pose owed";
    m_pHarm->SetSkill(&m_Skill);
    EXPECT_FALSE(m_pHarm->AddHarm(Hit({90}), &m_Skill)) << "a free harm";
}

TEST_F(FightResultsTest, AnAreaSkillReleasesEverythingAtTheFirstImpact)
{
    m_pHarm->SetSkill(&m_Area);
    m_pHarm->SetIsOuter(true);
    m_pHarm->AddReady();
    m_pHarm->AddReady();
    std::vector<CAttackEffect*> held = {Hit({90}), Hit({80}, m_pHero, m_pWolf), Hit({70})};
    for (CAttackEffect* effect : held)
        ASSERT_TRUE(m_pHarm->AddHarm(effect, &m_Area));
    // Plays effect 1 once per held result on that result's target, twice on the wolf and once on
    // the hero. It has to come before Exec, which empties the list it works from.
    m_pHarm->HitEffect(&m_Area, 45);
    EXPECT_EQ(CountEffects(m_pWolf, 1), 2);
    EXPECT_EQ(CountEffects(m_pHero, 1), 1);
    // One impact lets go of all three results of an area skill but pays for one pose only, so 2 -
    // 1 = 1 stays owed.
    m_pHarm->Exec();
    EXPECT_EQ(m_pHarm->GetCount(), 0);
    for (CAttackEffect* effect : held) {
        EXPECT_TRUE(effect->IsReady());
        EXPECT_EQ(effect->GetHolder(), nullptr);
    }
    EXPECT_EQ(m_pHarm->GetReady(), 1);
    Replay();
    EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), 70);
    EXPECT_EQ(m_pHero->GetChaAttr().Get(SChaAttr::kHP), 80);
}

TEST_F(FightResultsTest, AnImpactOnAnUnboundHarmWithNothingOwedFreesIt)
{
    m_pHarm->AddReady();
    // The impact pays for the only pose, no result is held and no attack is bound, so the harm
    // ends here.
    m_pHarm->Exec();
    EXPECT_TRUE(Logged("CServerHarm Over, FightID[5], Ready[0], Size[0], IsOuter[0]"));
    EXPECT_TRUE(m_pHarm->IsFree());

    // More impacts than poses keep working with a warning.
    CServerHarm* harm = m_pHero->GetActor()->CreateHarmMgr();
    EXPECT_EQ(harm, m_pHarm) << "the freed harm is reused";
    harm->SetFightID(6);
    harm->SetSkill(&m_Skill);
    harm->SetIsOuter(true);
    ASSERT_TRUE(harm->AddHarm(Hit({90}), &m_Skill));
    // AddReady was not called for this attack, so the count of owed impacts goes from 0 to -1; the
    // held result is released all the same.
    harm->Exec();
    EXPECT_TRUE(Logged("!!!!!!!!!!!!!!!!!CServerHarm Exec, FightID[6], Ready[0], Size[1], IsOuter[1]"));
    EXPECT_EQ(harm->GetReady(), -1);
    EXPECT_EQ(harm->GetCount(), 0);
}

TEST_F(FightResultsTest, SingleTargetImpactsMakeTheirResultsDueNow)
{
    m_pHarm->SetIsOuter(true);
    m_pHarm->AddReady();
    CAttackEffect* effect = Hit({90});
    ASSERT_TRUE(m_pHarm->AddHarm(effect, &m_Skill));
    // The clock moves on so that the tick of the impact can be told from the tick at which the
    // result was made. A single-target impact sets the due tick and leaves the result unready,
    // unlike an area impact; the replay then runs it because it is due.
    Tick(200);
    m_pHarm->Exec();
    EXPECT_FALSE(effect->IsReady());
    EXPECT_EQ(effect->GetDueTick(), CGameApp::GetCurTick());
    Replay();
    EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), 90);
}

TEST_F(FightResultsTest, UnbindingASingleTargetHarmReleasesWhatNoPoseOwes)
{
    m_pHarm->SetIsOuter(true);
    m_pHarm->AddReady();
    std::vector<CAttackEffect*> held = {Hit({90}), Hit({80}), Hit({70})};
    for (CAttackEffect* effect : held)
        ASSERT_TRUE(m_pHarm->AddHarm(effect, &m_Skill));
    // Three results stand against one begun pose, so 3 - 1 = 2 have no impact coming and are let
    // go, oldest first. The replay runs 90 and then 80, while 70 stays for the last impact.
    m_pHarm->SetIsOuter(false);
    EXPECT_TRUE(Logged("CServerHarm ExecAll(int), FightID[5], Ready[1], Size[3], Count[2]"));
    EXPECT_EQ(m_pHarm->GetCount(), 1);
    EXPECT_EQ(held[2]->GetHolder(), m_pHarm) << "the last one waits for the owed impact";
    EXPECT_FALSE(m_pHarm->IsFree());
    Replay();
    EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), 80);
    m_pHarm->Exec();
    Replay();
    EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), 70);
    EXPECT_TRUE(m_pHarm->IsFree());
}

TEST_F(FightResultsTest, AResultTheReplayDeletesLeavesItsHarm)
{
    m_pHarm->SetIsOuter(true);
    CAttackEffect* effect = Hit({90});
    ASSERT_TRUE(m_pHarm->AddHarm(effect, &m_Skill));
    // No impact comes here, but the replay does not keep a result longer than this wait. The
    // result must take itself off its harm's list as it is deleted, or the harm would be left with
    // a dangling pointer.
    Tick(CStateSynchro::kMaxWaitMs);
    Replay();
    EXPECT_EQ(m_pHarm->GetCount(), 0);
    EXPECT_FALSE(m_pHarm->IsFree()) << "still bound to its attack";

    ASSERT_TRUE(m_pHarm->AddHarm(Hit({80}), &m_Skill));
    GetSynchroManage().Clear();
    EXPECT_EQ(m_pHarm->GetCount(), 0);
}

// Regression: a harm whose attack ended with impacts owed stayed reserved,
// so every interrupted attack added a harm to the pool.
TEST_F(FightResultsTest, AHarmNothingCanReleaseIsFreedByItsLastResultOrTheReset)
{
    // The harm from SetUp is still reserved, so the first round creates a second one. The next
    // round gets that one back, and the count stays at 2.
    for (bool byReset : {false, true}) {
        SCOPED_TRACE(byReset ? "reset" : "last result");
        CServerHarm* harm = m_pHero->GetActor()->CreateHarmMgr();
        harm->SetFightID(kFightID);
        harm->SetSkill(&m_Area);
        harm->SetIsOuter(true);
        harm->AddReady();
        if (!byReset) {
            ASSERT_TRUE(harm->AddHarm(Hit({90}), &m_Area));
        }
        harm->SetIsOuter(false);
        EXPECT_FALSE(harm->IsFree()) << "an impact is owed";
        if (byReset) {
            // With no result held, the actor's reset is what ends this harm. In the other round
            // the held result waits out its time, and its leaving frees the harm although an
            // impact is still owed.
            m_pHero->GetActor()->Reset();
        } else {
            Tick(CStateSynchro::kMaxWaitMs);
            Replay();
        }
        EXPECT_TRUE(harm->IsFree());
        EXPECT_EQ(m_pHero->GetActor()->GetHarmCount(), 2) << "no harm was added";
    }
}

// Regression: the scene takes its characters, with their actors and harms,
// out of memory before it empties the replay queue; a held result must not
// reach back into its harm then.
TEST_F(FightResultsTest, AHeldResultOutlivesItsHarmWhenTheSceneGoes)
{
    m_pHarm->SetIsOuter(true);
    CAttackEffect* effect = Hit({90});
    ASSERT_TRUE(m_pHarm->AddHarm(effect, &m_Skill));
    m_pHarm = nullptr;
    m_pHero = m_pWolf = nullptr;
    m_scene.reset();
    EXPECT_EQ(GetSynchroManage().GetCount(), 0u);
}

} // namespace
