// The harbour keeper of the test gate's sample world, through the real
// link: its talk page, a mission accepted and handed in as the mission log
// and the keeper's mark follow, its shop and sea trade, the shipyard, the
// scripted player's booth, the forge and make-equip windows, the leave
// countdown, and a mission notice that waits for the monster the player
// fights.
#include "LoginSceneFixture.h"

#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CItemCommand.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CPage.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "net/GameRequests.h"
#include "net/NetCommands.h"
#include "scene/CSelectChaScene.h"
#include "scene/CShipFactory.h"
#include "scene/CWorldScene.h"
#include "tables/CSkillRecord.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateFight.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GateNpc.h"
#include "tools/gate/GateShip.h"
#include "ui/CBoothMgr.h"
#include "ui/CBourseMgr.h"
#include "ui/CExitCtrl.h"
#include "ui/CForgeMgr.h"
#include "ui/CMakeEquipMgr.h"
#include "ui/CMisLogForm.h"
#include "ui/CMissionMgr.h"
#include "ui/CNpcTalkMgr.h"
#include "ui/CNpcTradeMgr.h"
#include "world/AttackStates.h"
#include "world/CActor.h"
#include "world/CCharacter.h"

#include "support/SampleGateWorld.h"
#include "support/GridItems.h"
#include "support/ShownBox.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The other characters are named by their position in the sample map's list: Marco, the keeper,
// then the wolf. Changing that order changes whom the tests talk to and attack.
const gixgate::GateMap kMap = testsupport::SampleGateOptions().map;
const uint32_t kMarco = kMap.others[0].worldId;
const uint32_t kKeeper = kMap.others[1].worldId;
const uint32_t kWolf = kMap.others[2].worldId;
constexpr uint8_t kTalkPage = 1;
// The numbers sent with CS_NpcFunction, together with kTalkPage, to open the keeper's windows.
// They have to agree with the functions the sample keeper offers on that page.
enum Function : uint8_t { kShop = 3, kSeaTrade = 4, kShipyard = 5, kForge = 6, kMakeEquip = 7 };

// Gives each test its own gate, with Anna already in the world. Requests go out over the link and
// the answers come back as packets, so a test sends a request and then waits with RunUntil before
// it looks at a window.
class NpcAtTheGateTest : public GateWorldFixture {
protected:
    void SetUp() override
    {
        GateWorldFixture::SetUp();
        m_gate = std::make_unique<gixgate::Gate>(SampleWorldWithoutSchedule());
        ASSERT_TRUE(EnterWorld(*m_gate, "captain", "captain", "Anna"));
        // The other characters come into the scene through packets of their own. Waiting for the
        // wolf keeps a test that looks it up straight away from getting null.
        ASSERT_TRUE(RunUntil([] { return Scene()->SearchByID(kWolf) != nullptr; }));
    }
    void TearDown() override
    {
        // The window managers are globals that outlast a test, so their forms are closed while the
        // program still exists. The gate is released after the base TearDown, so it is still there
        // while the program is being shut down.
        for (GUI::CUIInterface* windows : std::vector<GUI::CUIInterface*>{
                 &g_stBourseMgr, &g_stBoothMgr, &g_stForgeMgr, &g_stMakeEquipMgr})
            windows->CloseForm();
        GateWorldFixture::TearDown();
        m_gate.reset();
    }

