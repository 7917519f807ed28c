// The shipyard windows of the world scene, in the program started with the
// sample forms: the building form's name test, preview, part arrows,
// turning, view types and cargo panel, and the NPC ship list's choices, with
// the requests read back at the test gate.
#include "LoginSceneFixture.h"
#include "support/SceneRoad.h"

#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "gui/controls/C3DCompent.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionRequests.h"
#include "net/GameRequests.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "net/NetNpcTrade.h"
#include "scene/CWorldScene.h"
#include "tables/WordFilter.h"
#include "tools/gate/Gate.h"
#include "ui/CBoatMgr.h"
#include "ui/CBourseMgr.h"
#include "world/CCharacter.h"

#include "support/ChatLines.h"
#include "support/GateLink.h"
#include "support/Xvfb.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using GUI::CForm;
using GUI::CFormMgr;
using Vexlor::g_Render;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

namespace {

// The template that SetUp switches to and in which GiveBoatARoom looks up the cargo form; the two
// have to agree.
constexpr int kWorldTemplete = 1;
constexpr uint32_t kBoatId = 7001;
// Set for the run in a real window: where that run leaves its screenshot.
constexpr const char* kShotVariable = "GIX_SHIP_FORM_SHOT";

// The sample sloop as the shipyard offers it: hull, prow, rig, and the
// two further parts, with head choice 1 and the other choices 2, 3, 4.
stNetBoatInfo SloopRecord()
{
    stNetBoatInfo record{};
    std::strcpy(record.szThird, "14/20");
    std::strcpy(record.szBody, "Pine hull");
    std::strcpy(record.szHead, "Carved prow");
    std::strcpy(record.szPower, "Sail rig");
    std::strcpy(record.szSign, "Gull flag");
    std::strcpy(record.szCanon, "Light guns");
    // Eight words, with 0 where the sloop has no part. The tests put 2002 into words 6 and 7, both
    // 0 here, to get a block that differs from this one.
    const int32_t model[stNetBoatInfo::kModelWords] = {1001, 2001, 3001, 0, 4001, 5001, 0, 0};
    std::copy(std::begin(model), std::end(model), record.nModel);
    // In the order head, power, sign, canon, the same order in which the select and build requests
    // carry them.
    const uint8_t parts[stNetBoatInfo::kParts] = {1, 2, 3, 4};
    std::copy(std::begin(parts), std::end(parts), record.byPart);
    // Nearly all values differ, so a label filled from the wrong index shows up. Indices 1 and 2
    // give the attack label "30/40", 3 and 4 the sailors "500/600", 8 and 9 the guns "9/10"; index
    // 5 is the time, 7 the defence, 10 the flying speed and 11 the speed.
    const int32_t values[stNetBoatInfo::kValues] = {12, 30, 40, 500, 600, 7, 0, 8, 9, 10, 11, 400};
    std::copy(std::begin(values), std::end(values), record.nValue);
    record.sCapacity = 24;
    return record;
}

class ShipFactoryTest : public LoginSceneFixture {
protected:
    // The order matters: the program has to run before a scene can be entered, and the forms are
    // looked up in the template chosen after that. The scene is handed over to the program, so
    // m_world only borrows it.
    void SetUp() override
    {
        LoginSceneFixture::SetUp();
        ASSERT_TRUE(StartProgram());
        CFormMgr::I().SetEnabled(true);
        apptest::EnterScene(std::make_unique<CWorldScene>(SceneDesc{}));
        ASSERT_TRUE(CFormMgr::I().SwitchTemplete(kWorldTemplete));
        m_world = dynamic_cast<CWorldScene*>(CGameApp::GetCurScene());
        ASSERT_NE(m_world, nullptr);
        ASSERT_NE(m_world->GetShipFactory(), nullptr);
        m_boat = std::make_unique<CCharacter>();
        m_boat->SetWorldID(kBoatId);
    }
    void TearDown() override
    {
        // The rooms belong to the global boat manager and outlive the test, while the form and
        // grid given to them belong to the program that is about to end. They are detached first,
        // then the manager is reset while the boat it points to still exists, and only then is the
        // boat freed.
        for (GUI::CShipRoom* room : {g_stBoatMgr.GetShipRoom(0), g_stBoatMgr.GetSpareRoom()}) {
            room->SetForm(nullptr);
            room->SetGoodsGrid(nullptr);
        }
        g_stBoatMgr.Reset();
        m_boat.reset();
        LoginSceneFixture::TearDown();
    }

    ShipBuildForm& Build() { return m_world->GetShipFactory()->GetBuildForm(); }
    NpcShipForm& Npc() { return m_world->GetShipFactory()->GetNpcForm(); }

