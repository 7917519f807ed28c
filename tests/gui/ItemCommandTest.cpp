// Item commands: how they draw in the bag and as shop cells, their names,
// counts and tints, copies, and what the player's use and clicks on them
// ask of the world: use, equip, take off, feed, offer and repair.
#include "GuiFixture.h"
#include "support/CommandSamples.h"

#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/COneCommand.h"
#include "net/ActionParams.h"
#include "scene/CGameScene.h"
#include "support/ChatLines.h"
#include "support/SavedValue.h"
#include "tables/CItemRecordSet.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/CActionState.h"
#include "world/CCharacter.h"
#include "world/OtherStates.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace GUI;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

namespace {

// Record ids in the sample item table. The apple stands for goods that stack, the sword for a
// piece of equipment that is always single.
constexpr int kApple = 2;
constexpr int kSword = 1;

// Loads the item table anew for each test, so a test may overwrite names, icons, prices or kinds
// in the records without disturbing the next one. Game actions are recorded in a list instead of
// being judged by return values, and drawing is checked through the calls of the last frame.
class ItemCommandTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        const std::string tables = testsupport::SampleTables();
        m_items = std::make_unique<CItemRecordSet>(0, 6000, 128);
        ASSERT_TRUE(m_items->LoadRawDataInfo((tables + "iteminfo").c_str(), false));
        // The commands built in the tests point at these same records, so a later write to a
        // record also changes items that already exist.
        m_apple = GetItemRecordInfo(kApple);
        m_sword = GetItemRecordInfo(kSword);
        ASSERT_TRUE(m_apple && m_sword);
        m_sent = &cmdtest::RecordActions();
        ClearChatLines();
    }
    void TearDown() override
    {
        m_items.reset();
        GuiFixture::TearDown();
        // BagScene and several tests move the global tick, so it goes back to the value read when
        // the fixture was built.
        CGameApp::SetCurTick(m_savedTick);
    }

    // The live list, not a copy: tests clear it and watch it grow after each use.
    std::vector<cmdtest::SentAction>& Sent() { return *m_sent; }
    static std::vector<std::string> SysInfo() { return testsupport::ChatTexts(); }

    // The bag of the main character: a grid of 8 cells the equipment
    // manager knows, the human being the main character.
    CGoodsGrid* MakeBag(const char* name = "grdItem")
    {
        CForm* form = MakeForm("frmItem", 0, 0, 400, 300);
        auto* grid = MakeControl<CGoodsGrid>(form, name, 10, 10, 300, 100, false);
        // EXPECT rather than ASSERT, since a GoogleTest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(grid->SetContent(2, 4));
        return grid;
    }

    // Puts a new command for the record into the cell and hands back the pointer for further
    // checks; the test does not delete it. The cell number is what later appears as sGridID in a
    // sent action.
    CItemCommand* Put(CGoodsGrid* grid, int cell, CItemRecord* record, int count = 1)
    {
        auto* item = new CItemCommand(record);
        item->GetData().sNum = static_cast<int16_t>(count);
        EXPECT_TRUE(grid->SetItem(cell, item));
        return item;
    }

    // The filled boxes of the last frame in that colour.
    std::vector<VLDrawCall> Fills(uint32_t colour) const
    {
        // Filled boxes are recorded as sprites just like icons, so only the colour tells them
        // apart.
        std::vector<VLDrawCall> fills;
        for (const VLDrawCall& call : CallsOf(VLDrawKind::Sprite))
            if (call.colour == colour)
                fills.push_back(call);
        return fills;
    }

    // The texts in the order they were drawn, which the shop cell tests rely on when they pick one
    // by index.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const VLDrawCall& call : CallsOf(VLDrawKind::Text))
            texts.push_back(call.text);
        return texts;
    }

    std::unique_ptr<CItemRecordSet> m_items;
    std::vector<cmdtest::SentAction>* m_sent = nullptr;
    CItemRecord* m_apple = nullptr;
    CItemRecord* m_sword = nullptr;
    // Set up with the fixture's members, hence before SetUp loads the table.
    testsupport::SavedValue<bool> m_binary{g_bBinaryTable, false};
    cmdtest::SavedItemManagers m_managers;
    uint32_t m_savedTick = CGameApp::GetCurTick();
};