    // Hides the fixture's inherited Scene(), which returns the login scene; the tests here want
    // the scene being played. It can be null during a change of scene.
    static CGameScene* Scene() { return CGameApp::GetCurScene(); }
    // Looked up anew at each call, since changing the character replaces the scene and a kept
    // pointer would not outlive it. Null when the keeper is not in the scene.
    static CCharacter* Keeper() { return Scene()->SearchByID(kKeeper); }
    static bool TalkShown()
    {
        // The shown window alone is not enough, as it could belong to another character; the id
        // ties it to the keeper.
        return g_stNpcTalkMgr.GetForm()->GetIsShow() && g_stNpcTalkMgr.GetNpcID() == kKeeper;
    }
    static bool HasTalkRow(const std::string& text)
    {
        const GUI::CMemo* memo = g_stNpcTalkMgr.GetMemo();
        for (int i = 0; i < memo->GetRowCount(); ++i)
            if (memo->GetRow(i).find(text) != std::string::npos)
                return true;
        return false;
    }
    // The keeper's page with the letter's row offered, then that row chosen.
    static bool ShowLetter(uint8_t kind)
    {
        // The mission can be chosen only from an open talk page, so the page is asked for first.
        // The kind then tells what the gate made of row 0: an offer before the letter is accepted,
        // a hand-in after it. False means that one of the two waits ran out.
        CS_NpcTalk(kKeeper);
        if (!RunUntil(TalkShown))
            return false;
        CS_NpcMissionSelect(kKeeper, 0);
        return RunUntil([kind] {
            return g_stMissionMgr.GetForm()->GetIsShow() && g_stMissionMgr.GetKind() == kind &&
                   g_stMissionMgr.GetNpcID() == kKeeper;
        });
    }
    static ShipBuildForm& BuildForm()
    {
        // Usable only while the current scene is a CWorldScene, because the result of the cast is
        // not tested.
        return dynamic_cast<CWorldScene*>(Scene())->GetShipFactory()->GetBuildForm();
    }

    std::unique_ptr<gixgate::Gate> m_gate;
};

TEST_F(NpcAtTheGateTest, AcceptingAndHandingInTheLetterFollowsInTheMissionLogAndTheMark)
{
    // Closed first, so that the wait below can end only by the gate's answer and not by a page
    // that was already open.
    g_stNpcTalkMgr.GetForm()->Close();
    CS_NpcTalk(kKeeper);
    ASSERT_TRUE(RunUntil(TalkShown));
    EXPECT_EQ(g_stNpcTalkMgr.GetPage(), kTalkPage);
    for (const char* row : {"Harbour web page", "Buy goods", "Make equipment", "Harbour Letter"})
        EXPECT_TRUE(HasTalkRow(row)) << row;
    // The log already holds missions taken at the entry, so the test counts from here. With two
    // entries the letter becomes the third and is read at index 2.
    const int logged = g_stMisLogForm.GetCount();
    // The sealed letter comes into the bag the gate's ledger keeps.
    const gixgate::GateMap map = testsupport::SampleGateOptions().map;
    const gixgate::GatePlay play = gixgate::InstallPlay(*m_gate, map);
    // Anna came into the world in SetUp, before the ledger was installed, so she is entered by
    // hand; the counts asked for below are kept under her.
    play.bag->Enter("Anna", map.boatWorldId);
    constexpr int16_t kSealedLetter = 4;

    ASSERT_TRUE(ShowLetter(GUI::CMissionMgr::kOffer));
    g_stMissionMgr.GetYesButton()->DoClick();
    ASSERT_TRUE(RunUntil([&] { return g_stMisLogForm.GetCount() == logged + 1; }));
    EXPECT_EQ(play.bag->Count(map.playerWorldId, kSealedLetter), 1);
    EXPECT_EQ(g_stMisLogForm.GetEntry(logged).wMisID, 1);
    // The log entry and the mark over the keeper's head are awaited one by one, since seeing the
    // first does not mean that the second has arrived.
    ASSERT_TRUE(RunUntil([] { return Keeper()->GetHeadMark() != nullptr; })) << "the yellow mark";
    EXPECT_FALSE(g_stNpcTalkMgr.GetForm()->GetIsShow()) << "the keeper closed the talk";

    ASSERT_TRUE(ShowLetter(GUI::CMissionMgr::kHandIn)) << "the accepted letter is handed in at the same row";
    g_stMissionMgr.GetCompleteButton()->DoClick();
    ASSERT_TRUE(RunUntil([&] { return g_stMisLogForm.GetCount() == logged; }));
    ASSERT_TRUE(RunUntil([] { return Keeper()->GetHeadMark() == nullptr; }));
    EXPECT_EQ(play.bag->Count(map.playerWorldId, kSealedLetter), 0) << "the letter was handed over";
}