    // The program's link to the gate, up once the challenge has come.
    static void Connect(gixgate::Gate& gate)
    {
        ASSERT_TRUE(CS_Connect("127.0.0.1", gate.Port(), 5000));
        ASSERT_TRUE(testsupport::PumpLinkUntil([] {
            return g_pNetIF->GetConnectState() == Connection::kConnected;
        }));
    }
    // The requests the gate received, up to a closing request sent last.
    static std::vector<gixgate::GatePacket> Sent(gixgate::Gate& gate)
    {
        // Requests travel over one link in order, so once this last one has arrived, all earlier
        // ones have too. That replaces waiting for a fixed time and also lets a test prove that
        // nothing was sent. The closing request is taken off again before the list is returned.
        CS_CancelExit();
        EXPECT_TRUE(gate.WaitForCommand(CMD_CS_CANCEL_EXIT));
        std::vector<gixgate::GatePacket> received = gate.Received();
        received.pop_back();
        return received;
    }
    static std::vector<int> Commands(const std::vector<gixgate::GatePacket>& packets)
    {
        std::vector<int> commands;
        for (const gixgate::GatePacket& packet : packets)
            commands.push_back(packet.Cmd());
        return commands;
    }

    // As the open message (838) does.
    void OpenForBuilding(const stNetBoatInfo& record)
    {
        // A second call in the same test then starts from a hidden form, as the first one does.
        if (Build().IsShown())
            Build().Show(false);
        Build().SetType(ShipBuildForm::kBuildView);
        // A ship still to be built has no boat, hence the id -1. The true passed to Open makes the
        // form editable, with part arrows, the yes button and a name edit that can be typed in.
        Build().SetBoatID(-1);
        ASSERT_TRUE(Build().Open(record, true, nullptr));
    }
    // The boat in room 0 with the sample cargo room's form and grid.
    void GiveBoatARoom()
    {
        // The room is found by the boat's world id, which SetUp has already set, so the boat has
        // to be added before FindShipRoom can return its room. TearDown takes the form and the
        // grid away again.
        ASSERT_TRUE(g_stBoatMgr.AddBoat(m_boat.get()));
        GUI::CShipRoom* room = g_stBoatMgr.FindShipRoom(kBoatId);
        ASSERT_NE(room, nullptr);
        CForm* panel = CFormMgr::I().FindInTemplete("frmShipRoom", kWorldTemplete);
        ASSERT_NE(panel, nullptr);
        room->SetForm(panel);
        room->SetGoodsGrid(dynamic_cast<GUI::CGoodsGrid*>(panel->Find("grdRoom")));
    }

    GUI::CGuiData* Control(int index) { return Build().GetControl(index); }
    // A control that is not bound counts as not shown, so a false alone does not prove that it
    // exists.
    bool Shown(int index) { return Control(index) && Control(index)->GetIsShow(); }
    // The text of a label or of the name edit.
    std::string Caption(int index)
    {
        // A control of another type, or none at all, gives an empty text, because dynamic_cast
        // yields null for both.
        if (auto* label = dynamic_cast<GUI::CLabel*>(Control(index)))
            return label->GetCaption();
        if (auto* edit = dynamic_cast<GUI::CEdit*>(Control(index)))
            return edit->GetCaption();
        return "";
    }
    void Click(int index)
    {
        auto* button = dynamic_cast<GUI::CTextButton*>(Control(index));
        // The assertion leaves only this helper; the calling test goes on, already marked as
        // failed.
        ASSERT_NE(button, nullptr) << index;
        button->DoClick();
    }
    void TypeName(const std::string& name)
    {
        auto* edit = dynamic_cast<GUI::CEdit*>(Control(ShipBuildForm::kEdtShipName));
        ASSERT_NE(edit, nullptr);
        edit->SetCaption(name.c_str());
    }

    CWorldScene* m_world = nullptr;
    // Made after the program's start, which wants no script object alive.
    std::unique_ptr<CCharacter> m_boat;
};

} // namespace

TEST_F(ShipFactoryTest, EveryControlOfBothSampleFormsIsBoundAndTheFormsStartHidden)
{
    for (int i = 0; i < ShipBuildForm::kControls; ++i) {
        SCOPED_TRACE(i);
        if (i == ShipBuildForm::kCargoPanel)
            EXPECT_EQ(Control(i), nullptr) << "no panel before a boat is shown";
        else
            EXPECT_NE(Control(i), nullptr);
    }
    EXPECT_FALSE(Build().IsShown());
    EXPECT_TRUE(Shown(ShipBuildForm::kBtnROpen));
    EXPECT_FALSE(Shown(ShipBuildForm::kBtnRClose));
    ASSERT_NE(Npc().GetForm(), nullptr);
    EXPECT_NE(Npc().GetMemo(), nullptr);
    EXPECT_FALSE(Npc().GetForm()->GetIsShow());
    // The static accessors have to return the very forms that this scene's factory holds, since
    // code without access to the scene reaches them that way.
    EXPECT_EQ(ShipBuildForm::GetInstance(), &Build());
    EXPECT_EQ(NpcShipForm::GetInstance(), &Npc());
}

