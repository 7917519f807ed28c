/*
 * Drives the mouse control of a world scene and checks both ends of a click: the state the main
 * character's actor enters and the requests that reach a test gate. A test sets the pending action
 * that hovering would have left, clicks at a chosen tick and looks at the running or queued state.
 * Ending the action between two clicks keeps the first result from hiding the second. Tests that
 * read requests back connect to the gate first, and their counts run on over the whole test.
 */
#include "support/PlaceCharacter.h"
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"
#include "support/ScopedScreen.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "devtools/CTerrainEditor.h"
#include "engine/VLKeys.h"
#include "engine/VLRender.h"
#include "net/ActionParams.h"
#include "net/ActionRequests.h"
#include "net/GameRequests.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "scene/CMouseDownCtrl.h"
#include "scene/CTargetMark.h"
#include "scene/CWorldScene.h"
#include "support/ChatLines.h"
#include "support/GateLink.h"
#include "support/SavedValue.h"
#include "support/WaitFor.h"
#include "tables/CChaRecordSet.h"
#include "tables/CEventRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CSkillRecord.h"
#include "tools/gate/Gate.h"
#include "ui/CEquipMgr.h"
#include "ui/CStartMgr.h"
#include "world/AttackStates.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEventEntity.h"
#include "world/CSceneItem.h"
#include "world/MoveStates.h"
#include "world/MoveValues.h"
#include "world/OtherStates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

using Vexlor::g_Render;

namespace {

// The tests give their times as offsets from this tick, so kStart + 500 is half a second after the
// set-up.
constexpr uint32_t kStart = 10000;
constexpr int kSkillId = 7;
constexpr uint32_t kMonsterWorldId = 77;

// A request of command 6 as the gate received it: its kind, and for a walk
// or a skill its path's last point.
struct Action {
    // Whatever a kind does not carry stays 0: a walk fills only the path, a skill also its id and
    // its target.
    int kind = 0;
    int pathEndX = 0;
    int pathEndY = 0;
    int pathPoints = 0;
    uint32_t skillId = 0;
    uint32_t target = 0;
};

// Puts four bytes together with the lowest first: 90 01 00 00 is 0x190 = 400. The sum is built
// unsigned and cast at the end, so negative values come out right. The caller must make sure that
// four bytes follow the offset.
int32_t LittleLong(const gixgate::Bytes& bytes, size_t at)
{
    uint32_t value = 0;
    for (int b = 0; b < 4; ++b)
        value |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(b)]) << (8 * b);
    return static_cast<int32_t>(value);
}

// Reads the path sequence (a 16-bit length, then x, y pairs).
void ReadPath(gixgate::GatePacket& packet, Action& action)
{
    const uint16_t length = packet.Short();
    const size_t at = packet.Consumed();
    // The length counts bytes and a point is two 32-bit values, so 24 bytes are three points.
    action.pathPoints = length / 8;
    if (action.pathPoints > 0) {
        // The last point is read by its offset: with 24 bytes its x is at 16 and its y at 20. A
        // path without points leaves the end at 0, 0.
        action.pathEndX = LittleLong(packet.Fields(), at + length - 8);
        action.pathEndY = LittleLong(packet.Fields(), at + length - 4);
    }
    // Reading by offset does not move the packet on. The path has to be stepped over byte by byte,
    // or the skill id and target behind it would be read from the wrong place.
    for (uint16_t i = 0; i < length; ++i)
        packet.Byte();
}

