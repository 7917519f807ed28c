// The world scene's hover, picks and mouse presses, seen through a real
// (headless) screen looking over the test map.
#include "support/PlaceCharacter.h"
#include "support/RequestRecorder.h"
#include "support/SceneSamples.h"
#include "support/ScopedScreen.h"
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "base/StringSet.h"
#include "engine/VLKeys.h"
#include "engine/VLRender.h"
#include "gui/core/CCursor.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiPic.h"
#include "scene/C3DCursorMgr.h"
#include "scene/CCircle3DCursor.h"
#include "scene/CRCursor.h"
#include "scene/CTargetMark.h"
#include "scene/CWorldScene.h"
#include "scene/SceneScriptFunctions.h"
#include "support/ChatLines.h"
#include "support/HudForms.h"
#include "support/SavedValue.h"
#include "tables/CEventRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CSkillRecord.h"
#include "ui/CStartMgr.h"
#include "world/AttackStates.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEventEntity.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"
#include "world/CSkillStateMgr.h"
#include "world/MoveStates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Vexlor::g_Render;

namespace {

// Record id of the item that AddSword puts in the scene.
constexpr int kSword = 1;
// Cursor() answers this when the GUI cursor has no request pending, so a case that expects it
// checks that the hover asked for no special cursor.
constexpr int kRestored = -1;
constexpr uint32_t kTeam = 77;

// A world scene whose seat objects the test lists itself.
class TestWorldScene : public CWorldScene {
public:
    using CWorldScene::CWorldScene;
    // Enters a pool object in the scene's per-kind list by hand, because AddSeat fills the pool
    // slot directly instead of adding the object through the scene. The kind is used as an index
    // without a range check, so it must be a real kind.
    void AddToKindList(int kind, int poolId) { m_SceneObjLists[static_cast<size_t>(kind)].push_back(poolId); }
};

// The application's mouse hold count, which the engine raises each frame a
// button stays down.
class HoldApp : public CGameApp {
public:
    using CGameApp::OnMouseHold;
    using CGameApp::OnMouseUp;
};

// A world scene on the 16 x 16 test map seen from the south-west over
// (8, 8); its main character (pool 0, no model) stands at (0.5, 0.5) m.
// The GUI is off, so the mouse always reaches the scene.
class WorldMouseTest : public WorldSampleTest {
protected:
    // Brings the fixture up in dependency order: map and model files first, since the scene reads
    // them, then the static state, the scene, its main character and last the view that turns
    // world points into pixels.
    void SetUp() override
    {
        WorldSampleTest::SetUp();
        scenetest::WriteTestMap("harbour");
        scenetest::WriteModels();
        // Cursor mode, held button and auto-pick are reached through static calls, so they outlive
        // a scene object. Without this reset a test would start with what the one before it left
        // behind.
        CWorldScene::ResetProcessState();
        CMouseDownCtrl::ResetProcessState();
        CGameApp::SetMouseOnScene(true);
        // Eight character slots hold the main character in slot 0 and the six others that the name
        // test adds. The item test fills four item slots, so lowering these capacities breaks
        // tests further down.
        SceneDesc desc = scenetest::MakeDesc("harbour", 8, 4, 4, 4);
        desc.nType = 1;
        m_scene = std::make_unique<TestWorldScene>(desc);
        ASSERT_TRUE(m_scene->_InitScene());
        m_main = scenetest::PlaceCharacter(*m_scene, 0, 50, 50, CCharacter::kCtrlPlayer);
        // The main character counts as a human, which is what makes an event for boats unusable in
        // the hover test.
        m_main->SetMainType(CCharacter::kMainHuman);
        m_scene->SetMainCha(0);
        m_view.emplace(kEye, D3DXVECTOR3(8, 8, 0));
        ASSERT_TRUE(m_view->IsOpen());
        GUI::CFormMgr::I().SetEnabled(false);
        // One idle GUI frame after switching the forms off brings the GUI's mouse state to 0,
        // which the next line insists on; otherwise a form could keep the mouse from the scene.
        GUI::CFormMgr::I().FrameMove(0, 0, 0, 0);
        ASSERT_EQ(GUI::CFormMgr::GetMouseState(), 0);
    }
    void TearDown() override
    {
        m_app.OnMouseUp(0);
        // Both skill pointers are static and point at records local to a test body. Those records
        // are gone by now, so the pointers must not live on into the next test.
        CCharacter::SetReadySkill(nullptr);
        CCharacter::SetDefaultSkill(nullptr);
        GUI::CCursor::I().Restore();
        m_scene.reset();
        m_view.reset();
        CWorldScene::ResetProcessState();
        WorldSampleTest::TearDown();
    }