TEST_F(ShipFactoryTest, TheNameTestCountsBytesAndNamesEachFault)
{
    // The list entry is in lower case, and the match is case-sensitive: "Seaadmin" is refused
    // below while "SeaAdmin" passes.
    AddFilterText(kNameFilterList, "admin");
    OpenForBuilding(SloopRecord());
    // String 391 is a format that takes the shortest and the longest length in bytes, 2 and 16.
    // Building the expected text here keeps the test independent of the wording.
    const std::string length = [] {
        char text[256];
        std::snprintf(text, sizeof(text), g_StringSet.GetString(391), 2, 16);
        return std::string(text);
    }();
    // "\xba\xa3" is one GBK character of two bytes.
    const struct {
        // The lengths sit on both sides of each limit: 1 byte is refused, one two-byte character
        // is enough, 16 bytes pass and 17 do not. A space is refused with the same text as a
        // filtered word.
        std::string name;
        // Empty means that the name is accepted: CheckName returns true and no message box
        // appears.
        std::string box;
    } kCases[] = {
        {"", Text(390)},
        {"G", length},
        {"GullGullGullGull", ""},
        {"GullGullGullGullX", length},
        {std::string(8 * 2, '\0'), ""},
        {"\xba\xa3", ""},
        {"SeaAdmin", ""},
        {"Seaadmin", Text(51)},
        {"Sea Gull", Text(51)},
        {std::string(300, 'a'), length},
    };
    for (const auto& c : kCases) {
        std::string name = c.name;
        // A leading zero byte marks the row whose name is made here: its 16 bytes become eight
        // two-byte characters. They fill the limit exactly, so a test that counted characters
        // instead of bytes would not be told apart by this row alone; the 17-byte row sets the
        // upper edge.
        if (!name.empty() && name[0] == '\0')
            for (size_t i = 0; i < name.size(); i += 2)
                name.replace(i, 2, "\xba\xa3");
        SCOPED_TRACE(name);
        TypeName(name);
        // Drops a box left over from before, so that the one read below can only come from this
        // CheckName.
        TakeMsgBox();
        EXPECT_EQ(Build().CheckName(), c.box.empty());
        EXPECT_EQ(TakeMsgBox(), c.box);
        // The row of 300 letters is longer than the buffer, so the stored name has to be cut with
        // room left for the closing zero.
        EXPECT_LT(std::strlen(Build().GetShipName()), static_cast<size_t>(ShipBuildForm::kNameBuffer));
    }
}

TEST_F(ShipFactoryTest, ALongNameIsCutOnACharacterBoundaryBeforeTheTest)
{
    OpenForBuilding(SloopRecord());
    // The single byte in front puts every two-byte character at an odd offset, so a cut at an even
    // length would split one. Of the 161 bytes, 1 + 65 * 2 = 131 are kept, which is still above
    // the limit of 16, so the name is refused.
    std::string name = "a";
    for (int i = 0; i < 80; ++i)
        name += "\xba\xa3";
    TypeName(name);
    EXPECT_FALSE(Build().CheckName());
    EXPECT_EQ(std::strlen(Build().GetShipName()), 131u) << "one byte and 65 whole characters";
}

TEST_F(ShipFactoryTest, OpenFillsTheLabelsAndTheSameModelBlockBuildsThePreviewOnce)
{
    stNetBoatInfo record = SloopRecord();
    OpenForBuilding(record);
    EXPECT_TRUE(Build().IsShown());
    const CCharacter* preview = Build().GetPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetModelKind(), CCharacterModel::kShipModel);
    // The part ids come straight from the model words of the same index: word 0 is 1001 and word 5
    // is 5001.
    EXPECT_EQ(preview->GetPartID(0), 1001);
    EXPECT_EQ(preview->GetPartID(5), 5001);
    const struct {
        int label;
        const char* text;
    } kLabels[] = {{ShipBuildForm::kLabAtack, "30/40"},     {ShipBuildForm::kLabSailor, "500/600"},
                   {ShipBuildForm::kLabCanon, "9/10"},      {ShipBuildForm::kLabContent, "0/24"},
                   {ShipBuildForm::kLabDefence, "8"},       {ShipBuildForm::kLabTime, "7"},
                   {ShipBuildForm::kLabSpeed, "400"},       {ShipBuildForm::kLabFlyspeed, "11"},
                   {ShipBuildForm::kLabMen, "12"},          {ShipBuildForm::kLabShipBody, "Pine hull"},
                   {ShipBuildForm::kLabShipHead, "Carved prow"}, {ShipBuildForm::kLabShipPower, "Sail rig"},
                   {ShipBuildForm::kLabShipSign, "Gull flag"},   {ShipBuildForm::kLabShipCanon, "Light guns"},
                   {ShipBuildForm::kLabShipLv, "1"},        {ShipBuildForm::kLabShipExp, "0"}};
    for (const auto& l : kLabels) {
        SCOPED_TRACE(l.label);
        EXPECT_EQ(Caption(l.label), l.text);
    }
    EXPECT_TRUE(Shown(ShipBuildForm::kBtnHeadLeft));
    EXPECT_TRUE(Shown(ShipBuildForm::kBtnYes));
    EXPECT_TRUE(Control(ShipBuildForm::kEdtShipName)->GetIsEnabled());

    // Only a value changes, not the model block. The labels have to follow while the preview
    // object stays the same one, which the pointer comparison proves.
    record.nValue[1] = 31;
    ASSERT_TRUE(Build().Fill(record, true, nullptr));
    EXPECT_EQ(Build().GetPreview(), preview) << "a second 839 with the same block keeps the preview";
    EXPECT_EQ(Caption(ShipBuildForm::kLabAtack), "31/40");

    // Changing the last of the eight words shows that the whole block is compared, not just its
    // leading parts. The false passed with it turns editing off: arrows and yes button go, and the
    // given name stands in a disabled edit.
    record.nModel[7] = 2002;
    ASSERT_TRUE(Build().Fill(record, false, "Gull"));
    ASSERT_NE(Build().GetPreview(), nullptr);
    EXPECT_EQ(Build().GetPreview()->GetPartID(7), 2002) << "the last word changed the block";
    EXPECT_FALSE(Shown(ShipBuildForm::kBtnHeadLeft));
    EXPECT_FALSE(Shown(ShipBuildForm::kBtnYes));
    EXPECT_EQ(Caption(ShipBuildForm::kEdtShipName), "Gull");
    EXPECT_FALSE(Control(ShipBuildForm::kEdtShipName)->GetIsEnabled());
}

