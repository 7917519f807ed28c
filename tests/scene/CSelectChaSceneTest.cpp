// The character selection scene as the program enters it: its scene script
// after a login, the characters of a login reply on their places, the
// buttons, the mouse and keys, the notices after loading, its stage and
// labels, and a look at it in a real window.
#include "LoginSceneFixture.h"

#include "app/CCameraCtrl.h"
#include "base/LG.h"
#include "engine/VLDrawRecorder.h"
#include "engine/VLRender.h"
#include "engine/lwPrimitive.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionRequests.h"
#include "net/NetIF.h"
#include "net/NetChaList.h"
#include "scene/CSelectChaScene.h"
#include "support/Pictures.h"
#include "support/GateLink.h"
#include "support/Xvfb.h"
#include "tools/gate/Gate.h"
#include "ui/CDoublePwdMgr.h"
#include "world/CCharacter.h"
#include "world/CSceneObj.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Vexlor::g_Render;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

namespace {

// Type ids handed to the list entries. Characters of types 1 and 201 can be placed; type 999 has
// no record, so placing it makes SetChaList fail.
constexpr int kDeckhand = 1;
constexpr int kKeeper = 201;
constexpr int kNoSuchType = 999;
// Red, green and blue of a character that is dimmed because another one stands out.
constexpr uint8_t kDim[3] = {129, 121, 114};
// This environment variable carries the screenshot's path. When it is set, the drawing test also
// insists on a video driver other than the dummy one.
constexpr const char* kShotVariable = "GIX_SELECT_SHOT";

// The defaulted comparison goes channel by channel, so a test can compare a whole colour with one
// EXPECT_EQ.
struct Colour {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

Colour ColourOf(const CCharacter* cha)
{
    Colour c;
    cha->GetColor(&c.r, &c.g, &c.b);
    return c;
}

class SelectChaSceneTest : public AccountSceneFixture {
protected:

    // The program started and the selection scene's script run, as the
    // login reply does; the loading screen is left running.
    CSelectChaScene* Enter(bool doublePwd)
    {
        // A null result covers both a program that did not start and a script that left no
        // selection scene, so callers assert on the returned pointer before using it.
        if (!StartProgram())
            return nullptr;
        // Set after the start and before the script, so whatever the scene reads while it is built
        // already sees the wanted value.
        g_Config.m_bDoublePwd = doublePwd ? 1 : 0;
        CGameApp::LoadSceneScript(2);
        return CSelectChaScene::GetCurrScene();
    }

    // The program's link to the gate, up once the challenge has come.
    static void Connect(gixgate::Gate& gate)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and fails later at its first wait for a packet.
        ASSERT_TRUE(CS_Connect("127.0.0.1", gate.Port(), 5000));
        ASSERT_TRUE(testsupport::PumpLinkUntil([] {
            return g_pNetIF->GetConnectState() == Connection::kConnected;
        }));
    }

    // The loading screen ends, so LoadingCall runs.
    static void EndLoading()
    {
        EndLoadingScreen();
    }

    // Frames of the application's step and drawing; the last one recorded.
    static std::vector<VLDrawCall> RunFrames(int frames)
    {
        // The tick is static, so it goes on rising over the calls and tests of one process and
        // time does not jump back. The first frame ever run gets 1033, the next 1066.
        static uint32_t tick = 1000;
        for (int i = 0; i < frames; ++i) {
            // Recording is switched on for the last frame only, so the earlier frames can settle
            // the scene without adding their calls. For three frames the recorder is off, off, on.
            g_Render.GetRecorder().Enable(i == frames - 1);
            tick += 33;
            CGameApp::SetCurTick(tick);
            // The qualified names call the VLGameApp versions directly, without virtual dispatch
            // to an override in the application's class.
            g_pGameApp->Vexlor::VLGameApp::FrameMove(tick);
            g_pGameApp->Vexlor::VLGameApp::Render();
        }
        // The calls are copied before the recorder is switched off, so the returned list does not
        // depend on what the recorder does with its own afterwards.
        std::vector<VLDrawCall> calls = g_Render.GetRecorder().GetCalls();
        g_Render.GetRecorder().Enable(false);
        return calls;
    }

    // The mouse over the middle of the character's body.
    static void PointAt(const CCharacter* cha)
    {
        // The point lies 0.9 above the character's position, since the position itself is at the
        // feet and a ray there could miss the body. The tests here draw at least one frame first,
        // so the projection works with the scene's camera.
        const D3DXVECTOR3& pos = cha->GetPos();
        int x = 0, y = 0;
        ASSERT_TRUE(g_Render.WorldToScreen(pos.x, pos.y, pos.z + 0.9f, &x, &y));
        g_pGameApp->SetMouseXY(x, y);
    }

