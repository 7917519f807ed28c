// Quick slots and single slots: link counts, exchanges between quick slots,
// drags onto no window, throwing, shop-style drawing and drags that lose
// their command.
#include "GuiFixture.h"
#include "support/CommandSamples.h"

#include "gui/controls/CFastCommand.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/COneCommand.h"
#include "gui/core/CDrag.h"
#include "gui/core/CFormMgr.h"

#include <string>
#include <vector>

using namespace GUI;
using cmdtest::MainChaScene;
using cmdtest::Notes;
using cmdtest::TestCommand;

namespace {

constexpr uint32_t kRightPress = 0x04 | 0x08;
constexpr uint32_t kDoubleClick = 0x100 | 0x01 | 0x08;

// Holds the questions put to the slots' callbacks, in order and apart from the commands' own
// notes.
std::vector<std::string> g_calls;

// Notes a null command as "null", because a quick slot dropped onto no window asks with no
// command.
void Accept(CCompent* slot, CCommandObj* command, bool& accept)
{
    g_calls.push_back(slot->GetName() + " " + (command ? command->GetName() : "null"));
    accept = true;
}
// Leaves the flag untouched, so the refusal rests on the caller passing it in as false.
void Refuse(CCompent* slot, CCommandObj* command, bool&)
{
    g_calls.push_back(slot->GetName() + " " + (command ? command->GetName() : "null"));
}

class CommandSlotsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        Notes().clear();
        g_calls.clear();
        m_form = MakeForm("frmBar", 0, 0, 600, 200);
        CFormMgr::I().AddForm(m_form);
        m_form->Show();
    }

    // A 32-pixel slot at (x, 10) of the form.
    template <typename T>
    T* Slot(const char* name, int x, GuiSlotCommandEvent accept)
    {
        auto* slot = MakeControl<T>(m_form, name, x, 10, 32, 32, false);
        slot->evtBeforeAccept = accept;
        return slot;
    }

    // Presses 16 pixels into the control, the middle of a 32-pixel slot, and moves 6 pixels each
    // way with the button held to start a drag. The release then goes to the drag object with the
    // target point, not to the control.
    void DragFromTo(CGuiData* from, int x, int y)
    {
        HoldLeft(true);
        from->MouseRun(from->GetX() + 16, from->GetY() + 16, kPress);
        from->MouseRun(from->GetX() + 22, from->GetY() + 22, kMove);
        ASSERT_NE(CDrag::GetDrag(), nullptr);
        HoldLeft(false);
        CDrag::GetDrag()->MouseRun(x, y, kRelease);
    }

    CForm* m_form = nullptr;
};