TEST_F(ShipFactoryTest, AModelThatCannotLoadKeepsTheFormsContent)
{
    OpenForBuilding(SloopRecord());
    stNetBoatInfo broken = SloopRecord();
    // No model can be loaded for this id. The changed attack value beside it shows whether a
    // failed Fill has already touched the labels.
    broken.nModel[0] = 9999;
    broken.nValue[1] = 77;
    EXPECT_FALSE(Build().Fill(broken, true, nullptr));
    EXPECT_EQ(Caption(ShipBuildForm::kLabAtack), "30/40");
    EXPECT_EQ(Build().GetParts()[0], 1);
    EXPECT_EQ(Build().GetPreview(), nullptr) << "the old preview went before the new one failed";
    // This block equals the one of the first opening. If the form still remembered that block as
    // the current one, it would skip the build and stay without a preview.
    ASSERT_TRUE(Build().Fill(SloopRecord(), true, nullptr));
    EXPECT_NE(Build().GetPreview(), nullptr) << "the block that failed was not kept";
}

TEST_F(ShipFactoryTest, TheViewTypeDecidesWhichControlsShow)
{
    const struct {
        int type;
        // The expected state in the order of the checks below. Own boat and trade view agree in
        // every column; only the build view has the no button, and only the view of another's boat
        // locks the check box. Fill leaves the cargo panel closed, so rClose is false in each row.
        bool check, checked, checkEnabled, shipo, rOpen, rClose, no;
    } kTypes[] = {
        {ShipBuildForm::kBuildView, false, true, true, false, false, false, true},
        {ShipBuildForm::kOwnBoatView, true, false, true, true, true, false, false},
        {ShipBuildForm::kOtherBoatView, true, true, false, true, false, false, false},
        {ShipBuildForm::kTradeView, true, false, true, true, true, false, false},
    };
    for (const auto& t : kTypes) {
        SCOPED_TRACE(t.type);
        auto* check = dynamic_cast<GUI::CCheckBox*>(Control(ShipBuildForm::kChkShip));
        ASSERT_NE(check, nullptr);
        // The row for another's boat leaves the box disabled. Enabling it before each row keeps
        // the trade row from inheriting that state.
        check->SetIsEnabled(true);
        // Fill is not told the type, so it has to be set before the call.
        Build().SetType(t.type);
        ASSERT_TRUE(Build().Fill(SloopRecord(), true, nullptr));
        EXPECT_EQ(check->GetIsShow(), t.check);
        EXPECT_EQ(check->GetIsChecked(), t.checked);
        EXPECT_EQ(check->GetIsEnabled(), t.checkEnabled);
        EXPECT_EQ(Shown(ShipBuildForm::kImgShipo), t.shipo);
        EXPECT_EQ(Shown(ShipBuildForm::kBtnROpen), t.rOpen);
        EXPECT_EQ(Shown(ShipBuildForm::kBtnRClose), t.rClose);
        EXPECT_EQ(Shown(ShipBuildForm::kBtnNo), t.no);
    }
}

TEST_F(ShipFactoryTest, ShowingTurnsBackAndSwitchesTheLoadingOptionOffUntilHidden)
{
    Vexlor::VLOptionSet* options = g_Render.GetInterfaceMgr()->GetResourceMgr();
    // A value other than 0, so that switching the option off and restoring it can be told apart.
    options->SetOption(1, 5);
    OpenForBuilding(SloopRecord());
    EXPECT_EQ(options->GetOption(1), 0);
    // Each click turns by 2. Two to the left give a yaw of 4; one up and two down give a roll of 2
    // - 4 = -2; the later click to the right takes the yaw back to 2.
    Click(ShipBuildForm::kBtnLeft);
    Click(ShipBuildForm::kBtnLeft);
    Click(ShipBuildForm::kBtnTop);
    Click(ShipBuildForm::kBtnDown);
    Click(ShipBuildForm::kBtnDown);
    EXPECT_EQ(Build().GetYaw(), 4);
    EXPECT_EQ(Build().GetRoll(), -2);
    Click(ShipBuildForm::kBtnRight);
    EXPECT_EQ(Build().GetYaw(), 2);
    // The form is already shown and the option already 0. Saving again at this point would replace
    // the 5 by 0, and the check after Show(false) would fail.
    Build().Show(true);
    EXPECT_EQ(Build().GetYaw(), 0) << "showing again turns back";
    EXPECT_EQ(Build().GetRoll(), 0);
    Build().Show(false);
    EXPECT_EQ(options->GetOption(1), 5) << "a second show kept the first saved value";
    Build().Show(true);
    Build().GetForm()->Close();
    EXPECT_EQ(options->GetOption(1), 5) << "a close without Show(false), as Esc does";
    // The option lives in the global renderer, so the test's own value is not left behind in it.
    options->SetOption(1, 0);
}