// A world scene on the test map with the program linked to a test gate, the
// world view looking north over the map from its south edge, and the tick
// the test's. Character 0 is the main character (Anna) at (400, 400) cm,
// run mode off unless a test switches it on. The skill "Cut" (id 7) is
// learned and is the default skill; it reaches 100 cm and cools down for
// 1500 ms.
class CMouseDownCtrlTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        m_view.emplace(kEye, kLookAt);
        ASSERT_TRUE(m_view->IsOpen());
        g_StringSet.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str());
        scenetest::WriteTestMap("harbour");
        // The resets up to the run mode clear values that belong to the process and not to a
        // scene. Left from an earlier test, the last attack tick, for example, could hold back the
        // first attack of this one.
        CWorldScene::ResetProcessState();
        CMouseDownCtrl::ResetProcessState();
        CAttackState::ResetLastAttackTick();
        CInsertState::ResetStartLimit();
        g_MoveTiming = MoveTiming{};
        g_Config.SetRunMode(false);
        CGameApp::SetCurTick(kStart);

        SceneDesc desc = scenetest::MakeDesc("harbour", 6, 0, 2, 0);
        desc.nType = 1;
        m_scene = std::make_unique<CWorldScene>(desc);
        ASSERT_TRUE(m_scene->_InitScene());
        // This radius goes into the distances the tests expect, such as the range of a repeated
        // skill and the place in front of a seat.
        m_record.sRadius = 40;
        m_main = Cha(0, "Anna", CCharacter::kCtrlPlayer, 400, 400);
        m_main->SetDefaultChaInfo(&m_record);
        m_main->SetMoveSpeed(400);
        m_scene->SetMainCha(0);
        // The main character's camera took the view: the test's comes back.
        g_Render.SetCurrentView(1, 0);
        g_Render.LookAt(kEye, kLookAt, 1);

        std::strcpy(m_skill.szName, "Cut");
        m_skill.sID = kSkillId;
        m_skill.chTargetType = 1;
        m_skill.sRange = 100;
        // The list of needed equipment ends at its first entry, so the skill can be used with
        // empty hands.
        m_skill.sNeedEquip[0][0] = CSkillRecord::kEndOfList;
        std::strcpy(m_skill.szCol44, "1");
        const int32_t coolDown = 1500;
        // The cool-down is a 32-bit value at byte 12 of the skill's bag data and is copied there
        // directly. A change of that layout has to be followed here.
        std::memcpy(m_skill.GetSkillBagData() + 12, &coolDown, sizeof(coolDown));
        g_stEquipMgr.AddLearnedSkill(&m_skill);
        CCharacter::SetDefaultSkill(&m_skill);
        ClearChatLines();
    }
    void TearDown() override
    {
        // The link goes before the scene, and the scene before the skill and the view that it
        // uses.
        m_net.reset();
        m_scene.reset();
        g_stEquipMgr.ClearLearnedSkills();
        // The skill is a member of the fixture and ends with it, so no global pointer to it may be
        // left for the next test.
        CCharacter::SetDefaultSkill(nullptr);
        CCharacter::ResetReadySkill();
        CMouseDownCtrl::ResetProcessState();
        CWorldScene::ResetProcessState();
        GUI::CStartMgr::HideFollow();
        m_view.reset();
        SceneTestDir::TearDown();
    }

    // The program's link to the gate; without it the requests are answered
    // at once inside the program.
    void Connect()
    {
        ASSERT_TRUE(testsupport::LogInAtGate(m_gate.Port(), 5000));
    }

    // Sets the server position as well as the placed one, because following measures from the
    // server's. The world id is 100 plus the pool id, so a request aimed at the character in place
    // 2 names 102.
    CCharacter* Cha(int poolId, const char* name, int ctrlType, int x, int y)
    {
        CCharacter* cha = scenetest::PlaceCharacter(*m_scene, poolId, x, y, ctrlType);
        cha->SetName(name);
        cha->SetServerPos(x, y);
        cha->SetWorldID(static_cast<uint32_t>(100 + poolId));
        return cha;
    }
    // Takes place 1 of the pool, so a test that uses it has to put its other characters elsewhere.
    // Its own world id replaces the 101 that Cha gives.
    CCharacter* Monster(int x, int y)
    {
        CCharacter* wolf = Cha(1, "Wolf", CCharacter::kCtrlMonster, x, y);
        wolf->SetWorldID(kMonsterWorldId);
        return wolf;
    }

    CMouseDownCtrl& Ctrl() { return m_scene->GetMouseDownCtrl(); }
    CFollowCtrl& Follow() { return *Ctrl().GetFollowCtrl(); }
    CActor* Actor() { return m_main->GetActor(); }
    static void At(uint32_t tick) { CGameApp::SetCurTick(tick); }

    // The mouse over the ground point (centimetres), offset by pixels.
    void PointAt(int x, int y, int pixelsDown = 0)
    {
        int screenX = -1;
        int screenY = -1;
        // The tests count in centimetres and the renderer in metres. A negative pixel offset moves
        // the mouse up the screen.
        ASSERT_TRUE(g_Render.WorldToScreen(x / 100.0f, y / 100.0f, 0.0f, &screenX, &screenY));
        m_app.SetMouseXY(screenX, screenY + pixelsDown);
    }
    // A left press with the keys held; the pending action is the one the
    // hover would have left.
    void Click(std::initializer_list<uint8_t> held = {})
    {
        // The keys go down before the click and up after it, so they are held for this click only.
        for (uint8_t code : held)
            m_app.GetInput().OnKey(code, true);
        Ctrl().OnClick();
        for (uint8_t code : held)
            m_app.GetInput().OnKey(code, false);
    }
    // Puts the control in the state that hovering over bare ground leaves: nothing pending but a
    // move.
    void ClickGround(int x, int y, std::initializer_list<uint8_t> held = {})
    {
        PointAt(x, y);
        Ctrl().ClearAction();
        Ctrl().SetMove();
        Click(held);
    }

    // The actions the gate received so far, up to a closing request.
    std::vector<Action> Sent()
    {
        // This request is sent after the actions and waited for, so that an action missing from
        // the list was not sent, and is not merely late.
        CS_CancelExit();
        EXPECT_TRUE(m_gate.WaitForCommand(CMD_CS_CANCEL_EXIT));
        std::vector<Action> actions;
        // The gate keeps what it received, so a second call returns the earlier actions again.
        // Tests therefore compare totals.
        for (gixgate::GatePacket& packet : m_gate.Received()) {
            if (packet.Cmd() != CMD_CS_BEGIN_ACTION)
                continue;
            // The packet can only be read in order. Two 32-bit fields stand before the kind, and a
            // skill has two more bytes before its path.
            packet.Long();
            packet.Long();
            Action action;
            action.kind = packet.Byte();
            if (action.kind == kActionMove) {
                ReadPath(packet, action);
            } else if (action.kind == kActionSkill) {
                packet.Byte();
                packet.Byte();
                ReadPath(packet, action);
                action.skillId = packet.Long();
                action.target = packet.Long();
            }
            actions.push_back(action);
        }
        return actions;
    }
    std::vector<Action> SentOf(int kind)
    {
        std::vector<Action> all = Sent();
        std::vector<Action> of;
        for (const Action& action : all)
            if (action.kind == kind)
                of.push_back(action);
        return of;
    }

    // Finds a state that waits in the queue as well as the running one, which is how the tests see
    // a pick or a talk behind a walk. Gives null if the actor has none of that type.
    template <class State>
    State* Find()
    {
        return dynamic_cast<State*>(Actor()->FindState(typeid(State)));
    }
    // An idle actor gives an empty text and not null, so the result can always be compared as a
    // string.
    const char* Current() { return Actor()->GetCurState() ? Actor()->GetCurState()->GetClassName() : ""; }
    // Whatever the main character does ends, as the server's end of the
    // walk or the attack does.
    void EndAction() { Actor()->Reset(); }

    // These points are in metres, unlike the centimetres that PointAt takes.
    static inline const D3DXVECTOR3 kEye{8, -4, 14};
    static inline const D3DXVECTOR3 kLookAt{8, 8, 0};

    gixgate::Gate m_gate{testsupport::WithGateAccount()};
    CGameApp m_app;
    // Has to stand after m_app. Members are destroyed in reverse order, so the global pointer is
    // put back before the program object it points to is gone.
    testsupport::SavedValue<CGameApp*> m_savedApp{g_pGameApp, &m_app};
    testsupport::SavedValue<GameConfig> m_savedConfig{g_Config};
    testsupport::SavedValue<bool> m_savedBinary{g_bBinaryTable, false};
    testsupport::SavedValue<MoveTiming> m_savedTiming{g_MoveTiming};
    std::unique_ptr<NetIF> m_net = std::make_unique<NetIF>();
    std::optional<enginetest::ScopedWorldView> m_view;
    std::unique_ptr<CWorldScene> m_scene;
    CChaRecord m_record;
    CSkillRecord m_skill;
    CCharacter* m_main = nullptr;
};

