#include "../scene/SceneSamples.h"
#include "../world/WorldSamples.h"
#include "DispatcherInput.h"

#include "app/CGameApp.h"
#include "base/MessageFormat.h"
#include "net/CChaLogTable.h"
#include "net/NetChaSync.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "tables/CSkillRecord.h"
#include "tools/gate/GateMessage.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/CCharacter.h"
#include "world/CSynchroManage.h"
#include "world/SChaAttr.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using gixgate::GateMessage;

namespace {

constexpr int kDeckhand = 1;
constexpr int kWolf = 103;
constexpr uint32_t kHeroID = 11;
constexpr uint32_t kWolfID = 77;
constexpr uint32_t kAbsentID = 5;
constexpr uint16_t kSlash = 1;
constexpr uint16_t kFireArrow = 2;
constexpr uint16_t kNoSkill = 499;

// The sample harbour as the current scene with the main character (a
// deckhand, world id 11, the player's human) and a wolf (77) at 100 HP, the sample skills, and
// a network interface to dispatch the messages; the character log
// channels are on.
class CharacterMessagesTest : public WorldSampleTest {
protected:
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        m_pSavedApp = g_pGameApp;
        g_pGameApp = &m_App;
        LGInfo logging{};
        logging.bEnableAll = true;
        m_App.Vexlor::VLGameApp::LG_Config(logging);
        m_pNet = std::make_unique<NetIF>();
        g_ChaLogTable.Clear();
        GetSynchroManage().Clear();
        m_pSkills = std::make_unique<CSkillRecordSet>(0, 500, 128);
        const std::string tables = std::filesystem::path(GIX_SOURCE_DIR) / "gamedata/scripts/table/";
        ASSERT_TRUE(m_pSkills->LoadRawDataInfo((tables + "skillinfo").c_str(), false));
        CGameApp::SetCurScene(scenetest::MakeScene(scenetest::MakeDesc("harbor", 8, 0, 0, 16)));
        CGameScene* scene = CGameApp::GetCurScene();
        m_pHero = scene->AddCharacter(kDeckhand);
        m_pWolf = scene->AddCharacter(kWolf);
        ASSERT_TRUE(m_pHero && m_pWolf);
        scene->SetMainCha(m_pHero->GetID());
        g_stBoatMgr.Reset();
        g_stBoatMgr.SetHuman(m_pHero);
        m_pHero->SetWorldID(kHeroID);
        m_pWolf->SetWorldID(kWolfID);
        for (CCharacter* cha : {m_pHero, m_pWolf}) {
            cha->GetChaAttr().Set(SChaAttr::kHP, 100);
            cha->GetChaAttr().Set(SChaAttr::kMaxHP, 100);
        }
        CCharacter::SetDefaultSkill(GetSkillRecordInfo(kSlash));
    }
    void TearDown() override
    {
        GetSynchroManage().Clear();
        g_stBoatMgr.Reset();
        CCharacter::SetDefaultSkill(nullptr);
        CGameApp::SetCurScene(nullptr);
        m_pSkills.reset();
        m_pNet.reset();
        g_pGameApp = m_pSavedApp;
        WorldSampleTest::TearDown();
    }

    int Dispatch(const GateMessage& message)
    {
        const gixgate::Bytes frame = message.Frame();
        return DispatchFuzzInput(*m_pNet, frame.data() + gixgate::kFrameHead, frame.size() - gixgate::kFrameHead);
    }
    static GateMessage HpUpdate(uint32_t worldId, uint8_t type, int32_t hp)
    {
        return GateMessage(CMD_SC_SYN_ATTR).Long(worldId).Byte(type).Short(1).Byte(SChaAttr::kHP).Long(static_cast<uint32_t>(hp));
    }
    bool ProtocolLogHas(const std::string& text) const { return ReadLogText("protocol").find(text) != std::string::npos; }

    CGameApp m_App;
    CCharacter* m_pHero = nullptr;
    CCharacter* m_pWolf = nullptr;

private:
    CGameApp* m_pSavedApp = nullptr;
    std::unique_ptr<NetIF> m_pNet;
    std::unique_ptr<CSkillRecordSet> m_pSkills;
};

TEST_F(CharacterMessagesTest, AnInitialAttributeListAppliesAtOnceOthersWhenTheirTurnComes)
{
    ASSERT_EQ(Dispatch(HpUpdate(kWolfID, 0, 40)), 1);
    EXPECT_EQ(m_pWolf->GetChaAttr().Get(SChaAttr::kHP), 40);

    ASSERT_EQ(Dispatch(HpUpdate(kHeroID, 2, 70)), 1);
    EXPECT_EQ(m_pHero->GetChaAttr().Get(SChaAttr::kHP), 100);
    GetSynchroManage().FrameMove(CGameApp::GetCurTick() + CStateSynchro::kMaxWaitMs + 1);
    EXPECT_EQ(m_pHero->GetChaAttr().Get(SChaAttr::kHP), 70);
}