    // Projects a world point to the pixel that shows it. A failed projection fails the test at
    // once, instead of letting a later pick miss for no visible reason.
    static std::pair<int, int> PixelOf(const D3DXVECTOR3& point)
    {
        int x = -1;
        int y = -1;
        EXPECT_TRUE(g_Render.WorldToScreen(point.x, point.y, point.z, &x, &y));
        return {x, y};
    }
    // Places the mouse over a world point. Nothing is picked yet: the hover is worked out by the
    // next Frame.
    void MouseAt(const D3DXVECTOR3& point)
    {
        const auto [x, y] = PixelOf(point);
        m_app.SetMouseXY(x, y);
    }
    // One frame of the scene with the input gathered since the last.
    void Frame(uint32_t tick = 1000)
    {
        // The gathered input has to become this frame's state before the scene moves, or FrameMove
        // would still see the keys and buttons of the frame before. Calls that leave the tick at
        // 1000 do not advance the scene's time.
        m_app.GetInput().BeginFrame();
        m_scene->FrameMove(tick);
    }
    // The key stays down across frames until it is released with false, so a test must let go of
    // what it holds.
    void Hold(uint8_t key, bool down) { m_app.GetInput().OnKey(key, down); }

    // A walker of the control type whose box centre (1 m over its origin)
    // lies at the point.
    CCharacter* AddCha(int poolId, const D3DXVECTOR3& centre, int ctrlType)
    {
        // Resets a pool slot and fills it again, so a pool id can be used more than once in a
        // test. Metres become whole centimetres: the centre (5, 5, 5.5) gives the position (500,
        // 500) and the height offset (5.5 - 1) * 100 = 450.
        CCharacter* cha = m_scene->GetCha(poolId);
        cha->Reset();
        EXPECT_EQ(cha->LoadBone("walker.lab"), 0);
        cha->SetCtrlType(ctrlType);
        cha->SetHeightOff(static_cast<int>(std::lround((centre.z - 1.0f) * 100.0f)));
        // Rounding matters here, since a float such as 6.2 may be stored slightly low and plain
        // truncation would then give 619 instead of 620.
        cha->SetPos(static_cast<int>(std::lround(centre.x * 100.0f)), static_cast<int>(std::lround(centre.y * 100.0f)));
        cha->SetValid(true);
        return cha;
    }
    CSceneObj* AddSeat(int poolId, const char* file)
    {
        // Loads the model into the pool slot, sinks it 50 cm at (8, 8) and lists it as a seat. The
        // scene pointer is set by hand because the object did not come from the scene's own adding
        // call.
        CSceneObj* obj = m_scene->GetSceneObj(poolId);
        EXPECT_EQ(obj->Load(file, 1), 0);
        obj->SetScene(m_scene.get());
        obj->SetHeightOff(-50);
        obj->SetPos(800, 800);
        obj->SetValid(true);
        m_scene->AddToKindList(CGameScene::kSeatObjKind, poolId);
        return obj;
    }
    // The pickable sword lying at (8, 8).
    CSceneItem* AddSword()
    {
        CSceneItem* sword = m_scene->AddSceneItem(kSword, 0);
        EXPECT_NE(sword, nullptr);
        // The pickable flag belongs to the item's record, not to the item itself. Setting it here
        // keeps the tests independent of what the record held before.
        sword->GetItemInfo()->chFlag[CItemRecord::kFlagPickable] = 1;
        sword->SetPos(800, 800);
        return sword;
    }

    static int Cursor()
    {
        // The GUI cursor's number is read only while a request is pending; without one the answer
        // is kRestored.
        const GUI::CCursor& cursor = GUI::CCursor::I();
        return cursor.IsGuiRequest() ? cursor.GetGuiCursor() : kRestored;
    }
    // The action that a left click would carry out now. The hover in FrameMove fills it, so it is
    // worth reading only after a Frame.
    CMouseDownCtrl& Pending() { return m_scene->GetMouseDownCtrl(); }

    // The eye hangs 10 m up at (2, 2). kAim lies 1 m over the ground at (8, 8), which is the box
    // centre of a walker standing there with no height offset.
    static inline const D3DXVECTOR3 kEye{2, 2, 10};
    static inline const D3DXVECTOR3 kAim{8, 8, 1};
    // Just over the ground: the sword lies flat.
    static inline const D3DXVECTOR3 kItem{8, 8, 0.05f};
    HoldApp m_app;
    // Points the global application at m_app for the length of the test. It is declared after
    // m_app and so destroyed before it, which puts the old pointer back while m_app still exists.
    testsupport::SavedValue<CGameApp*> m_savedApp{g_pGameApp, &m_app};
    std::unique_ptr<TestWorldScene> m_scene;
    std::optional<enginetest::ScopedWorldView> m_view;
    CCharacter* m_main = nullptr;
};

} // namespace