// The bag's main character: the scene's, also the human of the boat manager.
class BagScene {
public:
    // Needs the bag to exist already. The starting tick comes from LaterItemTick so that the
    // one-second limit, which is shared between items, does not swallow the first use in a new
    // scene.
    explicit BagScene(CGoodsGrid* bag) : m_start(cmdtest::LaterItemTick())
    {
        // An item can act for the main character only if its grid is known here; a grid that
        // belongs to nobody sends nothing.
        g_stEquipMgr.SetGoodsGrid(bag);
        // With the human being the main character, the player counts as on foot and not as aboard
        // a boat.
        g_stBoatMgr.SetHuman(CGameScene::GetMainCha());
        CGameApp::SetCurTick(m_start);
    }
    uint32_t Start() const { return m_start; }
    // Time goes on a second: the next item use is free.
    void WaitASecond()
    {
        // The new tick is counted from m_start and not from the current tick, so a tick set by
        // hand in a test is overwritten, not added to.
        m_now += CItemCommand::kMinUseInterval;
        CGameApp::SetCurTick(m_start + m_now);
    }
    CCharacter* Main() const { return CGameScene::GetMainCha(); }
    // A failed ASSERT leaves only this function: the test goes on, with the failure recorded.
    void Enter(std::unique_ptr<CActionState> state) { ASSERT_TRUE(Main()->GetActor()->SwitchState(std::move(state))); }

private:
    // Declared first, so the main character is there before the constructor body asks for it and
    // stays until the other members are gone.
    cmdtest::MainChaScene m_scene;
    uint32_t m_start;
    uint32_t m_now = 0;
};

} // namespace

// In the bag a box appears only from a count of two, while a shop cell shows even 1 and 0. A null
// text in the table means that neither box nor text may be drawn.
TEST_F(ItemCommandTest, CountsShowInTheirBoxFromTwoInTheBagAndAlwaysInAShopCell)
{
    const struct {
        int count;
        bool sale;
        const char* text;
    } kCases[] = {{1, false, nullptr}, {0, false, nullptr}, {2, false, "2"}, {1, true, "1"}, {0, true, "0"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.sale ? " sale" : " bag"));
        CItemCommand item(m_apple);
        item.GetData().sNum = static_cast<int16_t>(c.count);
        Frame([&] {
            if (c.sale)
                item.SaleRender(100, 100, 64, 64);
            else
                item.Render(100, 100);
        });
        // The shop cell centres its 32-pixel icon in 64 pixels: 100 + (64 - 32) / 2 = 116. In the
        // bag the icon starts at the given position.
        const int iconX = c.sale ? 116 : 100;
        const int iconY = c.sale ? 116 : 100;
        const std::vector<VLDrawCall> boxes = Fills(CItemCommand::kCountBox);
        const std::vector<VLDrawCall> texts = CallsOf(VLDrawKind::Text);
        if (!c.text) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        // The box is tied to the icon's lower right corner; its left and top edges are free to
        // follow the width of the number.
        EXPECT_EQ(boxes[0].x2, iconX + 32);
        EXPECT_EQ(boxes[0].y2, iconY + 32);
        ASSERT_FALSE(texts.empty());
        // A shop cell also draws the name and the price, but the count comes first.
        EXPECT_EQ(texts[0].text, c.text);
        EXPECT_EQ(texts[0].x1, boxes[0].x1);
        EXPECT_EQ(texts[0].y1, boxes[0].y1);
        EXPECT_EQ(texts[0].colour, CItemCommand::kTextBlack);
    }
}