// A path need not end exactly on the point that was clicked, so an end within 36 cm counts as a
// hit.
bool IsNear(const Action& action, int x, int y, int within = 36)
{
    return GetDistance(action.pathEndX, action.pathEndY, x, y) <= within;
}

} // namespace

TEST_F(CMouseDownCtrlTest, GroundClicksWithin100MsSendOneWalkAndALaterClickAnother)
{
    Connect();
    ClickGround(900, 800);
    EXPECT_STREQ(Current(), "CServerMoveState");
    EXPECT_TRUE(m_scene->GetTargetMark()->IsPosMark()) << "the ground point is marked";
    // Without this the first walk would still be running, and the state could not show that the
    // next clicks do nothing.
    EndAction();
    At(kStart + 50);
    ClickGround(900, 800);
    At(kStart + 100);
    ClickGround(900, 800);
    EXPECT_STREQ(Current(), "");
    // One millisecond past the limit counted from the accepted click, but only one after the
    // dropped click at +100. A dropped click therefore does not start the wait again.
    At(kStart + 101);
    ClickGround(900, 800);
    EXPECT_STREQ(Current(), "CServerMoveState");
    const std::vector<Action> walks = SentOf(kActionMove);
    ASSERT_EQ(walks.size(), 2u) << "the clicks at +50 and +100 are dropped";
    EXPECT_TRUE(IsNear(walks[0], 900, 800));
    EXPECT_GE(walks[0].pathPoints, 2) << "the walk carries its path";
}

