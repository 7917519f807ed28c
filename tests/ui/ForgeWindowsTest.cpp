// The forge and equipment-making windows of the sample forms, filled by
// dragging bag cells with the mouse as a player does: the slot rules of
// each mode and kind, the costs, the requests that reach the test gate, and
// the slots dragged back to the bag through the shared drop router.
#include "WorldUIFixture.h"
#include "support/PlaceCharacter.h"
#include "support/SceneSamples.h"

#include "base/GameConfig.h"
#include "engine/VLRender.h"
#include "base/StringSet.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/COneCommand.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CDrag.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionRequests.h"
#include "net/GameRequests.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "scene/CGameScene.h"
#include "scene/GameSDK.h"
#include "tables/CItemRecordSet.h"
#include "tools/gate/Gate.h"
#include "ui/CBankMgr.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/CForgeMgr.h"
#include "ui/CMakeEquipMgr.h"
#include "world/CCharacter.h"

#include "support/SavedValue.h"
#include "support/ShownBox.h"
#include "support/WaitFor.h"
#include "support/Xvfb.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using GUI::CForgeMgr;
using GUI::CItemCommand;

namespace {

// Mouse state passed with the press that starts a drag. kRelease below ends the drag, and Click
// also hands it to a form's mouse handler.
constexpr uint32_t kPress = 0x01 | 0x08;
constexpr uint32_t kRelease = 0x10;
// Sample items.
constexpr int kSword = 1;
constexpr int kSpyglass = 3700;
constexpr int kRope = 3706;
constexpr int kChargeRing = 2600;
constexpr int kCap = 3400;
constexpr int kShirt = 2554;
constexpr int kRedGem = 3001;
constexpr int kBlueGem = 3002;
constexpr int kRefiningStone = 3003;
constexpr int kDrill = 3004;
constexpr int kMillingStone = 3005;
constexpr int kGemScroll = 3010;
constexpr int kOtherGemScroll = 3011;
constexpr int kStormSprite = 3202;
constexpr int kTideSprite = 3203;
constexpr int kMakingScroll = 3800;
constexpr int kHardeningGem = 3801;
constexpr int kFusionScroll = 3802;
constexpr int kFusionAgent = 3803;
constexpr int kSmeltingScroll = 3918;
constexpr int kCapPattern = 5001;
constexpr int kSwordMould = 5002;
// Two holes, red gem level 2 and blue gem level 2: forge level 4.
constexpr int32_t kForgedTwice = 2012022000;
// The same leading 2 as kForgedTwice with zeros after it: the two holes, but no gems in them. Both
// values are close to the int32_t limit of 2147483647, so a leading digit of 3 would not fit.
constexpr int32_t kTwoHoles = 2000000000;
// Set for the run in a real window: the folder where it leaves its screenshots.
constexpr const char* kShotVariable = "GIX_FORGE_WINDOWS_SHOT";

// Both helpers build the names that Point takes apart: a form and a control joined by a dot, and
// for a grid a colon and the cell, as in "frmItem.grdItem:3".
std::string ForgeSlot(int slot) { return "frmNPCforge.cmdForgeItem" + std::to_string(slot); }
std::string BagCell(int cell) { return "frmItem.grdItem:" + std::to_string(cell); }

// Fixture for both windows. A test puts items straight into bag cells, drags them by control name,
// and reads the result from the window's manager, the message box and the packets kept by the
// gate. As the gate answers nothing, each test plays the server itself by calling ShowForgeAsk,
// ForgeClose and the like.
class ForgeWindowsTest : public WorldUIFixture {
protected:
    void SetUp() override
    {
        // This calls the SetUp of GameUIFixture directly, not that of the immediate base. The
        // world is started below under the map name "forge", once the scripts' functions are in
        // place.
        GameUIFixture::SetUp();
        // The forge scripts of the sample run in the built-in Lua state.
        InitGameSDK();
        // A fatal failure inside StartWorld would only leave that helper. The wrapper makes it end
        // SetUp too, so no gate is connected for a world that did not start.
        ASSERT_NO_FATAL_FAILURE(StartWorld("forge"));
        // The gate records the windows' requests and answers none.
        for (uint16_t cmd : {CMD_CS_FORGE_ITEMS, CMD_CS_FORGE_CONFIRM})
            m_gate.OnCommand(cmd, [](gixgate::GatePacket&) { return std::vector<gixgate::GateMessage>{}; });
        // Connected last, so both handlers are registered before the first request can arrive.
        ConnectGate();
    }
    void TearDown() override
    {
        // A test may end with a question or a message still open. The boxes are closed here,
        // before the base takes down what they were shown in.
        testsupport::CloseMsgBoxes();
        testsupport::CloseSelectBoxes();
        WorldUIFixture::TearDown();
    }

    static GUI::CGoodsGrid* Bag() { return g_stEquipMgr.GetGoodsGrid(); }
    // Fills a bag cell as the server would, with a count of one. Param 0 carries the forge value
    // of a sword; param 1 carries the value that the making window reads from a mould or a sprite.
    // The grid receives the raw pointer, and the caller gets it back only to adjust the item, for
    // example to make it a stack.
    static CItemCommand* Put(int cell, int id, int32_t param0 = 0, int32_t param1 = 0)
    {
        auto* item = new CItemCommand(GetItemRecordInfo(id));
        item->GetData().sNum = 1;
        item->GetData().SetParam(0, param0);
        item->GetData().SetParam(1, param1);
        EXPECT_TRUE(Bag()->SetItem(cell, item));
        return item;
    }
    // Gives the item's id, or 0 for a missing slot, an empty slot or a command that is not an
    // item. The tests can therefore compare with 0 to mean "nothing here", since no sample item
    // has that id.
    static int SlotItem(GUI::COneCommand* slot)
    {
        auto* item = slot ? dynamic_cast<CItemCommand*>(slot->GetCommand()) : nullptr;
        return item ? item->GetItemInfo()->lID : 0;
    }
    // The cell must hold an item, since the result of GetItem is used unchecked. False means the
    // cell is greyed because a window has the item in one of its slots.
    static bool BagValid(int cell) { return Bag()->GetItem(cell)->GetIsValid(); }