    // Null when the form is missing from the scene's template, when it has no control of that
    // name, or when the control is not a text button: dynamic_cast passes a null on as null.
    static GUI::CTextButton* Button(CSelectChaScene* scene, const char* name)
    {
        GUI::CForm* form = GUI::CFormMgr::I().FindInTemplete("frmSelect", scene->GetSceneDesc().nUITemplete);
        return form ? dynamic_cast<GUI::CTextButton*>(form->Find(name)) : nullptr;
    }

    static void Click(CSelectChaScene* scene, const char* name)
    {
        ClickFormButton(GUI::CFormMgr::I().FindInTemplete("frmSelect", scene->GetSceneDesc().nUITemplete), name);
    }
};

} // namespace

TEST_F(SelectChaSceneTest, TheScriptBuildsTheSceneWithItsStageCameraAndButtonRow)
{
    CSelectChaScene* scene = Enter(true);
    ASSERT_NE(scene, nullptr);
    const SceneDesc& desc = scene->GetSceneDesc();
    EXPECT_EQ(desc.nType, 2);
    EXPECT_EQ(desc.nUITemplete, 2);
    EXPECT_TRUE(desc.strMapName.empty());
    EXPECT_EQ(scene->GetChaCnt(), 4);
    EXPECT_EQ(scene->GetSceneObjCnt(), 4);
    EXPECT_EQ(scene->GetSceneItemCnt(), 4);
    EXPECT_EQ(scene->GetEffectCnt(), 40);
    EXPECT_NE(ReadLog("scene memory").find("CSelectChaScene Create\n"), std::string::npos);

    CSceneObj* backdrop = scene->GetBackdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->GetTypeID(), CSelectChaScene::kBackdropType);
    EXPECT_EQ(backdrop->GetYaw(), 180);
    // Each part of the backdrop must have states 3 and 4 at 0; the trace names the part's id if
    // one differs.
    for (int i = 0; i < backdrop->GetPrimitiveNum(); ++i) {
        SCOPED_TRACE(backdrop->GetPrimitiveID(i));
        EXPECT_EQ(backdrop->GetPrimitive(i)->GetState(3), 0);
        EXPECT_EQ(backdrop->GetPrimitive(i)->GetState(4), 0);
    }
    // Expected animation per part: its id, the kind of control, the key that both ends of the
    // range must hold, and the play type. Mask and velocity are the same for the three, so they
    // are checked as constants in the loop.
    const struct {
        int id;
        int kind;
        int key;
        int playType;
    } kPlays[] = {{0, 1, -1, 1}, {4, 1, -1, 1}, {26, 3, 0, 2}};
    for (const auto& play : kPlays) {
        // FindPrimitive turns the part's id into the index that GetPrimitive wants; the two need
        // not be equal.
        SCOPED_TRACE(play.id);
        const Vexlor::lwAnimCtrlPlay* got =
            backdrop->GetPrimitive(backdrop->FindPrimitive(play.id))->GetAnimCtrlPlay(play.kind);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->keys[0], play.key);
        EXPECT_EQ(got->keys[1], play.key);
        EXPECT_EQ(got->mask, 47u);
        EXPECT_EQ(got->playType, play.playType);
        EXPECT_FLOAT_EQ(got->velocity, 0.5f);
    }
    // The place marks exist from the start but stay hidden until a character on their place is
    // selected.
    for (int slot = 0; slot < CSelectChaScene::kSlotCount; ++slot) {
        ASSERT_NE(scene->GetSlotMark(slot), nullptr);
        EXPECT_EQ(scene->GetSlotMark(slot)->GetState(Vexlor::lwPrimitive::kStateVisible), 0);
    }
    // The scene sets its own view. The far plane of 2000 lasts only while the scene is active;
    // _Clear puts it back to 1000, as a later test checks.
    EXPECT_FLOAT_EQ(g_Render.GetWorldViewAspect(), 1.33f);
    EXPECT_FLOAT_EQ(g_Render.GetFarPlane(), 2000.0f);
    EXPECT_TRUE(g_pGameApp->IsCameraFollow());
    // Starts as true so the check fails if the device writes nothing into it.
    bool light1 = true;
    g_Render.GetDevice()->GetLightEnable(1, &light1);
    EXPECT_FALSE(light1);

    GUI::CForm* row = GUI::CFormMgr::I().FindInTemplete("frmSelect", 2);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->GetIsShow());
    // The row is centred on a 1024 by 768 screen and ends 20 pixels above the bottom. A row 400
    // wide and 60 high would stand at x = 312 and y = 688.
    EXPECT_EQ(row->GetX(), (1024 - row->GetWidth()) / 2);
    EXPECT_EQ(row->GetY(), 768 - row->GetHeight() - 20);
    EXPECT_EQ(Button(scene, "btnCreate")->GetFlashCycle(), 1000);
    // -1 stands for no selection.
    EXPECT_EQ(scene->GetSelectSlot(), -1);
}

