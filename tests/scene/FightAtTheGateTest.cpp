// Walking and fighting in the world against the test gate's sample world:
// the player's walk request comes back as the gate's move result and the
// main character walks there over the frames; its attacks on the map's
// monster come back as skill results until the monster dies, and the
// monster strikes back meanwhile.
#include "LoginSceneFixture.h"

#include "platform/Tick.h"
#include "scene/CWorldScene.h"
#include "tables/CSkillRecord.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateFight.h"
#include "tools/gate/GateWorld.h"
#include "ui/CBoatMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/SChaAttr.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

class FightAtTheGateTest : public LoginSceneFixture {
protected:
    void SetUp() override
    {
        LoginSceneFixture::SetUp();
        std::string error;
        ASSERT_TRUE(gixgate::LoadGateWorld(GIX_SOURCE_DIR + "/tools/gate/world.lua", m_options, error)) << error;
        m_options.scheduleMs = 0;
    }
    void TearDown() override
    {
        LoginSceneFixture::TearDown();
        g_stBoatMgr.Reset();
    }

    static CWorldScene* World() { return dynamic_cast<CWorldScene*>(CGameApp::GetCurScene()); }
    // Whole frames of the program, as its loop runs them (the camera, and so
    // the part of the map the path finder sees, follows the character),
    // until the condition holds.
    static bool RunFramesUntil(const std::function<bool()>& condition)
    {
        return RunUntil([&] {
            const uint32_t tick = platform::GetTickCount();
            CGameApp::SetCurTick(tick);
            g_pGameApp->FrameMove(tick);
            return condition();
        });
    }

    gixgate::GateOptions m_options;
};

} // namespace

TEST_F(FightAtTheGateTest, ThePlayerWalksToThePointAndFightsTheMonsterUntilItDies)
{
    gixgate::Gate gate(m_options);
    std::shared_ptr<gixgate::GateFight> fight = gixgate::GateFight::Install(gate, m_options.map);
    ASSERT_TRUE(EnterWorldAtGate(gate.Port(), "captain", "captain", "Anna"));
    CCharacter* anna = CGameScene::GetMainCha();
    CCharacter* wolf = nullptr;
    ASSERT_TRUE(RunFramesUntil([&] { return World() && (wolf = World()->SearchByID(fight->MonsterID())) != nullptr; }));

    const int targetX = m_options.map.x - 250;
    const int targetY = m_options.map.y + 150;
    ASSERT_TRUE(World()->GetMouseDownCtrl().MoveTo(anna, targetX, targetY, false, false, false));
    EXPECT_TRUE(RunFramesUntil([&] {
        return anna->GetActor()->GetCurState() == nullptr && std::abs(anna->GetCurX() - targetX) <= 50 &&
               std::abs(anna->GetCurY() - targetY) <= 50;
    })) << "at " << anna->GetCurX() << ", " << anna->GetCurY();
    ASSERT_TRUE(gate.WaitForCommand(6, 0).has_value()) << "the walk went to the gate";
    EXPECT_LE(std::abs(fight->PlayerPos().x - targetX), 50);
    EXPECT_EQ(anna->GetServerPosX(), fight->PlayerPos().x);

    CSkillRecord* slash = CCharacter::GetDefaultSkill();
    ASSERT_TRUE(slash);
    EXPECT_TRUE(RunFramesUntil([&] {
        if (!anna->GetActor()->GetCurState() && wolf->IsActorLive())
            World()->GetMouseDownCtrl().ActAttackCha(anna, slash, wolf, false, true);
        return !wolf->IsActorLive();
    })) << "the wolf has " << fight->MonsterHP() << " HP at the gate";
    EXPECT_EQ(fight->MonsterHP(), 0);
    EXPECT_EQ(wolf->GetChaAttr().Get(SChaAttr::kHP), 0);
    EXPECT_LT(fight->PlayerHP(), 200) << "the wolf struck back";
    EXPECT_TRUE(RunFramesUntil([&] { return anna->GetChaAttr().Get(SChaAttr::kHP) == fight->PlayerHP(); }));
}