TEST_F(CMouseDownCtrlTest, RunModeChoosesTheMoveStateAndAltAppendsAWayPoint)
{
    Connect();
    ClickGround(900, 800);
    EXPECT_STREQ(Current(), "CServerMoveState") << "run mode off: the server-driven walk";
    // The clicks of this test lie at least 200 ms apart, clear of the 100 ms in which a second
    // ground click is dropped.
    At(kStart + 200);
    ClickGround(900, 600, {Vexlor::DIK_LMENU});
    EXPECT_STREQ(Current(), "CServerMoveState") << "still replaced, Alt or not";
    // The running walk stays current while the new one waits behind it.
    EXPECT_EQ(Actor()->PeekNextState()->GetClassName(), std::string("CServerMoveState"));

    g_Config.SetRunMode(true);
    Actor()->Reset();
    At(kStart + 400);
    ClickGround(900, 800);
    auto* one = dynamic_cast<COneMoveState*>(Actor()->GetCurState());
    ASSERT_NE(one, nullptr) << "run mode on: the local walk";
    // Taken before the Alt click, since only the growth by one matters and not how many points the
    // first path left.
    const size_t pending = one->GetPendingCount();
    At(kStart + 600);
    ClickGround(700, 900, {Vexlor::DIK_LMENU});
    EXPECT_EQ(Actor()->GetCurState(), one);
    EXPECT_EQ(one->GetPendingCount(), pending + 1) << "Alt appends a way point";

    // This state is added only to give the queue something that the next click can empty.
    ASSERT_TRUE(Actor()->AddState(std::make_unique<CNpcState>(Actor())));
    At(kStart + 1000);
    ClickGround(1000, 1000);
    EXPECT_EQ(Actor()->GetCurState(), one) << "a new click re-targets the running walk";
    EXPECT_TRUE(Actor()->IsQueueEmpty()) << "and empties the queue";
    // The way point added with Alt is gone too; only the path to the new target is left.
    EXPECT_EQ(one->GetPendingCount(), 0u);
}

TEST_F(CMouseDownCtrlTest, AClickOnAMonsterSendsTheAttackAndCtrlForcesOnlyAfterTheCoolDown)
{
    Connect();
    CCharacter* wolf = Monster(600, 400);
    PointAt(600, 400);
    Ctrl().SetAttack(&m_skill, wolf, kStart);
    Click();
    EXPECT_STREQ(Current(), "CTraceAttackState");
    EXPECT_EQ(m_scene->GetTargetMark()->GetCha(), wolf);
    EXPECT_NE(ReadLogText("mousedown").find("actattackcha: self:Anna, target:Wolf, pos[600, 400], skill:Cut"),
              std::string::npos);
    EndAction();

    // Another player: the checker refuses the skill outside PK.
    CCharacter* bo = Cha(2, "Bo", CCharacter::kCtrlPlayer, 600, 500);
    At(kStart + 200);
    Ctrl().SetAttack(&m_skill, bo, kStart + 200);
    Click();
    EXPECT_STREQ(Current(), "") << "refused without Ctrl";
    // Sets the cool-down by hand to end at +200 + 1000 = +1200, in place of the one that the
    // attack on the wolf started. The Ctrl click at +200 falls inside it, the one at +1300 behind
    // it.
    m_skill.SetNextUseTime(kStart + 200, 1000);
    Click({Vexlor::DIK_LCONTROL});
    EXPECT_STREQ(Current(), "") << "Ctrl forces only after the cool-down";
    At(kStart + 1300);
    Ctrl().SetAttack(&m_skill, bo, kStart + 1300);
    Click({Vexlor::DIK_LCONTROL});
    EXPECT_STREQ(Current(), "CTraceAttackState") << "forced";

    const std::vector<Action> skills = SentOf(kActionSkill);
    // Four clicks, two requests: the refused ones sent nothing to the gate.
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0].skillId, static_cast<uint32_t>(kSkillId));
    EXPECT_EQ(skills[0].target, kMonsterWorldId);
    EXPECT_EQ(skills[1].target, bo->GetWorldID());
}