TEST_F(CommandSlotsTest, EachQuickSlotThatTakesACommandIsOneLink)
{
    auto* bag = MakeControl<CGoodsGrid>(m_form, "grdBag", 300, 10, 100, 100, false);
    ASSERT_TRUE(bag->SetContent(2, 2));
    // The grid is refreshed after its cells are set; the press at (316, 26) below then hits cell 0
    // of the bag at (300, 10).
    bag->Refresh();
    auto* potion = new TestCommand("potion");
    bag->SetItem(0, potion);
    auto* first = Slot<CFastCommand>("first", 10, Accept);
    auto* second = Slot<CFastCommand>("second", 50, Accept);

    HoldLeft(true);
    bag->MouseRun(316, 26, kPress);
    bag->MouseRun(322, 32, kMove);
    HoldLeft(false);
    // (26, 26) is the middle of the first slot, which starts at (10, 10).
    CDrag::GetDrag()->MouseRun(26, 26, kRelease);
    EXPECT_EQ(first->GetCommand(), potion);
    EXPECT_EQ(potion->GetLinkCount(), 1);
    EXPECT_EQ(bag->GetItem(0), potion) << "the bag keeps what the quick slot links";
    // Calling OnDrop directly shows the answer that a drag source gets: linked, not moved, so the
    // command can stay in the first slot and count a second link.
    EXPECT_EQ(second->OnDrop(potion, 66, 26), CCompent::dropLinked);
    EXPECT_EQ(potion->GetLinkCount(), 2);
    // A right press empties the quick slot and takes back just its own link; the command stays
    // alive.
    EXPECT_TRUE(first->MouseRun(26, 26, kRightPress));
    EXPECT_EQ(first->GetCommand(), nullptr);
    EXPECT_EQ(potion->GetLinkCount(), 1);

    second->SetCommand(nullptr);
    EXPECT_EQ(potion->GetLinkCount(), 0);
    // A command that may not go into quick slots is refused before the callback is asked, which is
    // why only two calls are noted.
    potion->dragFast = false;
    EXPECT_EQ(second->OnDrop(potion, 66, 26), CCompent::dropRefused);
    EXPECT_EQ(second->GetCommand(), nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first potion", "second potion"})) << "the refusal asks nobody";
}

TEST_F(CommandSlotsTest, AClickUsesTheQuickSlotsCommandAndADoubleClickTheSingleSlots)
{
    MainChaScene scene;
    // Counts all uses logged so far, so the expected numbers add up over the test: 1, still 1,
    // then 2.
    const auto uses = [this] {
        const std::string log = ReadLog("ccommandobj");
        int count = 0;
        for (size_t at = log.find("[MSG]Test CCommandObj"); at != std::string::npos;
             at = log.find("[MSG]Test CCommandObj", at + 1))
            ++count;
        return count;
    };
    TestCommand linked("linked");
    auto* fast = Slot<CFastCommand>("fast", 10, Accept);
    fast->SetCommand(&linked);
    // The quick slot uses its command on the release, here even without a press before it.
    EXPECT_TRUE(fast->MouseRun(26, 26, kRelease));
    EXPECT_EQ(uses(), 1);
    auto* single = Slot<COneCommand>("single", 50, Accept);
    single->AddCommand(new CCommandObj);
    EXPECT_TRUE(single->MouseRun(66, 26, kPress));
    EXPECT_EQ(uses(), 1) << "a press alone uses nothing";
    EXPECT_TRUE(single->MouseRun(66, 26, kDoubleClick));
    EXPECT_EQ(uses(), 2);
    // The slot outlasts this local command, so the link is taken off while both exist.
    fast->SetCommand(nullptr);
}

TEST_F(CommandSlotsTest, DraggingOneQuickSlotOntoAnotherExchangesTheirCommands)
{
    // Quick slots link commands without owning them, so objects on the stack will do.
    TestCommand a("a");
    TestCommand b("b");
    auto* slotA = Slot<CFastCommand>("A", 10, Accept);
    auto* slotB = Slot<CFastCommand>("B", 50, Accept);
    slotA->SetCommand(&a);
    slotB->SetCommand(&b);
    // (66, 26) is the middle of slot B, which starts at x 50.
    DragFromTo(slotA, 66, 26);
    EXPECT_EQ(slotA->GetCommand(), &b);
    EXPECT_EQ(slotB->GetCommand(), &a);
    EXPECT_EQ(a.GetLinkCount(), 1);
    EXPECT_EQ(b.GetLinkCount(), 1);
    // The target is asked first about the dragged command; then the source is offered what the
    // target held.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B a", "A b"}));

    // A refusing target keeps its command; the dragged slot is still
    // offered what the target holds.
    slotB->evtBeforeAccept = Refuse;
    DragFromTo(slotA, 66, 26);
    // Before this drag A held b and B held a. B refuses b, A accepts a, so both slots now link a
    // and none links b.
    EXPECT_EQ(slotB->GetCommand(), &a);
    EXPECT_EQ(slotA->GetCommand(), &a);
    slotA->SetCommand(nullptr);
    slotB->SetCommand(nullptr);
}

TEST_F(CommandSlotsTest, AQuickSlotDraggedOntoNoWindowAsksItsCallbackWithNull)
{
    TestCommand command("cmd");
    // Without a callback, or with one that refuses, the link stays; only an accepting callback
    // lets the slot be emptied.
    for (GuiSlotCommandEvent answer : {static_cast<GuiSlotCommandEvent>(nullptr), Refuse, Accept}) {
        auto* slot = Slot<CFastCommand>("fast", 10, answer);
        slot->SetCommand(&command);
        g_calls.clear();
        // (700, 500) lies outside the 600 x 200 form, so no control takes the drop.
        DragFromTo(slot, 700, 500);
        EXPECT_EQ(slot->GetCommand(), answer == Accept ? nullptr : &command);
        EXPECT_EQ(g_calls, answer ? std::vector<std::string>{"fast null"} : std::vector<std::string>{});
        // Each round adds a new slot, so its link is removed here to bring the count back to 0 at
        // the end.
        slot->SetCommand(nullptr);
    }
    EXPECT_EQ(command.GetLinkCount(), 0);
}

TEST_F(CommandSlotsTest, ASingleSlotThrowsItsCommandAwayOnlyWhenTheCallbackAgrees)
{
    auto* slot = Slot<COneCommand>("equip", 10, nullptr);
    slot->AddCommand(new TestCommand("sword"));
    // Throwing away asks evtThrowItem, not evtBeforeAccept, and passes the command itself where a
    // quick slot passes null.
    slot->evtThrowItem = Refuse;
    DragFromTo(slot, 700, 500);
    ASSERT_NE(slot->GetCommand(), nullptr);
    EXPECT_TRUE(Notes().empty());
    slot->evtThrowItem = Accept;
    DragFromTo(slot, 700, 500);
    EXPECT_EQ(slot->GetCommand(), nullptr);
    // The single slot owns its command, so an agreed throw deletes it as well as emptying the
    // slot.
    EXPECT_EQ(Notes(), std::vector<std::string>{"deleted sword"});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"equip sword", "equip sword"}));
}