// The keeper remembers each character's letter: accepted by one, it is
// still offered to another of the account, and waits for its hand-in when
// the first plays again.
TEST_F(NpcAtTheGateTest, TheLetterAcceptedByOneCharacterIsStillOfferedToAnother)
{
    const gixgate::GateMap map = testsupport::SampleGateOptions().map;
    const gixgate::GatePlay play = gixgate::InstallPlay(*m_gate, map);
    play.bag->Enter("Anna", map.boatWorldId);
    ASSERT_TRUE(ShowLetter(GUI::CMissionMgr::kOffer));
    g_stMissionMgr.GetYesButton()->DoClick();
    ASSERT_TRUE(RunUntil([] { return Keeper()->GetHeadMark() != nullptr; })) << "Anna took the letter";

    // Goes back to the selection scene and begins play under the given name. The comma operator
    // sends CS_BeginPlay only once the selection scene is there and then yields the result of the
    // second wait. Scene() is tested because no scene may be current during the switch.
    const auto playAs = [](const char* name) {
        g_stExitCtrl.ChangeCha();
        return RunUntil([] { return CSelectChaScene::GetCurrScene() != nullptr; }) &&
               (CS_BeginPlay(name), RunUntil([] { return Scene() && Scene()->SearchByID(kKeeper) != nullptr; }));
    };
    ASSERT_TRUE(playAs("Bosun"));
    EXPECT_TRUE(ShowLetter(GUI::CMissionMgr::kOffer)) << "Bosun has not taken it";
    // The offer is closed without an answer, so Bosun's visit leaves nothing accepted, and no open
    // window is carried into Anna's next entry.
    g_stMissionMgr.GetForm()->Close();
    ASSERT_TRUE(playAs("Anna"));
    EXPECT_TRUE(ShowLetter(GUI::CMissionMgr::kHandIn)) << "Anna still carries it";
}

// The keeper's page shows the lighthouse keeper's and the wolves' missions
// as taken from the start: the log lists them as soon as the character
// enters, in progress.
TEST_F(NpcAtTheGateTest, TheMissionLogListsTheMissionsTakenAtTheEntry)
{
    // The entries arrive after the character is in the world, so their number is awaited before
    // they are read by index; their order is checked as well.
    ASSERT_TRUE(RunUntil([] { return g_stMisLogForm.GetCount() == 2; }));
    EXPECT_EQ(g_stMisLogForm.GetEntry(0).wMisID, 2) << "the lighthouse keeper's";
    EXPECT_EQ(g_stMisLogForm.GetEntry(1).wMisID, 3) << "the wolves'";
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(g_stMisLogForm.GetEntry(i).byState, 0) << "in progress";
    EXPECT_NE(g_stMisLogForm.FindMisNode(2), nullptr);
}

TEST_F(NpcAtTheGateTest, TheShopAndTheSeaTradeShowTheKeepersGoods)
{
    // The sea market and the ledger it trades through.
    const gixgate::GateMap map = testsupport::SampleGateOptions().map;
    const gixgate::GatePlay play = gixgate::InstallPlay(*m_gate, map);
    play.bag->Enter("Anna", map.boatWorldId);
    CS_NpcFunction(kKeeper, kTalkPage, kShop);
    ASSERT_TRUE(RunUntil([] { return g_stNpcTradeMgr.GetNpcID() == kKeeper; }));
    EXPECT_EQ(testsupport::GridItemIDs(g_stNpcTradeMgr.GetGrid(0)), std::vector<int>{1}) << "the sword on the weapon page";
    EXPECT_EQ(testsupport::GridItemIDs(g_stNpcTradeMgr.GetGrid(1)), std::vector<int>{2554});
    EXPECT_EQ(testsupport::GridItemIDs(g_stNpcTradeMgr.GetGrid(2)), std::vector<int>{2});

    CS_NpcFunction(kKeeper, kTalkPage, kSeaTrade);
    ASSERT_TRUE(RunUntil([] { return g_stBourseMgr.IsShown(); }));
    EXPECT_EQ(g_stBourseMgr.GetNpcID(), kKeeper);
    EXPECT_EQ(g_stBourseMgr.GetBoatID(), kMap.boatWorldId);
    // A lambda, not a variable: each call copies the entry as it is at that moment. A copy taken
    // once would never show the new count that the wait further down looks for.
    auto apples = [] { return g_stBourseMgr.GetList(GUI::CBourseMgr::kSaleList).at(0); };
    EXPECT_EQ(apples().wItemID, 2);
    EXPECT_EQ(apples().wCount, 20);
    EXPECT_EQ(apples().dwPrice, 15u);
    EXPECT_EQ(apples().byLevel, 1);
    auto salt = [] { return g_stBourseMgr.GetList(GUI::CBourseMgr::kBuyList).at(0); };
    EXPECT_EQ(salt().wItemID, 3501);
    CS_BourseBuy(kKeeper, map.boatWorldId, 0, 1);
    EXPECT_TRUE(RunUntil([&] { return salt().wCount == 19; })) << "the gate's update of the buy list";
    // Holds only when the ledger had no money before the trade, so nothing is earned in this test
    // beforehand.
    EXPECT_EQ(play.bag->Money(), salt().dwPrice) << "one sack sold at its price";

    CS_NpcTradeBuy(kKeeper, 0, 1);
    // Two steps show where a failure lies: the first that the request reached the gate, the second
    // that the answer was written to the trade log.
    ASSERT_TRUE(m_gate->WaitForCommand(CMD_CS_NPC_ITEM));
    EXPECT_TRUE(RunUntil([&] { return ReadLog("trade").find(Text(302)) != std::string::npos; }));
}