    // The screen point of "<form>.<control>[:<cell>]".
    static GUI::CGuiData* Point(const std::string& name, int& x, int& y)
    {
        // For "frmItem.grdItem:3" the dot is at 7 and the colon at 15, so the control name is the
        // 15 - 7 - 1 = 7 characters "grdItem" and the cell is 3. Without a colon the length is
        // npos, which takes the rest of the name.
        const size_t dot = name.find('.');
        const size_t colon = name.find(':');
        GUI::CForm* form = GUI::CFormMgr::I().Find(name.substr(0, dot).c_str());
        GUI::CGuiData* control =
            form ? form->Find(name.substr(dot + 1, colon == std::string::npos ? colon : colon - dot - 1).c_str())
                 : nullptr;
        if (!control)
            return nullptr;
        if (colon != std::string::npos) {
            auto* grid = dynamic_cast<GUI::CGoodsGrid*>(control);
            // A cell can only be asked of a goods grid, and the grid must be able to give its
            // centre. Otherwise the result is null and Drag fails with the name in its message.
            return grid && grid->GetCellCentre(std::stoi(name.substr(colon + 1)), x, y) ? control : nullptr;
        }
        x = control->GetX() + control->GetWidth() / 2;
        y = control->GetY() + control->GetHeight() / 2;
        return control;
    }
    // A press on the source that starts its drag at once, and the release
    // over the target.
    static void Drag(const std::string& from, const std::string& to)
    {
        int x = 0;
        int y = 0;
        int x2 = 0;
        int y2 = 0;
        GUI::CGuiData* source = Point(from, x, y);
        ASSERT_TRUE(source) << from;
        ASSERT_TRUE(Point(to, x2, y2)) << to;
        // The drag record belongs to the source control, so its start distance is put back right
        // after the press. With a distance of 0 the press alone begins the drag, with no mouse
        // movement in between.
        GUI::CDrag* record = source->GetDrag();
        ASSERT_TRUE(record);
        const int kept = record->GetStartDistance();
        record->SetStartDistance(0);
        source->MouseRun(x, y, kPress);
        record->SetStartDistance(kept);
        // There may be no drag in progress after the press, because a control can end its drag at
        // once, as the forge slots do while the bar runs. Then there is nothing to release and no
        // drop takes place.
        if (GUI::CDrag* drag = GUI::CDrag::GetDrag())
            drag->MouseRun(x2, y2, kRelease);
    }
    static void Click(GUI::CTextButton* button)
    {
        // Hands the event to the form's handler with the button as its sender, without going
        // through hit testing. Whether OK is enabled is therefore a separate check in the tests
        // that care.
        button->GetForm()->evtEntrustMouseEvent(button, 0, button->GetX(), button->GetY(), kRelease);
    }
    // What a drop showed in the message box; empty for none. The box closes.
    static std::string TakeMessage()
    {
        // The text is copied before the box goes away. Closing it matters for the next drop: an
        // empty answer then means that drop said nothing, not that an old message was read again.
        const std::string text = testsupport::ShownMsgBox().text;
        testsupport::CloseMsgBoxes();
        return text;
    }

    // The packets of the command that reached the gate so far, in order.
    std::vector<gixgate::GatePacket> Sent(uint16_t cmd)
    {
        // This request serves as a marker. It is sent after the windows' own requests, so once the
        // gate has it, the earlier ones have arrived as well and an empty result means that
        // nothing was sent.
        CS_CancelExit();
        EXPECT_TRUE(m_gate.WaitForCommand(CMD_CS_CANCEL_EXIT));
        std::vector<gixgate::GatePacket> packets;
        // The gate's list is not cleared between calls, so the result holds everything since the
        // test began. A second call returns the earlier packets too, which is why later checks
        // expect a size of 2 and look at index 1.
        for (const gixgate::GatePacket& packet : m_gate.Received())
            if (packet.Cmd() == cmd)
                packets.push_back(packet);
        return packets;
    }
    // The bag cells of a forge request's groups, -1 for an empty group.
    static std::vector<int> Cells(gixgate::GatePacket packet, uint8_t& kind)
    {
        // The packet is taken by value because reading moves through it; the caller's copy can
        // still be read from the start.
        std::vector<int> cells;
        // A first byte of 1 marks a request that carries items. A cancel starts with 0; it gives
        // an empty list and leaves kind as the caller set it.
        if (packet.Byte() != 1)
            return cells;
        kind = packet.Byte();
        for (int group = 0; group < stForgeItems::kGroups; ++group) {
            const uint16_t count = packet.Short();
            // Each group is a count followed by that many pairs of shorts, of which the first is
            // the bag cell. The first cell is read here, so the loop skips it for i = 0. With a
            // count of 2 the reads are cell, second value, cell, second value, and only the first
            // cell is kept.
            cells.push_back(count ? static_cast<int16_t>(packet.Short()) : -1);
            for (int i = 0; i < count; ++i) {
                if (i > 0)
                    packet.Short();
                packet.Short();
            }
        }
        return cells;
    }