TEST_F(ShipFactoryTest, ArrowsSendThePartChoicesAsBytes)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    Connect(gate);
    stNetBoatInfo record = SloopRecord();
    // The choices start at both ends of a byte, so a single click makes each of them wrap.
    record.byPart[stNetBoatInfo::kPower] = 0;
    record.byPart[stNetBoatInfo::kCanon] = 255;
    OpenForBuilding(record);
    for (int i = 0; i < 3; ++i)
        Click(ShipBuildForm::kBtnHeadLeft);
    Click(ShipBuildForm::kBtnPowerRight);
    Click(ShipBuildForm::kBtnCanonLeft);
    const std::vector<gixgate::GatePacket> sent = Sent(gate);
    ASSERT_EQ(sent.size(), 5u);
    // One row per click, each with all four choices. Left adds one and right takes one away: the
    // head goes 1, 2, 3, 4, the power wraps from 0 to 255 and the canon from 255 to 0. The first
    // row already holds the first click's result, and opening the form sends nothing.
    const std::vector<std::vector<uint8_t>> kParts = {
        {2, 0, 3, 255}, {3, 0, 3, 255}, {4, 0, 3, 255}, {4, 255, 3, 255}, {4, 255, 3, 0}};
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].Cmd(), CMD_CS_SHIP_SELECT_PARTS);
        EXPECT_EQ(sent[i].Fields(), kParts[i]);
    }
}

TEST_F(ShipFactoryTest, ClosingSendsTheCancelOnlyInTheBuildView)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    Connect(gate);
    for (int type : {ShipBuildForm::kBuildView, ShipBuildForm::kOwnBoatView, ShipBuildForm::kOtherBoatView,
                     ShipBuildForm::kTradeView}) {
        Build().SetType(type);
        ASSERT_TRUE(Build().Fill(SloopRecord(), true, nullptr));
        Build().GetForm()->Close();
    }
    // Four forms were closed but one command arrived, the one for the build view, which came first
    // in the loop.
    EXPECT_EQ(Commands(Sent(gate)), std::vector<int>{CMD_CS_SHIP_BUILD_CANCEL});
}

// The boat views hide "btnNo"; the title's "x" still closes each of them.
TEST_F(ShipFactoryTest, TheCrossClosesEveryViewAndCancelsOnlyTheBuilding)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    Connect(gate);
    for (int type : {ShipBuildForm::kBuildView, ShipBuildForm::kOwnBoatView, ShipBuildForm::kOtherBoatView,
                     ShipBuildForm::kTradeView}) {
        SCOPED_TRACE(type);
        Build().SetType(type);
        ASSERT_TRUE(Build().Fill(SloopRecord(), true, nullptr));
        Build().Show(true);
        // Checked before the click, since a form that was never open would pass the check after it
        // as well.
        ASSERT_TRUE(Shown(ShipBuildForm::kBtnClose));
        Click(ShipBuildForm::kBtnClose);
        EXPECT_FALSE(Build().IsShown());
    }
    EXPECT_EQ(Commands(Sent(gate)), std::vector<int>{CMD_CS_SHIP_BUILD_CANCEL});
}

// The hold's own "x" closes the panel; the form's button reads "Cargo"
// again from the next frame on.
TEST_F(ShipFactoryTest, TheCargoButtonFollowsThePanelClosedByItsOwnCross)
{
    GiveBoatARoom();
    Build().SetType(ShipBuildForm::kOwnBoatView);
    Build().SetBoatID(kBoatId);
    ASSERT_TRUE(Build().OpenBoat(SloopRecord(), false, "Gull"));
    Build().Show(true);
    CForm* panel = g_stBoatMgr.FindShipRoom(kBoatId)->GetForm();
    Click(ShipBuildForm::kBtnROpen);
    ASSERT_TRUE(panel->GetIsShow());
    auto* cross = dynamic_cast<GUI::CTextButton*>(panel->Find("btnClose"));
    ASSERT_NE(cross, nullptr);
    cross->DoClick();
    ASSERT_FALSE(panel->GetIsShow());
    // No frames run in this test, so the step in which the form looks at its panel is called by
    // hand. Until then the form still offers the button for closing.
    Build().FrameMove();
    EXPECT_TRUE(Shown(ShipBuildForm::kBtnROpen));
    EXPECT_FALSE(Shown(ShipBuildForm::kBtnRClose));
    Click(ShipBuildForm::kBtnROpen);
    EXPECT_TRUE(panel->GetIsShow()) << "a second try opens it again";
    EXPECT_TRUE(Shown(ShipBuildForm::kBtnRClose));
}