TEST_F(NpcAtTheGateTest, TheShipyardOpensTheBuildingFormAndTheShipList)
{
    CS_NpcFunction(kKeeper, kTalkPage, kShipyard);
    ASSERT_TRUE(RunUntil([] { return BuildForm().IsShown(); }));
    EXPECT_NE(BuildForm().GetPreview(), nullptr) << "the sloop's preview";
    EXPECT_EQ(BuildForm().GetType(), ShipBuildForm::kBuildView);
    EXPECT_EQ(BuildForm().GetBoatID(), -1);
    EXPECT_EQ(BuildForm().GetParts()[0], 0);

    // The head arrows run round the sample's two prows, and each one the
    // gate names shows in the preview.
    const auto arrow = [](int index) { return dynamic_cast<GUI::CTextButton*>(BuildForm().GetControl(index)); };
    // Starting from head 0, the first two clicks go forward and back again. The third goes back
    // past the first prow and the fourth forward past the last, so both ends have to wrap round.
    const struct {
        int arrow;
        uint8_t head;
        int model;
    } clicks[] = {{0, 1, 2002}, {1, 0, 2001}, {1, 1, 2002}, {0, 0, 2001}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.arrow);
        ASSERT_NE(arrow(click.arrow), nullptr);
        arrow(click.arrow)->DoClick();
        ASSERT_TRUE(RunUntil([&] {
            const CCharacter* preview = BuildForm().GetPreview();
            return preview && preview->GetPartID(1) == click.model;
        })) << "the gate's refresh shows the prow";
        EXPECT_EQ(BuildForm().GetParts()[0], click.head);
    }
    EXPECT_EQ(ReadLog("error").find("cannot be loaded"), std::string::npos);

    CS_ShipFormRequest();
    NpcShipForm& list = dynamic_cast<CWorldScene*>(Scene())->GetShipFactory()->GetNpcForm();
    ASSERT_TRUE(RunUntil([&] { return list.GetForm()->GetIsShow(); }));
    EXPECT_EQ(list.GetMode(), 1) << "list kind 0";
    std::vector<std::string> rows;
    for (int r = 0; r < list.GetMemo()->GetRowCount(); ++r)
        rows.push_back(list.GetMemo()->GetRow(r));
    EXPECT_EQ(rows, (std::vector<std::string>{"Please choose a ship:", "", "Anna's sloop"})) << "the player's own ships";

    // Kind 7 is no list: nothing changes. Names past three are dropped.
    ASSERT_TRUE(m_gate->Send(gixgate::NpcShipList(kKeeper, 7, {"Galleon"})));
    ASSERT_TRUE(m_gate->Send(gixgate::NpcShipList(kKeeper, 2, {"A", "B", "C", "D", "E"})));
    ASSERT_TRUE(RunUntil([&] { return list.GetMode() == 3; }));
    std::vector<std::string> shown;
    for (int r = 0; r < list.GetMemo()->GetRowCount(); ++r)
        shown.push_back(list.GetMemo()->GetRow(r));
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "Galleon"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "C"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "D"), shown.end());

    // A boat the form cannot show puts the form's view back.
    gixgate::GateBoatInfo stranger = gixgate::ShipOfParts(testsupport::SampleWares().sloop);
    stranger.boatId = 9999;
    ASSERT_TRUE(m_gate->Send(gixgate::ShipFormMode1(stranger)));
    ASSERT_TRUE(m_gate->Send(gixgate::NpcShipList(kKeeper, 1, {"Sloop"})));
    ASSERT_TRUE(RunUntil([&] { return list.GetMode() == 0; }));
    EXPECT_EQ(BuildForm().GetType(), ShipBuildForm::kBuildView);
    EXPECT_EQ(BuildForm().GetBoatID(), -1);
}