TEST_F(ItemCommandTest, IconTakesTheTintOrGreyForAnInvalidItemAndTheErrorIconWhenMissing)
{
    CItemCommand item(m_apple);
    item.SetIsEnabled(false);
    Frame([&] { item.Render(10, 20); });
    std::vector<VLDrawCall> icons = CallsOf(VLDrawKind::Sprite);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].colour, 0xa0ffffffu);
    EXPECT_NE(icons[0].text.find("apple.tga"), std::string::npos);

    // The item is still disabled here, so this also shows that grey replaces the whole tint, with
    // no trace of the 0xa0 alpha.
    item.GetData().SetValid(false);
    Frame([&] { item.Render(10, 20); });
    icons = CallsOf(VLDrawKind::Sprite);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].colour, CItemCommand::kTintGrey);

    // Only the record in memory changes, and the table is loaded again for the next test.
    std::strcpy(m_sword->szIcon, "NoSuchIcon");
    CItemCommand missing(m_sword);
    CItemCommand orphan(nullptr);
    // Two ways to have no icon, a record naming a picture that is not there and no record at all,
    // must end in the same error picture. The loop's item hides the outer one.
    for (CItemCommand* item : {&missing, &orphan}) {
        Frame([&] { item->Render(10, 20); });
        icons = CallsOf(VLDrawKind::Sprite);
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_NE(icons[0].text.find("icon/error.tga"), std::string::npos);
    }
}

TEST_F(ItemCommandTest, ShopCellSplitsALongNameOnACharacterBoundaryAndGroupsThePrice)
{
    // A letter and eleven two-byte characters: the middle byte begins one,
    // which then starts the second line.
    std::strcpy(m_apple->szName, "A红色的苹果很大很甜很好");
    m_apple->lPrice = 1234;
    CItemCommand item(m_apple);
    Frame([&] { item.SaleRender(0, 100, 40, 64); });
    const std::vector<std::string> texts = Texts();
    // The count, two lines of name and the price.
    ASSERT_EQ(texts.size(), 4u);
    // The name has 1 + 11 * 2 = 23 bytes and its middle is byte 11. The letter and five characters
    // fill bytes 0 to 10, so the cut falls between two characters and leaves six for the second
    // line.
    EXPECT_EQ(texts[1], "A红色的苹果");
    EXPECT_EQ(texts[2], "很大很甜很好");
    EXPECT_EQ(texts[3], "$1,234");
    const std::vector<VLDrawCall> calls = CallsOf(VLDrawKind::Text);
    EXPECT_LT(calls[1].y1, calls[2].y1);
    // Both name lines start above the icon, whose top is at 100 + 16 = 116.
    EXPECT_LT(calls[2].y1, 116);
    // The price starts 34 below the icon's top, two pixels under its 32-pixel picture.
    EXPECT_EQ(calls[3].y1, 116 + 34);

    std::strcpy(m_apple->szName, "Apple");
    CItemCommand shortName(m_apple);
    shortName.GetData().sNum = 1;
    // A short name in a wide cell stays on one line, so there are three texts instead of four.
    Frame([&] { shortName.SaleRender(0, 100, 200, 64); });
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1", "Apple", "$1,234"}));
}

TEST_F(ItemCommandTest, EnergyBarShowsOnlyForChargedItemsOfKind29)
{
    // The kind belongs to the record and not to the single item, so it is written there.
    m_apple->sType = CItemCommand::kEnergyKind;
    CItemCommand item(m_apple);
    item.GetData().sEnergy[0] = 8;
    item.GetData().sEnergy[1] = 32;
    Frame([&] { item.RenderEnergy(50, 60); });
    const std::vector<VLDrawCall> back = Fills(CItemCommand::kEnergyBack);
    const std::vector<VLDrawCall> fill = Fills(CItemCommand::kEnergyFill);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(std::vector<int>({back[0].x1, back[0].y1, back[0].x2, back[0].y2}), std::vector<int>({50, 60, 52, 92}));
    // The bar is 32 high and fills from the bottom: 8 of 32 is a quarter, 8 pixels, so the fill
    // runs from 92 - 8 = 84 to 92.
    EXPECT_EQ(std::vector<int>({fill[0].x1, fill[0].y1, fill[0].x2, fill[0].y2}), std::vector<int>({50, 84, 52, 92}));

    // A maximum of 0 leaves no share to work out, and even the bar's background is left away.
    item.GetData().sEnergy[1] = 0;
    Frame([&] { item.RenderEnergy(50, 60); });
    EXPECT_TRUE(CallsOf(VLDrawKind::Sprite).empty());
}