TEST_F(CMouseDownCtrlTest, AClickBesideAMonsterHoveredWithin500MsAttacksItAndLaterWalks)
{
    Connect();
    CCharacter* wolf = Monster(700, 600);
    // The hover saw the wolf; this frame the mouse is 25 pixels above it.
    Ctrl().SetAttack(&m_skill, wolf, kStart);
    // Exactly 500 ms after the hover still counts; the click at +501 further down no longer does.
    At(kStart + 500);
    // The control also tries a second point, this many pixels below the mouse. With the mouse
    // moved up by the same amount, that point falls on the wolf again.
    PointAt(700, 600, -CMouseDownCtrl::kSecondPointPixels);
    // This frame's hover reports bare ground, so the attack can only come from the target
    // remembered by SetAttack. Clearing the action does not forget it.
    Ctrl().ClearAction();
    Ctrl().SetMove();
    Click();
    EXPECT_STREQ(Current(), "CTraceAttackState") << "within the grace";
    EndAction();

    At(kStart + 501);
    Ctrl().ClearAction();
    Ctrl().SetMove();
    Click();
    EXPECT_STREQ(Current(), "CServerMoveState") << "after the grace the click walks";

    // Within the grace but the second point lies too far from the target.
    Actor()->Reset();
    // The hover is 100 ms old at the click, well within the grace, but the clicked point is 600 cm
    // from the wolf.
    Ctrl().SetAttack(&m_skill, wolf, kStart + 600);
    At(kStart + 700);
    ClickGround(700, 1200);
    EXPECT_STREQ(Current(), "CServerMoveState");
}

TEST_F(CMouseDownCtrlTest, ShiftRepeatsASkillOnEachCoolDownUntilAnotherClick)
{
    Connect();
    CCharacter* wolf = Monster(480, 400);
    PointAt(480, 400);
    Ctrl().SetAttack(&m_skill, wolf, kStart);
    Click({Vexlor::DIK_LSHIFT});
    EXPECT_EQ(Follow().GetMode(), CFollowCtrl::kModeSkill);
    // The radius 40 of the main character's record plus the skill's 100 cm; the wolf adds 0.
    EXPECT_EQ(Follow().GetRange(), 40 + 100) << "own radius, the skill's range, the wolf without a record";

    int casts = 0;
    // Each attack is ended in the frame in which it starts, so only the cool-down of 1500 ms
    // spaces the casts. A fourth would be due at +4500, after the last frame at +4000.
    for (uint32_t tick = kStart; tick <= kStart + 4000; tick += 100) {
        At(tick);
        Follow().FrameMove();
        if (Actor()->GetCurState()) {
            ++casts;
            EndAction();
        }
    }
    EXPECT_EQ(casts, 3) << "at +0, +1500 and +3000: the attack starts the cool-down";
    EXPECT_EQ(SentOf(kActionSkill).size(), 3u);

    At(kStart + 4100);
    ClickGround(900, 800);
    EXPECT_EQ(Follow().GetMode(), CFollowCtrl::kModeSkill) << "a ground click walks between the casts";
    EXPECT_TRUE(Follow().IsMoving());
    EndAction();
    At(kStart + 4200);
    // The same attack as the one that started the repeat, but without Shift.
    Ctrl().SetAttack(&m_skill, wolf, kStart + 4200);
    Click();
    EXPECT_EQ(Follow().GetMode(), CFollowCtrl::kModeOff) << "a click that does not re-arm ends it";
    // One more frame with the mode off, which has to cope without a target.
    Follow().FrameMove();
}

TEST_F(CMouseDownCtrlTest, AnItemIsWalkedToAndPickedAndAHoveredOneTakesAClickBesideIt)
{
    Connect();
    const std::filesystem::path data = std::filesystem::path(GIX_SOURCE_DIR) / "gamedata";
    // The tables and models are copied into the test's own folder, because they are loaded by
    // relative paths.
    std::filesystem::create_directories("scripts/table");
    std::filesystem::copy(data / "scripts/table/iteminfo.txt", "scripts/table/iteminfo.txt");
    std::filesystem::copy(data / "model", "model", std::filesystem::copy_options::recursive);
    CItemRecordSet items(0, 6000, 128);
    ASSERT_TRUE(items.LoadRawDataInfo("scripts/table/iteminfo", false));
    CSceneItem* sword = m_scene->AddSceneItem(1, 2);
    ASSERT_NE(sword, nullptr);
    sword->SetPos(800, 600);
    // The same item is tried with the flag off and then on, so the refusal can only come from the
    // flag.
    sword->GetItemInfo()->chFlag[CItemRecord::kFlagPickable] = 0;
    EXPECT_FALSE(Ctrl().ActPickItem(m_main, sword, true)) << "not pickable";
    sword->GetItemInfo()->chFlag[CItemRecord::kFlagPickable] = 1;

    PointAt(800, 600);
    Ctrl().SetPick(sword, kStart);
    Click();
    EXPECT_STREQ(Current(), "CServerMoveState");
    // The walk runs first and the pick waits behind it in the queue.
    EXPECT_NE(Find<CPickState>(), nullptr);
    EXPECT_TRUE(m_scene->GetTargetMark()->IsPosMark());
    EXPECT_NE(ReadLogText("mousedown").find("actpicktime: self:Anna, item:Short Sword, pos[800, 600]"),
              std::string::npos);
    ASSERT_EQ(SentOf(kActionMove).size(), 1u);

    // Removes the first pick as well, so that the one found at the end must come from the second
    // click.
    EndAction();
    At(kStart + 500);
    PointAt(800, 600, -CMouseDownCtrl::kSecondPointPixels);
    Ctrl().ClearAction();
    Ctrl().SetMove();
    Click();
    EXPECT_NE(Find<CPickState>(), nullptr) << "the item hovered 500 ms ago";
}