// The building form shows the figures the sloop sails with: its maxima and
// the sailing speed its boat moves at, the same the sloop's own form reads
// from the boat's attributes.
TEST_F(NpcAtTheGateTest, TheBuildingFormShowsTheFiguresTheSloopSailsWith)
{
    // The order has to match the expected texts below. The sailing speed is looked for under
    // kLabTime, the fifth label, while kLabSpeed is expected to read 400.
    const int figures[] = {ShipBuildForm::kLabAtack, ShipBuildForm::kLabDefence, ShipBuildForm::kLabSailor,
                           ShipBuildForm::kLabCanon, ShipBuildForm::kLabTime,    ShipBuildForm::kLabSpeed,
                           ShipBuildForm::kLabFlyspeed};
    CS_NpcFunction(kKeeper, kTalkPage, kShipyard);
    ASSERT_TRUE(RunUntil([] { return BuildForm().IsShown(); }));
    std::vector<std::string> shown;
    for (int index : figures) {
        const auto* label = dynamic_cast<const GUI::CLabel*>(BuildForm().GetControl(index));
        // A control that is missing or not a label leaves a readable word in the list, so the
        // comparison names the wrong place instead of the test crashing.
        shown.push_back(label ? label->GetCaption() : "no label");
    }
    const CCharacter* sloop = Scene()->SearchByID(kMap.boatWorldId);
    ASSERT_NE(sloop, nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"30/40", "8", "500/600", "9/10", std::to_string(sloop->GetMoveSpeed()),
                                               "400", "11"}));
    BuildForm().Show(false);
}

TEST_F(NpcAtTheGateTest, MarcosBoothTheForgeMakeEquipAndTheLeaveCountdownFollowTheGate)
{
    CS_BoothOpen(kMarco);
    ASSERT_TRUE(RunUntil([] { return g_stBoothMgr.IsShown() && g_stBoothMgr.GetOwnerID() == kMarco; }));
    EXPECT_EQ(g_stBoothMgr.GetEntry(3), nullptr) << "the licence without its boat adds nothing";
    GUI::CGoodsGrid* grid = g_stBoothMgr.GetGoodsGrid();
    auto* sword = dynamic_cast<GUI::CItemCommand*>(grid->GetItem(0));
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->GetData().sInstAttr[4][1], 9);
    auto* licence = dynamic_cast<GUI::CItemCommand*>(grid->GetItem(2));
    ASSERT_NE(licence, nullptr);
    ASSERT_NE(licence->GetExtraData(), nullptr);
    EXPECT_EQ(licence->GetExtraData()->GetName(), "Swift Gull");
    // Four apples at 5 from the money the ledger holds.
    const gixgate::GateMap map = testsupport::SampleGateOptions().map;
    const gixgate::GatePlay play = gixgate::InstallPlay(*m_gate, map);
    play.bag->Enter("Anna", map.boatWorldId);
    // Buying four at 5 takes 20 of the 100, which leaves the 80 checked below. The booth's entry
    // must drop to 6, and it is tested for null first because an entry can be absent.
    play.bag->Earn(100);
    CS_BoothBuy(kMarco, 1, 4);
    EXPECT_TRUE(RunUntil([] { return g_stBoothMgr.GetEntry(1) && g_stBoothMgr.GetEntry(1)->nCount == 6; }));
    EXPECT_EQ(play.bag->Money(), 80u);
    const std::string longName(40, 'w');
    // A name longer than a stall name may be: of the 40 letters only the first 32 are kept.
    ASSERT_TRUE(m_gate->Send(gixgate::BoothName(kMarco, longName)));
    EXPECT_TRUE(RunUntil([&] { return Scene()->SearchByID(kMarco)->GetStallName() == longName.substr(0, 32); }));

    stForgeItems items{};
    items.chKind = 1;
    // The forge and the make-equip window ask the same question with the same amount, so this one
    // text serves both waits.
    const std::string ask = FormatMessageText(Text(568), GroupedAmount(500));
    GUI::CForm* forge = g_stForgeMgr.GetForm();
    CS_NpcFunction(kKeeper, kTalkPage, kForge);
    ASSERT_TRUE(RunUntil([forge] { return forge->GetIsShow(); }));
    CS_ForgeItems(1, &items);
    ASSERT_TRUE(RunUntil([&] { return testsupport::ShownSelectBox().text == ask; }));
    // The box has to go before the next question is awaited: its text is the same, and the later
    // wait would otherwise be met by this old box. The answer itself is sent directly with
    // CS_ForgeConfirm.
    testsupport::CloseSelectBoxes();
    CS_ForgeConfirm(true);
    ASSERT_TRUE(RunUntil([forge] { return !forge->GetIsShow(); })) << "the player's own success closes the forge";

    GUI::CForm* make = g_stMakeEquipMgr.GetForm();
    CS_NpcFunction(kKeeper, kTalkPage, kMakeEquip);
    ASSERT_TRUE(RunUntil([make] { return make->GetIsShow(); }));
    EXPECT_EQ(g_stMakeEquipMgr.GetType(), 2);
    items.chKind = 2;
    CS_ForgeItems(1, &items);
    ASSERT_TRUE(RunUntil([&] { return testsupport::ShownSelectBox().text == ask; })) << "the make-equip question";
    testsupport::ShownBox box = testsupport::ShownSelectBox();
    // This time the answer goes through the box's own handler, as a refusal. Calling it by hand
    // does not close the box, so the form is dismissed separately.
    box.evt(nullptr, 3, 0, 0, 0);
    box.form->Dismiss();
    ASSERT_TRUE(RunUntil([make] { return !make->GetIsShow(); })) << "the refusal's answer closes the window";

    ASSERT_TRUE(m_gate->Send(gixgate::ExitCountdown(15000)));
    // An end of 0 means that no countdown is running. Waiting for another value first makes sure
    // that the 0 awaited after the cancellation is not the one from before the start.
    ASSERT_TRUE(RunUntil([] { return g_stExitCtrl.GetCountdownEnd() != 0; }));
    ASSERT_TRUE(m_gate->Send(gixgate::ExitCancelled()));
    EXPECT_TRUE(RunUntil([] { return g_stExitCtrl.GetCountdownEnd() == 0; }));
}