// Runs a table of hover situations. Every case fills the scene, moves one frame and compares both
// the cursor shown and the click left pending, because the two can differ: an unusable event has
// its own cursor, yet the click still just walks.
TEST_F(WorldMouseTest, TheHoverChoosesTheCursorAndThePendingClick)
{
    // One record and one event serve several cases, so the loop below has to undo what a case
    // changes in them.
    CEventRecord record;
    record.sColumn7 = 5;  // the event's cursor
    CEventEntity event(m_scene.get());
    event.SetValid(true);
    event.SetEventRecord(&record);
    CSkillRecord attack;

    struct Case {
        const char* name;
        std::function<void()> setUp;
        D3DXVECTOR3 mouse;
        int cursor;
        int pending;
    };
    // The setUp functions run later, inside the loop. They hold references to event, record and
    // attack, which therefore must stay alive until the loop is done.
    const std::vector<Case> cases = {
        {"an item with a usable event", [&] { AddSword()->SetEvent(&event); }, kItem, 5, CMouseDownCtrl::kActEvent},
        {"an item with an event for another kind",
         [&] {
             // The main character is human, so an event for boats is refused. With 0 in this
             // field, which the loop restores before each case, the same event is usable.
             record.chColumn9 = CCharacter::kMainBoat;
             AddSword()->SetEvent(&event);
         },
         kItem, CWorldScene::kCursorEventUnusable, CMouseDownCtrl::kActMove},
        {"a pickable item", [&] { AddSword(); }, kItem, CWorldScene::kCursorPick, CMouseDownCtrl::kActPick},
        {"Ctrl on a character",
         [&] {
             // No default skill is set in this case, and the pending action is still an attack:
             // Ctrl alone is enough, even on another player.
             AddCha(1, kAim, CCharacter::kCtrlPlayer);
             Hold(Vexlor::DIK_LCONTROL, true);
         },
         kAim, CWorldScene::kCursorAttack, CMouseDownCtrl::kActAttack},
        {"a character with an event", [&] { AddCha(1, kAim, CCharacter::kCtrlNPC)->SetEvent(&event); }, kAim, 5,
         CMouseDownCtrl::kActEvent},
        {"an NPC", [&] { AddCha(1, kAim, CCharacter::kCtrlNPC); }, kAim, CWorldScene::kCursorNpc,
         CMouseDownCtrl::kActTalkNpc},
        {"an attackable monster",
         [&] {
             // Without Ctrl, the monster is attacked with the default skill, so the case has to
             // supply one.
             CCharacter::SetDefaultSkill(&attack);
             AddCha(1, kAim, CCharacter::kCtrlMonster);
         },
         kAim, CWorldScene::kCursorAttack, CMouseDownCtrl::kActAttack},
        {"another player with Alt",
         [&] {
             // Alt changes the click but not the cursor: with it the click follows the player,
             // while the next case shows the same cursor and a plain move.
             CCharacter::SetDefaultSkill(&attack);
             AddCha(1, kAim, CCharacter::kCtrlPlayer);
             Hold(Vexlor::DIK_LMENU, true);
         },
         kAim, CWorldScene::kCursorPlayer, CMouseDownCtrl::kActFollow},
        {"another player without Alt", [&] { AddCha(1, kAim, CCharacter::kCtrlPlayer); }, kAim,
         CWorldScene::kCursorPlayer, CMouseDownCtrl::kActMove},
        {"a chair", [&] { AddSeat(0, "bench.lmo"); }, kAim, CWorldScene::kCursorSeat, CMouseDownCtrl::kActSeat},
        {"a wall", [&] { AddSeat(0, "wall.lmo"); }, kAim, CWorldScene::kCursorSeat, CMouseDownCtrl::kActSeat},
        {"a blocked cell", [] {}, {1.1f, 1.1f, 0.0f}, CWorldScene::kCursorBlocked, CMouseDownCtrl::kActMove},
        {"the sea, where a player may not stand", [] {}, {2.5f, 1.5f, 0.0f}, CWorldScene::kCursorBlocked,
         CMouseDownCtrl::kActMove},
        {"open ground", [] {}, {8.0f, 8.0f, 0.0f}, kRestored, CMouseDownCtrl::kActMove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the boat case and makes the event valid again before the next setUp uses it.
        record.chColumn9 = 0;
        event.SetValid(true);
        c.setUp();
        MouseAt(c.mouse);
        Frame();
        EXPECT_EQ(Cursor(), c.cursor);
        EXPECT_EQ(Pending().GetActionKind(), c.pending);
        // Keys and the default skill are static or lasting state, so they are cleared after the
        // checks. A Ctrl left down would turn a later character case into an attack.
        Hold(Vexlor::DIK_LCONTROL, false);
        Hold(Vexlor::DIK_LMENU, false);
        CCharacter::SetDefaultSkill(nullptr);
        // Starts at 1 because slot 0 holds the main character, which has to stay valid for the
        // next case. Invalid entries drop out of the picks, so nothing from this case lies under
        // the mouse in the next.
        for (int i = 1; i < m_scene->GetChaCnt(); ++i)
            m_scene->GetCha(i)->SetValid(false);
        for (int i = 0; i < m_scene->GetSceneItemCnt(); ++i)
            m_scene->GetSceneItem(i)->SetValid(false);
        for (int i = 0; i < m_scene->GetSceneObjCnt(); ++i)
            m_scene->GetSceneObj(i)->SetValid(false);
    }
}

// Follows the hover further than its action kind: the frame must also mark the target for the
// player and store the values that the click will use, first for a monster and then for a bench.
TEST_F(WorldMouseTest, TheHoveredTargetIsTintedAndCarriesItsActionsValues)
{
    CSkillRecord attack;
    CCharacter::SetDefaultSkill(&attack);
    CCharacter* monster = AddCha(1, kAim, CCharacter::kCtrlMonster);
    MouseAt(kAim);
    // An unusual tick is passed so that the attack tick checked below can only have come from this
    // frame.
    Frame(4321);
    EXPECT_EQ(Pending().GetAttackTarget(), monster);
    EXPECT_EQ(Pending().GetAttackSkill(), &attack);
    EXPECT_EQ(Pending().GetAttackTick(), 4321u);
    EXPECT_TRUE(monster->GetHeadSay()->IsShowName());
    EXPECT_TRUE(monster->GetHeadSay()->IsShowLife());
    EXPECT_TRUE(monster->IsHighlightThisFrame());
    uint8_t r = 0, g = 0, b = 0;
    monster->GetColor(&r, &g, &b);
    const AttackChaColor& tint = GetAttackChaColor();
    // The colour bytes are compared as ints, so a mismatch is printed as numbers and not as
    // characters.
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({tint.r, tint.g, tint.b}));

    // The monster stands at the same spot as the bench and would be hovered in its place, so it is
    // taken out first.
    monster->SetValid(false);
    AddSeat(0, "bench.lmo");
    Frame();
    EXPECT_EQ(Pending().GetSeatAction(), CWorldScene::kActionSit);
    // The bench stands at x = 800 cm and its dummy 50 cm further east, so the pending seat lies at
    // 800 + 50 = 850.
    EXPECT_EQ(Pending().GetSeatX(), 850) << "the bench's chair dummy lies 0.5 m east of its origin";
    EXPECT_EQ(Pending().GetSeatAngle(), 90 + 90);
}