    // The text of a row in the forge's state list. A row that is missing and a row without content
    // both give "", so a cleared list compares equal to the empty string.
    static std::string Row(int row)
    {
        GUI::CItemRow* line = g_stForgeMgr.GetStateList()->GetItems()->GetItem(row);
        return line && line->GetBegin() ? line->GetBegin()->GetString() : "";
    }
};

TEST_F(ForgeWindowsTest, EachForgeSlotTakesItsTypesByMode)
{
    const struct {
        CForgeMgr::eForgeKind mode;
        int slot;
        int item;
        // The text number of the expected message, or 0 when the slot accepts the item. For
        // example, a refining stone dropped on slot 1 while forging must show text 571, leave the
        // slot empty and leave bag cell 3 usable.
        int refusal;
    } kCases[] = {
        {CForgeMgr::kForging, 0, kSword, 0},        {CForgeMgr::kForging, 0, kCap, 0},
        {CForgeMgr::kForging, 0, kSpyglass, 569},   {CForgeMgr::kForging, 0, kRope, 569},
        {CForgeMgr::kForging, 0, kChargeRing, 569}, {CForgeMgr::kMilling, 0, kSword, 0},
        {CForgeMgr::kMilling, 0, kSpyglass, 569},   {CForgeMgr::kForging, 1, kRedGem, 0},
        {CForgeMgr::kForging, 1, kRefiningStone, 571}, {CForgeMgr::kForging, 2, kRefiningStone, 0},
        {CForgeMgr::kForging, 2, kRedGem, 573},     {CForgeMgr::kMilling, 1, kDrill, 0},
        {CForgeMgr::kMilling, 1, kRedGem, 570},     {CForgeMgr::kMilling, 2, kMillingStone, 0},
        {CForgeMgr::kMilling, 2, kDrill, 572},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " slot " << c.slot << " item " << c.item);
        // The window is opened anew for each case and closed at its end, so no slot carries an
        // item over and cell 3 can be filled again.
        g_stForgeMgr.ShowForge(true, c.mode);
        Put(3, c.item);
        Drag(BagCell(3), ForgeSlot(c.slot));
        EXPECT_EQ(SlotItem(g_stForgeMgr.GetSlot(c.slot)), c.refusal ? 0 : c.item);
        EXPECT_EQ(TakeMessage(), c.refusal ? Text(c.refusal) : "");
        EXPECT_EQ(BagValid(3), c.refusal != 0) << "an accepted item is greyed in the bag";
        EXPECT_EQ(g_stForgeMgr.GetSlotCell(c.slot), c.refusal ? -1 : 3);
        g_stForgeMgr.ShowForge(false, c.mode);
        EXPECT_TRUE(BagValid(3)) << "closing gives the bag item back";
    }
}

