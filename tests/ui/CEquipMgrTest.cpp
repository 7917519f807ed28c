// The bag window on the sample forms: its equipment slots follow the look,
// its periodic refresh, the bag lock and the server's question, and the
// item requests that reach the test gate, whose bag answers them.
#include "WorldUIFixture.h"
#include "support/PlaceCharacter.h"
#include "support/SceneSamples.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLInput.h"
#include "engine/VLKeys.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/COneCommand.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "engine/VLRender.h"
#include "net/ActionParams.h"
#include "net/ActionRequests.h"
#include "net/NetIF.h"
#include "tables/CChaRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "base/GameConfig.h"
#include "tools/gate/GateBag.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CDoublePwdMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/social/ChatChannels.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/OtherStates.h"

#include "support/GateLink.h"
#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/WaitFor.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

using GUI::CBoxMgr;
using GUI::CEquipMgr;
using GUI::CGoodsGrid;
using GUI::CItemCommand;
using GUI::COneCommand;
using testsupport::ReadLog;

namespace {

// World id of the first boat; the test of the rooms counts up from it to 7005.
constexpr uint32_t kBoatID = 7002;
constexpr int16_t kSword = 1;
constexpr int16_t kApple = 2;
constexpr int16_t kShirt = 2554;
constexpr int16_t kLicence = 3100;
constexpr int16_t kLock = 2440;
constexpr int16_t kChargeRing = 2600;
// While this state is active on the character, a charged ring in the slot shows its energy.
constexpr uint8_t kChargedState = 5;
constexpr int kChargedSlot = 7;
// Sent() uses this kind as its end mark. No test may send it for another purpose, or the list
// would stop early.
constexpr uint16_t kMarkerKind = kActionBankClose;
// Set for the run in a real window: where that run leaves its screenshot.
constexpr const char* kShotVariable = "GIX_BAG_SHOT";

// A character action as the gate read it: world id, kind and the kind's fields.
struct Request {
    // The kind decides how many fields there are and what they mean, so fields are only comparable
    // between requests of the same kind.
    uint32_t cha = 0;
    int kind = 0;
    std::vector<int> fields;
};

// Reads an action in the order it is laid out in the packet: character, a second long, the kind
// byte, then the fields of that kind. The packet is taken by value, so the caller's copy keeps its
// read position.
Request ReadRequest(gixgate::GatePacket packet)
{
    Request request;
    request.cha = packet.Long();
    // Not kept, but it has to be read to move on to the kind byte.
    packet.Long();
    request.kind = packet.Byte();
    // The casts restore the sign: a cell sent as -1 would otherwise be compared as 65535.
    auto shortField = [&] { request.fields.push_back(static_cast<int16_t>(packet.Short())); };
    auto longField = [&] { request.fields.push_back(static_cast<int32_t>(packet.Long())); };
    switch (request.kind) {
    case kActionThrow: shortField(), shortField(), longField(), longField(); break;
    case kActionUnfix:
        request.fields.push_back(packet.Byte());
        shortField();
        // An unfix into a bag cell ends after the cell. A negative cell means there is no cell,
        // and a position of two longs follows: {2, 4} against {2, -1, 0, 0}.
        if (request.fields.back() < 0)
            longField(), longField();
        break;
    case kActionUseItem: shortField(), shortField(); break;
    case kActionItemPos: shortField(), shortField(), shortField(); break;
    case kActionDelItem: shortField(); break;
    case kActionItemInfo: request.fields.push_back(packet.Byte()), shortField(); break;
    // Other kinds, the marker among them, keep an empty field list.
    default: break;
    }
    return request;
}

class CEquipMgrTest : public WorldUIFixture {
protected:
    void SetUp() override
    {
        GameUIFixture::SetUp();
        // A fatal failure inside StartWorld only leaves StartWorld; the macro makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(StartWorld("bag"));
        // The chat lines are global, so lines from starting the world would otherwise be counted
        // by Notices().
        ClearChatLines();
    }

