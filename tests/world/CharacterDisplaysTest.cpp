// What a character shows besides its model: the head display's values, the
// HUD of the player's own character, the swing and self effects of its
// poses, and hiding what hangs on it.
#include "ActionSamples.h"

#include "scene/CWorldScene.h"
#include "tables/CItemRecordSet.h"
#include "ui/CStartMgr.h"

#include "support/HudForms.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"

namespace {

using testsupport::SavedValue;

constexpr int kSword = 1;
constexpr int kMist = 3;
// The swing test expects an effect from this pose and none from pose 4, and the self effect test
// relies on this pose having exactly one key, key 0.
constexpr int kAttackPose = 7;

class CharacterDisplaysTest : public ActionSampleTest {
protected:
    // The sample sword in the hero's right hand.
    CSceneItem* SwordInHand()
    {
        CSceneItem* sword = m_pScene->AddSceneItem(kSword, kDeckhand);
        // A link that fails is reported as null too, so one ASSERT_NE in the caller covers both
        // adding the sword and putting it in the hand.
        if (sword && !m_pHero->LinkItem(CCharacter::kRightHand, sword, nullptr, -1))
            return nullptr;
        return sword;
    }
    // Plays the pose once to its end.
    void PlayThrough(CCharacter* cha, int pose)
    {
        cha->PlayPose(pose, 1, -1, 30, false);
        // The loop ends as soon as the character has changed to another pose; the limit of 60
        // frames keeps a pose that does not end from hanging the test.
        for (int frame = 0; frame < 60 && cha->GetCurPose() == pose; ++frame)
            Frames(1);
    }
    int ValidEffects(int effectId) const
    {
        int count = 0;
        // Walks the scene's whole effect pool. An effect node carries its effect id as its tag,
        // and a node out of use can still carry an old one, so both checks are needed.
        for (int i = 0; i < m_pScene->GetEffectCnt(); ++i)
            if (m_pScene->GetEffect(i)->IsValid() && m_pScene->GetEffect(i)->GetTag() == effectId)
                ++count;
        return count;
    }
};

TEST_F(CharacterDisplaysTest, TheLifeBarFollowsEveryCharacterAndTheHUDOnlyThePlayersOwn)
{
    testsupport::HudForms hud;
    ASSERT_TRUE(hud.IsStarted());
    GUI::CProgressBar* hp = hud.Bar("proMainHP1");
    GUI::CProgressBar* sp = hud.Bar("proMainSP");
    // Both characters get the same numbers, so a difference in the HUD can come only from whose
    // character is refreshed.
    for (CCharacter* cha : {m_pWolf, m_pHero}) {
        SChaAttr& attr = cha->GetChaAttr();
        attr.Set(SChaAttr::kHP, 40);
        attr.Set(SChaAttr::kMaxHP, 90);
        attr.Set(SChaAttr::kSP, 7);
        attr.Set(SChaAttr::kMaxSP, 9);
        attr.Set(SChaAttr::kExp, 150);
        attr.Set(SChaAttr::kLevelStartExp, 100);
        attr.Set(SChaAttr::kNextLevelExp, 200);
        attr.Set(SChaAttr::kLevel, 12);
    }
    GUI::CGuiPic* life = GUI::CHeadSay::GetLifeImage();
    ASSERT_TRUE(life->SetImage(0, 1, 0, 0, 32, 4, 1.0f, 1.0f));
    // The wolf has to be refreshed before the hero: the bar can be seen at 0 only until the
    // player's own character writes 40 into it.
    m_pWolf->RefreshUI();
    life->UnLoadImage();
    EXPECT_FLOAT_EQ(m_pWolf->GetHeadSay()->GetLifeRatio(), 40.0f / 90.0f);
    EXPECT_EQ(hp->GetPosition(), 0.0f) << "not the player's character";

    m_pHero->RefreshUI();
    EXPECT_EQ(hp->GetPosition(), 40.0f);
    EXPECT_EQ(hp->GetRange().GetMax(), 90.0f);
    EXPECT_EQ(sp->GetPosition(), 7.0f);
    EXPECT_EQ(sp->GetRange().GetMax(), 9.0f);
    // The experience bar shows the share of the current level: (150 - 100) / (200 - 100) = 0.5.
    EXPECT_FLOAT_EQ(hud.Bar("proMainEXP")->GetPosition(), 0.5f) << "150 between 100 and 200";
    EXPECT_STREQ(hud.Label("frmDetail", "labMainLv")->GetCaption(), "12");
}

TEST_F(CharacterDisplaysTest, AnAttackPoseLightsTheSwingEffectOfTheWeaponInHand)
{
    CSceneItem* sword = SwordInHand();
    ASSERT_NE(sword, nullptr);
    // The effect id goes into the record before either pose is played, so pose 4 has the same
    // chance to start the mist as pose 7.
    GetItemRecordInfo(kSword)->sEffect = kMist;
    m_pHero->PlayPose(4, 1, -1, 30, false);
    m_pHero->FrameMove(CGameApp::GetCurTick());
    EXPECT_EQ(ValidEffects(kMist), 0) << "only the attack poses swing";
    m_pHero->PlayPose(kAttackPose, 1, -1, 30, false);
    m_pHero->FrameMove(CGameApp::GetCurTick());
    EXPECT_EQ(ValidEffects(kMist), 1) << "started as the pose begins";
}

TEST_F(CharacterDisplaysTest, TheRecordsSelfEffectPlaysAtItsKey)
{
    CChaRecord* record = m_pHero->GetDefaultChaInfo();
    // Element 0 chooses the key and element 1 the effect id. Key 0 exists in pose 7, so the mist
    // plays; key 1, set further down, does not.
    record->sFrameEffect[0] = 0;
    record->sFrameEffect[1] = kMist;
    record->sFrameEffect[2] = -1;
    PlayThrough(m_pHero, kAttackPose);
    EXPECT_EQ(CountEffects(m_pHero, kMist), 1);
    record->sFrameEffect[0] = 1;
    // Ends the mist of the first run; otherwise it could still be counted after the second one.
    EndEffects(m_pHero->GetScene());
    PlayThrough(m_pHero, kAttackPose);
    EXPECT_EQ(CountEffects(m_pHero, kMist), 0) << "pose 7 has one key";
}

TEST_F(CharacterDisplaysTest, HidingACharacterHidesWhatHangsOnIt)
{
    CSceneItem* sword = SwordInHand();
    ASSERT_NE(sword, nullptr);
    m_pHero->RefreshHeadMark(2);
    ASSERT_NE(m_pHero->GetHeadMark(), nullptr);
    m_pHero->SetHide(true);
    EXPECT_TRUE(sword->IsHide());
    EXPECT_TRUE(m_pHero->GetHeadMark()->IsHide());
    m_pHero->SetHide(false);
    EXPECT_FALSE(sword->IsHide());
    EXPECT_FALSE(m_pHero->GetHeadMark()->IsHide());
}

TEST_F(CharacterDisplaysTest, LeavingUseDropsTheLinkedEffectsAndTheMarks)
{
    m_pHero->RefreshHeadMark(2);
    // The pointer is kept because GetHeadMark returns null once the character has left use, and
    // the mark's own valid flag must still be read.
    CSceneItem* mark = m_pHero->GetHeadMark();
    ASSERT_NE(mark, nullptr);
    CEffectObj* effect = m_pHero->SelfEffect(kMist, -1, true, -1, 999);
    ASSERT_NE(effect, nullptr);
    // Enters the effect in the character's list; the test expects SetValid(false) to end the
    // listed effect and empty the list.
    m_pHero->AddEffectID(effect->GetID());
    m_pHero->GetActor()->Reset();
    m_pHero->SetValid(false);
    EXPECT_FALSE(effect->IsValid());
    EXPECT_FALSE(mark->IsValid());
    EXPECT_EQ(m_pHero->GetHeadMark(), nullptr);
    EXPECT_EQ(m_pHero->GetEffectCnt(), 0);
}

} // namespace
