/*
 * Sets up one skill user and a range of targets in a small scene, then asks g_SkillUse whether a
 * skill may be used. Cha() prepares the characters and Skill() makes records that count as
 * learned, so a test can bend one condition at a time. A refusal is read back through
 * GetErrorKind() and GetError(), which speak of the latest refused check and so are read right
 * after it. The boat manager, the equipment manager and the default skill are global and hold
 * plain pointers into the fixture, which is why TearDown() detaches them before the scene goes.
 */
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"

#include "base/StringSet.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/COneCommand.h"
#include "gui/core/CForm.h"
#include "gui/core/CGuiData.h"
#include "scene/CIsSkillUse.h"
#include "support/SavedValue.h"
#include "support/SourceTree.h"
#include "tables/CItemRecordSet.h"
#include "tables/CSkillRecord.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kSpAttr = 2;

// The player "Hero" (pool 0, the main character) next to a stranger, a mate
// in its team and its guild, a monster and a dead player; every skill the
// test makes is learned, Hero has 50 SP.
class CIsSkillUseTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        g_StringSet.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str());
        scenetest::WriteTestMap("t");
        // The tests use pool ids 0 to 7: five are set up below and three more in the target table
        // test.
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("t", 8, 0, 0, 0));
        m_pSelf = Cha(0, "Hero", CCharacter::kCtrlPlayer);
        m_scene->SetMainCha(0);
        m_pSelf->GetChaAttr().Set(kSpAttr, 50);
        m_pStranger = Cha(1, "Stranger", CCharacter::kCtrlPlayer);
        m_pMate = Cha(2, "Mate", CCharacter::kCtrlPlayer);
        m_pMonster = Cha(3, "Wolf", CCharacter::kCtrlMonster);
        m_pDead = Cha(4, "Ghost", CCharacter::kCtrlPlayer);
        m_pDead->GetActor()->SetIsDie(true);
        // The shared team id 7 is what makes m_pMate a team mate; the stranger is given no team.
        m_pSelf->SetTeamID(7);
        m_pMate->SetTeamID(7);
        g_stBoatMgr.SetHuman(m_pSelf);
        g_stEquipMgr.ClearLearnedSkills();
    }
    void TearDown() override
    {
        g_stEquipMgr.ClearLearnedSkills();
        // Done before the forms are cleared, so the equipment manager no longer points at
        // m_pItemForm by then.
        g_stEquipMgr.SetItemForm(m_pSavedItemForm);
        GUI::CGuiData::ClearAllGui();
        // The boat manager lets go of Hero before the scene that supplied the character is
        // destroyed.
        g_stBoatMgr.SetHuman(nullptr);
        CCharacter::SetDefaultSkill(nullptr);
        m_scene.reset();
        SceneTestDir::TearDown();
    }

    // An equipment slot of a bag window built here holds the item.
    void EquipInSlot(const char* slotName, GUI::CItemCommand* item)
    {
        // The form is made on the first call and reused afterwards, so several slots of one test
        // sit in the same window.
        if (!m_pItemForm) {
            m_pItemForm = new GUI::CForm("frmItem");
            m_pItemForm->SetSize(300, 300);
        }
        auto* slot = new GUI::COneCommand(*m_pItemForm);
        slot->SetName(slotName);
        slot->AddToForm();
        slot->AddCommand(item);
        g_stEquipMgr.SetItemForm(m_pItemForm);
    }

    // Reset() comes first, so that nothing from an earlier use of the pool entry survives into the
    // values set here. The pointer belongs to the scene and must not be used after m_scene is
    // reset.
    CCharacter* Cha(int poolId, const char* name, int ctrlType)
    {
        CCharacter* cha = m_scene->GetCha(poolId);
        cha->Reset();
        cha->SetName(name);
        cha->SetCtrlType(ctrlType);
        cha->SetValid(true);
        return cha;
    }
    // A learned skill of the target kind (column 17).
    CSkillRecord* Skill(int targetKind, bool friendly = false)
    {
        auto skill = std::make_unique<CSkillRecord>();
        // Ids start at 1 and stay unique within a test, because m_Skills only grows.
        skill->sID = static_cast<int16_t>(m_Skills.size() + 1);
        std::strcpy(skill->szName, "Spark");
        skill->chCol17 = static_cast<int8_t>(targetKind);
        skill->chCol13 = friendly ? 1 : 0;
        // 1 makes the target rules apply; the ground skill test changes it to 2.
        skill->chTargetType = 1;
        // With -2 in the first entry a skill passes without any slot being filled.
        skill->sNeedEquip[0][0] = -2;
        // The manager gets the bare pointer before ownership moves into m_Skills. Moving a
        // unique_ptr leaves the record where it is, so the pointer stays good, also when the
        // vector grows.
        g_stEquipMgr.AddLearnedSkill(skill.get());
        m_Skills.push_back(std::move(skill));
        return m_Skills.back().get();
    }
    // The bag data is written as raw bytes: SP at offset 4 and energy at offset 8, two bytes each.
    // memcpy avoids any demand on alignment.
    static void SetBagValues(CSkillRecord* skill, int16_t sp, int16_t energy)
    {
        std::memcpy(skill->GetSkillBagData() + 4, &sp, sizeof(sp));
        std::memcpy(skill->GetSkillBagData() + 8, &energy, sizeof(energy));
    }

    std::unique_ptr<CGameScene> m_scene;
    std::vector<std::unique_ptr<CSkillRecord>> m_Skills;
    CCharacter* m_pSelf = nullptr;
    CCharacter* m_pStranger = nullptr;
    CCharacter* m_pMate = nullptr;
    CCharacter* m_pMonster = nullptr;
    CCharacter* m_pDead = nullptr;
    // Read while the fixture is being constructed, so it still sees the form that was set before
    // EquipInSlot() replaces it.
    GUI::CForm* m_pSavedItemForm = g_stEquipMgr.GetItemForm();
    GUI::CForm* m_pItemForm = nullptr;
};

} // namespace