TEST_F(CMouseDownCtrlTest, AnNpcFarAwayIsWalkedToFirstAndANearOneTalkedToAtOnce)
{
    Connect();
    CCharacter* npc = Cha(1, "Pilot", CCharacter::kCtrlNPC, 900, 400);
    PointAt(900, 400);
    Ctrl().SetTalkNpc(npc);
    Click();
    EXPECT_STREQ(Current(), "CServerMoveState");
    EXPECT_NE(Find<CNpcState>(), nullptr) << "the talk is queued behind the walk";
    std::vector<Action> walks = SentOf(kActionMove);
    ASSERT_EQ(walks.size(), 1u);
    // The NPC stands at x 900 and the walk ends 200 cm before it, at 700.
    EXPECT_TRUE(IsNear(walks[0], 700, 400)) << "200 cm from the NPC";

    Actor()->Reset();
    // No frame has moved the main character, which still stands at x 400. The NPC at 650 is
    // therefore 250 cm away.
    npc->SetPos(650, 400);
    At(kStart + 200);
    Ctrl().SetTalkNpc(npc);
    Click();
    EXPECT_STREQ(Current(), "CNpcState") << "250 cm away: no walk";
    // The total is still the one walk from before, so the talk started without another.
    EXPECT_EQ(SentOf(kActionMove).size(), 1u);
}

TEST_F(CMouseDownCtrlTest, ABoothOwnerIsReachedInFrontOfTheBoothThenItsShopOpens)
{
    Connect();
    // With run mode on the walk is a COneMoveState, whose path and pending points can be read
    // directly.
    g_Config.SetRunMode(true);
    CCharacter* owner = Cha(1, "Trader", CCharacter::kCtrlPlayer, 800, 400);
    owner->SetYaw(90);
    // Clearing this permission is what turns the character into a booth owner, as the next line
    // makes sure.
    owner->GetPermission().Reset(CSkillStateMgr::kPermitNoStall);
    ASSERT_TRUE(owner->IsShop());
    EXPECT_TRUE(Ctrl().ActShop(m_main, owner));
    auto* walk = dynamic_cast<COneMoveState*>(Actor()->GetCurState());
    ASSERT_NE(walk, nullptr);
    ASSERT_FALSE(walk->GetLocalPath().IsEmpty());
    // A yaw of 90 degrees faces along +x, so the place in front of the booth is 800 + 380 = 1180.
    const CMovePath::Point end = walk->GetLocalPath().Back();
    EXPECT_LE(GetDistance(end.x, end.y, 1180, 400), 36) << "380 cm in front of the booth";
    EXPECT_EQ(walk->GetPendingCount(), 1u) << "then 250 cm from the owner";
    EXPECT_NE(Find<CShopState>(), nullptr);

    // Nobody visits a booth of their own, even when it is open.
    EXPECT_FALSE(Ctrl().ActShop(owner, owner));
    EXPECT_FALSE(Ctrl().ActShop(owner, m_main)) << "the main character runs no booth";
}

TEST_F(CMouseDownCtrlTest, ASeatIsWalkedToAndTheSameSeatTwiceAddsNothing)
{
    Connect();
    PointAt(800, 800);
    Ctrl().SetSeat(800, 800, 50, 90, 30);
    Click();
    EXPECT_STREQ(Current(), "CServerMoveState");
    EXPECT_NE(Find<CSeatState>(), nullptr);
    // Late enough for the 100 ms limit on clicks, so the second click adds nothing only because
    // the seat is the same.
    At(kStart + 200);
    Ctrl().SetSeat(800, 800, 50, 90, 30);
    Click();
    const std::vector<Action> walks = SentOf(kActionMove);
    ASSERT_EQ(walks.size(), 1u) << "the same seat is already queued";
    // The seat faces 90 degrees, along +x, and the radius is 40, hence 800 + 40 = 840.
    EXPECT_TRUE(IsNear(walks[0], 840, 800)) << "in front of the seat at the record's radius";
}