// The cost label shows "-" until all three slots are filled, and OK stays disabled as long. A cost
// of "0" is a real result: the sword without holes ends with that label and OK enabled.
TEST_F(ForgeWindowsTest, TheCostAndRowsFollowTheItemInSlotZero)
{
    const struct {
        CForgeMgr::eForgeKind mode;
        int32_t forge;
        int first;
        int second;
        const char* cost;
    } kCases[] = {
        {CForgeMgr::kForging, kForgedTwice, kRedGem, kRefiningStone, "500,000"},
        {CForgeMgr::kMilling, kTwoHoles, kDrill, kMillingStone, "150,000"},
        {CForgeMgr::kForging, 0, kRedGem, kRefiningStone, "0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.cost);
        g_stForgeMgr.ShowForge(true, c.mode);
        EXPECT_EQ(std::string(g_stForgeMgr.GetCostLabel()->GetCaption()), "-") << "the slots are empty";
        Put(0, kSword, c.forge);
        Put(1, c.first);
        Put(2, c.second);
        Drag(BagCell(0), ForgeSlot(0));
        Drag(BagCell(1), ForgeSlot(1));
        EXPECT_EQ(std::string(g_stForgeMgr.GetCostLabel()->GetCaption()), "-") << "two slots hold items";
        EXPECT_FALSE(g_stForgeMgr.GetOkButton()->GetIsEnabled());
        Drag(BagCell(2), ForgeSlot(2));
        EXPECT_EQ(std::string(g_stForgeMgr.GetCostLabel()->GetCaption()), c.cost);
        EXPECT_TRUE(g_stForgeMgr.GetOkButton()->GetIsEnabled());
        g_stForgeMgr.ShowForge(false, c.mode);
    }

    // The rows need only the item and a gem, so slot 2 stays empty here. The name row ends in +4
    // for the two gems of level 2, and the third socket is shown empty.
    g_stForgeMgr.ShowForge(true, CForgeMgr::kForging);
    Put(0, kSword, kForgedTwice);
    Put(1, kRedGem);
    Drag(BagCell(0), ForgeSlot(0));
    Drag(BagCell(1), ForgeSlot(1));
    EXPECT_EQ(Row(0), "Short Sword  +4");
    EXPECT_EQ(Row(1), "Socket 1 2LvRed gem\n");
    EXPECT_EQ(Row(2), "Socket 2 2LvBlue gem\n");
    EXPECT_EQ(Row(3), "Socket 3 --  --\n");
    EXPECT_EQ(Row(4), "Forging BonusRed gem Lv2: attack +6  Blue gem Lv2: defence +4  ");
    EXPECT_EQ(Row(5), "Additional Bonus--");
    // The loose gem in slot 1 is described at level 1 with attack +3, while the same gem already
    // set in the sword counts at level 2 with attack +6 in the bonus row.
    EXPECT_EQ(Row(6), "Gem Effect  Red gem Lv1: attack +3");
    // Cell 10 is just the place of the release. The sword never left cell 0, so that is the cell
    // made usable again. The rows clear with slot 0 even though the gem is still in slot 1.
    Drag(ForgeSlot(0), BagCell(10));
    EXPECT_EQ(SlotItem(g_stForgeMgr.GetSlot(0)), 0) << "dragged back to the bag";
    EXPECT_TRUE(BagValid(0));
    EXPECT_EQ(Row(0), "");
    EXPECT_EQ(Row(4), "");
}

TEST_F(ForgeWindowsTest, ASecondItemOnSlotZeroGivesTheFirstBack)
{
    g_stForgeMgr.ShowForge(true, CForgeMgr::kForging);
    Put(0, kSword);
    Put(1, kCap);
    Drag(BagCell(0), ForgeSlot(0));
    ASSERT_FALSE(BagValid(0));
    // Dropping on a filled slot replaces its item. The sword's cell has to be given back at that
    // moment, because afterwards the slot remembers only cell 1 and nothing would free cell 0.
    Drag(BagCell(1), ForgeSlot(0));
    EXPECT_TRUE(BagValid(0));
    EXPECT_FALSE(BagValid(1));
    EXPECT_EQ(SlotItem(g_stForgeMgr.GetSlot(0)), kCap);

    // The server refilled the remembered cell meanwhile: the new item is not
    // the window's to give back.
    Put(1, kRope)->SetIsValid(false);
    // The slot still remembers cell 1 and the cap that lay there. Going by the cell number alone
    // would make the rope usable, though this window did not grey it.
    g_stForgeMgr.ClearItem(0);
    EXPECT_FALSE(BagValid(1));
}

// Follows one forging from the request to a close in the middle of the run. OK sends the cells,
// the question is answered with yes, the bar starts and locks the slots, and closing then has to
// refuse the pending question and cancel the request.
TEST_F(ForgeWindowsTest, TheRunRefusesDragsAndClosingSendsTheRefusalThenTheCancel)
{
    g_stForgeMgr.ShowForge(true, CForgeMgr::kForging);
    Put(0, kSword, kForgedTwice);
    Put(1, kRedGem);
    Put(2, kRefiningStone);
    Put(3, kBlueGem);
    for (int slot = 0; slot < CForgeMgr::kSlots; ++slot)
        Drag(BagCell(slot), ForgeSlot(slot));
    GUI::CTextButton* ok = g_stForgeMgr.GetOkButton();
    Click(ok);
    EXPECT_FALSE(ok->GetIsEnabled());
    std::vector<gixgate::GatePacket> items = Sent(CMD_CS_FORGE_ITEMS);
    ASSERT_EQ(items.size(), 1u);
    uint8_t kind = 0;
    // Bag cells 0, 1 and 2 fill the first three groups; the forge has nothing for the other two,
    // which are sent with a count of zero.
    EXPECT_EQ(Cells(items[0], kind), (std::vector<int>{0, 1, 2, -1, -1}));
    EXPECT_EQ(kind, CForgeMgr::kRequestForging);

    g_stForgeMgr.ShowForgeAsk(500000);
    testsupport::ShownBox ask = testsupport::ShownSelectBox();
    ASSERT_TRUE(ask.evt);
    EXPECT_NE(ask.text.find("500,000"), std::string::npos) << "the cost grouped as on the cost label: " << ask.text;
    // The second argument is the answer: 2 is yes here, and 3 is no in the tests below. Calling
    // the handler directly does not close the box, so it is dismissed by hand.
    ask.evt(nullptr, 2, 0, 0, 0);
    ask.form->Dismiss();
    ASSERT_TRUE(g_stForgeMgr.IsForging());
    Drag(BagCell(3), ForgeSlot(1));
    EXPECT_EQ(SlotItem(g_stForgeMgr.GetSlot(1)), kRedGem) << "drops are refused while the bar runs";
    Drag(ForgeSlot(1), BagCell(12));
    EXPECT_EQ(SlotItem(g_stForgeMgr.GetSlot(1)), kRedGem) << "the slots' drags end at once";
    // Yes only starts the bar. The confirmation waits for the bar's end, so nothing may have
    // reached the gate yet.
    EXPECT_TRUE(Sent(CMD_CS_FORGE_CONFIRM).empty());

    g_stForgeMgr.GetForm()->Close();
    EXPECT_FALSE(g_stForgeMgr.IsForging());
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_TRUE(BagValid(cell));
    std::vector<gixgate::GatePacket> confirms = Sent(CMD_CS_FORGE_CONFIRM);
    items = Sent(CMD_CS_FORGE_ITEMS);
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].Byte(), 0);
    ASSERT_EQ(items.size(), 2u);
    // The first packet is still the request checked above. The second is the cancel, a single 0
    // byte without any cells.
    EXPECT_EQ(items[1].Byte(), 0);
    EXPECT_EQ(items[1].Fields().size(), 1u);
    // Sent keeps one command only, so the order between two commands has to be read from the whole
    // list. Each index ends at the last match, which for the items command is the cancel and not
    // the first request. A missing refusal leaves its index at the list's size, and the comparison
    // fails.
    const std::vector<gixgate::GatePacket> all = m_gate.Received();
    size_t refusal = all.size();
    size_t cancel = all.size();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].Cmd() == CMD_CS_FORGE_CONFIRM)
            refusal = i;
        if (all[i].Cmd() == CMD_CS_FORGE_ITEMS)
            cancel = i;
    }
    EXPECT_LT(refusal, cancel) << "the refusal goes before the cancel";
}