// A ready skill replaces the usual hover choice. It is tried on a character outside its pick kind,
// on one inside it, and then as a skill cast on the ground.
TEST_F(WorldMouseTest, AReadySkillAimsAtItsOwnPickKindOrTheGroundCircle)
{
    CSkillRecord skill;
    skill.nCol17Code = 5;  // living monsters only
    CCharacter::SetReadySkill(&skill);
    AddCha(1, kAim, CCharacter::kCtrlPlayer);
    MouseAt(kAim);
    Frame();
    // The click does not fall back to a move while a ready skill has no target, which is how this
    // differs from a hover without a skill.
    EXPECT_EQ(Pending().GetActionKind(), CMouseDownCtrl::kActNone) << "a player is not of the skill's pick kind";
    // The monster stands slightly behind the player as seen from the eye, and the player stays in
    // place. The pick has to pass over the nearer character because it is not of the skill's kind.
    CCharacter* monster = AddCha(2, kAim + D3DXVECTOR3(0.3f, 0.3f, 0), CCharacter::kCtrlMonster);
    Frame();
    EXPECT_EQ(Pending().GetActionKind(), CMouseDownCtrl::kActAttack);
    EXPECT_EQ(Pending().GetAttackTarget(), monster);
    EXPECT_EQ(Pending().GetAttackSkill(), &skill);
    EXPECT_EQ(CWorldScene::GetCursorMode(), 2);

    // The ground circle is drawn by the 3D cursor, so that has to exist before the skill becomes
    // an area skill. Destroy at the end pairs with this call.
    m_app.GetCursor3D()->Create();
    // The record is changed in place. The ready skill is a pointer to it, so the next frame sees
    // the new target type without another SetReadySkill.
    skill.chTargetType = 2;  // cast on a ground point
    skill.SkillBag[0] = 1;
    Frame();
    EXPECT_EQ(Pending().GetActionKind(), CMouseDownCtrl::kActAreaSkill);
    EXPECT_EQ(Pending().GetAreaSkill(), &skill);
    EXPECT_EQ(CWorldScene::GetCursorMode(), 1);
    EXPECT_EQ(Cursor(), CWorldScene::kCursorSkill);
    m_app.GetCursor3D()->Destroy();
}