    static CGoodsGrid* Bag() { return g_stEquipMgr.GetGoodsGrid(); }
    static GUI::CForm* ItemForm() { return g_stEquipMgr.GetItemForm(); }
    template <class T>
    static T* Control(const char* name)
    {
        // Gives null both for a missing control and for one of another type, so a renamed form
        // control shows up in the test that uses it.
        return dynamic_cast<T*>(ItemForm()->Find(name));
    }
    // An empty slot answers 0, so tests can compare without looking for null first.
    static int EquippedID(int slot)
    {
        CItemCommand* item = g_stEquipMgr.GetEquipItem(slot);
        return item ? item->GetItemInfo()->lID : 0;
    }
    // Builds a look with one item in each named slot; the slots not named stay as Init leaves
    // them.
    static stNetChangeChaPart Look(std::initializer_list<std::pair<int, int16_t>> slots)
    {
        stNetChangeChaPart look{};
        look.Init();
        for (const auto& [slot, id] : slots)
            look.SLink[slot].Reset(id, 1);
        return look;
    }
    // The frame step of the bag, well past its 100 ms gate each time.
    void Refresh()
    {
        // Time only moves forward, 1000 ms a call, so each call gets through the gate and does a
        // full refresh.
        m_tick += 1000;
        g_stEquipMgr.FrameMove(m_tick);
    }

    // The top box: its text, and a press of one of its buttons.
    static GUI::CForm* TopBox()
    {
        const auto& modals = GUI::CFormMgr::I().GetModals();
        // The most recently opened modal form is last in the list, so the button presses go to the
        // box that covers the others.
        return modals.empty() ? nullptr : modals.back();
    }
    static std::string TopBoxText()
    {
        GUI::CForm* box = TopBox();
        auto* label = box ? dynamic_cast<GUI::CLabel*>(box->Find("labInfo")) : nullptr;
        // Some boxes name their text labError instead of labInfo. With no box or no label the
        // result is empty, so a comparison with the expected text fails without a crash.
        if (box && !label)
            label = dynamic_cast<GUI::CLabel*>(box->Find("labError"));
        return label ? label->GetCaption() : "";
    }
    // Presses a button of the top box, after typing a number where one is given. The assertions
    // leave only this function, so the test itself goes on after a failure here.
    static void Press(const char* button, const char* number = nullptr)
    {
        GUI::CForm* box = TopBox();
        ASSERT_NE(box, nullptr);
        if (number)
            dynamic_cast<GUI::CEdit*>(box->Find("edtNumber"))->SetCaption(number);
        auto* control = dynamic_cast<GUI::CTextButton*>(box->Find(button));
        ASSERT_NE(control, nullptr) << button;
        control->DoClick();
    }
    static std::vector<std::string> Notices()
    {
        std::vector<std::string> texts;
        for (const stChatLine& line : g_ChatLines)
            if (line.nChannel == kChannelNotice)
                texts.push_back(line.strText);
        return texts;
    }