TEST_F(ForgeWindowsTest, AnswersAndResultsOfTheForge)
{
    g_stForgeMgr.ShowForge(true, CForgeMgr::kForging);
    g_stForgeMgr.ShowForgeAsk(100);
    testsupport::ShownBox ask = testsupport::ShownSelectBox();
    ASSERT_TRUE(ask.evt);
    ask.evt(nullptr, 3, 0, 0, 0);
    ask.form->Dismiss();
    EXPECT_FALSE(g_stForgeMgr.IsForging());
    std::vector<gixgate::GatePacket> confirms = Sent(CMD_CS_FORGE_CONFIRM);
    ASSERT_EQ(confirms.size(), 1u) << "no refuses at once";
    EXPECT_EQ(confirms[0].Byte(), 0);
    EXPECT_TRUE(g_stForgeMgr.GetForm()->GetIsShow()) << "and leaves the window open";

    // A second character, placed so that a result can arrive for someone other than the hero. The
    // id kHeroID + 99 is given to nobody here, and a result for it must leave the window alone as
    // well.
    CCharacter* other = scenetest::PlaceCharacter(*CGameApp::GetCurScene(), 1, 300, 300, CCharacter::kCtrlPlayer);
    other->SetWorldID(kHeroID + 1);
    g_stForgeMgr.ForgeSuccess(kHeroID + 1);
    g_stForgeMgr.ForgeFailed(kHeroID + 99);
    EXPECT_TRUE(g_stForgeMgr.GetForm()->GetIsShow()) << "another character's result only plays its effect";
    g_stForgeMgr.ForgeFailed(kHeroID);
    EXPECT_FALSE(g_stForgeMgr.GetForm()->GetIsShow());

    // The bar's end confirms what the player answered.
    g_stForgeMgr.ShowForge(true, CForgeMgr::kMilling);
    g_stForgeMgr.ShowForgeAsk(100);
    ask = testsupport::ShownSelectBox();
    ask.evt(nullptr, 2, 0, 0, 0);
    ask.form->Dismiss();
    ASSERT_TRUE(g_stForgeMgr.IsForging());
    GUI::CProgressBar* bar = g_stForgeMgr.GetProgress();
    ASSERT_TRUE(bar->evtTimeArrive);
    // Calls the bar's end event directly instead of waiting for the time to pass.
    bar->evtTimeArrive(bar);
    confirms = Sent(CMD_CS_FORGE_CONFIRM);
    // The refusal from the first question is still in the gate's list, so the confirmation is the
    // second packet, with a byte of 1. The results handled in between sent none.
    ASSERT_EQ(confirms.size(), 2u);
    EXPECT_EQ(confirms[1].Byte(), 1);
}

// Making: the scroll in place, then the materials by the kind's rules.
class MakeEquipTest : public ForgeWindowsTest {
protected:
    // The kind is set before the window is shown, so that it opens under the rules of that kind.
    void Open(int kind)
    {
        g_stMakeEquipMgr.SetType(kind);
        g_stMakeEquipMgr.ShowMakeEquip(true);
    }
    static int Material(int index) { return SlotItem(g_stMakeEquipMgr.GetMaterialSlot(index)); }
    static std::string Cost() { return std::string(g_stMakeEquipMgr.GetCostLabel()->GetCaption()); }
    static std::string MakeSlot(int index) { return "frmMakeEquip.cmdItem" + std::to_string(index); }
    static constexpr const char* kScrollSlot = "frmMakeEquip.cmdRouLeau";
};

// "Cancel" of each window closes that window; the server's close, which
// answers the cancel after the window has gone, leaves the bag as the
// player has it, and closes only a window still open.
TEST_F(MakeEquipTest, CancelClosesItsOwnWindowAndTheServersLateCloseLeavesTheBag)
{
    GUI::CForm* bag = g_stEquipMgr.GetItemForm();
    ASSERT_NE(bag, nullptr);
    // Both windows name their button "btnForgeNo", so it is looked up in the given form. A failed
    // assertion leaves only this lambda; the checks after each call then show that the window is
    // still open.
    const auto cancel = [](GUI::CForm* form) {
        auto* button = dynamic_cast<GUI::CTextButton*>(form->Find("btnForgeNo"));
        ASSERT_NE(button, nullptr) << form->GetName();
        button->DoClick();
    };
    // The bag is closed first, so that finding it open below can only come from showing the forge.
    bag->Close();
    g_stForgeMgr.ShowForge(true, CForgeMgr::kForging);
    ASSERT_TRUE(bag->GetIsShow()) << "the bag opens beside the forge";
    cancel(g_stForgeMgr.GetForm());
    EXPECT_FALSE(g_stForgeMgr.GetForm()->GetIsShow());
    EXPECT_TRUE(bag->GetIsShow()) << "the forge's cancel closes the forge alone";
    const std::vector<gixgate::GatePacket> items = Sent(CMD_CS_FORGE_ITEMS);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().Fields(), gixgate::Bytes{0}) << "the cancel";
    // The window is already gone, so this late close must not touch the bag. Below, the same call
    // on an open forge closes the window and the bag with it.
    g_stForgeMgr.ForgeClose();
    EXPECT_TRUE(bag->GetIsShow()) << "the answer to the cancel";

    bag->Close();
    Open(5);
    cancel(g_stMakeEquipMgr.GetForm());
    EXPECT_FALSE(g_stMakeEquipMgr.GetForm()->GetIsShow());
    EXPECT_FALSE(bag->GetIsShow()) << "making gives the bag back as it was";
    // Stands for the player opening the bag between the cancel and the server's answer. A late
    // close that put the bag back to its earlier state would shut it again.
    bag->Show();
    g_stMakeEquipMgr.MakeClose();
    EXPECT_TRUE(bag->GetIsShow()) << "the answer to the cancel";

    bag->Close();
    g_stForgeMgr.ShowForge(true, CForgeMgr::kForging);
    g_stForgeMgr.ForgeClose();
    EXPECT_FALSE(g_stForgeMgr.GetForm()->GetIsShow()) << "the server closes an open forge";
    EXPECT_FALSE(bag->GetIsShow());
}