// Lines up five characters behind a single pixel and asks for them by pick kind. One pixel then
// reaches them all, and only the kind, the pick order and the state of the characters decide who
// is returned.
TEST_F(WorldMouseTest, HitTestChaTakesEachKindsCharactersAndOtherKindsByPickOrder)
{
    // Along one ray, nearest first: a player, an NPC, a dead player, a
    // monster, a type 17 monster.
    const auto along = [](float fraction) { return kEye + (kAim - kEye) * fraction; };
    CCharacter* player = AddCha(1, along(0.5f), CCharacter::kCtrlPlayer);
    CCharacter* npc = AddCha(2, along(0.6f), CCharacter::kCtrlNPC);
    CCharacter* dead = AddCha(3, along(0.7f), CCharacter::kCtrlPlayer);
    // Death is a flag on the actor. It moves this player from kind 2, which finds living players,
    // to kind 4.
    dead->GetActor()->SetIsDie(true);
    CCharacter* monster = AddCha(4, along(0.8f), CCharacter::kCtrlMonster);
    CCharacter* special = AddCha(5, along(0.9f), 17);
    const auto [x, y] = PixelOf(kAim);

    // Kinds 0 and 1 return the monster although three characters are nearer, so pick order
    // outranks distance there. Kind 12 finds nobody yet, because no team has been set.
    const struct {
        int kind;
        CCharacter* expected;
    } cases[] = {
        {2, player}, {3, monster}, {4, dead}, {5, monster}, {6, special}, {7, nullptr}, {11, nullptr},
        {12, nullptr}, {1, monster}, {0, monster},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(m_scene->HitTestCha(x, y, c.kind), c.expected);
    }
    monster->SetValid(false);
    EXPECT_EQ(m_scene->HitTestCha(x, y, 1), special) << "pick order 9 before the NPC's 2";
    // Hiding takes a character out of the pick just as making it invalid does, and leaves the slot
    // valid.
    special->SetHide(true);
    EXPECT_EQ(m_scene->HitTestCha(x, y, 1), npc) << "the NPC's order 2 before the nearer player's 1";

    // PK mode is read from the main character's flags, not from the target's. With the monster
    // invalid, kind 3 has nobody but the player left to return.
    m_main->GetPKFlags().Set(CCharacter::kPKFlagInPK);
    EXPECT_EQ(m_scene->HitTestCha(x, y, 3), player) << "in PK mode players can be attacked";
    m_main->SetTeamID(kTeam);
    player->SetTeamID(kTeam);
    EXPECT_EQ(m_scene->HitTestCha(x, y, 3), nullptr) << "but not team mates";
    EXPECT_EQ(m_scene->HitTestCha(x, y, 12), player);
}

// Drops four swords, two of which must be passed over, and counts the requests for the others. The
// reach depends on whether the main character is walking.
TEST_F(WorldMouseTest, PickAllItemsAsksForEveryPickableItemInReach)
{
    RequestRecorder requests;
    // Distances count from the server position, here (100, 100): the first two swords lie 340 and
    // 420 cm away. Measured from the drawn position (50, 50), the second would be about 473 cm off
    // and beyond even the walking reach.
    m_main->SetServerPos(100, 100);
    const auto drop = [&](int x, int y, uint32_t id) {
        CSceneItem* sword = AddSword();
        sword->SetPos(x, y);
        sword->SetWorldID(id);
        // The handle differs from the world id, so the checks below notice if the request mixes up
        // the two: item 1 must carry handle 1001.
        sword->SetServerHandle(id + 1000);
        return sword;
    };
    drop(100 + 340, 100, 1);
    drop(100, 100 + 420, 2);
    // The carried and the hidden sword lie 50 and about 71 cm away, well within reach. Only being
    // attached or hidden can keep them out of the count.
    CSceneItem* carried = drop(150, 100, 3);
    carried->SetAttachChaID(1);
    CSceneItem* hidden = drop(150, 150, 4);
    hidden->SetHide(true);

    EXPECT_EQ(m_scene->PickAllItems(), 1);
    EXPECT_EQ(requests.Get().nKind, kActionPick);
    EXPECT_EQ(requests.Get().Last<stNetItemPick>().lWorldID, 1u);
    EXPECT_EQ(requests.Get().Last<stNetItemPick>().lHandle, 1001u);

    // MoveTo merely starts the walk, and no frame follows, so the distances stay as they were.
    // What changes is that the character has not arrived, which widens the reach.
    m_main->MoveTo(1500, 1500);
    ASSERT_FALSE(m_main->IsArrive());
    EXPECT_EQ(m_scene->PickAllItems(), 2) << "450 cm while walking";
    // One request from the first call and two from the second make 3. The first sword is asked for
    // again, since a request does not take it out of the scene.
    EXPECT_EQ(requests.Get().nBeginCount, 3);
}

