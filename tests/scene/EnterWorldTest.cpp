// The whole road into the world against the test gate: the login scene
// logs in, the selection scene's account begins play with a character, and
// the gate's map message makes the world scene with the player's character
// where the gate put it and the gate's characters around it.
#include "LoginSceneFixture.h"

#include "base/GameConfig.h"

#include "gui/controls/CEdit.h"
#include "net/LoginRequests.h"
#include "net/NetIF.h"
#include "platform/Tick.h"
#include "scene/CSelectChaScene.h"
#include "scene/CWorldScene.h"
#include "support/SampleGateWorld.h"
#include "support/WaitFor.h"
#include "tools/gate/Gate.h"
#include "ui/CBoatMgr.h"
#include "tables/CSkillRecord.h"
#include "tables/GameRules.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"
#include "world/SChaAttr.h"

#include <fstream>
#include <functional>

namespace {

class EnterWorldTest : public LoginSceneFixture {
protected:
    // The boat manager forgets the world's own characters, whose scene the
    // program's end took.
    void TearDown() override
    {
        LoginSceneFixture::TearDown();
        g_stBoatMgr.Reset();
    }

    // The gate's sample world: captain, whose characters are Anna and Bosun.
    static gixgate::GateOptions CaptainWorld()
    {
        gixgate::GateAccount captain("harbour");
        captain.characters.push_back({"Anna", "Newbie", 9, gixgate::MakeGateLook(1, 2000)});
        captain.characters.push_back({"Bosun", "Newbie", 12, gixgate::MakeGateLook(2, 2062)});
        gixgate::GateOptions options = testsupport::SampleGateOptions();
        options.accounts = {{"captain", captain}};
        return options;
    }

    // The login scene logs the captain in and the selection scene shows
    // the account's characters.
    bool LogIn(const gixgate::Gate& gate)
    {
        g_Config.m_nGatePort = gate.Port();
        if (!StartProgram() || !Scene())
            return false;
        Scene()->FillServerList(0);
        Scene()->ShowAccountForm();
        LoginForms::edtID->SetCaption("captain");
        LoginForms::edtPassword->SetCaption("harbour");
        if (!Scene()->StartLogin())
            return false;
        return RunUntil([] { return CSelectChaScene::GetCurrScene() && CSelectChaScene::GetCurrScene()->GetChaCount() == 2; });
    }

    static CWorldScene* World() { return dynamic_cast<CWorldScene*>(CGameApp::GetCurScene()); }
};

} // namespace

TEST_F(EnterWorldTest, BeginningPlayAtTheGateEndsInTheWorldWithTheCharacterWhereTheGatePutIt)
{
    // The world's pools are the configuration's.
    std::ofstream("pools.cfg") << "MaxChaNum = 40\nMaxEffNum = 400\nMaxItemNum = 25\nMaxObjNum = 500\n";
    g_Config.Load("pools.cfg");
    gixgate::Gate gate(CaptainWorld());
    ASSERT_TRUE(LogIn(gate));
    CS_BeginPlay("Anna");
    ASSERT_TRUE(RunUntil([] { return World() && CGameScene::GetMainCha(); }));

    const gixgate::GateMap map = testsupport::SampleGateOptions().map;
    CWorldScene* world = World();
    EXPECT_EQ(world->GetTerrainName(), map.name);
    EXPECT_EQ(world->GetChaCnt(), 40);
    EXPECT_EQ(world->GetEffectCnt(), 400);
    EXPECT_EQ(world->GetSceneItemCnt(), 25);
    EXPECT_EQ(world->GetSceneObjCnt(), 500);
    CCharacter* anna = CGameScene::GetMainCha();
    EXPECT_STREQ(anna->GetName(), "Anna");
    EXPECT_EQ(anna->GetWorldID(), map.playerWorldId);
    EXPECT_TRUE(anna->IsValid());
    EXPECT_FALSE(anna->IsHide());
    EXPECT_EQ(anna->GetCurX(), map.x);
    EXPECT_EQ(anna->GetCurY(), map.y);
    EXPECT_EQ(g_stBoatMgr.GetHuman(), anna);
    ASSERT_TRUE(RunUntil([&] { return world->SearchByID(map.others.back().worldId) != nullptr; }));
    for (const gixgate::GateActor& other : map.others) {
        SCOPED_TRACE(other.name);
        CCharacter* cha = world->SearchByID(other.worldId);
        ASSERT_NE(cha, nullptr);
        EXPECT_STREQ(cha->GetName(), other.name.c_str());
        EXPECT_EQ(cha->GetCurX(), other.x);
        EXPECT_EQ(cha->GetChaCtrlType(), other.ctrlType);
        EXPECT_FALSE(cha->IsHide());
    }
    // Marco, a player in sight, comes with his job of the sample world, and
    // the nearby list names it.
    const uint32_t marcoId = gixgate::WorldIdInSight(map, "Marco");
    EXPECT_STREQ(GetJobName(world->SearchByID(marcoId)->GetChaAttr().Get(SChaAttr::kJob)), "Sailor");
    GUI::CTeam* nearby = GUI::CChat::GetTeamMgr()->GetTeam(GUI::CTeamMgr::kNearby);
    ASSERT_NE(nearby->Find(marcoId), nullptr);
    EXPECT_EQ(nearby->Find(marcoId)->GetJob(), "Sailor");

    // The gate's scripted updates reach the characters they name.
    constexpr uint16_t kFireArrow = 2;
    gate.Send(gixgate::AttrMessage(map.playerWorldId, 0, SChaAttr::kHP, 150));
    gate.Send(gixgate::TeamIdMessage(map.others[0].worldId, 900));
    gate.Send(gixgate::SkillNoticeMessage(kFireArrow));
    gate.Send(gixgate::SkillStateMessage(map.others[2].worldId, 1, 1));
    EXPECT_TRUE(RunUntil([&] {
        return anna->GetChaAttr().Get(SChaAttr::kHP) == 150 && world->SearchByID(map.others[0].worldId)->GetTeamLeaderID() == 900 &&
               CCharacter::GetDefaultSkill() == GetSkillRecordInfo(kFireArrow);
    }));

    // Characters leave sight, and the gate moves the player to another map.
    gate.Send(gixgate::ActorDestroyMessage(map.others[2].worldId, 0));
    gate.Send(gixgate::ActorRemoveMessage(map.others[1].worldId));
    EXPECT_TRUE(RunUntil([&] {
        return !world->SearchByID(map.others[2].worldId) && !world->SearchByID(map.others[1].worldId);
    }));
    ASSERT_TRUE(gate.SwitchMap("reef"));
    EXPECT_TRUE(RunUntil([&] { return World() == world && world->GetMapID() == 2 && CGameScene::GetMainCha(); }));
    EXPECT_EQ(world->GetTerrainName(), "reef");
    EXPECT_EQ(CGameScene::GetMainCha()->GetWorldID(), map.playerWorldId);

    gate.Send(gixgate::EnterMapRefusal(8));
    std::string box;
    EXPECT_TRUE(RunUntil([&] { return !(box = TakeMsgBox()).empty(); }));
    EXPECT_EQ(box, Text(271));
}