TEST_F(SelectChaSceneTest, SetChaListPlacesAtMostThreeCharactersDimmingAllButTheFirst)
{
    CSelectChaScene* scene = Enter(true);
    ASSERT_NE(scene, nullptr);
    // Four entries for three places. The call still succeeds: surplus entries are passed over and
    // are no error, unlike a type without a record.
    const NetChaListEntry list[] = {ListEntry("Anna", kDeckhand, 3), ListEntry("Bo", kKeeper, 12),
                                    ListEntry("Cid", kDeckhand, 40), ListEntry("Dee", kKeeper, 1)};
    ASSERT_TRUE(scene->SetChaList(list, 4));
    // Position and yaw belong to the place, not to the character, so the three arrays are indexed
    // by slot.
    const int x[] = {2164, 2410, 2614};
    const int y[] = {1657, 1389, 1579};
    const int yaw[] = {140, 180, 220};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const stSelectChaSlot& slot = scene->GetSlot(i);
        ASSERT_NE(slot.pCha, nullptr);
        EXPECT_STREQ(slot.pCha->GetName(), list[i].strName.c_str());
        EXPECT_EQ(slot.pCha->GetCurX(), x[i]);
        EXPECT_EQ(slot.pCha->GetCurY(), y[i]);
        EXPECT_EQ(slot.pCha->GetYaw(), yaw[i]);
        EXPECT_EQ(slot.nLevel, list[i].sLevel);
        EXPECT_EQ(slot.strJob, "Sailor");
        EXPECT_EQ(slot.nSlot, i);
        // The label has no position until a frame has been drawn with the loading screen gone; -1
        // says so.
        EXPECT_EQ(slot.nLabelX, -1);
        EXPECT_TRUE(scene->IsSlotUsed(i));
        // The first character keeps its own colour although nothing is selected yet, so an
        // undimmed character is no proof of a selection.
        if (i > 0)
            EXPECT_EQ(ColourOf(slot.pCha), (Colour{kDim[0], kDim[1], kDim[2]}));
        else
            EXPECT_NE(ColourOf(slot.pCha), (Colour{kDim[0], kDim[1], kDim[2]}));
    }
    EXPECT_EQ(scene->GetChaCount(), 3);
    EXPECT_EQ(scene->SearchByName("Dee"), nullptr) << "a fourth character is not shown";
    EXPECT_EQ(scene->GetSelectSlot(), -1);
}

TEST_F(SelectChaSceneTest, ATypeWithoutRecordStopsTheListAndKeepsTheEarlierCharacters)
{
    CSelectChaScene* scene = Enter(true);
    ASSERT_NE(scene, nullptr);
    // The bad entry stands in the middle: Anna before it stays, and Cid after it is not placed
    // although its type is good. The count of 1 below shows that the list is neither undone nor
    // continued.
    const NetChaListEntry list[] = {ListEntry("Anna", kDeckhand), ListEntry("Ghost", kNoSuchType), ListEntry("Cid", kKeeper)};
    EXPECT_FALSE(scene->SetChaList(list, 3));
    EXPECT_NE(scene->GetSlot(0).pCha, nullptr);
    EXPECT_EQ(scene->GetSlot(1).pCha, nullptr);
    EXPECT_EQ(scene->GetSlot(2).pCha, nullptr);
    EXPECT_EQ(scene->GetChaCount(), 1);
    EXPECT_EQ(scene->GetSelectSlot(), -1);
    // A null list counts as empty even with a count of 3. It succeeds and does not clear the
    // places, so Anna is still there.
    EXPECT_TRUE(scene->SetChaList(nullptr, 3)) << "an empty list places nothing";
    EXPECT_EQ(scene->GetChaCount(), 1);
}