// A positive level needs its plus sign added, a negative one brings its own minus, and level 0
// puts nothing before the name.
TEST_F(ItemCommandTest, NameCarriesASignedForgeLevel)
{
    CItemCommand item(m_sword);
    const struct {
        int8_t level;
        std::string name;
    } kCases[] = {{0, "Short Sword"}, {-2, "-2 Short Sword"}, {3, "+3 Short Sword"}};
    for (const auto& c : kCases) {
        item.GetData().chForgeLv = c.level;
        EXPECT_EQ(item.GetName(), c.name);
    }
}

// Each case starts from a count of 5. For the apple -1 means leave it alone, so 5 stays, while 0
// is a real count and is stored. The sword ends at 1 whatever is asked.
TEST_F(ItemCommandTest, TotalNumKeepsAStackOnANegativeCountAndASingleItemAtOne)
{
    const struct {
        CItemRecord* record;
        int set;
        int expected;
    } kCases[] = {{m_apple, 7, 7}, {m_apple, -1, 5}, {m_apple, 0, 0}, {m_sword, 7, 1}, {m_sword, -1, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.set);
        CItemCommand item(c.record);
        item.GetData().sNum = 5;
        item.SetTotalNum(c.set);
        EXPECT_EQ(item.GetTotalNum(), c.expected);
    }
}

TEST_F(ItemCommandTest, DataKeepsTheAttributesUpToTheFirstEmptyOne)
{
    CItemCommand item(m_sword);
    stItemInstance data{};
    data.sID = kSword;
    data.sNum = 1;
    // Pairs of attribute and value. An attribute of 0 ends the list even if it has a value, so {0,
    // 7} cuts off the three filled pairs behind it.
    const int16_t pairs[5][2] = {{5, 10}, {0, 7}, {9, 3}, {4, 4}, {6, 1}};
    std::memcpy(data.sInstAttr, pairs, sizeof(pairs));
    EXPECT_EQ(item.SetData(data), 1);
    EXPECT_EQ(item.GetData().sInstAttr[0][0], 5);
    EXPECT_EQ(item.GetData().sInstAttr[0][1], 10);
    // Starts at 1 so that the value 7 of the ending pair must be gone too, not just the pairs
    // after it.
    for (int i = 1; i < stItemInstance::kAttrNum; ++i) {
        EXPECT_EQ(item.GetData().sInstAttr[i][0], 0);
        EXPECT_EQ(item.GetData().sInstAttr[i][1], 0);
    }
}

// The two flags share one colour without touching each other: disabled lowers the alpha to 0xa0,
// invalid turns the rest red. Making the item valid again therefore keeps the low alpha. This flag
// is the command's own and is separate from the one in its data, which draws the icon grey.
TEST_F(ItemCommandTest, EnabledIsTheTintsAlphaAndValidItsColour)
{
    CItemCommand item(m_apple);
    item.SetIsEnabled(false);
    item.SetIsValid(false);
    EXPECT_EQ(item.GetColor(), 0xa0ff0000u);
    EXPECT_FALSE(item.GetIsEnabled());
    EXPECT_FALSE(item.GetIsValid());
    item.SetIsValid(true);
    EXPECT_EQ(item.GetColor(), 0xa0ffffffu);
    item.SetIsEnabled(true);
    EXPECT_EQ(item.GetColor(), 0xffffffffu);
    EXPECT_TRUE(item.GetIsEnabled() && item.GetIsValid());
}