TEST_F(CommandSlotsTest, ASingleSlotHandsItsCommandToAControlThatTakesIt)
{
    auto* from = Slot<COneCommand>("from", 10, nullptr);
    auto* to = Slot<COneCommand>("to", 50, Refuse);
    auto* sword = new TestCommand("sword");
    from->AddCommand(sword);
    DragFromTo(from, 66, 26);
    EXPECT_EQ(from->GetCommand(), sword);
    to->evtBeforeAccept = Accept;
    DragFromTo(from, 66, 26);
    EXPECT_EQ(from->GetCommand(), nullptr);
    EXPECT_EQ(to->GetCommand(), sword);
    // Ownership moves with the command: its parent is now the receiving slot, and nothing was
    // deleted on the way.
    EXPECT_EQ(sword->GetParent(), to);

    to->evtBeforeAccept = Accept;
    // The callback accepts here, so it is not a refusal that keeps the command in its slot.
    DragFromTo(to, 66, 26);
    EXPECT_EQ(to->GetCommand(), sword) << "dropped back on itself it keeps its command";
    EXPECT_TRUE(Notes().empty());
}

TEST_F(CommandSlotsTest, ASaleStyleSlotDrawsAShopCellAndGivesNoHintItem)
{
    auto* slot = Slot<COneCommand>("shop", 10, nullptr);
    auto* goods = new TestCommand("goods");
    slot->AddCommand(goods);
    // Asking for the hint control also sets the static hint item as a side effect.
    EXPECT_EQ(slot->GetHintCompent(26, 26), slot);
    EXPECT_EQ(CItemObj::GetHintItem(), goods);
    // Cleared so that the null expected at the end shows that a sale-style slot sets no item, not
    // that an old one was left over.
    CItemObj::ClearHintItem();
    slot->SetIsSaleStyle(true);
    slot->Render();
    // In sale style the slot calls SaleRender with its own position and size instead of Render.
    EXPECT_EQ(Notes(), std::vector<std::string>{"sale goods@10,10 32x32"});
    EXPECT_EQ(slot->GetHintCompent(26, 26), slot);
    EXPECT_EQ(CItemObj::GetHintItem(), nullptr);
}

TEST_F(CommandSlotsTest, ASlotWhoseCommandGoesDuringItsDragEndsTheDrag)
{
    auto* single = Slot<COneCommand>("single", 10, nullptr);
    auto* fast = Slot<CFastCommand>("fast", 50, nullptr);
    // Way 0 replaces the owned command during the drag, way 1 deletes it, and way 2 drags the
    // quick slot while its linked command is deleted.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        auto* linked = new TestCommand("linked");
        single->AddCommand(new TestCommand("owned"));
        fast->SetCommand(linked);
        CGuiData* dragged = way == 2 ? static_cast<CGuiData*>(fast) : single;
        HoldLeft(true);
        dragged->MouseRun(dragged->GetX() + 16, 26, kPress);
        dragged->MouseRun(dragged->GetX() + 22, 32, kMove);
        ASSERT_EQ(CDrag::GetDragObj(), dragged);
        if (way == 0)
            single->AddCommand(new TestCommand("replacement"));
        else if (way == 1)
            single->DelCommand();
        // Runs in each round, but only in way 2 is it the dragged slot's command; in the others it
        // just empties the quick slot for the next round.
        delete linked;
        // The drag has to be gone while the button is still held, before any release could use the
        // lost command.
        EXPECT_EQ(CDrag::GetDrag(), nullptr);
        HoldLeft(false);
    }
}

TEST_F(CommandSlotsTest, CopiesOfAQuickSlotLinkTooAndCopiesOfASingleSlotOwnAClone)
{
    TestCommand linked("linked");
    auto* fast = Slot<CFastCommand>("fast", 10, Accept);
    fast->SetCommand(&linked);
    auto* fastCopy = static_cast<CFastCommand*>(fast->Clone());
    // The copy links the same command and adds a link of its own, giving 2.
    EXPECT_EQ(fastCopy->GetCommand(), &linked);
    EXPECT_EQ(linked.GetLinkCount(), 2);
    EXPECT_EQ(fastCopy->evtBeforeAccept, Accept);
    auto* other = Slot<CFastCommand>("other", 50, nullptr);
    // Copying from an empty slot replaces the copy's link with none, so the count falls back to 1.
    EXPECT_TRUE(fastCopy->CopyFrom(other));
    EXPECT_EQ(linked.GetLinkCount(), 1);

    auto* single = Slot<COneCommand>("single", 90, Accept);
    single->AddCommand(new CCommandObj);
    // The value 77 marks the command, so its copy can be recognised as a clone and not a fresh
    // object.
    single->GetCommand()->SetUserValue(77);
    auto* singleCopy = static_cast<COneCommand*>(single->Clone());
    ASSERT_NE(singleCopy->GetCommand(), nullptr);
    EXPECT_NE(singleCopy->GetCommand(), single->GetCommand());
    EXPECT_EQ(singleCopy->GetCommand()->GetUserValue(), 77);
    // The clone must belong to the new slot, not to the one it was copied from.
    EXPECT_EQ(singleCopy->GetCommand()->GetParent(), singleCopy);
    fast->SetCommand(nullptr);
}

} // namespace