TEST_F(CIsSkillUseTest, TargetRulesGiveTheirKindsAndTexts)
{
    // These three use bare control types, 8, 17 and 6, that the target kinds in the table refer
    // to.
    CCharacter* quarry = Cha(5, "Stone", 8);
    CCharacter* beast = Cha(6, "Beast", 17);
    CCharacter* herb = Cha(7, "Herb", 6);
    // A target kind and the control type it asks for may differ: kind 18 wants type 6, so the herb
    // passes and the wolf gives error 5. Some rows also fix the order of the rules. Ghost is a
    // player outside PK mode, yet gives 12 and not 14, so death is looked at first. Hero shares a
    // team with itself, yet gives 9 and not 10.
    const struct {
        const char* name;
        int targetKind;
        bool friendly;
        CCharacter* target;
        int error;  // 0: allowed
        const char* text;
    } kCases[] = {
        {"self only, on self", 1, false, m_pSelf, 0, nullptr},
        {"self only, on another", 1, false, m_pStranger, 1, "Spark can only be used on yourself"},
        {"heal on a team mate", 2, false, m_pMate, 0, nullptr},
        {"heal on a stranger", 2, false, m_pStranger, 4, "Spark can only be used on yourself or a team mate"},
        {"revive a dead player", 6, false, m_pDead, 0, nullptr},
        {"revive the living", 6, false, m_pStranger, 7, "Spark can only be used on a dead player"},
        {"any skill on the dead", 0, false, m_pDead, 12, "Spark cannot be used on a dead target"},
        {"kind 17 on type 17", 17, false, beast, 0, nullptr},
        {"kind 17 on a monster", 17, false, m_pMonster, 8, "Spark can only be used on targets of kind 17"},
        {"kind 18 on type 6", 18, false, herb, 0, nullptr},
        {"kind 18 elsewhere", 18, false, m_pMonster, 5, "Spark can only be used on targets of kind 6"},
        {"kind 19 elsewhere", 19, false, herb, 6, "Spark can only be used on targets of kind 7"},
        {"kind 28 on type 8", 28, false, quarry, 0, nullptr},
        {"kind 28 elsewhere", 28, false, herb, 2, "Spark can only be used on targets of kind 8"},
        {"kind 29 elsewhere", 29, false, quarry, 3, "Spark can only be used on targets of kind 9"},
        {"ordinary on control type 8", 0, false, quarry, 13, "Spark cannot be used on this target"},
        {"friendly on a player", 0, true, m_pStranger, 0, nullptr},
        {"friendly on a monster", 0, true, m_pMonster, 11, "Spark cannot be used on monsters"},
        {"attack on the main character", 0, false, m_pSelf, 9, "Spark cannot be used on yourself"},
        {"attack on a team mate", 0, false, m_pMate, 10,
         "Spark cannot be used on team mates or guild members"},
        {"attack on another player", 0, false, m_pStranger, 14,
         "Spark can only be used on players in PK mode"},
        {"attack on a monster", 0, false, m_pMonster, 0, nullptr},
    };
    // CheckTarget() is asked alone and then through IsUse(), which must come to the same answer.
    // The error kind and text are read after the second call.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CSkillRecord* skill = Skill(c.targetKind, c.friendly);
        CCharacter* target = c.target;
        EXPECT_EQ(g_SkillUse.CheckTarget(skill, m_pSelf, target), c.error == 0);
        EXPECT_EQ(g_SkillUse.IsUse(skill, m_pSelf, target), c.error == 0);
        if (c.error != 0) {
            EXPECT_EQ(g_SkillUse.GetErrorKind(), c.error);
            EXPECT_STREQ(g_SkillUse.GetError(), c.text);
        }
    }
}