TEST_F(SelectChaSceneTest, TheButtonsFollowThePlacesTheSelectionAndTheSecondPassword)
{
    // The rows follow three rules. Create needs a free place and a second password, so 2
    // characters with one give true, while 3 with one or 1 without give false. Delete and enter
    // need a selection and nothing else. Alter depends on the second password alone.
    const struct {
        int characters;
        bool select;
        bool doublePwd;
        bool create, del, yes, alter;
    } kCases[] = {
        {0, false, true, true, false, false, true},   {2, false, true, true, false, false, true},
        {2, true, true, true, true, true, true},       {3, true, true, false, true, true, true},
        {3, false, true, false, false, false, true},   {1, false, false, false, false, false, false},
        {1, true, false, false, true, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.characters << " characters, selected " << c.select << ", second password "
                                        << c.doublePwd);
        // Each case enters the scene anew, so no character or selection of the row before is
        // carried over.
        CSelectChaScene* scene = Enter(c.doublePwd);
        ASSERT_NE(scene, nullptr);
        const NetChaListEntry list[] = {ListEntry("Anna", kDeckhand), ListEntry("Bo", kKeeper), ListEntry("Cid", kDeckhand)};
        ASSERT_TRUE(scene->SetChaList(list, c.characters));
        RunFrames(1);
        // The selection goes through the mouse as a player's would, so the buttons must be updated
        // by the click itself.
        if (c.select) {
            PointAt(scene->GetSlot(0).pCha);
            ASSERT_TRUE(scene->MouseDown(0));
        }
        EXPECT_EQ(Button(scene, "btnCreate")->GetIsEnabled(), c.create);
        EXPECT_EQ(Button(scene, "btnDel")->GetIsEnabled(), c.del);
        EXPECT_EQ(Button(scene, "btnYes")->GetIsEnabled(), c.yes);
        EXPECT_EQ(Button(scene, "btnAlter")->GetIsEnabled(), c.alter);
    }
}

TEST_F(SelectChaSceneTest, AClickSelectsPlaysThePosesAndSwapsTheColours)
{
    CSelectChaScene* scene = Enter(true);
    ASSERT_NE(scene, nullptr);
    const NetChaListEntry list[] = {ListEntry("Anna", kDeckhand), ListEntry("Bo", kKeeper)};
    ASSERT_TRUE(scene->SetChaList(list, 2));
    RunFrames(1);
    CCharacter* anna = scene->GetSlot(0).pCha;
    CCharacter* bo = scene->GetSlot(1).pCha;
    // Taken before any click, while the first place is still undimmed, so this is the character's
    // own colour and can be compared after it has been dimmed and restored.
    const Colour annaOwn = ColourOf(anna);

    PointAt(anna);
    ASSERT_TRUE(scene->MouseDown(0));
    EXPECT_EQ(scene->GetSelectSlot(), 0);
    // Pose 2 belongs to the selected character; losing the selection brings pose 1.
    EXPECT_EQ(anna->GetCurPose(), 2);

    PointAt(bo);
    ASSERT_TRUE(scene->MouseDown(0));
    EXPECT_EQ(scene->GetSelectSlot(), 1);
    EXPECT_EQ(anna->GetCurPose(), 1);
    EXPECT_EQ(ColourOf(anna), (Colour{kDim[0], kDim[1], kDim[2]}));
    EXPECT_EQ(bo->GetCurPose(), 2);
    EXPECT_NE(ColourOf(bo), (Colour{kDim[0], kDim[1], kDim[2]})) << "the selected character shows its own colour";

    // Going back to Anna must give exactly the colour saved at the start, so dimming may not lose
    // the original.
    PointAt(anna);
    ASSERT_TRUE(scene->MouseDown(0));
    EXPECT_EQ(ColourOf(anna), annaOwn);

    // Empty space selects nothing; a second-password form swallows clicks.
    g_pGameApp->SetMouseXY(2, 2);
    EXPECT_FALSE(scene->MouseDown(0));
    // A miss keeps the earlier selection instead of clearing it.
    EXPECT_EQ(scene->GetSelectSlot(), 0);
    // With the input form open, a click right on Bo is refused, so the character chosen for the
    // pending password cannot change under the form.
    g_stDoublePwdMgr.ShowInputForm();
    PointAt(bo);
    EXPECT_FALSE(scene->MouseDown(0));
    EXPECT_EQ(scene->GetSelectSlot(), 0);
}