// The hunt notice names the wolf only when the wolf the player waits to
// attack dies.
TEST_F(NpcAtTheGateTest, AHuntNoticeWaitsForTheLiveMonsterThePlayerAttacks)
{
    CCharacter* anna = CGameScene::GetMainCha();
    CCharacter* wolf = Scene()->SearchByID(kWolf);
    // SwitchState takes over the ownership, so the plain pointer is kept for the check that this
    // state, and no other, became the current one. The skill and the target are set before the
    // switch, while the test still owns the state.
    auto owned = std::make_unique<CWaitAttackState>(anna->GetActor());
    CWaitAttackState* attack = owned.get();
    attack->SetSkill(GetSkillRecordInfo(1));
    attack->SetTarget(wolf);
    ASSERT_TRUE(anna->GetActor()->SwitchState(std::move(owned)));
    ASSERT_EQ(anna->GetActor()->GetCurState(), attack);

    const uint16_t wolfType = static_cast<uint16_t>(kMap.others[2].chaId);
    // The hunt notice goes first and an ordinary one after it. When the second one's text appears,
    // the first has already been received, so the wolf's name missing from the text means that its
    // notice is being held back.
    ASSERT_TRUE(m_gate->Send(gixgate::MissionNotice(2, wolfType, 1, 5)));
    ASSERT_TRUE(m_gate->Send(gixgate::MissionNotice(1, 7, 1, 3)));
    ASSERT_TRUE(RunUntil([] { return std::strlen(g_pGameApp->GetCenterText()) != 0; }));
    const std::string progress = g_pGameApp->GetCenterText();
    EXPECT_EQ(progress.find(wolf->GetName()), std::string::npos) << "no hunt notice before the wolf dies";

    // Runs what was put off until the wolf's death, without a fight: the held notice must now
    // replace the text and name the wolf.
    wolf->GetActor()->RunDieActions();
    EXPECT_NE(std::string(g_pGameApp->GetCenterText()).find("Forest Wolf"), std::string::npos);
}

} // namespace