TEST_F(ItemCommandTest, CopiesTakeTheItemButNotTheHolder)
{
    stItemShipData ship{};
    // Fills the name to its last byte with no terminating zero, so GetName has to stop at the end
    // of the field, after 18 characters.
    std::memset(ship.szName, 'A', sizeof(ship.szName));
    ship.sLevel = 12;
    CItemCommand source(m_apple);
    source.GetData().sNum = 9;
    source.SetIsValid(false);
    source.SetExtraData(&ship);
    source.SetIndex(4);
    EXPECT_EQ(source.GetExtraData()->GetName(), std::string(18, 'A')) << "a name without its end stays in its field";

    CItemCommand target(m_sword);
    target.SetIndex(2);
    ASSERT_TRUE(target.CopyFrom(&source));
    // Clone hands over a new object that the caller must delete.
    std::unique_ptr<CItemCommand> clone(source.Clone());
    for (CItemCommand* copy : {&target, clone.get()}) {
        EXPECT_EQ(copy->GetItemInfo(), m_apple);
        EXPECT_EQ(copy->GetData().sNum, 9);
        EXPECT_FALSE(copy->GetIsValid());
        EXPECT_EQ(copy->GetPrice(), m_apple->lPrice);
        ASSERT_TRUE(copy->GetExtraData());
        EXPECT_EQ(copy->GetExtraData()->sLevel, 12);
        // Each copy has extra data of its own, so changing or dropping it in one command leaves
        // the others as they were.
        EXPECT_NE(copy->GetExtraData(), source.GetExtraData());
    }
    // The index tells where a command sits in its holder and is not copied: the target keeps its
    // 2, and the clone, which has no holder yet, starts at -1.
    EXPECT_EQ(target.GetIndex(), 2);
    EXPECT_EQ(clone->GetIndex(), -1);

    cmdtest::TestCommand other("other");
    // A command of another class is refused, since it has no item to copy.
    EXPECT_FALSE(target.CopyFrom(&other));
    target.SetExtraData(nullptr);
    EXPECT_EQ(target.GetExtraData(), nullptr);
}

TEST_F(ItemCommandTest, ACommandWithoutARecordLogsShowsTheErrorIconAndRefusesUse)
{
    CGoodsGrid* bag = MakeBag();
    BagScene scene(bag);
    auto* item = new CItemCommand(nullptr);
    ASSERT_TRUE(bag->SetItem(0, item));
    EXPECT_NE(ReadLog("error").find("CItemCommand::CItemCommand(CItemRecord* pItem) pItem is NULL"),
              std::string::npos);
    EXPECT_FALSE(item->StartCommand());
    // The repair state makes the click reach for the item's record, which is null here.
    scene.Enter(std::make_unique<CRepairState>(scene.Main()->GetActor()));
    EXPECT_FALSE(item->MouseDown());
    EXPECT_TRUE(Sent().empty());
    // An empty string and not a null pointer, so callers can print it as it is.
    EXPECT_STREQ(item->GetName(), "");
}

TEST_F(ItemCommandTest, UsesAreLimitedToOneASecondForAllItems)
{
    CGoodsGrid* bag = MakeBag();
    BagScene scene(bag);
    CItemCommand* first = Put(bag, 3, m_apple, 5);
    CItemCommand* second = Put(bag, 4, m_apple, 5);
    // UseCommand returns false even when the action goes out, so only the list of sent actions
    // tells a use from a refusal.
    EXPECT_FALSE(first->UseCommand());
    EXPECT_FALSE(second->UseCommand());
    // One millisecond too early. With the refusal at the starting tick, that leaves a single
    // action, the first item's.
    CGameApp::SetCurTick(scene.Start() + 999);
    EXPECT_FALSE(second->UseCommand());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].cha, scene.Main());
    EXPECT_EQ(Sent()[0].kind, kActionUseItem);
    EXPECT_EQ(Sent()[0].use.sGridID, 3);
    EXPECT_EQ(Sent()[0].use.sTarget, -1);

    // Exactly one second after the first use is enough. The refused tries in between did not start
    // the wait again, or this one would fail.
    CGameApp::SetCurTick(scene.Start() + 1000);
    EXPECT_FALSE(second->UseCommand());
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1].use.sGridID, 4);

    // The limit holds across the tick's wrap: after a long wait, a use a
    // second before the wrap.
    CGameApp::SetCurTick(0x80000000u);
    EXPECT_FALSE(first->UseCommand());
    // The tick is 0xFFFFFB18, far beyond the last use, so this is the fourth action and the start
    // of the wait tested next.
    CGameApp::SetCurTick(0xFFFFFF00u - CItemCommand::kMinUseInterval);
    EXPECT_FALSE(first->UseCommand());
    ASSERT_EQ(Sent().size(), 4u);
    // 0xFFFFFE00 - 0xFFFFFB18 is 744, still under a second.
    CGameApp::SetCurTick(0xFFFFFE00u);
    EXPECT_FALSE(first->UseCommand());
    // The tick has wrapped to a small number, but the unsigned difference 0x10 - 0xFFFFFB18 is
    // 1272, so the use goes through. Comparing the ticks directly would block it.
    CGameApp::SetCurTick(0x10);
    EXPECT_FALSE(first->UseCommand());
    EXPECT_EQ(Sent().size(), 5u);
}