TEST_F(CIsSkillUseTest, GuildMatesAreSparedAndPKModeOpensOtherPlayers)
{
    CSkillRecord* attack = Skill(0);
    m_pSelf->SetGuildID(3);
    // The stranger is not in Hero's team, so error 10 can only come from the equal guild ids. With
    // guild 4 against 3 the same attack gets as far as the PK rule and gives 14.
    m_pStranger->SetGuildID(3);
    EXPECT_FALSE(g_SkillUse.CheckTarget(attack, m_pSelf, m_pStranger));
    EXPECT_EQ(g_SkillUse.GetErrorKind(), 10);
    m_pStranger->SetGuildID(4);
    EXPECT_FALSE(g_SkillUse.CheckTarget(attack, m_pSelf, m_pStranger));
    EXPECT_EQ(g_SkillUse.GetErrorKind(), 14);
    // Only the attacker's flag is set; the target's flags stay as they were.
    m_pSelf->GetPKFlags().Set(CCharacter::kPKFlagInPK);
    EXPECT_TRUE(g_SkillUse.CheckTarget(attack, m_pSelf, m_pStranger));
}

TEST_F(CIsSkillUseTest, WithoutATargetOnlyAGroundSkillPasses)
{
    CSkillRecord* bolt = Skill(0);
    EXPECT_FALSE(g_SkillUse.IsUse(bolt, m_pSelf, nullptr));
    EXPECT_EQ(g_SkillUse.GetErrorKind(), CIsSkillUse::kErrorNoTarget);
    // A missing target gives this fixed text, without the skill's name in it.
    EXPECT_STREQ(g_SkillUse.GetError(), "CIsSkillUse ???");

    // Target kind 1 means self only, and an ordinary skill of that kind is refused on the stranger
    // with error 1. Here it passes on the stranger, which shows that target type 2 skips the rule.
    CSkillRecord* meteor = Skill(1);
    meteor->chTargetType = 2;
    EXPECT_TRUE(g_SkillUse.IsUse(meteor, m_pSelf, nullptr));
    EXPECT_TRUE(g_SkillUse.IsUse(meteor, m_pSelf, m_pStranger)) << "no target rules for a ground skill";
}