TEST_F(ShipFactoryTest, NoSendsOneCancelAndYesBuildsOnlyWithAGoodName)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    Connect(gate);
    OpenForBuilding(SloopRecord());
    Click(ShipBuildForm::kBtnNo);
    EXPECT_FALSE(Build().IsShown());

    OpenForBuilding(SloopRecord());
    // One byte is below the shortest length of 2, so neither a build nor a cancel goes out for
    // this click.
    TypeName("G");
    Click(ShipBuildForm::kBtnYes);
    EXPECT_TRUE(Build().IsShown()) << "a refused name keeps the form";
    TypeName("Gull");
    // Opening the form again has set the head back to 1, so one step to the right makes it 0.
    Click(ShipBuildForm::kBtnHeadRight);
    Click(ShipBuildForm::kBtnYes);
    EXPECT_FALSE(Build().IsShown());

    const std::vector<gixgate::GatePacket> sent = Sent(gate);
    EXPECT_EQ(Commands(sent), (std::vector<int>{CMD_CS_SHIP_BUILD_CANCEL, CMD_CS_SHIP_SELECT_PARTS, CMD_CS_SHIP_BUILD}))
        << "one cancel for btnNo; the build is not followed by a cancel";
    ASSERT_EQ(sent.size(), 3u);
    // First the length in two bytes, high byte first: 5 counts the four letters and the closing
    // zero. Then come the name with that zero and the four part choices, with the head at 0 after
    // the arrow click and the others unchanged.
    const std::vector<uint8_t> build = {0, 5, 'G', 'u', 'l', 'l', 0, 0, 2, 3, 4};
    EXPECT_EQ(sent[2].Fields(), build);
}

TEST_F(ShipFactoryTest, ABoatShowsItsCargoPanelAndItsLiveValues)
{
    GiveBoatARoom();
    SChaAttr& attr = m_boat->GetChaAttr();
    // Two sets of live values that differ wherever a label switches between them. Unchecked, the
    // attack comes from 33 and 34, the sailors from 1 and 31; checked, from 58 and 59, and from 1
    // and 56. The level is 0 and the experience 15. Attribute 42 starts at 0 to reach the special
    // case of the speed label.
    const struct {
        int16_t number;
        int32_t value;
    } kAttrs[] = {{0, 9}, {15, 1234}, {1, 300}, {2, 20}, {31, 400}, {32, 30}, {33, 50}, {34, 60},
                  {35, 70}, {41, 80}, {44, 90}, {42, 0}, {56, 410}, {57, 31}, {58, 51}, {59, 61},
                  {60, 71}, {66, 81}, {69, 91}};
    for (const auto& a : kAttrs)
        attr.Set(a.number, a.value);
    Build().SetType(ShipBuildForm::kOwnBoatView);
    Build().SetBoatID(kBoatId);
    ASSERT_TRUE(Build().OpenBoat(SloopRecord(), false, "Gull"));
    CForm* panel = g_stBoatMgr.FindShipRoom(kBoatId)->GetForm();
    EXPECT_EQ(Control(ShipBuildForm::kCargoPanel), panel);
    // The boat's cargo form becomes a child of the ship form, but it stays hidden until the cargo
    // button is pressed.
    EXPECT_EQ(panel->GetParent(), Build().GetForm());
    EXPECT_FALSE(panel->GetIsShow());
    EXPECT_EQ(Caption(ShipBuildForm::kLabAtack), "50/60") << "unchecked: the base values";
    EXPECT_EQ(Caption(ShipBuildForm::kLabSailor), "300/400");
    EXPECT_EQ(Caption(ShipBuildForm::kLabTime), "90");
    EXPECT_EQ(Caption(ShipBuildForm::kLabSpeed), "-1") << "attribute 42 is 0";
    // With a boat this label shows the record's szThird, whereas the build view shows the first
    // value, 12.
    EXPECT_EQ(Caption(ShipBuildForm::kLabMen), "14/20");
    EXPECT_EQ(Caption(ShipBuildForm::kLabShipLv), "9");
    EXPECT_EQ(Caption(ShipBuildForm::kLabShipExp), "1234");
    EXPECT_FALSE(Shown(ShipBuildForm::kImgMomeyTitle));
    EXPECT_TRUE(Shown(ShipBuildForm::kImgSpace));

    // The speed label does not show the attribute itself: 0 gave "-1" and 400 gives "250".
    attr.Set(42, 400);
    auto* check = dynamic_cast<GUI::CCheckBox*>(Control(ShipBuildForm::kChkShip));
    ASSERT_NE(check, nullptr);
    // The state is set first and the handler called afterwards, because the labels are filled
    // again from the state the box then has.
    check->SetIsChecked(true);
    ASSERT_NE(check->evtCheckChange, nullptr);
    check->evtCheckChange(check);
    EXPECT_EQ(Caption(ShipBuildForm::kLabAtack), "51/61") << "checked: the other set";
    EXPECT_EQ(Caption(ShipBuildForm::kLabSailor), "300/410");
    EXPECT_EQ(Caption(ShipBuildForm::kLabDefence), "71");
    EXPECT_EQ(Caption(ShipBuildForm::kLabSpeed), "250");

    Click(ShipBuildForm::kBtnROpen);
    EXPECT_TRUE(panel->GetIsShow());
    EXPECT_FALSE(Shown(ShipBuildForm::kBtnROpen));
    EXPECT_TRUE(Shown(ShipBuildForm::kBtnRClose));
    Click(ShipBuildForm::kBtnRClose);
    EXPECT_FALSE(panel->GetIsShow());
    EXPECT_TRUE(Shown(ShipBuildForm::kBtnROpen));
}