// Each case tries a material without the scroll, then places scroll and materials and compares the
// cost. For kind 4 the expected cost is the cap's needed level in thousands. For kind 5 the
// mould's param 1 holds the item id in its upper 16 bits: (1 << 16) | 3 is 65539, which names the
// sword.
TEST_F(MakeEquipTest, TheCostOfEachKind)
{
    const struct {
        int kind;
        int scroll;
        int first;
        int32_t firstParam;
        int second;
        int32_t secondParam;
        std::string cost;
    } kCases[] = {
        {2, kGemScroll, kRedGem, 0, kRedGem, 0, "50,000"},
        {4, kMakingScroll, kCapPattern, 0, kCap, 0,
         std::to_string(GetItemRecordInfo(kCap)->sNeedLv) + ",000"},
        {5, kFusionScroll, kSwordMould, (kSword << 16) | 3, kFusionAgent, 0, "160,000"},
        {6, kSmeltingScroll, kStormSprite, 10, kTideSprite, 20, "20,000,000"},
        {6, kSmeltingScroll, kStormSprite, 60, kTideSprite, 20, "0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " cost " << c.cost);
        Open(c.kind);
        Put(0, c.scroll);
        Put(1, c.first, 0, c.firstParam);
        Put(2, c.second, 0, c.secondParam);
        Drag(BagCell(1), MakeSlot(0));
        EXPECT_EQ(TakeMessage(), Text(c.kind == 6 ? 700 : 699)) << "no material before the scroll";
        Drag(BagCell(0), kScrollSlot);
        Drag(BagCell(1), MakeSlot(0));
        // With one material in place, kind 6 already shows "0" where the other kinds show "-". The
        // last case also ends at "0" with both sprites in place, and OK is still enabled.
        EXPECT_EQ(Cost(), c.kind == 6 ? "0" : "-");
        Drag(BagCell(2), MakeSlot(1));
        EXPECT_EQ(TakeMessage(), "");
        EXPECT_EQ(Cost(), c.cost);
        EXPECT_TRUE(g_stMakeEquipMgr.GetOkButton()->GetIsEnabled());
        g_stMakeEquipMgr.ShowMakeEquip(false);
        for (int cell = 0; cell < 3; ++cell)
            EXPECT_TRUE(BagValid(cell));
    }
}

// Each part opens the window for one kind and refills the same low bag cells, after the part
// before has closed the window and so given its cells back.
TEST_F(MakeEquipTest, TheSlotRulesOfEachKind)
{
    // Kind 4 needs slot 0 first; dragging it back empties slot 1 too.
    Open(4);
    Put(0, kMakingScroll);
    Put(1, kCapPattern);
    Put(2, kShirt);
    Put(3, kHardeningGem);
    Drag(BagCell(0), kScrollSlot);
    // The order matters here: in slot 1 the shirt is refused with text 687 while slot 0 is empty,
    // and in slot 0 itself with 686. Once the pattern is in slot 0, the same shirt is accepted in
    // slot 1.
    Drag(BagCell(2), MakeSlot(1));
    EXPECT_EQ(TakeMessage(), Text(687));
    Drag(BagCell(2), MakeSlot(0));
    EXPECT_EQ(TakeMessage(), Text(686));
    Drag(BagCell(1), MakeSlot(0));
    Drag(BagCell(2), MakeSlot(1));
    EXPECT_EQ(TakeMessage(), "") << "a type-22 item pairs with a type-27 pattern";
    Drag(BagCell(3), MakeSlot(3));
    EXPECT_EQ(TakeMessage(), "") << "slot 3 takes nothing and says nothing";
    EXPECT_EQ(Material(3), 0);
    Drag(BagCell(3), MakeSlot(2));
    EXPECT_EQ(Material(2), kHardeningGem);
    // Slot 1 was accepted because of what slot 0 held, so it cannot stay without it. The hardening
    // gem in slot 2 does not depend on slot 0 and remains.
    Drag(MakeSlot(0), BagCell(20));
    EXPECT_EQ(Material(0), 0);
    EXPECT_EQ(Material(1), 0) << "slot 1 goes with slot 0";
    EXPECT_EQ(Material(2), kHardeningGem);
    EXPECT_TRUE(BagValid(1));
    EXPECT_TRUE(BagValid(2));
    g_stMakeEquipMgr.ShowMakeEquip(false);

    // Kind 2: two equal gems; the same scroll again changes nothing, another
    // scroll empties the materials.
    Open(2);
    Put(0, kGemScroll);
    Put(1, kRedGem);
    Put(2, kBlueGem);
    Put(3, kGemScroll);
    Put(4, kOtherGemScroll);
    Put(5, kRedGem);
    Drag(BagCell(0), kScrollSlot);
    Drag(BagCell(1), MakeSlot(0));
    Drag(BagCell(2), MakeSlot(1));
    EXPECT_EQ(TakeMessage(), Text(693));
    Drag(BagCell(5), MakeSlot(1));
    EXPECT_EQ(Material(1), kRedGem);
    // This scroll has the same id but lies in cell 3. The window keeps the first one, so the
    // remembered cell stays 0 and both gems stay in place.
    Drag(BagCell(3), kScrollSlot);
    EXPECT_EQ(Material(0), kRedGem) << "the same scroll again";
    EXPECT_EQ(g_stMakeEquipMgr.GetScrollCell(), 0);
    Drag(BagCell(4), kScrollSlot);
    EXPECT_EQ(Material(0), 0) << "another scroll";
    EXPECT_EQ(Material(1), 0);
    EXPECT_EQ(g_stMakeEquipMgr.GetScrollCell(), 4);
    // These are the cells of the replaced scroll and of the two gems it had let in. All three must
    // be usable again, or the player could not pick them up for the new scroll.
    for (int cell : {0, 1, 5})
        EXPECT_TRUE(BagValid(cell));
    Drag(BagCell(1), MakeSlot(0));
    EXPECT_EQ(Material(0), 0) << "a type-48 scroll takes no material";
    EXPECT_EQ(TakeMessage(), "");
    Drag(BagCell(2), kScrollSlot);
    EXPECT_EQ(TakeMessage(), Text(695));
    g_stMakeEquipMgr.ShowMakeEquip(false);

    // Kind 6: strong sprites of two kinds.
    Open(6);
    Put(0, kSmeltingScroll);
    Put(1, kStormSprite);
    Put(2, 3200);
    Put(3, kStormSprite);
    Put(4, kRedGem);
    // Two different messages are told apart here: item 3200 is refused with text 702, while a gem,
    // or a sprite already lying in the other slot, gets 703.
    Drag(BagCell(0), kScrollSlot);
    Drag(BagCell(2), MakeSlot(0));
    EXPECT_EQ(TakeMessage(), Text(702));
    Drag(BagCell(4), MakeSlot(0));
    EXPECT_EQ(TakeMessage(), Text(703));
    Drag(BagCell(1), MakeSlot(0));
    Drag(BagCell(3), MakeSlot(1));
    EXPECT_EQ(TakeMessage(), Text(703)) << "the same sprite twice";
    Drag(BagCell(2), MakeSlot(2));
    EXPECT_EQ(TakeMessage(), Text(702));
    EXPECT_EQ(Material(2), 0);
}

TEST_F(MakeEquipTest, SendingClosesTheWindowAndTheCancelFollows)
{
    Open(5);
    // The cells 4, 6 and 8 differ from the slot numbers on purpose of the check below: the request
    // must list bag cells, and slot numbers would show up as 0 and 1. The mould in cell 9 has a
    // param 1 of 0 and so names no item.
    Put(4, kFusionScroll);
    Put(6, kSwordMould, 0, (kSword << 16) | 1);
    Put(8, kFusionAgent);
    Put(9, kSwordMould);
    Drag(BagCell(4), kScrollSlot);
    Drag(BagCell(9), MakeSlot(0));
    EXPECT_EQ(TakeMessage(), Text(690)) << "a mould that names no item";
    Drag(BagCell(6), MakeSlot(0));
    Drag(BagCell(8), MakeSlot(1));
    GUI::CTextButton* ok = g_stMakeEquipMgr.GetOkButton();
    ASSERT_TRUE(ok->GetIsEnabled());
    // OK sends the items and closes the window, and that close sends a cancel of its own. The gate
    // therefore holds two packets, and the greyed cells are free again.
    Click(ok);
    EXPECT_FALSE(g_stMakeEquipMgr.GetForm()->GetIsShow());
    for (int cell : {4, 6, 8})
        EXPECT_TRUE(BagValid(cell));
    const std::vector<gixgate::GatePacket> items = Sent(CMD_CS_FORGE_ITEMS);
    ASSERT_EQ(items.size(), 2u);
    uint8_t kind = 0;
    EXPECT_EQ(Cells(items[0], kind), (std::vector<int>{4, 6, 8, -1, -1}));
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(items[1].Fields(), gixgate::Bytes{0});

    // The question arrives when the making window is already closed, so it has to work without it.
    g_stMakeEquipMgr.ShowMakeAsk(160000);
    testsupport::ShownBox ask = testsupport::ShownSelectBox();
    ASSERT_TRUE(ask.form);
    EXPECT_NE(ask.text.find("160,000"), std::string::npos) << ask.text;
    ASSERT_TRUE(ask.form->GetIsEscClose());
    ASSERT_TRUE(ask.form->evtEscClose) << "Esc runs the window's own close";
    // Esc counts as no: besides hiding the box it must send the refusal, a single 0 byte.
    ask.form->evtEscClose(ask.form);
    EXPECT_FALSE(ask.form->GetIsShow()) << "Esc hides the question";
    const std::vector<gixgate::GatePacket> confirms = Sent(CMD_CS_FORGE_CONFIRM);
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].Fields(), gixgate::Bytes{0});
}