TEST_F(CIsSkillUseTest, LearningEnergyPermissionsAndSpComeBeforeTheTarget)
{
    CSkillRecord* skill = Skill(0);
    CItemRecord record;
    // Both items share one record, since the energy that counts here is set on each command's own
    // data.
    auto* bow = new GUI::CItemCommand(&record);
    auto* quiver = new GUI::CItemCommand(&record);
    bow->GetData().sEnergy[0] = 30;
    quiver->GetData().sEnergy[0] = 15;
    EquipInSlot("cmdLeftHand", bow);
    EquipInSlot("cmdRightHand", quiver);
    // Needs 6 and 9 replace the -2 that Skill() wrote, so the equipped items now matter.
    skill->sNeedEquip[0][0] = 6;
    skill->sNeedEquip[1][0] = 9;
    skill->sNeedEquip[2][0] = -1;
    // The SP cost of 40 is within Hero's 50, so only energy can fail: 46 is one more than the 30 +
    // 15 = 45 equipped.
    SetBagValues(skill, 40, 46);
    EXPECT_FALSE(g_SkillUse.IsUse(skill, m_pSelf, m_pMonster));
    EXPECT_EQ(g_SkillUse.GetErrorKind(), CIsSkillUse::kErrorEnergy);
    EXPECT_STREQ(g_SkillUse.GetError(), "Spark needs more energy equipped");
    // Needing exactly the 45 that is equipped passes, so the limit is inclusive.
    SetBagValues(skill, 40, 45);
    EXPECT_TRUE(g_SkillUse.IsUse(skill, m_pSelf, m_pMonster)) << "30 + 15 is enough";

    m_pSelf->GetPermission().Reset(CCharacter::kPermitUseSkill);
    EXPECT_FALSE(g_SkillUse.CheckSkill(skill, m_pSelf));
    EXPECT_EQ(g_SkillUse.GetErrorKind(), CIsSkillUse::kErrorNoSkill);
    EXPECT_STREQ(g_SkillUse.GetError(), "You cannot use skills now");
    // The use-skill permission is still missing here; being the default skill is all that changes
    // the answer.
    CCharacter::SetDefaultSkill(skill);
    EXPECT_TRUE(g_SkillUse.CheckSkill(skill, m_pSelf)) << "the default attack asks for bit 2 only";
    m_pSelf->GetPermission().Reset(2);
    EXPECT_FALSE(g_SkillUse.CheckSkill(skill, m_pSelf));
    EXPECT_EQ(g_SkillUse.GetErrorKind(), CIsSkillUse::kErrorNoAttack);
    EXPECT_STREQ(g_SkillUse.GetError(), "You cannot attack now");
    // All permissions return, so that the next refusal can come only from the SP cost.
    m_pSelf->GetPermission().SetAll();

    // 51 is one more than Hero's 50 SP, and an energy need of 0 keeps that check out of the way.
    SetBagValues(skill, 51, 0);
    EXPECT_FALSE(g_SkillUse.CheckSkill(skill, m_pSelf));
    EXPECT_EQ(g_SkillUse.GetErrorKind(), CIsSkillUse::kErrorSp);
    EXPECT_STREQ(g_SkillUse.GetError(), "Spark needs more SP");

    // The SP cost is still 51, yet the error changes to not learned, so learning is checked before
    // SP.
    g_stEquipMgr.ClearLearnedSkills();
    EXPECT_FALSE(g_SkillUse.CheckSkill(skill, m_pSelf));
    EXPECT_EQ(g_SkillUse.GetErrorKind(), CIsSkillUse::kErrorNotLearned);
    EXPECT_STREQ(g_SkillUse.GetError(), "Spark is not learnt yet");
}