// Takes the left button through press, hold and release. The input's button state and the
// application's hold count are separate, so the test feeds both.
TEST_F(WorldMouseTest, TheLeftButtonHeldOver12TicksWalksUntilItIsReleased)
{
    m_app.GetInput().OnButton(0, true, false, 160, 120);
    Frame();
    EXPECT_TRUE(m_scene->GetTargetMark()->IsPosMark()) << "a press is a click: its walk marks the ground point";
    for (int i = 0; i < 12; ++i)
        m_app.OnMouseHold(0);
    Frame();
    EXPECT_FALSE(CWorldScene::IsHeldLeft()) << "12 ticks are not yet a hold";
    // The limit is passed, not met: 12 ticks are still a click and the 13th makes it a hold.
    m_app.OnMouseHold(0);
    Frame();
    ASSERT_TRUE(CWorldScene::IsHeldLeft());
    // Clears the walk that the click began, so that the move state found after the next frame can
    // only come from the held button.
    m_main->GetActor()->Reset();
    Frame();
    EXPECT_NE(dynamic_cast<CWaitMoveState*>(m_main->GetActor()->GetCurState()), nullptr) << "the held button walks";
    EXPECT_EQ(Cursor(), 9);

    // Puts the actor into a running server walk, which gives the release something to cancel. The
    // state is handed over to the actor.
    auto walk = std::make_unique<CServerMoveState>(m_main->GetActor());
    ASSERT_TRUE(m_main->GetActor()->SwitchState(std::move(walk)));
    // Both sides of the release are needed: the input drops the button, and OnMouseUp ends the
    // hold count.
    m_app.GetInput().OnButton(0, false, false, 160, 120);
    m_app.OnMouseUp(0);
    Frame();
    EXPECT_FALSE(CWorldScene::IsHeldLeft());
    EXPECT_EQ(Cursor(), kRestored);
    // The walk may have ended outright, given way to another kind of state or still be current but
    // cancelled; each of these counts as stopped.
    CActionState* now = m_main->GetActor()->GetCurState();
    EXPECT_TRUE(!now || dynamic_cast<CMoveState*>(now) == nullptr || now->GetIsCancel()) << "the walk is cancelled";
}

TEST_F(WorldMouseTest, ARightPressOpensABoothUnderItsNameOrAPlayersMenu)
{
    // The forms have to be started before FindMenu, since the menu comes with them.
    testsupport::HudForms hud;
    ASSERT_TRUE(hud.IsStarted());
    GUI::CMenu* menu = GUI::CMenu::FindMenu("mainMouseRight");
    CCharacter* player = AddCha(1, kAim, CCharacter::kCtrlPlayer);
    const auto [x, y] = PixelOf(kAim);
    // Press and release fall 4000 ms apart (ticks 1000 and 5000), which keeps this from counting
    // as the quick right click that drops a ready skill.
    const auto rightPress = [&] {
        m_app.GetInput().OnButton(1, true, false, x, y);
        Frame();
        m_app.GetInput().OnButton(1, false, false, x, y);
        Frame(5000);
    };
    rightPress();
    EXPECT_EQ(menu->GetPointer(), player);
    // Clears the mark, so one found after the second press must stem from that press.
    m_scene->GetTargetMark()->Hide();
    EXPECT_FALSE(m_scene->GetTargetMark()->IsPosMark()) << "no booth: no walk to one";

    menu->SetPointer(nullptr);
    // The owner stands 2 m to the side, so the pixel still meets the first player's body, and of
    // the owner nothing but the booth name.
    CCharacter* owner = AddCha(2, kAim + D3DXVECTOR3(2, 0, 0), CCharacter::kCtrlPlayer);
    owner->GetPermission().Reset(CSkillStateMgr::kPermitNoStall);
    // The booth frame's picture belongs to CHeadSay and is not this test's own. It is saved, given
    // a known 8 x 20 size for one rendering and then copied back.
    GUI::CGuiPic* frame = GUI::CHeadSay::GetShopImage(0);
    GUI::CGuiPic savedFrame;
    savedFrame.Copy(*frame);
    frame->SetImage(0, 0, 0, 0, 8, 20, 1.0f, 1.0f);
    owner->GetHeadSay()->RenderShopName("fish", x, y + 5);
    frame->Copy(savedFrame);
    // Confirms the set-up before the press: if the name did not cover the pixel, the press would
    // simply open the player's menu.
    ASSERT_TRUE(owner->GetHeadSay()->InShopName(x, y));
    rightPress();
    EXPECT_TRUE(m_scene->GetTargetMark()->IsPosMark()) << "the booth name lies over the player: the walk to it starts";
    EXPECT_EQ(menu->GetPointer(), nullptr);
}