TEST_F(SelectChaSceneTest, ADoubleClickBeginsPlayOnlyOnACharacter)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    CSelectChaScene* scene = Enter(true);
    ASSERT_NE(scene, nullptr);
    Connect(gate);
    const NetChaListEntry list[] = {ListEntry("Anna", kDeckhand), ListEntry("Bo", kKeeper)};
    ASSERT_TRUE(scene->SetChaList(list, 2));
    RunFrames(1);
    // The corner point hits no character. The double click is still reported as handled, but
    // neither it nor the direct SendBeginPlay may send anything while the selection is -1.
    g_pGameApp->SetMouseXY(2, 2);
    EXPECT_TRUE(scene->MouseDoubleClick(0));
    scene->SendBeginPlay();
    PointAt(scene->GetSlot(1).pCha);
    EXPECT_TRUE(scene->MouseDoubleClick(0));
    // The first 433 the gate reads is the one of the double click on Bo.
    std::optional<gixgate::GatePacket> packet = gate.WaitForCommand(433);
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->String(), "Bo");
    // A second 433 would mean that one of the two earlier calls had sent a request after all; the
    // short wait gives it time to arrive.
    EXPECT_FALSE(gate.WaitForCommand(433, 200)) << "nothing was sent without a selection";
    EXPECT_NE(ReadLog("select").find("Client Send:Bo,"), std::string::npos);
}

TEST_F(SelectChaSceneTest, TheArrowsTurnTheSelectedCharacterAndItsLabelStays)
{
    CSelectChaScene* scene = Enter(true);
    ASSERT_NE(scene, nullptr);
    const NetChaListEntry list[] = {ListEntry("Anna", kDeckhand, 3, "Sailor"), ListEntry("Bo", kKeeper)};
    ASSERT_TRUE(scene->SetChaList(list, 2));
    EndLoading();
    RunFrames(1);
    // This is a reference, so it shows the slot's live values. The label's position is therefore
    // copied into two integers to compare with later.
    const stSelectChaSlot& slot = scene->GetSlot(0);
    ASSERT_NE(slot.nLabelX, -1);
    const int labelX = slot.nLabelX;
    const int labelY = slot.nLabelY;

    // Key 37 adds 15 degrees to the slot's yaw and key 39 takes 15 away. Without a selection the
    // key changes nothing, so place 0 keeps its starting 140.
    scene->OnKeyDown(37);
    EXPECT_EQ(scene->GetSlotYaw(0), 140) << "nothing is selected";
    PointAt(slot.pCha);
    ASSERT_TRUE(scene->MouseDown(0));
    scene->OnKeyDown(37);
    EXPECT_EQ(scene->GetSlotYaw(0), 155);
    // The calls of this frame are kept and searched for the label at the end of the test.
    const std::vector<VLDrawCall> calls = RunFrames(1);
    EXPECT_EQ(slot.pCha->GetYaw(), 155) << "the turn is applied when the character is drawn";
    // With the press above this makes 24 turns of 15 degrees, a full 360. The yaw wraps: 155 + 23
    // * 15 = 500, and 500 - 360 = 140.
    for (int i = 0; i < 23; ++i)
        scene->OnKeyDown(37);
    EXPECT_EQ(scene->GetSlotYaw(0), 140);
    scene->OnKeyDown(39);
    EXPECT_EQ(scene->GetSlotYaw(0), 125);
    RunFrames(1);
    // The label was placed once, before the turns, and must not follow the body as it rotates.
    EXPECT_EQ(slot.nLabelX, labelX);
    EXPECT_EQ(slot.nLabelY, labelY);

    // "Lv3 Sailor" is the longer line: the name gets three spaces in front.
    bool label = false;
    // Either line of the label is enough. The indent is half the difference in length: "Lv3
    // Sailor" has 10 characters and "Anna" 4, so (10 - 4) / 2 = 3 spaces.
    for (const VLDrawCall& call : calls)
        label = label || call.text.find("   Anna") != std::string::npos ||
                call.text.find("Lv3 Sailor") != std::string::npos;
    EXPECT_TRUE(label);
}

TEST_F(SelectChaSceneTest, TheSelectedCharacterIsLitAndMarkedAndTheStageDrawsInFog)
{
    CSelectChaScene* scene = Enter(true);
    ASSERT_NE(scene, nullptr);
    const NetChaListEntry list[] = {ListEntry("Anna", kDeckhand), ListEntry("Bo", kKeeper)};
    ASSERT_TRUE(scene->SetChaList(list, 2));
    EndLoading();
    RunFrames(1);
    // The second place is chosen because the first character is undimmed by default; light and
    // mark on place 1 can only come from the click.
    PointAt(scene->GetSlot(1).pCha);
    ASSERT_TRUE(scene->MouseDown(0));
    const std::vector<VLDrawCall> calls = RunFrames(1);
    EXPECT_EQ(scene->GetSlotMark(1)->GetState(Vexlor::lwPrimitive::kStateVisible), 1);
    EXPECT_EQ(scene->GetSlotMark(0)->GetState(Vexlor::lwPrimitive::kStateVisible), 0);
    int stage = 0;
    // Every model call that is not from the stage's file counts as a character's part. Both counts
    // must end above zero: the selected character is drawn with lighting, the other without.
    int litCharacters = 0;
    int darkCharacters = 0;
    for (const VLDrawCall& call : calls) {
        if (call.kind != VLDrawKind::Model)
            continue;
        if (call.world.file == "selectcha.lmo") {
            ++stage;
            EXPECT_EQ(call.world.fogEnable, 1u);
            EXPECT_EQ(call.world.fogColor, 0xFFFF680Du);
            EXPECT_EQ(call.world.lighting, 0u);
        } else {
            (call.world.lighting ? litCharacters : darkCharacters) += 1;
        }
    }
    EXPECT_EQ(stage, 7) << "six parts and the mark of the selected place";
    EXPECT_GT(litCharacters, 0);
    EXPECT_GT(darkCharacters, 0);
    // Starts as 1, so the check fails if the fog state cannot be read.
    uint32_t fog = 1;
    g_Render.GetDevice()->GetRenderState(D3DRS_FOGENABLE, &fog);
    EXPECT_EQ(fog, 0u) << "fog is off after the scene";
}