    void Connect()
    {
        // The bag is installed and told its human before the link is made, so it is ready when the
        // first request arrives.
        m_bag = gixgate::GateBag::Install(m_gate);
        m_bag->SetHuman(kHeroID, 1);
        ConnectGate();
    }
    // The item requests the gate read since the last call: a marker request
    // goes out behind them.
    std::vector<Request> Sent()
    {
        // Requests travel in order, so once the marker arrives, those sent before it have been
        // read. That makes an empty list proof that nothing was sent, not just that nothing has
        // come yet.
        CS_BeginAction(nullptr, kMarkerKind, nullptr, nullptr);
        std::vector<Request> requests;
        for (;;) {
            std::optional<gixgate::GatePacket> packet = m_gate.WaitForCommand(6);
            // When no packet comes in time, the list ends without its marker and the size checks
            // in the tests show what is missing.
            if (!packet)
                break;
            Request request = ReadRequest(*packet);
            if (request.kind == kMarkerKind)
                break;
            requests.push_back(request);
        }
        return requests;
    }
    uint32_t m_tick = 100000;
    std::shared_ptr<gixgate::GateBag> m_bag;
};

TEST_F(CEquipMgrTest, TheLookFillsAndEmptiesTheSlots)
{
    CChaRecord body;
    // The body's own part in slot 0 equals the shirt worn there below, so it counts as bare skin
    // and leaves the slot empty.
    body.sPart[0] = kShirt;
    body.sPart[5] = kApple;
    m_hero->SetDefaultChaInfo(&body);

    g_stEquipMgr.UpdateEquip(Look({{0, kShirt}, {1, kShirt}, {2, kShirt}, {5, kApple}, {9, kSword}}), m_hero);
    EXPECT_EQ(EquippedID(0), 0) << "the default body part is no equipment";
    EXPECT_EQ(EquippedID(1), 0) << "slot 1 has no control";
    EXPECT_EQ(EquippedID(2), kShirt);
    EXPECT_EQ(EquippedID(5), kApple) << "slots 5 to 9 never compare with the body parts";
    EXPECT_EQ(EquippedID(9), kSword);
    EXPECT_EQ(dynamic_cast<COneCommand*>(ItemForm()->Find("cmdBody"))->GetCommand(), g_stEquipMgr.GetEquipItem(2));

    // Covers three cases at once: the emptying id 9999 in slot 2, an id without a table entry in
    // slot 5, and an unchanged item in slot 9.
    const stNetChangeChaPart next = Look({{2, 9999}, {5, 4321}, {9, kSword}});
    // Kept from before the update, so the comparison below proves the very same command object is
    // still there and not an equal new one.
    CItemCommand* sword = g_stEquipMgr.GetEquipItem(9);
    g_stEquipMgr.UpdateEquip(next, m_hero);
    EXPECT_EQ(EquippedID(2), 0) << "9999 empties the slot";
    EXPECT_EQ(EquippedID(5), kApple) << "an unknown item leaves the slot";
    EXPECT_EQ(g_stEquipMgr.GetEquipItem(9), sword) << "the same item keeps its command";
    EXPECT_NE(ReadLog("updataequip").find(FormatMessageText(Text(555), 4321)), std::string::npos);

    // Slot 5 names the shirt while the window still holds the apple. This mismatch is only logged;
    // slot 9 matches and takes the new values into its existing command.
    stNetChangeChaPart values = Look({{5, kShirt}, {9, kSword}});
    values.SLink[9].sEndure[0] = 33;
    values.SLink[9].sEnergy[0] = 44;
    g_stEquipMgr.RefreshEquipData(values, m_hero);
    EXPECT_EQ(sword->GetData().sEndure[0], 33);
    EXPECT_EQ(sword->GetData().sEnergy[0], 44);
    EXPECT_NE(ReadLog("error").find(FormatMessageText(Text(554), kApple, kShirt)), std::string::npos);
}

TEST_F(CEquipMgrTest, TheRefreshShowsGoldTheTopPictureAndTheChargeOfAState)
{
    ItemForm()->Show();
    // Attribute 8 holds the gold that the label shows, grouped in thousands.
    m_hero->GetChaAttr().Set(8, 1234567);
    Refresh();
    EXPECT_STREQ(Control<GUI::CLabel>("labItemgoldnumber")->GetCaption(), "1,234,567");
    // This picture belongs to the top row, so it shows only while the grid is scrolled fully up.
    EXPECT_TRUE(Control<GUI::CImage>("imgItem4")->GetIsShow());

    ASSERT_TRUE(Bag()->GetScroll()->StepForward());
    Refresh();
    EXPECT_FALSE(Control<GUI::CImage>("imgItem4")->GetIsShow()) << "scrolled a row down";
    ASSERT_TRUE(Bag()->GetScroll()->StepBack());
    Refresh();
    EXPECT_TRUE(Control<GUI::CImage>("imgItem4")->GetIsShow());

    auto* circlet = Control<COneCommand>("cmdCirclet1");
    g_stEquipMgr.UpdateEquip(Look({{kChargedSlot, kChargeRing}}), m_hero);
    // One entry at level 1. The list handed over replaces the earlier states, so the empty list
    // further down takes the state away again.
    const stNetSkillStateEntry charged{kChargedState, 1};
    m_hero->ApplySkillStates(&charged, 1);
    Refresh();
    EXPECT_TRUE(circlet->GetShowEnergy()) << "the ring's state is on";
    m_hero->ApplySkillStates(nullptr, 0);
    Refresh();
    EXPECT_FALSE(circlet->GetShowEnergy());
    // The state is on again but the slot now holds a sword, so the display depends on both the
    // item and the state.
    m_hero->ApplySkillStates(&charged, 1);
    g_stEquipMgr.UpdateEquip(Look({{kChargedSlot, kSword}}), m_hero);
    Refresh();
    EXPECT_FALSE(circlet->GetShowEnergy()) << "only a charged item shows it";
}

TEST_F(CEquipMgrTest, TheLockAsksOnlyWithTheLockItemAndTheQuestionAnswers)
{
    Connect();
    auto* lock = Control<GUI::CTextButton>("btnLock");
    lock->DoClick();
    // Without the lock item the box is only a notice: pressing its button sends nothing, which the
    // count of requests below confirms.
    EXPECT_EQ(TopBoxText(), Text(825));
    Press("btnYes");

    Put(Bag(), 4, kLock);
    lock->DoClick();
    EXPECT_EQ(TopBoxText(), Text(824));
    Press("btnNo");
    // The first question was answered with no. The second click has to ask again, and only this
    // yes sends the request.
    lock->DoClick();
    Press("btnYes");
    ASSERT_TRUE(m_gate.WaitForCommand(31));
    EXPECT_TRUE(testsupport::WaitFor([&] { return m_bag->IsLocked(); }));
    size_t locks = 0;
    // Counts over everything the gate has received, so a request from one of the first two boxes
    // would make the number 2 or 3.
    for (const gixgate::GatePacket& packet : m_gate.Received())
        locks += packet.Cmd() == 31;
    EXPECT_EQ(locks, 1u) << "no request without the item or after no";

    // The server's lock state shows the locked picture.
    ASSERT_TRUE(testsupport::PumpLinkUntil([] {
        return g_stEquipMgr.IsLock();
    }));
    EXPECT_TRUE(Control<GUI::CImage>("imgLock")->GetIsShow());
    EXPECT_FALSE(Control<GUI::CImage>("imgUnLock")->GetIsShow());
    // On a locked bag the same button opens the password input instead of a question.
    lock->DoClick();
    EXPECT_EQ(g_stDoublePwdMgr.GetMode(), GUI::CDoublePwdMgr::kModeUnlockBag);
    EXPECT_EQ(g_stDoublePwdMgr.GetShownForm(), GUI::CDoublePwdMgr::kInputForm);
    // The password form is closed so that the box of the next question is the one on top.
    g_stDoublePwdMgr.CloseAllForm();

    // Runs the server's question once for each answer: yes is sent back as 1 and no as 0.
    for (const auto& [button, answer] : {std::pair{"btnYes", 1}, std::pair{"btnNo", 0}}) {
        ASSERT_TRUE(m_bag->Ask("Harbour master", 300));
        ASSERT_TRUE(testsupport::PumpLinkUntil([] {
            return TopBox() != nullptr;
        }));
        EXPECT_EQ(TopBoxText(), FormatMessageText(Text(559), "Harbour master", 300));
        Press(button);
        std::optional<gixgate::GatePacket> reply = m_gate.WaitForCommand(24);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->Byte(), answer);
        EXPECT_TRUE(testsupport::WaitFor([&] { return m_bag->Answer() == std::optional<uint8_t>(answer); }))
            << "the gate keeps the answer";
    }
}