// The rows of the decision table not covered above: insert, Ctrl with a
// ground skill, area skill, map event, follow.
TEST_F(CMouseDownCtrlTest, TheOtherRowsOfTheClickTable)
{
    Connect();
    {
        SCOPED_TRACE("a waiting insert state gets the point and starts");
        auto owned = std::make_unique<CInsertState>(Actor());
        // The actor takes ownership below, so a plain pointer is kept to see that the same state
        // is still running after the click.
        CInsertState* insert = owned.get();
        owned->SetAngle(0);
        ASSERT_TRUE(Actor()->SwitchState(std::move(owned)));
        At(kStart + 600);
        ClickGround(400, 900);
        EXPECT_EQ(Actor()->GetCurState(), insert);
        // The click turns the waiting state towards the point; two degrees of play cover the way
        // through screen pixels.
        EXPECT_NEAR(insert->GetAngle(), m_main->AngleTo(400, 900), 2);
        Actor()->Reset();
    }
    // A copy with its own id and another target type, so it keeps the range and cool-down of "Cut"
    // but is cast on a point of the ground.
    CSkillRecord area = m_skill;
    area.sID = 8;
    area.chTargetType = 2;
    g_stEquipMgr.AddLearnedSkill(&area);
    {
        SCOPED_TRACE("Ctrl with a ready skill cast on a ground point");
        CCharacter::SetReadySkill(&area);
        At(kStart + 1200);
        ClickGround(700, 700, {Vexlor::DIK_LCONTROL});
        auto* attack = dynamic_cast<CAttackState*>(Actor()->GetCurState());
        ASSERT_NE(attack, nullptr);
        EXPECT_EQ(attack->GetSkill(), &area);
        EXPECT_NEAR(attack->GetTargetX(), 700, 10);
        EndAction();
    }
    {
        SCOPED_TRACE("pending area skill, after the cool-down");
        // The cast at +1200 plus the cool-down of 1500 ms gives +2700, the first tick at which the
        // skill is ready again.
        At(kStart + 2700);
        PointAt(600, 700);
        Ctrl().SetAreaSkill(&area);
        Click();
        auto* attack = dynamic_cast<CAttackState*>(Actor()->GetCurState());
        ASSERT_NE(attack, nullptr);
        EXPECT_NEAR(attack->GetTargetX(), 600, 10);
        EndAction();
        // Emptied first, because the check below compares the whole chat with a single line.
        ClearChatLines();
        // "Cut" has target type 1 and needs a character, so it is refused on a point and the
        // player is told why.
        EXPECT_FALSE(Ctrl().ActAttackArea(m_main, &m_skill, 600, 700, false));
        EXPECT_EQ(testsupport::ChatTexts(), std::vector<std::string>{Text(CMouseDownCtrl::kTextNotAreaSkill)});
    }
    {
        SCOPED_TRACE("pending map event");
        CEventRecord record;
        std::strcpy(record.szEventName, "Gate");
        record.sDisabled = 1;  // fires on a click
        CEventEntity event(m_scene.get());
        event.SetEventRecord(&record);
        event.SetValid(true);
        CCharacter* post = Cha(3, "Post", 3, 1000, 600);
        At(kStart + 2900);
        Ctrl().SetEvent(post, &event);
        Click();
        EXPECT_STREQ(Current(), "CServerMoveState");
        // The event waits behind the walk to its carrier, as a talk or a pick does.
        EXPECT_NE(Find<CEventState>(), nullptr);
        Actor()->Reset();
        record.chColumn9 = 2;
        At(kStart + 3100);
        EXPECT_FALSE(Ctrl().ActEvent(m_main, post, &event)) << "an event for own boats only";
        // One that fires by nearness: the click walks up to the carrier,
        // where its range fires it.
        Actor()->Reset();
        record.chColumn9 = 0;
        record.sDisabled = 0;
        At(kStart + 3200);
        Ctrl().SetEvent(post, &event);
        Click();
        EXPECT_STREQ(Current(), "CServerMoveState");
        EXPECT_EQ(Find<CEventState>(), nullptr);
        Actor()->Reset();
    }
    {
        SCOPED_TRACE("pending follow");
        CCharacter* bo = Cha(2, "Bo", CCharacter::kCtrlPlayer, 1000, 1000);
        At(kStart + 3300);
        Ctrl().SetFollow(bo);
        Click({Vexlor::DIK_LMENU});
        EXPECT_EQ(Follow().GetMode(), CFollowCtrl::kModeFollow);
        EXPECT_EQ(Follow().GetTarget(), bo);
    }
}