TEST_F(SelectChaSceneTest, LoadingShowsTheCreateFormTheWelcomeOrTheCreatedNoticeOnce)
{
    CSelectChaScene* scene = Enter(false);
    ASSERT_NE(scene, nullptr);
    EndLoading();
    EXPECT_EQ(g_stDoublePwdMgr.GetShownForm(), GUI::CDoublePwdMgr::kCreateForm);
    GUI::CForm* welcome = GUI::CFormMgr::I().Find("frmWelcomeNotice");
    GUI::CForm* created = GUI::CFormMgr::I().Find("frmCreateOKNotice");
    ASSERT_NE(welcome, nullptr);
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(welcome->GetIsShow()) << "without a second password only the create form shows";

    // The setting is changed while the scene stands and LoadingCall is run by hand, so the call
    // must decide from the current value and not from one kept at creation.
    g_Config.m_bDoublePwd = 1;
    scene->LoadingCall();
    EXPECT_TRUE(welcome->GetIsShow());
    ClickFormButton(welcome, "btnYes");
    EXPECT_FALSE(welcome->GetIsShow());

    // Zero-initialised, so apart from the type the new character has an empty look.
    stNetChangeChaPart look{};
    look.sTypeID = kDeckhand;
    // The first free place takes the new character and it becomes the selected one without a
    // click.
    ASSERT_TRUE(scene->AddNewCha("Neo", 1, look));
    EXPECT_EQ(scene->GetSelectSlot(), 0);
    EXPECT_EQ(scene->GetSlot(0).nLevel, 1);
    EXPECT_EQ(scene->GetSlot(0).strJob, Text(385));
    scene->LoadingCall();
    EXPECT_TRUE(created->GetIsShow());
    ClickFormButton(created, "btnYes");
    EXPECT_FALSE(created->GetIsShow());
    // The notice is used up by its first showing; running LoadingCall again must not bring it
    // back.
    scene->LoadingCall();
    EXPECT_FALSE(created->GetIsShow()) << "shown once";

    look.sTypeID = kKeeper;
    ASSERT_TRUE(scene->AddNewCha("Two", 1, look));
    // Neo was selected until now; adding another character dims it as a click elsewhere would.
    EXPECT_EQ(ColourOf(scene->GetSlot(0).pCha), (Colour{kDim[0], kDim[1], kDim[2]}));
    scene->LoadingCall();
    EXPECT_FALSE(created->GetIsShow()) << "not after a second character";
    // Neo, Two and Three fill the three places, so the next call fails and must leave no trace of
    // its name.
    ASSERT_TRUE(scene->AddNewCha("Three", 1, look));
    EXPECT_FALSE(scene->AddNewCha("Four", 1, look)) << "no place is free";
    EXPECT_EQ(scene->SearchByName("Four"), nullptr);
}