TEST_F(CEquipMgrTest, ARequestBoxWritesALongNameIntoItsBoundedText)
{
    const std::string name(400, 'n');
    CEquipMgr::ShowRequestBox(name.c_str(), 5);
    // The limit applies to the finished sentence, not to the name: 255 characters and a terminator
    // fill 256 bytes, and the 400-letter name alone would already exceed that.
    EXPECT_EQ(TopBoxText().size(), 255u);
}

TEST_F(CEquipMgrTest, BagRequestsReachTheGate)
{
    Connect();
    bool accept = true;
    // A stack, a single item and a licence in cells 0 to 2; the expected requests below name these
    // cells.
    Put(Bag(), 0, kApple, 20);
    Put(Bag(), 1, kSword);
    Put(Bag(), 2, kLicence);

    // Shift-drag of a stack onto an empty cell asks for the amount.
    g_pGameApp->GetInput().SetActive(true);
    g_pGameApp->GetInput().OnKey(Vexlor::DIK_LSHIFT, true);
    // The target cell comes before the source cell, so this drags cell 0 to cell 5.
    CEquipMgr::_evtSwapItem(Bag(), 5, 0, accept);
    // The grid must not move the item itself; the move is only asked of the server, which then
    // decides.
    EXPECT_FALSE(accept);
    Press("btnYes", "7");
    // Onto another item it moves the whole.
    CEquipMgr::_evtSwapItem(Bag(), 1, 0, accept);
    g_pGameApp->GetInput().OnKey(Vexlor::DIK_LSHIFT, false);
    // With Shift released the whole stack moves to the empty cell without a question.
    CEquipMgr::_evtSwapItem(Bag(), 5, 0, accept);

    // A licence is thrown only after its question, one at a time.
    CGameApp::GetCurScene()->SetPickPos(D3DXVECTOR3(1.25f, 6.0f, 0.0f));
    // The hero stands at 125, 240, as the throw into the wall shows. The point picked here is
    // 1.25, 6.0 in metres, 360 cm away, but the request carries 125, 340: the throw is cut to 100
    // cm.
    CEquipMgr::_evtThrowItem(Bag(), 2, accept);
    EXPECT_EQ(TopBoxText(), Text(558));
    Press("btnYes");
    // A throw into a wall lands at the character.
    CGameApp::GetCurScene()->SetPickPos(D3DXVECTOR3(1.25f, 0.0f, 0.0f));
    CEquipMgr::_evtThrowItem(Bag(), 1, accept);
    // An item held back by the server is not thrown.
    Bag()->GetItem(1)->SetIsValid(false);
    // Leaves no trace in the expected list, which goes straight from the second throw to the use
    // of the item.
    CEquipMgr::_evtThrowItem(Bag(), 1, accept);
    // The drops below use the same item again, so it has to be valid once more.
    Bag()->GetItem(1)->SetIsValid(true);

    // Dropped on the body it is used; on the discard slot it asks first.
    CEquipMgr::_evtEquipDrop(Control<COneCommand>("cmdBody"), Bag()->GetItem(1), accept);
    CEquipMgr::_evtEquipDrop(Control<COneCommand>("cmdLost"), Bag()->GetItem(1), accept);
    EXPECT_EQ(TopBoxText(), Text(556));
    // An answer of no sends nothing, so the list below holds a single delete request.
    Press("btnNo");
    CEquipMgr::_evtEquipDrop(Control<COneCommand>("cmdLost"), Bag()->GetItem(1), accept);
    Press("btnYes");

    // A right click on the licence asks for its details.
    CEquipMgr::_evtItemRMouse(Bag(), Bag()->GetItem(2), 2);

    // Read once after all the steps, so the order of the requests is checked along with their
    // contents.
    const std::vector<Request> sent = Sent();
    // A move carries source, amount and target, with amount 0 standing for the whole stack: {0, 7,
    // 5} moves seven pieces, {0, 0, 5} moves them all. A throw carries cell, amount and the
    // position in centimetres.
    const std::vector<std::pair<int, std::vector<int>>> expected = {
        {kActionItemPos, {0, 7, 5}},        {kActionItemPos, {0, 0, 1}},
        {kActionItemPos, {0, 0, 5}},        {kActionThrow, {2, 1, 125, 340}},
        {kActionThrow, {1, 1, 125, 240}},   {kActionUseItem, {1, -1}},
        {kActionDelItem, {1}},              {kActionItemInfo, {0, 2}},
    };
    // Equal sizes are needed before the loop, which uses one index for both lists.
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].cha, kHeroID);
        EXPECT_EQ(sent[i].kind, expected[i].first);
        EXPECT_EQ(sent[i].fields, expected[i].second);
    }
}