TEST_F(ForgeWindowsTest, TheDropRouterRefusesEveryDropAndRoutesSlotsToTheBag)
{
    // The index one past the last cell must give null instead of reading beyond the grid.
    EXPECT_EQ(Bag()->GetItem(Bag()->GetMaxNum()), nullptr);
    g_stForgeMgr.ShowForge(true, CForgeMgr::kForging);
    Put(0, kSword);
    Drag(BagCell(0), ForgeSlot(0));
    Drag(BagCell(0), BagCell(5));
    EXPECT_NE(Bag()->GetItem(0), nullptr) << "a move in the bag is the bag's own request";

    Drag(ForgeSlot(0), BagCell(9));
    EXPECT_EQ(SlotItem(g_stForgeMgr.GetSlot(0)), 0);
    EXPECT_EQ(Bag()->GetItem(9), nullptr) << "nothing moves into the bag before the server says so";
    EXPECT_TRUE(BagValid(0));

    // During a scene change there is no main character: nothing happens.
    // A map change makes the next scene first and switches to it after.
    Drag(BagCell(0), ForgeSlot(0));
    g_stBoatMgr.Reset();
    const SceneDesc next = scenetest::MakeDesc("forge", 8, 4, 0, 4);
    // The new scene is made but not switched to, and that alone leaves no main character, which
    // the assertion below confirms. The pointer owns the scene and deletes it when the test ends.
    const std::unique_ptr<CGameScene> made(g_pGameApp->CreateScene(&next));
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(CGameScene::GetMainCha(), nullptr);
    // The same drag emptied the slot a few lines above. Without a main character the router must
    // leave the sword where it is.
    Drag(ForgeSlot(0), BagCell(9));
    EXPECT_EQ(SlotItem(g_stForgeMgr.GetSlot(0)), kSword);
}