TEST_F(SelectChaSceneTest, TheButtonsMakeTheirRequestsWithTheChosenCharacter)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    CSelectChaScene* scene = Enter(true);
    ASSERT_NE(scene, nullptr);
    Connect(gate);
    const NetChaListEntry list[] = {ListEntry("Anna", kDeckhand), ListEntry("Bo", kKeeper)};
    ASSERT_TRUE(scene->SetChaList(list, 2));
    RunFrames(1);
    // Bo stands second, so his name in the requests proves that they use the selection and not the
    // first entry.
    PointAt(scene->GetSlot(1).pCha);
    ASSERT_TRUE(scene->MouseDown(0));

    Click(scene, "btnYes");
    std::optional<gixgate::GatePacket> packet = gate.WaitForCommand(433);
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->String(), "Bo");
    EXPECT_TRUE(GUI::CFormMgr::I().Find("frmConnect")->GetIsShow());
    // Entering play put up the connecting form; it is taken down before the next button is tried.
    g_pGameApp->ShowConnecting(false);

    // With a second password set, the button only opens the input form in delete mode. The test
    // then calls SendDelCha itself, as a stand for the confirmed form.
    Click(scene, "btnDel");
    EXPECT_EQ(g_stDoublePwdMgr.GetMode(), GUI::CDoublePwdMgr::kModeDelCha);
    EXPECT_EQ(g_stDoublePwdMgr.GetShownForm(), GUI::CDoublePwdMgr::kInputForm);
    scene->SendDelCha("E10ADC3949BA59ABBE56E057F20F883E");
    packet = gate.WaitForCommand(436);
    ASSERT_TRUE(packet);
    // Each String call reads the next field of the packet, so the order of these two checks is the
    // order on the wire: the name, then the password value.
    EXPECT_EQ(packet->String(), "Bo");
    EXPECT_EQ(packet->String(), "E10ADC3949BA59ABBE56E057F20F883E");
    // The password value goes to the gate only; none of these four logs may contain it.
    for (const char* channel : {"select", "error", "gui", "protocol"})
        EXPECT_EQ(ReadLog(channel).find("E10ADC3949BA59ABBE56E057F20F883E"), std::string::npos) << channel;
    // Called by hand in place of the gate's answer. It empties the selected place and resets the
    // selection to -1, which frees a place and keeps the create button enabled.
    scene->OnChaDeleted();
    EXPECT_EQ(scene->GetSlot(1).pCha, nullptr);
    EXPECT_FALSE(scene->IsSlotUsed(1));
    EXPECT_EQ(scene->GetSelectSlot(), -1);
    EXPECT_EQ(scene->SearchByName("Bo"), nullptr);
    EXPECT_TRUE(Button(scene, "btnCreate")->GetIsEnabled());

    Click(scene, "btnAlter");
    EXPECT_EQ(g_stDoublePwdMgr.GetShownForm(), GUI::CDoublePwdMgr::kAlterForm);

    Click(scene, "btnNo");
    EXPECT_TRUE(gate.WaitForCommand(432));
    EXPECT_TRUE(gate.WaitForSessionEnd()) << "the link is let go";
    // The selection scene has been destroyed by now, as its log line shows, so the scene pointer
    // must not be used any more; these checks go through the login scene and the log.
    EXPECT_NE(Scene(), nullptr) << "back on the login scene";
    EXPECT_NE(ReadLog("scene memory").find("CSelectChaScene Destroy\n"), std::string::npos);
}

TEST_F(SelectChaSceneTest, WithoutSecondPasswordDeleteAsksNothingAndErrorsShowTheirText)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    CSelectChaScene* scene = Enter(false);
    ASSERT_NE(scene, nullptr);
    Connect(gate);
    const NetChaListEntry list[] = {ListEntry("Anna", kDeckhand)};
    ASSERT_TRUE(scene->SetChaList(list, 1));
    Click(scene, "btnDel");
    EXPECT_EQ(g_stDoublePwdMgr.GetShownForm(), GUI::CDoublePwdMgr::kNoForm);
    // SendDelCha checks for a selection itself: even when called directly it sends no 436 while
    // none is chosen.
    scene->SendDelCha("E10ADC3949BA59ABBE56E057F20F883E");
    EXPECT_FALSE(gate.WaitForCommand(436, 200)) << "nothing is selected";

    // An error is reported twice, as a message box for the player and as a log line with the
    // request's name and the code.
    scene->ShowError(0, "NetBeginPlay");
    EXPECT_NE(TakeMsgBox(), "");
    EXPECT_NE(ReadLog("error").find("NetBeginPlay Error, Code:0, Info: "), std::string::npos);
}

TEST_F(SelectChaSceneTest, LeavingAndComingBackKeepsTheStageAndTheLights)
{
    CSelectChaScene* scene = Enter(true);
    ASSERT_NE(scene, nullptr);
    CSceneObj* backdrop = scene->GetBackdrop();
    // Leaving and entering run on the same scene object, so what _Clear does not release is still
    // there when _Init runs.
    ASSERT_TRUE(scene->_Clear());
    EXPECT_FLOAT_EQ(g_Render.GetFarPlane(), 1000.0f);
    EXPECT_FALSE(GUI::CFormMgr::I().FindInTemplete("frmSelect", 2)->GetIsShow());
    ASSERT_TRUE(scene->_Init());
    EXPECT_EQ(scene->GetBackdrop(), backdrop);
    int objects = 0;
    // Counting valid objects catches a second backdrop that GetBackdrop alone would not show.
    for (int i = 0; i < scene->GetSceneObjCnt(); ++i)
        objects += scene->GetSceneObj(i)->IsValid() ? 1 : 0;
    EXPECT_EQ(objects, 1) << "the backdrop is made once";
}