TEST_F(CEquipMgrTest, UnfixGoesThroughTheEquipStateOnFootAndDirectlyAtSea)
{
    Connect();
    g_stEquipMgr.UpdateEquip(Look({{2, kShirt}}), m_hero);
    // Target cell -1 takes the shirt off without a bag cell. On foot this starts a state of the
    // actor, and the request goes out through that state.
    g_stEquipMgr.UnfixItem(g_stEquipMgr.GetEquipItem(2), -1, 2);
    EXPECT_NE(dynamic_cast<CEquipState*>(m_hero->GetActor()->GetCurState()), nullptr);

    CCharacter* boat = scenetest::PlaceCharacter(*CGameApp::GetCurScene(), 1, 500, 500, CCharacter::kCtrlPlayer);
    boat->SetWorldID(kBoatID);
    boat->SetChaType(2);
    // The boat has to be registered before it can become the main character, since ChangeMainCha
    // looks the id up among the own characters.
    ASSERT_TRUE(g_stBoatMgr.AddBoat(boat));
    ASSERT_EQ(g_stBoatMgr.ChangeMainCha(kBoatID), boat);
    // With the boat as main character there is no such state in between; cell 4 is named, so the
    // request has no position.
    g_stEquipMgr.UnfixItem(g_stEquipMgr.GetEquipItem(2), 4, 2);

    const std::vector<Request> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, kActionUnfix);
    EXPECT_EQ(sent[0].fields, (std::vector<int>{2, -1, 0, 0}));
    EXPECT_EQ(sent[1].cha, kHeroID) << "in the human's name while the boat is main";
    EXPECT_EQ(sent[1].fields, (std::vector<int>{2, 4}));
}