// Grid to grid: the storage takes drops both ways through its own
// operations (a stack asks how many).
TEST_F(ForgeWindowsTest, GridDropsReachTheStorageBothWays)
{
    constexpr int kApple = 2;
    GUI::CGoodsGrid* bank = g_stBankMgr.GetGoodsGrid();
    ASSERT_NE(bank, nullptr);
    // The storage is given its size by the test, 4 by 6, so that the cells 7 and 1 used below
    // exist.
    ASSERT_TRUE(bank->SetContent(4, 6));
    bank->Refresh();
    g_stBankMgr.ShowBank();
    // A count above one makes this a stack, and only then does the storage ask how many. The
    // question is answered with no, so that the second drag starts without a box on top.
    Put(2, kApple)->GetData().sNum = 5;
    Drag(BagCell(2), "frmNPCstorage.grdNPCstorage:7");
    EXPECT_EQ(testsupport::TopModalBoxText(), Text(441)) << "a stack into storage asks how many";
    EXPECT_TRUE(testsupport::PressTopModalBox("btnNo"));

    auto* stored = new CItemCommand(GetItemRecordInfo(kApple));
    stored->GetData().sNum = 9;
    ASSERT_TRUE(bank->SetItem(1, stored));
    Drag("frmNPCstorage.grdNPCstorage:1", BagCell(12));
    EXPECT_EQ(testsupport::TopModalBoxText(), Text(442)) << "a stack out of storage asks how many";
    EXPECT_TRUE(testsupport::PressTopModalBox("btnNo"));
    EXPECT_EQ(Bag()->GetItem(12), nullptr) << "nothing moves before the server says so";
}

// The window tour: three items in the forge show the cost, OK reaches the
// gate, and the question answered "no" refuses; then a filled making window.
// Run once more in a real window, it leaves a screenshot of each.
TEST_F(ForgeWindowsTest, ThreeItemsInTheForgeShowTheCostAndOkReachesTheGate)
{
    const auto shot = [](const char* name) {
        // The qualified name calls the engine's Render itself, not an override in the application
        // class. The frame is drawn in each run, but a picture is saved only when the environment
        // variable names a folder.
        g_pGameApp->Vexlor::VLGameApp::Render();
        if (const char* folder = std::getenv(kShotVariable)) {
            char driver[32] = {};
            SDL_VideoDriverName(driver, sizeof(driver));
            // "dummy" is SDL's driver without a display. A picture taken with it would prove
            // nothing about a real window, so the run fails instead.
            EXPECT_NE(std::string(driver), "dummy") << "the run for the real window had no display";
            EXPECT_TRUE(Vexlor::g_Render.CaptureScreen((std::string(folder) + "/" + name).c_str()));
        }
    };
    g_stForgeMgr.ShowForge(true, CForgeMgr::kForging);
    Put(0, kSword, kForgedTwice);
    Put(1, kRedGem);
    Put(2, kRefiningStone);
    for (int slot = 0; slot < CForgeMgr::kSlots; ++slot)
        Drag(BagCell(slot), ForgeSlot(slot));
    EXPECT_EQ(std::string(g_stForgeMgr.GetCostLabel()->GetCaption()), "500,000");
    shot("forge.bmp");
    Click(g_stForgeMgr.GetOkButton());
    ASSERT_EQ(Sent(CMD_CS_FORGE_ITEMS).size(), 1u);
    g_stForgeMgr.ShowForgeAsk(500000);
    testsupport::ShownBox ask = testsupport::ShownSelectBox();
    ASSERT_TRUE(ask.evt);
    ask.evt(nullptr, 3, 0, 0, 0);
    ask.form->Dismiss();
    std::vector<gixgate::GatePacket> confirms = Sent(CMD_CS_FORGE_CONFIRM);
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].Fields(), gixgate::Bytes{0});
    g_stForgeMgr.ShowForge(false, CForgeMgr::kForging);

    g_stMakeEquipMgr.SetType(6);
    g_stMakeEquipMgr.ShowMakeEquip(true);
    Put(3, kSmeltingScroll);
    // The same two values as in the cost table for kind 6: 10 and 20 give 20,000,000. Cells 3 to 5
    // are used because 0 to 2 still hold the forge's items.
    Put(4, kStormSprite, 0, 10);
    Put(5, kTideSprite, 0, 20);
    Drag(BagCell(3), "frmMakeEquip.cmdRouLeau");
    Drag(BagCell(4), "frmMakeEquip.cmdItem0");
    Drag(BagCell(5), "frmMakeEquip.cmdItem1");
    EXPECT_EQ(std::string(g_stMakeEquipMgr.GetCostLabel()->GetCaption()), "20,000,000");
    shot("make.bmp");
}

TEST_F(ForgeWindowsTest, TheForgeWindowsShowInARealWindow)
{
    // An absolute path, since the test run in the real window works in its own copy of the sample
    // folder and would resolve a relative one there.
    const std::string folder = std::filesystem::current_path().string();
    int code = -1;
    RunTestInRealWindow("ForgeWindowsTest.ThreeItemsInTheForgeShowTheCostAndOkReachesTheGate", kShotVariable, folder,
                        code);
    // The helper may skip or fail, but that only returns from the helper. Without this check the
    // test would go on to look for pictures that were not taken. The code starts at -1, so a run
    // that never reports one cannot pass as 0.
    if (IsSkipped() || HasFailure())
        return;
    ASSERT_EQ(code, 0);
    for (const char* shot : {"forge.bmp", "make.bmp"})
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + shot)) << shot;
}

} // namespace
