// Walking and fighting in the world against the test gate's sample world:
// the player's walk request comes back as the gate's move result and the
// main character walks there over the frames; its attacks on the map's
// monster come back as skill results until the monster dies, and the
// monster strikes back meanwhile. The monster's drop shows as it dies, and
// the player picks it up into the bag. The item lying beside the monster
// from the start shows its name under the mouse, and with Shift held. After
// a rise the wolf stands again to be fought, and its drop still lies there.
#include "LoginSceneFixture.h"

#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "engine/VLInjectInput.h"
#include "engine/lwPrimitive.h"
#include "engine/VLRender.h"
#include "gui/draw/CGuiFont.h"
#include "net/GameRequests.h"
#include "platform/MessageQueue.h"
#include "platform/Tick.h"
#include "scene/CWorldScene.h"
#include "tables/CItemRecordSet.h"
#include "tables/CSkillRecord.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateFight.h"
#include "support/SampleGateWorld.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"
#include "world/SChaAttr.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

class FightAtTheGateTest : public LoginSceneFixture {
protected:
    void SetUp() override
    {
        LoginSceneFixture::SetUp();
        m_options = testsupport::SampleGateWorld();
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

    // One frame of the program with the input the window gave it, drawn;
    // how often it drew the text.
    static int FrameDraws(const std::string& text)
    {
        const uint32_t tick = platform::GetTickCount();
        CGameApp::SetCurTick(tick);
        g_pGameApp->Vexlor::VLGameApp::FrameMove(tick);
        platform::MSG msg{};
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            platform::DispatchMessage(&msg);
        Vexlor::g_Render.GetRecorder().Clear();
        Vexlor::g_Render.GetRecorder().Enable(true);
        g_pGameApp->Vexlor::VLGameApp::Render();
        Vexlor::g_Render.GetRecorder().Enable(false);
        int count = 0;
        for (const Vexlor::VLDrawCall& call : Vexlor::g_Render.GetRecorder().GetCalls())
            count += call.kind == Vexlor::VLDrawKind::Text && call.text == text ? 1 : 0;
        return count;
    }

    // The mouse moved to a point of the window, as the window reports it;
    // how often the next frame drew the text.
    static int MoveMouseDraws(int x, int y, const std::string& text)
    {
        Vexlor::InjectMouseMove(x + 1, y);
        Vexlor::InjectMouseMove(x, y);
        return FrameDraws(text);
    }

    // Where the player sees the item's model now: the middle of its box.
    static bool ModelOnScreen(CSceneItem& item, int* x, int* y)
    {
        D3DXVECTOR3 low, high;
        if (!item.GetPrimitive())
            return false;
        item.GetPrimitive()->GetBox(&low, &high);
        const D3DXVECTOR3 middle = (low + high) * 0.5f;
        D3DXMATRIX world;
        item.GetWorldMatrix(&world);
        D3DXVECTOR3 seen;
        D3DXVec3TransformCoord(&seen, &middle, &world);
        return Vexlor::g_Render.WorldToScreen(seen.x, seen.y, seen.z, x, y);
    }

    // A key held down or let go, as the keyboard gives it.
    static void HoldKey(SDLKey key, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    // The main character walks to a point near the wolf, as the mouse's
    // walk gives it; the point.
    std::pair<int, int> WalkNearTheWolf()
    {
        CCharacter* cha = CGameScene::GetMainCha();
        const int targetX = m_options.map.x - 250;
        const int targetY = m_options.map.y + 150;
        EXPECT_TRUE(World()->GetMouseDownCtrl().MoveTo(cha, targetX, targetY, false, false, false));
        EXPECT_TRUE(RunFramesUntil([&] {
            return cha->GetActor()->GetCurState() == nullptr && std::abs(cha->GetCurX() - targetX) <= 50 &&
                   std::abs(cha->GetCurY() - targetY) <= 50;
        })) << "at " << cha->GetCurX() << ", " << cha->GetCurY();
        return {targetX, targetY};
    }
    // The main character attacks the wolf until it dies, as the mouse's
    // attack gives it; the lowest HP it showed meanwhile (the HP the wolf
    // took comes back over time).
    static int AttackUntilTheWolfDies(gixgate::GateFight& fight, CCharacter* wolf)
    {
        CCharacter* cha = CGameScene::GetMainCha();
        CSkillRecord* slash = CCharacter::GetDefaultSkill();
        EXPECT_TRUE(slash);
        int lowestHP = cha->GetChaAttr().Get(SChaAttr::kHP);
        EXPECT_TRUE(slash && RunFramesUntil([&] {
            if (!cha->GetActor()->GetCurState() && wolf->IsActorLive())
                World()->GetMouseDownCtrl().ActAttackCha(cha, slash, wolf, false, true);
            lowestHP = std::min(lowestHP, static_cast<int>(cha->GetChaAttr().Get(SChaAttr::kHP)));
            return !wolf->IsActorLive();
        })) << "the wolf has " << fight.MonsterHP() << " HP at the gate";
        return lowestHP;
    }

    gixgate::GateOptions m_options;
};

} // namespace

TEST_F(FightAtTheGateTest, ThePlayerWalksFightsTheMonsterUntilItDiesAndPicksUpItsDrop)
{
    gixgate::Gate gate(m_options);
    const gixgate::GatePlay play = gixgate::InstallPlay(gate, m_options.map);
    const std::shared_ptr<gixgate::GateFight>& fight = play.fight;
    ASSERT_TRUE(EnterWorldAtGate(gate.Port(), "captain", "captain", "Anna"));
    CCharacter* anna = CGameScene::GetMainCha();
    CCharacter* wolf = nullptr;
    ASSERT_TRUE(RunFramesUntil([&] { return World() && (wolf = World()->SearchByID(fight->MonsterID())) != nullptr; }));

    const auto [targetX, targetY] = WalkNearTheWolf();
    ASSERT_TRUE(gate.WaitForCommand(6, 0).has_value()) << "the walk went to the gate";
    EXPECT_LE(std::abs(fight->PlayerPos().x - targetX), 50);
    EXPECT_EQ(anna->GetServerPosX(), fight->PlayerPos().x);

    const int lowestHP = AttackUntilTheWolfDies(*fight, wolf);
    EXPECT_EQ(fight->MonsterHP(), 0);
    EXPECT_EQ(wolf->GetChaAttr().Get(SChaAttr::kHP), 0);
    EXPECT_LT(lowestHP, 200) << "the wolf struck back";
    EXPECT_TRUE(RunFramesUntil([&] { return anna->GetChaAttr().Get(SChaAttr::kHP) == fight->PlayerHP(); }));

    const uint32_t dropId = fight->Drop().worldId;
    EXPECT_TRUE(fight->IsDropOnGround()) << "the gate sent the drop";
    CSceneItem* drop = nullptr;
    ASSERT_TRUE(RunFramesUntil([&] { return (drop = World()->SearchItemByID(dropId)) != nullptr && !drop->IsHide(); }))
        << "the drop shows once the wolf's death actions ran: " << (drop ? "it stays hidden" : "it never came");
    ASSERT_TRUE(World()->GetMouseDownCtrl().ActPickItem(anna, drop, true));
    EXPECT_TRUE(RunFramesUntil([&] { return World()->SearchItemByID(dropId) == nullptr; })) << "taken from the ground";
    EXPECT_FALSE(fight->IsDropOnGround());
    GUI::CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    ASSERT_TRUE(bag);
    // The entry brought the gate's sample kit in cells 0 to 2.
    EXPECT_TRUE(RunFramesUntil([&] {
        auto* item = dynamic_cast<GUI::CItemCommand*>(bag->GetItem(3));
        return item && item->GetItemInfo() && item->GetItemInfo()->nID == fight->Drop().itemId;
    })) << "the drop fills the bag's first free cell";
    EXPECT_EQ(play.bag->Item(m_options.map.playerWorldId, 3).id, fight->Drop().itemId) << "as the gate's ledger has it";

    // The fight's numbers rise once and are gone: none replays at its spot.
    constexpr int kFlyTextEffect = 99;
    const auto floatingTexts = [] {
        int count = 0;
        for (int i = 0; i < World()->GetEffectCnt(); ++i)
            if (CEffectObj* effect = World()->GetEffect(i); effect && effect->IsValid() && effect->GetTag() == kFlyTextEffect)
                ++count;
        return count;
    };
    // An effect that has played out leaves when it is drawn.
    EXPECT_TRUE(RunFramesUntil([&] {
        g_pGameApp->Vexlor::VLGameApp::Render();
        return floatingTexts() == 0;
    })) << floatingTexts() << " numbers still float";
}

TEST_F(FightAtTheGateTest, TheItemBesideTheWolfIsNamedUnderTheMouseAndWithShiftHeld)
{
    gixgate::Gate gate(m_options);
    const gixgate::GatePlay play = gixgate::InstallPlay(gate, m_options.map);
    ASSERT_TRUE(EnterWorldAtGate(gate.Port(), "captain", "captain", "Anna"));
    ASSERT_FALSE(m_options.map.groundItems.empty());
    const gixgate::GateGroundItem& placed = m_options.map.groundItems.front();
    CSceneItem* item = nullptr;
    ASSERT_TRUE(RunFramesUntil([&] { return World() && (item = World()->SearchItemByID(placed.worldId)) != nullptr; }));
    const CItemRecord* record = GetItemRecordInfo(placed.itemId);
    ASSERT_NE(record, nullptr);
    const std::string name = record->szName;
    ASSERT_FALSE(name.empty());
    // The window takes the keyboard and the mouse once the loading screen
    // is gone.
    EndLoadingScreen();
    FrameDraws(name);
    const auto onScreen = [&](int* x, int* y) {
        return Vexlor::g_Render.WorldToScreen(item->GetPos().x, item->GetPos().y, item->GetPos().z, x, y);
    };
    int x = -1;
    int y = -1;
    ASSERT_TRUE(onScreen(&x, &y)) << "the item lies in sight";

    const int awayX = x > 400 ? 40 : 760;
    EXPECT_EQ(MoveMouseDraws(awayX, 300, name), 0) << "away from the mouse an item keeps its name to itself";
    // The sword turns on the ground and the camera still nears the player:
    // the mouse follows the model, as the player's hand does.
    EXPECT_TRUE(RunUntil([&] {
        int modelX = -1;
        int modelY = -1;
        return ModelOnScreen(*item, &modelX, &modelY) && MoveMouseDraws(modelX, modelY, name) == 1;
    })) << "the item under the mouse shows its name";
    EXPECT_EQ(World()->GetMouseItem(), item);
    EXPECT_EQ(World()->GetMouseDownCtrl().GetPickItem(), item) << "a click picks it up";

    EXPECT_EQ(MoveMouseDraws(awayX, 300, name), 1) << "the last item under the mouse keeps its name";
    HoldKey(SDLK_LSHIFT, true);
    EXPECT_EQ(FrameDraws(name), 1) << "Shift shows every name on the ground, each once";
    // The label hangs under the item: a point in it, off the item's model.
    int width = 0;
    int height = 0;
    GUI::CGuiFont::I().GetSize(name.c_str(), width, height);
    ASSERT_GT(width, 8);
    ASSERT_TRUE(onScreen(&x, &y));
    MoveMouseDraws(x + width / 2 - 2, y + height - 2, name);
    EXPECT_EQ(World()->GetMouseDownCtrl().GetPickItem(), item) << "with Shift the label finds the item";
    HoldKey(SDLK_LSHIFT, false);
    EXPECT_EQ(FrameDraws(name), 1) << "without Shift the item last under the mouse alone keeps its name";
}

TEST_F(FightAtTheGateTest, AfterARiseTheWolfStandsAgainToBeFoughtAndItsDropStillLies)
{
    gixgate::Gate gate(m_options);
    const gixgate::GatePlay play = gixgate::InstallPlay(gate, m_options.map);
    gixgate::GateFight& fight = *play.fight;
    ASSERT_TRUE(EnterWorldAtGate(gate.Port(), "captain", "captain", "Anna"));
    CCharacter* wolf = nullptr;
    ASSERT_TRUE(RunFramesUntil([&] { return World() && (wolf = World()->SearchByID(fight.MonsterID())) != nullptr; }));
    WalkNearTheWolf();
    AttackUntilTheWolfDies(fight, wolf);
    ASSERT_EQ(fight.MonsterHP(), 0);
    ASSERT_TRUE(RunFramesUntil([&] { return World()->SearchItemByID(fight.Drop().worldId) != nullptr; }));

    // The answer to the relive question: the gate makes the character again
    // where it entered, the wolf standing, the drop where it fell.
    CS_DieReturn(1);
    ASSERT_TRUE(gate.WaitForCommand(10).has_value()) << "the answer reached the gate";
    EXPECT_TRUE(RunFramesUntil([&] {
        wolf = World() ? World()->SearchByID(fight.MonsterID()) : nullptr;
        return wolf && wolf->IsActorLive() && World()->SearchItemByID(fight.Drop().worldId) != nullptr &&
               std::abs(CGameScene::GetMainCha()->GetCurX() - m_options.map.x) <= 50;
    })) << "the wolf and its drop are there again";
    EXPECT_EQ(fight.PlayerHP(), 200) << "the character rose whole, as its entry shows it";
    EXPECT_EQ(fight.PlayerPos().x, m_options.map.x);
    EXPECT_TRUE(fight.IsDropOnGround());

    WalkNearTheWolf();
    AttackUntilTheWolfDies(fight, wolf);
    EXPECT_EQ(fight.MonsterHP(), 0) << "the wolf standing again could be fought";
}