TEST_F(CEquipMgrTest, ABoatThatIsNotMainKeepsItsCargo)
{
    Connect();
    CCharacter* boat = scenetest::PlaceCharacter(*CGameApp::GetCurScene(), 1, 500, 500, CCharacter::kCtrlPlayer);
    boat->SetWorldID(kBoatID);
    boat->SetChaType(2);
    ASSERT_TRUE(g_stBoatMgr.AddBoat(boat));
    CGoodsGrid* cargo = g_stBoatMgr.FindGoodsGrid(kBoatID);
    ASSERT_NE(cargo, nullptr);
    ASSERT_EQ(cargo->GetName(), "grdRoom");
    // The grid gets its cells before an item is put into one of them.
    cargo->SetContent(2, 4);
    Put(cargo, 0, kApple);
    bool accept = true;
    // The hero is still the main character here, so the boat's cargo is out of reach: both the
    // throw and the move end in notice 557.
    CEquipMgr::_evtThrowItem(cargo, 0, accept);
    CEquipMgr::_evtSwapItem(cargo, 1, 0, accept);
    EXPECT_EQ(Notices(), (std::vector<std::string>{Text(557), Text(557)}));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CEquipMgrTest, OwnCharactersAndTheirRooms)
{
    // The test owns the boats and the manager receives plain pointers. SwitchMap at the end makes
    // the manager forget them before this array is destroyed.
    std::unique_ptr<CCharacter> boats[4];
    for (uint32_t n = 0; n < 4; ++n) {
        boats[n] = std::make_unique<CCharacter>();
        boats[n]->SetWorldID(kBoatID + n);
        // Three boats find a room, numbered from 0; the fourth is refused and the spare room is
        // not given to it.
        EXPECT_EQ(g_stBoatMgr.AddBoat(boats[n].get()), n < 3) << n;
    }
    // The human counts as an own character too, with the bag as its grid.
    EXPECT_EQ(g_stBoatMgr.FindGoodsGrid(kHeroID), Bag());
    EXPECT_EQ(g_stBoatMgr.FindShipRoom(kBoatID + 3), nullptr) << "the fourth boat has no room";
    EXPECT_EQ(g_stBoatMgr.GetShipRoom(2)->GetForm()->GetName(), "frmShipRoom2");
    EXPECT_EQ(g_stBoatMgr.GetSpareRoom()->GetForm()->GetName(), "frmShipRoom3");
    EXPECT_EQ(g_stBoatMgr.GetChaByGrid(g_stBoatMgr.GetShipRoom(1)->GetGoodsGrid()), boats[1].get());

    // An unknown id changes nothing: the call answers null, the id is logged, and the hero stays
    // the main character.
    EXPECT_EQ(g_stBoatMgr.ChangeMainCha(99), nullptr);
    EXPECT_NE(ReadLog("error").find(FormatMessageText(Text(444), 99u)), std::string::npos);
    EXPECT_EQ(CGameScene::GetMainCha(), m_hero);

    ItemForm()->Show();
    // The hero is already the main character, yet the bag is hidden all the same.
    ASSERT_EQ(g_stBoatMgr.ChangeMainCha(kHeroID), m_hero);
    EXPECT_FALSE(ItemForm()->GetIsShow()) << "a change of the main character hides the bag";
    g_stBoatMgr.SwitchMap();
    EXPECT_EQ(g_stBoatMgr.GetHuman(), nullptr);
    EXPECT_EQ(g_stBoatMgr.FindShipRoom(kBoatID), nullptr);
}