TEST_F(ShipFactoryTest, ABoatWithoutAPanelOrIdIsNotShown)
{
    Build().SetType(ShipBuildForm::kOwnBoatView);
    Build().SetBoatID(-1);
    EXPECT_FALSE(Build().OpenBoat(SloopRecord(), false, "Gull"));
    Build().SetBoatID(kBoatId);
    // The boat was never added to a room, so its id leads to the spare room, which has no form
    // here. The type still changes from own boat to another's boat although the opening fails.
    g_stBoatMgr.GetSpareRoom()->SetForm(nullptr);
    EXPECT_FALSE(Build().OpenBoat(SloopRecord(), false, "Gull")) << "the spare room has no panel";
    EXPECT_EQ(Build().GetType(), ShipBuildForm::kOtherBoatView) << "a boat outside the player's rooms";
    EXPECT_FALSE(Build().IsShown());
}

TEST_F(ShipFactoryTest, TheCargoPanelHeldByTheExchangeShowsNoBoat)
{
    GiveBoatARoom();
    ASSERT_NE(g_stBourseMgr.GetForm(), nullptr);
    stNetNpcTradePage goods{};
    // The exchange opens first and takes the boat's cargo form as its child. The ship form would
    // need the same one, and a form has a single parent.
    g_stBourseMgr.ShowBourse(goods, 5001, kBoatId);
    ASSERT_TRUE(g_stBourseMgr.IsShown());
    CForm* panel = g_stBoatMgr.FindShipRoom(kBoatId)->GetForm();
    ASSERT_EQ(panel->GetParent(), g_stBourseMgr.GetForm());
    // Counted before the attempt, so that exactly one new line can be asked for, whatever the chat
    // already holds.
    const size_t notices = testsupport::ChatTexts().size();
    Build().SetType(ShipBuildForm::kOwnBoatView);
    Build().SetBoatID(kBoatId);
    EXPECT_FALSE(Build().OpenBoat(SloopRecord(), false, "Gull"));
    EXPECT_FALSE(Build().IsShown());
    const std::vector<std::string> texts = testsupport::ChatTexts();
    ASSERT_EQ(texts.size(), notices + 1);
    EXPECT_EQ(texts.back(), Text(392));
    EXPECT_EQ(panel->GetParent(), g_stBourseMgr.GetForm()) << "the exchange keeps its cargo room";
    // Closed while the room still has its cargo form, because TearDown detaches that form from the
    // room.
    g_stBourseMgr.CloseForm();
}

TEST_F(ShipFactoryTest, TheTradeViewRebuildsThePreviewOnlyForAChangedBlock)
{
    GiveBoatARoom();
    Build().SetType(ShipBuildForm::kTradeView);
    Build().SetBoatID(kBoatId);
    int32_t model[stNetBoatInfo::kModelWords] = {1001, 2001, 3001, 0, 4001, 5001, 0, 0};
    // Unlike OpenBoat, this call shows the cargo panel at once. It also hides the check box, which
    // a plain Fill in the trade view leaves visible.
    ASSERT_TRUE(Build().ShowTradeBoat("Gull", model));
    const CCharacter* preview = Build().GetPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(g_stBoatMgr.FindShipRoom(kBoatId)->GetForm()->GetIsShow());
    EXPECT_FALSE(Shown(ShipBuildForm::kChkShip));
    EXPECT_FALSE(Shown(ShipBuildForm::kBtnYes));
    EXPECT_EQ(Caption(ShipBuildForm::kEdtShipName), "Gull");
    ASSERT_TRUE(Build().ShowTradeBoat("Gull", model));
    EXPECT_EQ(Build().GetPreview(), preview);
    // This word was 0, so the block now differs in one place, which has to be enough for a new
    // preview. The call before it passed the same values and kept the old one.
    model[6] = 2002;
    ASSERT_TRUE(Build().ShowTradeBoat("Gull", model));
    ASSERT_NE(Build().GetPreview(), nullptr);
    EXPECT_EQ(Build().GetPreview()->GetPartID(6), 2002);
}