// Run on a private X server by the test below: two characters of a login
// reply, one clicked, and the window's screenshot.
TEST_F(SelectChaSceneTest, TheSceneDrawsTheStageTheCharactersAndTheirLabels)
{
    CSelectChaScene* scene = Enter(true);
    ASSERT_NE(scene, nullptr);
    const NetChaListEntry list[] = {ListEntry("Anna", kDeckhand, 3), ListEntry("Bo", kKeeper, 12)};
    ASSERT_TRUE(scene->SetChaList(list, 2));
    EndLoading();
    RunFrames(2);
    PointAt(scene->GetSlot(0).pCha);
    ASSERT_TRUE(scene->MouseDown(0));
    const std::vector<VLDrawCall> calls = RunFrames(1);
    // The run in a window passes the path in; a plain run writes select.bmp to the current
    // directory.
    const std::string shot = std::getenv(kShotVariable) ? std::getenv(kShotVariable) : "select.bmp";
    ASSERT_TRUE(g_Render.CaptureScreen(shot.c_str()));
    const testsupport::BmpImage window(shot);
    ASSERT_TRUE(window.IsLoaded());

    // The screenshot shows what the recorder says was drawn: both labels as
    // text over their tips, and the characters' boxes over the black sky.
    std::set<std::string> labels;
    int characters = 0;
    for (const VLDrawCall& call : calls) {
        if (call.kind == VLDrawKind::Text && (call.text.find("Anna") != std::string::npos ||
                                             call.text.find("Bo") != std::string::npos ||
                                             call.text.find("Lv") != std::string::npos)) {
            // A set drops repeated lines and ignores the order of drawing. For Bo the indent
            // rounds down: "Lv12 Sailor" has 11 characters and "Bo" 2, so (11 - 2) / 2 gives 4
            // spaces.
            labels.insert(call.text);
            // The pixel in the box's top left corner serves as the background; at least one pixel
            // must differ from it, or no text reached the screen.
            EXPECT_GT(window.CountOtherThan(window.At(call.x1, call.y1), call.x1, call.y1, call.x2, call.y2), 0)
                << call.text;
        }
        if (call.kind == VLDrawKind::Model && call.world.file != "selectcha.lmo") {
            ++characters;
            // A figure's label may lie over a part's middle.
            EXPECT_GT(window.CountOtherThan(0x000000u, call.x1, call.y1, call.x2, call.y2), 0) << call.world.file;
        }
    }
    // The shorter line of each label is indented by half the difference.
    EXPECT_EQ(labels, (std::set<std::string>{"   Anna", "Lv3 Sailor", "    Bo", "Lv12 Sailor"}));
    EXPECT_GT(characters, 0);
    // Only the run in a window sets the variable, and there the dummy driver would mean that
    // nothing was really shown.
    if (std::getenv(kShotVariable)) {
        char driver[32] = {};
        SDL_VideoDriverName(driver, sizeof(driver));
        EXPECT_STRNE(driver, "dummy");
    }
}

TEST_F(SelectChaSceneTest, TheSceneShowsInARealWindow)
{
    // An absolute path, so writer and reader mean the same file whatever directory the other run
    // works in.
    const std::string shot = (fs::current_path() / "select.bmp").string();
    // Starts as -1, so a run that never reports its exit code cannot pass for a success.
    int code = -1;
    RunTestInRealWindow("SelectChaSceneTest.TheSceneDrawsTheStageTheCharactersAndTheirLabels", kShotVariable, shot,
                        code);
    // A skip or failure inside the helper returns here normally, so the test has to stop by itself
    // before it reads a screenshot that may not exist.
    if (IsSkipped() || HasFailure())
        return;
    ASSERT_EQ(code, 0);
    const testsupport::BmpImage window(shot.c_str());
    ASSERT_TRUE(window.IsLoaded());
    const int w = window.Width();
    const int h = window.Height();
    // A quarter of the window is half of its lower half. At 1024 by 768 more than 196608 of the
    // 393216 lower pixels must not be black.
    EXPECT_GT(window.CountOtherThan(0x000000, 0, h / 2, w, h), w * h / 4) << "the stage's floor fills the lower half";
}