TEST_F(CharacterMessagesTest, UpdatesForACharacterOutOfSightAreDroppedWithTheirLines)
{
    const std::string attrMiss = FormatMessageText(Text(279), kAbsentID);
    Dispatch(HpUpdate(kAbsentID, 2, 70));
    EXPECT_FALSE(ProtocolLogHas(attrMiss)) << "only the initial kind logs a miss";
    Dispatch(HpUpdate(kAbsentID, 0, 70));
    EXPECT_TRUE(ProtocolLogHas(attrMiss));

    Dispatch(GateMessage(CMD_SC_SYN_SKILLSTATE).Long(kAbsentID).Byte(0));
    EXPECT_TRUE(ProtocolLogHas(FormatMessageText(Text(266), kAbsentID)));
    EXPECT_EQ(GetSynchroManage().GetCount(), 0u);
}

TEST_F(CharacterMessagesTest, TheDefaultSkillChangesOnlyToAKnownSkill)
{
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_SKILL_NOTICE).Long(0).Short(kFireArrow)), 1);
    EXPECT_EQ(CCharacter::GetDefaultSkill(), GetSkillRecordInfo(kFireArrow));

    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_SKILL_NOTICE).Long(0).Short(kNoSkill)), 1);
    EXPECT_EQ(CCharacter::GetDefaultSkill(), GetSkillRecordInfo(kFireArrow));
    EXPECT_TRUE(ProtocolLogHas(FormatMessageText(Text(293), int(kNoSkill))));
}

TEST_F(CharacterMessagesTest, ASkillBagGoesToTheEquipmentWithItsDefaultSkill)
{
    GateMessage bag(CMD_SC_SYN_SKILLBAG);
    bag.Long(kHeroID).Short(kFireArrow).Byte(0).Short(1);
    bag.Short(kSlash).Byte(1).Byte(3).Short(5).Short(0).Short(0).Long(0).Short(0);
    ASSERT_EQ(Dispatch(bag), 1);
    EXPECT_EQ(CCharacter::GetDefaultSkill(), GetSkillRecordInfo(kFireArrow));
    EXPECT_EQ(g_stEquipMgr.GetSkillBagOwner(), kHeroID);
    EXPECT_EQ(g_stEquipMgr.GetSkillBagIDs(), std::vector<int16_t>{int16_t{kSlash}});
}

TEST_F(CharacterMessagesTest, ATeamIdIsSetOnACharacterInSightAndAlwaysLogged)
{
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_CHA_VALUE).Long(kWolfID).Long(900)), 1);
    EXPECT_EQ(m_pWolf->GetTeamID(), 900u);

    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_CHA_VALUE).Long(kAbsentID).Long(901)), 1);
    EXPECT_EQ(m_pHero->GetTeamID(), 0u);
    EXPECT_EQ(m_pWolf->GetTeamID(), 900u);
    const std::string line = FormatMessageText(Text(300), 901u, kAbsentID);
    EXPECT_NE(ReadLogText("nofind(g)-5").find(line), std::string::npos);
}

TEST_F(CharacterMessagesTest, ACharacterLeavingSightGoesOutOfUseAndAnOwnBoatLeavesItsRoom)
{
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_ACTOR_DESTROY).Byte(0).Long(kWolfID)), 1);
    EXPECT_FALSE(m_pWolf->IsValid());
    EXPECT_EQ(CGameApp::GetCurScene()->SearchByID(kWolfID), nullptr);

    m_pWolf = CGameApp::GetCurScene()->AddCharacter(kWolf);
    ASSERT_TRUE(m_pWolf);
    m_pWolf->SetWorldID(kWolfID);
    m_pWolf->SetChaType(2);
    ASSERT_TRUE(g_stBoatMgr.AddBoat(m_pWolf));
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_ACTOR_REMOVE).Long(0).Long(kWolfID)), 1);
    EXPECT_FALSE(m_pWolf->IsValid());
    EXPECT_EQ(g_stBoatMgr.FindShipRoom(kWolfID), nullptr);
}

TEST_F(CharacterMessagesTest, TheHideFlagOnlyHidesThePlayersOwnCharacters)
{
    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_ACTOR_DESTROY).Byte(1).Long(kHeroID)), 1);
    EXPECT_TRUE(m_pHero->IsHide());
    EXPECT_TRUE(m_pHero->IsValid());

    ASSERT_EQ(Dispatch(GateMessage(CMD_SC_ACTOR_DESTROY).Byte(1).Long(kWolfID)), 1);
    EXPECT_FALSE(m_pWolf->IsHide());
    EXPECT_TRUE(m_pWolf->IsValid());
    EXPECT_NE(ReadLogText("NetActorCreate").find(FormatMessageText(Text(265), kWolfID)), std::string::npos);
}

} // namespace