TEST_F(ShipFactoryTest, TheListShowsAtMost64RowsAndEachModeSendsItsChoice)
{
    std::vector<std::string> names;
    for (int i = 0; i < 80; ++i)
        names.push_back("Ship " + std::to_string(i));
    // The pointers are taken only after all names are in place: a growing vector moves its
    // strings, and the addresses of short ones would no longer hold.
    std::vector<const char*> pointers;
    for (const std::string& name : names)
        pointers.push_back(name.c_str());
    Npc().ShowList(static_cast<int>(pointers.size()), pointers.data(), 0);
    EXPECT_TRUE(Npc().GetForm()->GetIsShow());
    EXPECT_TRUE(Npc().GetMemo()->GetIsItemRow());
    int rows = 0;
    // rfind with position 0 tests only the start of the row, so rows without a ship name are not
    // counted, however many the memo has.
    for (int r = 0; r < Npc().GetMemo()->GetRowCount(); ++r)
        rows += Npc().GetMemo()->GetRow(r).rfind("Ship ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(rows, 64);

    gixgate::Gate gate{testsupport::SampleGateOptions()};
    Connect(gate);
    Npc().SetNpcID(55);
    Npc().SetKind(3);
    // Modes 0 and 3 have a command of their own, 4 and 7 share one, and 2 stands for a mode
    // without any, written as 0.
    const struct {
        int mode;
        int cmd;
    } kModes[] = {{0, CMD_CS_NPC_SHIP_PICK_A}, {3, CMD_CS_NPC_SHIP_PICK_B}, {4, CMD_CS_NPC_SHIP_PICK_C},
                  {7, CMD_CS_NPC_SHIP_PICK_C}, {2, 0}};
    std::vector<int> expected;
    for (const auto& m : kModes) {
        Npc().ShowList(2, pointers.data(), m.mode);
        // The second row is chosen. The list closes after the choice in each mode, also in the one
        // that sends nothing.
        Npc().Choose(1);
        EXPECT_FALSE(Npc().GetForm()->GetIsShow()) << m.mode;
        if (m.cmd)
            expected.push_back(m.cmd);
    }
    Npc().Choose(-1);
    const std::vector<gixgate::GatePacket> sent = Sent(gate);
    EXPECT_EQ(Commands(sent), expected) << "mode 2 and no row send nothing";
    ASSERT_EQ(sent.size(), 4u);
    // The id 55 in four bytes, high byte first, then the row. The third request, from mode 4, has
    // the kind 3 set by SetKind between the two.
    EXPECT_EQ(sent[0].Fields(), (std::vector<uint8_t>{0, 0, 0, 55, 1}));
    EXPECT_EQ(sent[2].Fields(), (std::vector<uint8_t>{0, 0, 0, 55, 3, 1})) << "the list kind byte";

    Npc().ShowList(2, pointers.data(), 0);
    m_world->GetShipFactory()->CloseNpcList();
    EXPECT_FALSE(Npc().GetForm()->GetIsShow());
}

// The form opened as the open message will open it, drawn by the program's
// frames: the sloop turns in "ui3dship".
TEST_F(ShipFactoryTest, TheOpenedFormDrawsThePreviewInItsViewAndItTurns)
{
    OpenForBuilding(SloopRecord());
    auto* view = dynamic_cast<GUI::C3DCompent*>(Build().GetForm()->Find("ui3dship"));
    ASSERT_NE(view, nullptr);
    uint32_t tick = 1000;
    std::vector<VLDrawCall> calls;
    for (int frame = 0; frame < 12; ++frame) {
        // Twelve frames alternate between the two buttons, six clicks each. At 2 per click, yaw
        // and roll both end at 12.
        Click(frame % 2 ? ShipBuildForm::kBtnLeft : ShipBuildForm::kBtnTop);
        // Cleared for every frame, so that after the loop the list holds the draw calls of the
        // last frame alone.
        g_Render.GetRecorder().Clear();
        g_Render.GetRecorder().Enable(true);
        tick += 33;
        CGameApp::SetCurTick(tick);
        // The qualified name calls the base class's version directly, without virtual dispatch;
        // the same goes for Render below.
        g_pGameApp->Vexlor::VLGameApp::FrameMove(tick);
        g_pGameApp->Vexlor::VLGameApp::Render();
        calls = g_Render.GetRecorder().GetCalls();
        g_Render.GetRecorder().Enable(false);
    }
    int inView = 0;
    // A model counts as soon as its rectangle touches that of the view. Parts that reach over the
    // edge count too, so this proves that something is drawn there, not that all of it fits.
    for (const VLDrawCall& call : calls)
        if (call.kind == VLDrawKind::Model && call.x2 >= view->GetX() && call.x1 <= view->GetX() + view->GetWidth() &&
            call.y2 >= view->GetY() && call.y1 <= view->GetY() + view->GetHeight())
            ++inView;
    EXPECT_GE(inView, 1) << "the preview's parts inside the view";
    EXPECT_EQ(Build().GetYaw(), 12);
    EXPECT_EQ(Build().GetRoll(), 12);
    ASSERT_TRUE(g_Render.CaptureScreen("ship.bmp"));
    // Set only when TheFormShowsInARealWindow starts this test again. SDL's "dummy" driver draws
    // without a display, so finding it in that run means that no real window was there.
    if (const char* copy = std::getenv(kShotVariable)) {
        char driver[32] = {};
        SDL_VideoDriverName(driver, sizeof(driver));
        EXPECT_NE(std::string(driver), "dummy") << "the run for the real window had no display";
        std::filesystem::copy_file("ship.bmp", copy, std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(ShipFactoryTest, TheFormShowsInARealWindow)
{
    // An absolute path, so that it names the same file whatever directory the started run works
    // in.
    const std::string shot = (std::filesystem::current_path() / "window.bmp").string();
    // Starts at -1, so a run that never reports a result cannot pass for a successful one with
    // code 0.
    int code = -1;
    RunTestInRealWindow("ShipFactoryTest.TheOpenedFormDrawsThePreviewInItsViewAndItTurns", kShotVariable, shot, code);
    // A skip or a fatal failure inside the helper only returns from the helper. Without this check
    // the test would go on and judge a run that did not take place.
    if (IsSkipped() || HasFailure())
        return;
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
}