TEST_F(CEquipMgrTest, TheBagWindowShowsTheGatesBagAndItsDiscardReachesTheGate)
{
    Connect();
    // Each entry holds the item id and the amount; the loop below copies both into the same cell
    // of the window.
    m_bag->SetItem(kHeroID, 0, {kApple, 20, false});
    m_bag->SetItem(kHeroID, 1, {kSword, 1, false});
    m_bag->SetItem(kHeroID, 3, {kLicence, 1, true});
    m_bag->SetItem(kHeroID, 8, {kLock, 1, false});
    m_bag->SetEquip(2, kShirt);
    m_bag->SetEquip(kChargedSlot, kChargeRing);
    // The bag and look messages fill the window through the network
    // client's handlers; here the window takes the gate's bag as they would.
    for (int cell = 0; cell < Bag()->GetMaxNum(); ++cell)
        if (const gixgate::GateItem item = m_bag->Item(kHeroID, cell); item.id != 0)
            Put(Bag(), cell, item.id, item.num);
    stNetChangeChaPart look = Look({});
    for (int slot = 0; slot < CEquipMgr::kEquipSlots; ++slot)
        if (m_bag->Equip(slot) != 0)
            look.SLink[slot].Reset(m_bag->Equip(slot), 1);
    g_stEquipMgr.UpdateEquip(look, m_hero);
    m_hero->GetChaAttr().Set(8, 1234567);
    ItemForm()->Show();
    // While the recorder is on, the draw calls are kept, so the texts drawn can be checked without
    // looking at pixels.
    Vexlor::g_Render.GetRecorder().Enable(true);
    // Two frames 1000 ms apart, so the refresh of the gold label is done before the last one is
    // drawn.
    for (uint32_t i = 0; i < 2; ++i) {
        m_app->VLGameApp::FrameMove(m_tick + 1000 * (i + 1));
        m_app->VLGameApp::Render();
    }
    std::set<std::string> texts;
    for (const Vexlor::VLDrawCall& call : Vexlor::g_Render.GetRecorder().GetCalls())
        if (call.kind == Vexlor::VLDrawKind::Text)
            texts.insert(call.text);
    Vexlor::g_Render.GetRecorder().Enable(false);
    // The texts are in a set, so 1 means drawn at least once, not exactly once.
    EXPECT_EQ(texts.count("1,234,567"), 1u);
    EXPECT_EQ(EquippedID(2), kShirt);
    CaptureScreen("bag.bmp", kShotVariable);

    bool accept = true;
    CEquipMgr::_evtEquipDrop(Control<COneCommand>("cmdLost"), Bag()->GetItem(1), accept);
    Press("btnYes");
    const std::vector<Request> sent = Sent();
    // The items were put into the window directly, so the delete is the only request this test
    // causes.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, kActionDelItem);
    // The gate works on its own thread of events, so its bag is polled until the cell is empty.
    EXPECT_TRUE(testsupport::WaitFor([&] { return m_bag->Item(kHeroID, 1).id == 0; })) << "the gate emptied the cell";
}

TEST_F(CEquipMgrTest, TheBagWindowInARealWindow)
{
    // The test above is named here as a text and run again in a window, so renaming it means
    // changing this string as well.
    const size_t colours = ColoursInRealWindow(
        "CEquipMgrTest.TheBagWindowShowsTheGatesBagAndItsDiscardReachesTheGate", kShotVariable, 500, 202, 790, 522, 2);
    // A skip or a fatal failure inside the helper returns only from the helper. Without this check
    // the colour count would be compared although no picture was taken.
    if (IsSkipped() || HasFailure())
        return;
    // A blank or barely drawn window has only a few colours, so the lower bound tells a painted
    // bag from an empty one.
    EXPECT_GT(colours, 8u) << "the bag's frame, cells, icons and texts";
}

} // namespace