TEST_F(WorldMouseTest, NamesAndLifeBarsFollowTheFirstDisplayRuleThatApplies)
{
    // Characters 1..6 without models: a team mate, an NPC, a monster, a dead
    // team mate, a guild mate and the leader of another team.
    const auto place = [&](int pool, int ctrl) { return scenetest::PlaceCharacter(*m_scene, pool, 900, 900, ctrl); };
    CCharacter* mate = place(1, CCharacter::kCtrlPlayer);
    mate->SetTeamID(kTeam);
    CCharacter* npc = place(2, CCharacter::kCtrlNPC);
    CCharacter* monster = place(3, CCharacter::kCtrlMonster);
    CCharacter* dead = place(4, CCharacter::kCtrlPlayer);
    dead->SetTeamID(kTeam);
    dead->GetActor()->SetIsDie(true);
    CCharacter* guildMate = place(5, CCharacter::kCtrlPlayer);
    guildMate->SetGuildID(5);
    m_main->SetGuildID(5);
    CCharacter* leader = place(6, CCharacter::kCtrlPlayer);
    // A character whose own id equals its team id leads that team, hence 99 for both.
    leader->SetCommID(99);
    leader->SetTeamID(99);
    const std::vector<CCharacter*> chas = {m_main, mate, npc, monster, dead, guildMate, leader};
    // The characters have no models and the mouse points at open ground, so no hover adds a name
    // or bar to what the display rules give.
    MouseAt({8, 8, 0});

    // Each character's display as "NL" (name, life bar), "N-", "-L" or "--".
    const struct {
        // The strings follow the order of chas. The team row also has the guild bars on, yet the
        // guild mate shows nothing: the team rule applies first, and the guild bar appears only in
        // the last row, without a team.
        const char* rule;
        uint8_t key;
        bool team;
        bool guild;
        std::vector<std::string> shown;
    } cases[] = {
        {"default", 0, false, false, {"NL", "--", "N-", "--", "--", "--", "--"}},
        {"Shift", Vexlor::DIK_LSHIFT, true, true, {"NL", "NL", "N-", "NL", "--", "NL", "NL"}},
        {"Alt", Vexlor::DIK_LMENU, true, true, {"NL", "--", "--", "--", "--", "--", "NL"}},
        {"team", 0, true, true, {"NL", "NL", "N-", "--", "NL", "--", "--"}},
        {"guild with Ctrl+S", 0, false, true, {"NL", "--", "N-", "--", "--", "-L", "--"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        m_main->SetTeamID(c.team ? kTeam : 0);
        // Ctrl+S is a switch, so it is pressed only when the state differs from the row's. Here
        // that happens once, at the Shift row, and the bars stay on from there.
        if (c.guild != m_scene->IsGuildLife()) {
            Hold(Vexlor::DIK_LCONTROL, true);
            m_scene->OnKeyDown('S');
            Hold(Vexlor::DIK_LCONTROL, false);
        }
        // Key 0 stands for no key. The key is held over the frame because the display is decided
        // inside it.
        if (c.key)
            Hold(c.key, true);
        Frame();
        if (c.key)
            Hold(c.key, false);
        std::vector<std::string> shown;
        for (CCharacter* cha : chas) {
            const GUI::CHeadSay* head = cha->GetHeadSay();
            shown.push_back(std::string(head->IsShowName() ? "N" : "-") + (head->IsShowLife() ? "L" : "-"));
        }
        EXPECT_EQ(shown, c.shown);
    }

    m_main->SetTeamID(0);
    CSkillRecord skill;
    // Without a team and with no key held, the monster showed neither name nor bar in the last
    // row, so what it shows now is due to the attack state.
    auto attack = std::make_unique<CAttackState>(m_main->GetActor());
    attack->SetNoCheck(true);
    attack->SetSkill(&skill);
    attack->SetTarget(monster);
    ASSERT_TRUE(m_main->GetActor()->SwitchState(std::move(attack)));
    Frame();
    // The state must still be current after the frame, or the two checks below would say nothing
    // about an attack target.
    ASSERT_NE(dynamic_cast<CAttackState*>(m_main->GetActor()->GetCurState()), nullptr);
    EXPECT_TRUE(monster->GetHeadSay()->IsShowName()) << "the attack target keeps its name";
    EXPECT_TRUE(monster->GetHeadSay()->IsShowLife()) << "and its life bar";
}

TEST_F(WorldMouseTest, AutoPickAsksEvery10000MsWhileItIsOn)
{
    RequestRecorder requests;
    // The sword lies at the same point, at distance 0, so reach plays no part and the request
    // count depends on timing alone.
    m_main->SetServerPos(800, 800);
    AddSword();
    Frame(1000);
    EXPECT_EQ(requests.Get().nBeginCount, 0) << "auto-pick starts off";
    Hold(Vexlor::DIK_LCONTROL, true);
    Hold(Vexlor::DIK_LSHIFT, true);
    m_scene->OnKeyDown('A');
    Hold(Vexlor::DIK_LCONTROL, false);
    Hold(Vexlor::DIK_LSHIFT, false);
    ASSERT_TRUE(CWorldScene::IsAutoPick());
    EXPECT_EQ(requests.Get().nBeginCount, 1) << "Ctrl+A itself picks up what lies in range";
    Frame(2000);
    EXPECT_EQ(requests.Get().nBeginCount, 2);
    // The first timed pick came at 2000. At 11999 only 9999 ms have passed, and at 12000 the full
    // 10000 are reached, so the limit itself counts as due.
    Frame(11999);
    EXPECT_EQ(requests.Get().nBeginCount, 2);
    Frame(12000);
    EXPECT_EQ(requests.Get().nBeginCount, 3);
}

// Ctrl+A tells the player how many items it picked up, in words that fit
// a single one as well as many.
TEST_F(WorldMouseTest, CtrlAPickingUpOneItemSaysSoInTheChat)
{
    // The chat text comes from the string table, so the table is loaded before the key is pressed.
    g_StringSet.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str());
    ClearChatLines();
    RequestRecorder requests;
    m_main->SetServerPos(800, 800);
    AddSword();
    // Shift is left out, so the auto-pick is not switched and adds no line of its own to the chat.
    Hold(Vexlor::DIK_LCONTROL, true);
    m_scene->OnKeyDown('A');
    Hold(Vexlor::DIK_LCONTROL, false);
    ASSERT_EQ(requests.Get().nBeginCount, 1);
    EXPECT_EQ(testsupport::ChatTexts(), std::vector<std::string>{"Items picked up: 1"});
}

TEST_F(WorldMouseTest, ALeftPressInCursorMode2MovesThe3DCursorToThePickPoint)
{
    C3DCursorMgr* cursors = m_app.GetCursor3D();
    cursors->Create();
    cursors->SetIsShow(true);
    // The cast fails unless the selection cursor is the current one, so the assertion also checks
    // which cursor the manager starts with.
    const auto* selection = dynamic_cast<CRCursor*>(cursors->GetCursor());
    ASSERT_NE(selection, nullptr);
    const D3DXVECTOR3 before = selection->GetPos();
    m_scene->SetPickPos(D3DXVECTOR3(6.0f, 7.0f, 0.0f));
    ASSERT_EQ(CWorldScene::GetCursorMode(), 0);
    // The press is taken in this mode as well; what mode 0 leaves out is moving the 3D cursor.
    EXPECT_TRUE(m_scene->MouseDown(0));
    EXPECT_FLOAT_EQ(selection->GetPos().x, before.x) << "cursor mode 0 at start leaves the 3D cursor";

    MouseAt({8, 8, 0});
    Frame();
    ASSERT_EQ(CWorldScene::GetCursorMode(), 2) << "the hover without a skill is the normal mode";
    // The point is set again because the frame has just run its own hover with the mouse at (8,
    // 8).
    m_scene->SetPickPos(D3DXVECTOR3(6.0f, 7.0f, 0.0f));
    EXPECT_TRUE(m_scene->MouseDown(0));
    EXPECT_FLOAT_EQ(selection->GetPos().x, 6.0f);
    EXPECT_FLOAT_EQ(selection->GetPos().y, 7.0f);
    cursors->Destroy();
}

// Places a monster inside the circle, one outside it and an NPC near its centre, then lets one
// hover frame size the circle and mark who is in it.
TEST_F(WorldMouseTest, AnAreaSkillSizesTheCircleByItsReachAndShowsTheCharactersInIt)
{
    C3DCursorMgr* cursors = m_app.GetCursor3D();
    cursors->Create();
    CSkillRecord skill;
    skill.chTargetType = 2;  // cast on a ground point
    const int16_t kind = 3;
    const uint16_t reach = 300;
    // The bag is plain bytes, so the two 16-bit values are copied in at offsets 16 and 18 instead
    // of being written through a cast pointer.
    std::memcpy(&skill.SkillBag[16], &kind, sizeof(kind));
    std::memcpy(&skill.SkillBag[18], &reach, sizeof(reach));
    CCharacter::SetReadySkill(&skill);
    // Seen from the aim point (800, 800), the monsters lie 200 and 400 cm away and the NPC 100 cm,
    // against a reach of 300. The NPC is therefore left out for its kind, not its distance.
    CCharacter* inside = scenetest::PlaceCharacter(*m_scene, 1, 1000, 800, CCharacter::kCtrlMonster);
    CCharacter* outside = scenetest::PlaceCharacter(*m_scene, 2, 1200, 800, CCharacter::kCtrlMonster);
    CCharacter* npc = scenetest::PlaceCharacter(*m_scene, 3, 800, 900, CCharacter::kCtrlNPC);
    MouseAt({8, 8, 0});
    Frame();
    // The cast waits until after the frame, since it is the hover with the area skill that makes
    // the circle the current cursor.
    const auto* circle = dynamic_cast<CCircle3DCursor*>(cursors->GetCursor());
    ASSERT_NE(circle, nullptr);
    // The size is the circle's full width, twice the reach: 2 * 300 = 600.
    EXPECT_EQ(circle->GetSize(), 600);
    EXPECT_TRUE(inside->GetHeadSay()->IsShowLife());
    EXPECT_TRUE(inside->IsHighlightThisFrame());
    EXPECT_FALSE(outside->GetHeadSay()->IsShowLife());
    EXPECT_FALSE(npc->GetHeadSay()->IsShowLife()) << "NPCs are never in reach of a skill";

    // The reach in the bag stays 300, but with 2 as the first value it is not used and the circle
    // shrinks to 0.
    const int16_t unsized = 2;
    std::memcpy(&skill.SkillBag[16], &unsized, sizeof(unsized));
    Frame();
    EXPECT_EQ(circle->GetSize(), 0);
    cursors->Destroy();
}