TEST_F(ItemCommandTest, InvalidItemsAndMissingPermissionSendNothing)
{
    CGoodsGrid* bag = MakeBag();
    BagScene scene(bag);
    // Grey is invalid in its data, red in the command's own flag. Either one alone must stop the
    // use, without a word in the chat.
    CItemCommand* grey = Put(bag, 0, m_apple);
    grey->GetData().SetValid(false);
    CItemCommand* red = Put(bag, 1, m_apple);
    red->SetIsValid(false);
    for (CItemCommand* item : {grey, red}) {
        // The wait rules out the time limit as the reason why nothing was sent.
        scene.WaitASecond();
        EXPECT_FALSE(item->UseCommand());
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(SysInfo().empty());

    scene.WaitASecond();
    scene.Main()->GetPermission().Reset(CCharacter::kPermitUseItem);
    // A sound item this time, so the missing permission is the only obstacle, and it is the one
    // refusal here that tells the player why.
    EXPECT_FALSE(Put(bag, 2, m_apple)->UseCommand());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(SysInfo(), std::vector<std::string>{Text(CItemCommand::kTextCannotUseItem)});
}

TEST_F(ItemCommandTest, EquipmentGoesThroughTheEquipStateOnlyForTheHumanOnFoot)
{
    CGoodsGrid* bag = MakeBag();
    BagScene scene(bag);
    CGoodsGrid* cargo = MakeBag("grdRoom");
    CCharacter boat;
    ASSERT_TRUE(g_stBoatMgr.AddBoat(&boat));
    // The boat just added has room 0. Its cargo grid links the items in it to the boat.
    g_stBoatMgr.GetShipRoom(0)->SetGoodsGrid(cargo);

    EXPECT_FALSE(Put(bag, 5, m_sword)->UseCommand());
    // For the human, using a sword enters the equip state, which keeps the cell and sends the
    // action itself.
    const auto* equip = dynamic_cast<const CEquipState*>(scene.Main()->GetActor()->GetCurState());
    ASSERT_TRUE(equip);
    EXPECT_EQ(equip->GetUseItem().sGridID, 5);
    EXPECT_EQ(equip->GetUseItem().sTarget, -1);
    ASSERT_EQ(Sent().size(), 1u) << "sent by the equip state as it starts";
    EXPECT_EQ(Sent()[0].cha, scene.Main());
    EXPECT_EQ(Sent()[0].kind, kActionUseItem);
    EXPECT_EQ(Sent()[0].use.sGridID, 5);

    scene.WaitASecond();
    EXPECT_FALSE(Put(cargo, 6, m_sword)->UseCommand());
    ASSERT_EQ(Sent().size(), 2u);
    // An item from the cargo grid is used in the boat's name, not the main character's.
    EXPECT_EQ(Sent()[1].cha, &boat);
    EXPECT_EQ(Sent()[1].kind, kActionUseItem);
    EXPECT_EQ(Sent()[1].use.sGridID, 6);

    // A grid of no character of the player's is used by nobody.
    scene.WaitASecond();
    EXPECT_FALSE(Put(MakeBag("grdOther"), 0, m_apple)->UseCommand());
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(ItemCommandTest, AnEquipmentSlotTakesItsPieceOffIntoTheBag)
{
    CGoodsGrid* bag = MakeBag();
    BagScene scene(bag);
    CForm* form = MakeForm("frmItem", 0, 0, 400, 300);
    auto* slot = MakeControl<COneCommand>(form, "imgArmor", 10, 200, 32, 32, false);
    // The slot's tag comes back as chLinkID, which tells the equip state which piece to take off.
    slot->nTag = 3;
    auto* armour = new CItemCommand(m_sword);
    // The piece lies in a slot and not in a bag cell, which turns the same UseCommand from putting
    // on into taking off.
    slot->AddCommand(armour);
    EXPECT_FALSE(armour->UseCommand());
    const auto* equip = dynamic_cast<const CEquipState*>(scene.Main()->GetActor()->GetCurState());
    ASSERT_TRUE(equip) << "the human on foot takes it off through the equip state";
    EXPECT_EQ(equip->GetMode(), CEquipState::kModeUnfix);
    EXPECT_EQ(equip->GetUnfix().chLinkID, 3);
    EXPECT_EQ(equip->GetUnfix().sGridID, -1) << "any free bag cell";
}

// Both states work in two steps: using the first item only enters the state and remembers its
// cell, and a click on a second item of the right kind sends the action. A wrong kind gives a
// message and leaves the state waiting.
TEST_F(ItemCommandTest, FeedAndOfferStatesTakeOnlyTheirKindFromTheBag)
{
    const struct {
        int useKind;
        int pickKind;
        int refusal;
        bool feed;
    } kCases[] = {{57, 59, CItemCommand::kTextNotFood, true},
                  {58, 59, CItemCommand::kTextNotFood, true},
                  {66, 65, CItemCommand::kTextNotOffering, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.useKind);
        // The cases share one fixture, so actions and chat lines of the case before must go.
        Sent().clear();
        ClearChatLines();
        CGoodsGrid* bag = MakeBag();
        // A new scene for each case starts at a later tick with a character that is in no choice
        // state yet.
        BagScene scene(bag);
        m_apple->sType = static_cast<int16_t>(c.useKind);
        CItemCommand* pet = Put(bag, 1, m_apple);
        EXPECT_FALSE(pet->UseCommand());
        CActionState* state = scene.Main()->GetActor()->GetCurState();
        auto* choice = dynamic_cast<CItemChoiceState*>(state);
        ASSERT_TRUE(choice);
        // Feeding and offering share CItemChoiceState; only feeding is a CFeedState as well.
        EXPECT_EQ(dynamic_cast<CFeedState*>(state) != nullptr, c.feed);
        EXPECT_EQ(choice->GetItemIndex(), 1);

        EXPECT_FALSE(Put(bag, 2, m_sword)->MouseDown());
        EXPECT_EQ(SysInfo(), std::vector<std::string>{Text(c.refusal)});
        EXPECT_TRUE(Sent().empty());

        // The sword in cell 2 reads its kind from this record, so the item just refused becomes
        // acceptable without being replaced.
        m_sword->sType = static_cast<int16_t>(c.pickKind);
        EXPECT_TRUE(bag->GetItem(2)->MouseDown());
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0].cha, scene.Main());
        EXPECT_EQ(Sent()[0].kind, kActionUseItem);
        // The action names the item used first as its source, cell 1, and the clicked one as its
        // target, cell 2.
        EXPECT_EQ(Sent()[0].use.sGridID, 1);
        EXPECT_EQ(Sent()[0].use.sTarget, 2);
        EXPECT_TRUE(choice->IsFinish());
        // The next case needs the sword to be of a wrong kind again, and the table is loaded only
        // once per test.
        m_sword->sType = 1;
    }
}

TEST_F(ItemCommandTest, RepairStateRefusesPotionsByNameAndTakesEquipment)
{
    CGoodsGrid* bag = MakeBag();
    BagScene scene(bag);
    // Entering the state already writes the hint to the chat, which is why the expected lines
    // below begin with it.
    scene.Enter(std::make_unique<CRepairState>(scene.Main()->GetActor()));
    CItemCommand* potion = Put(bag, 0, m_apple);
    // The refusal leaves the mode running, so the sword can still be clicked afterwards.
    EXPECT_FALSE(potion->MouseDown());
    const std::vector<std::string> lines = {Text(826), FormatMessageText(Text(675), m_apple->szName)};
    EXPECT_EQ(SysInfo(), lines) << "the mode's hint, then the refusal";
    EXPECT_TRUE(Put(bag, 1, m_sword)->MouseDown());
    EXPECT_TRUE(scene.Main()->GetActor()->GetCurState()->IsFinish()) << "the sent repair ends the mode";
    EXPECT_FALSE(Put(MakeBag("grdOther"), 0, m_sword)->MouseDown()) << "only the bag and the slots repair";
    // The repair does not pass through the recorded actions, so its only sign here is the finished
    // state.
    EXPECT_TRUE(Sent().empty());
}