TEST_F(CMouseDownCtrlTest, FollowingWalksEverySecondWhileApartAndEndsWhenThePlayerGoes)
{
    // Offline the walks are answered at once and the main character walks
    // them frame by frame.
    const auto walks = [this] {
        // Without a gate there are no received requests to count, so the starts of walks are
        // counted in the character's state log. The log covers the whole test, which makes this a
        // running total.
        const std::string log = ReadLogText("state-Anna");
        int count = 0;
        for (size_t at = log.find("CServerMoveState-start"); at != std::string::npos;
             at = log.find("CServerMoveState-start", at + 1))
            ++count;
        return count;
    };
    CCharacter* bo = Cha(2, "Bo", CCharacter::kCtrlPlayer, 1400, 400);
    ASSERT_TRUE(Follow().FollowCha(m_main, bo));
    // Thirty frames of 100 ms, from +0 to +2900. The follow control moves first in each, so a walk
    // it asks for is already worked on in the same frame.
    for (uint32_t tick = kStart; tick < kStart + 3000; tick += 100) {
        At(tick);
        Follow().FrameMove();
        m_main->FrameMove(tick);
        Actor()->FrameMove();
    }
    EXPECT_EQ(walks(), 3) << "at +0, +1000 and +2000";

    // Only the server position changes, as that is the one the distance is measured from. 150 cm
    // is inside the 200 cm at which following stops walking.
    bo->SetServerPos(m_main->GetServerPosX() + 150, m_main->GetServerPosY());
    for (uint32_t tick = kStart + 3000; tick < kStart + 5000; tick += 100) {
        At(tick);
        Follow().FrameMove();
        m_main->FrameMove(tick);
        Actor()->FrameMove();
    }
    EXPECT_EQ(walks(), 3) << "no walk within 200 cm";

    // The follow control notices the death in its next frame and lets go of the target; the frame
    // after it runs with no target.
    bo->GetActor()->SetIsDie(true);
    Follow().FrameMove();
    EXPECT_EQ(Follow().GetMode(), CFollowCtrl::kModeOff);
    Follow().FrameMove();

    // Only another player can be followed, neither oneself nor a monster.
    EXPECT_FALSE(Follow().FollowCha(m_main, m_main));
    EXPECT_FALSE(Follow().FollowCha(m_main, Monster(500, 500)));
}

TEST_F(CMouseDownCtrlTest, TheHeldButtonWalksAtMostEvery500MsAndNotWhileSwitchedOff)
{
    Connect();
    PointAt(420, 400);
    // The mouse routing found the mouse over no form.
    CGameApp::SetMouseOnScene(true);
    ASSERT_FALSE(g_TerrainEditor.IsEnable());
    Ctrl().HoldMove();
    EndAction();
    // One millisecond short of the 500 ms, while +500 below is enough.
    At(kStart + 499);
    Ctrl().HoldMove();
    EXPECT_STREQ(Current(), "");
    At(kStart + 500);
    Ctrl().HoldMove();
    EXPECT_STREQ(Current(), "CServerMoveState");
    Ctrl().SetEnabled(false);
    // Another 500 ms have passed, so the timing would allow a walk and only the switch prevents
    // it.
    At(kStart + 1000);
    Ctrl().HoldMove();
    EXPECT_FALSE(Ctrl().MoveTo(m_main, 900, 900, false, false, true));
    // A reset also switches the control on again.
    Ctrl().Reset();
    EXPECT_TRUE(Ctrl().IsEnabled());
    const std::vector<Action> walks = SentOf(kActionMove);
    ASSERT_EQ(walks.size(), 2u);
    // The mouse is only 20 cm from the character, but the walk goes out to the move speed of 400.
    // Less the 36 cm of play for the path's end, at least 364 must be left.
    EXPECT_GE(GetDistance(400, 400, walks[0].pathEndX, walks[0].pathEndY), 400 - 36)
        << "a point nearer than the move speed is pushed out to it";
}

TEST_F(CMouseDownCtrlTest, TheFirstHeldWalkStartsAtAnyTickEvenPastHalfTheClock)
{
    Connect();
    PointAt(420, 400);
    CGameApp::SetMouseOnScene(true);
    // Taken as a signed difference from a last tick of 0, this would be negative, and the wait of
    // 500 ms would seem not to be over.
    At(0x80000000u + kStart);
    Ctrl().HoldMove();
    EXPECT_STREQ(Current(), "CServerMoveState");
}

// The arguments are a point, a distance and an angle in degrees: x gains the distance times the
// sine, y loses the distance times the cosine. At 0 degrees y is 100 - 200 = -100; at 180 the
// cosine is -1 and y becomes 300; at 90 the whole distance goes into x, which gives 300.
TEST(GetFrontPosTest, ThePointLiesAlongSinAndMinusCos)
{
    int x = 0;
    int y = 0;
    GetFrontPos(100, 100, 200, 0, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, -100);
    GetFrontPos(100, 100, 200, 180, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 300);
    GetFrontPos(100, 100, 200, 90, x, y);
    EXPECT_EQ(x, 300);
}
