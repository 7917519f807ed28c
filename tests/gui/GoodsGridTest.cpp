// The goods grid: its cell layout and hit test, content changes, drags
// inside the grid, onto other controls and onto no window, drops from other
// controls, tooltips, and the used count through all of them.
#include "GuiFixture.h"
#include "support/CommandSamples.h"

#include "gui/controls/CFastCommand.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/COneCommand.h"
#include "gui/controls/CScroll.h"
#include "gui/core/CDrag.h"
#include "gui/core/CFormMgr.h"

#include <functional>
#include <string>
#include <vector>

using namespace GUI;
using cmdtest::Notes;
using cmdtest::TestCommand;

namespace {

// The grid stands at (10, 10) of a form at the screen's corner: 6 columns,
// 3 of its 4 rows shown, cells of 32 with gaps of 2, the scroll bar right.
constexpr int kOrigin = 10;
// A cell of 32 plus its gap of 2, the step from one cell's corner to the next; the second column
// therefore starts at 10 + 34 = 44.
constexpr int kPitch = 34;
constexpr int kColumns = 6;
constexpr uint32_t kRightPress = 0x04 | 0x08;

// Log of the grid callbacks below, which are free functions and have no fixture to write to. SetUp
// empties it, so calls do not carry over from one test to the next.
std::vector<std::string> g_calls;

void Accept(CCompent*, CCommandObj*, bool& accept) { accept = true; }
// The target cell comes before the source: a drag from cell 2 onto cell 5 logs "swap 5 2".
void AcceptSwap(CGoodsGrid*, int target, int source, bool& accept)
{
    g_calls.push_back("swap " + std::to_string(target) + " " + std::to_string(source));
    accept = true;
}
void AcceptThrow(CGoodsGrid*, int index, bool& accept)
{
    g_calls.push_back("throw " + std::to_string(index));
    accept = true;
}
// Refuses by leaving the flag untouched, which works as long as the grid passes it in as false.
void RefuseThrow(CGoodsGrid*, int index, bool&) { g_calls.push_back("throw " + std::to_string(index)); }
void AcceptDrop(CGoodsGrid*, CCommandObj*, int index, bool& accept)
{
    g_calls.push_back("drop " + std::to_string(index));
    accept = true;
}
// Reads the command's name without a null check, so it relies on the grid not calling it for an
// empty cell.
void NoteRightPress(CGoodsGrid*, CCommandObj* command, int index)
{
    g_calls.push_back("right " + std::string(command->GetName()) + " " + std::to_string(index));
}

// The screen point at (dx, dy) inside a shown cell.
int CellX(int shown, int dx = 16) { return kOrigin + shown % kColumns * kPitch + dx; }
// `shown` counts from the first visible cell, so it equals the grid's index only while nothing is
// scrolled. Shown cell 17 is column 5 of row 2, and its middle lies at (10 + 170 + 16, 10 + 68 +
// 16) = (196, 94).
int CellY(int shown, int dy = 16) { return kOrigin + shown / kColumns * kPitch + dy; }

// Gives each test an empty grid of 24 cells, indices 0 to 23, on a shown form, with helpers to
// fill cells and to play a drag in two halves.
class GoodsGridTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        Notes().clear();
        g_calls.clear();
        m_form = MakeForm("frmBag", 0, 0, 600, 400);
        CFormMgr::I().AddForm(m_form);
        m_form->Show();
        // The width is six pitches plus 20 for the scroll bar, 224 in all; the height of three
        // pitches, 102, leaves the fourth row to be reached by scrolling.
        m_grid = MakeControl<CGoodsGrid>(m_form, "grdBag", kOrigin, kOrigin, kColumns * kPitch + 20, 3 * kPitch, false);
        m_grid->GetScroll()->SetSize(16, 0);
        ASSERT_TRUE(m_grid->SetContent(4, kColumns));
        m_grid->Refresh();
    }

    // Hands the new command over to the grid, which deletes whatever the cell held before. The
    // returned pointer is good until the grid deletes the command. The name comes from the first
    // index and does not change when the command is moved.
    TestCommand* Put(int index)
    {
        auto* command = new TestCommand("c" + std::to_string(index));
        EXPECT_TRUE(m_grid->SetItem(index, command));
        return command;
    }

    // Counts by looking into the cells, independently of the grid's own counter, so that the two
    // can be compared.
    int Filled() const
    {
        int filled = 0;
        for (int i = 0; i < m_grid->GetMaxNum(); ++i)
            filled += m_grid->GetItem(i) != nullptr;
        return filled;
    }

    // Presses at the point, moves far enough to start a drag and leaves the
    // drag running.
    void StartDrag(CGuiData* from, int x, int y)
    {
        // The held state is set before the press, and ReleaseAt clears it before the release, so
        // button state and mouse events agree.
        HoldLeft(true);
        from->MouseRun(x, y, kPress);
        from->MouseRun(x + 5, y + 5, kMove);
    }
    // Sends the release to the running drag and not to the grid, so the point may lie on any
    // control or on none. A failed assertion leaves only this helper; the calling test goes on.
    void ReleaseAt(int x, int y)
    {
        HoldLeft(false);
        ASSERT_NE(CDrag::GetDrag(), nullptr);
        CDrag::GetDrag()->MouseRun(x, y, kRelease);
    }

    CForm* m_form = nullptr;
    CGoodsGrid* m_grid = nullptr;
};

TEST_F(GoodsGridTest, APointHitsTheCellItFallsInGapsIncluded)
{
    for (int i = 0; i < m_grid->GetMaxNum(); ++i)
        Put(i);
    m_grid->evtRMouseEvent = NoteRightPress;
    // Offsets count from the first shown cell's corner. With (40, 10), 40 / 34 gives column 1 and
    // the remainder 6 is the grab offset; one scrolled row adds 6, making cell 7. Offset 33 lies
    // in the gap and still belongs to cell 0. 69 is two pitches plus 1, so row 2, column 2,
    // scrolled once, is 12 + 2 + 6 = 20. The -3 needs its own check, since integer division would
    // round it to column 0.
    const struct {
        int scrolled, dx, dy;
        const char* hit;
        int grabX, grabY;
    } kCases[] = {
        {0, 40, 10, "right c1 1", 6, 10},
        {1, 40, 10, "right c7 7", 6, 10},
        {0, 33, 33, "right c0 0", 33, 33},
        {1, 2 * kPitch + 1, 2 * kPitch + 1, "right c20 20", 1, 1},
        {0, kColumns * kPitch + 1, 5, nullptr, 0, 0},
        {0, -3, 5, nullptr, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " scrolled " << c.scrolled);
        // The left margin moves the cells to the right, so that a point 3 left of the first cell
        // is still on the grid.
        m_grid->SetMargin(c.dx < 0 ? 4 : 0, 0, 0, 0);
        m_grid->Reset();
        m_grid->Refresh();
        for (int s = 0; s < c.scrolled; ++s)
            ASSERT_TRUE(m_grid->GetScroll()->StepForward());
        // One scroll step is one row of six cells. This also shows that a case starts from the top
        // again after an earlier one has scrolled.
        EXPECT_EQ(m_grid->GetFirstShow(), c.scrolled * kColumns);
        g_calls.clear();
        const int x = m_grid->GetCellX() + c.dx;
        const int y = m_grid->GetCellY() + c.dy;
        // The grid reports the press as handled even where no cell is hit; only the callback stays
        // away.
        EXPECT_TRUE(m_grid->MouseRun(x, y, kRightPress));
        EXPECT_EQ(g_calls, c.hit ? std::vector<std::string>{c.hit} : std::vector<std::string>{});
        if (c.hit) {
            EXPECT_EQ(m_grid->GetGrabX(), c.grabX);
            EXPECT_EQ(m_grid->GetGrabY(), c.grabY);
        }
    }
}

// Going from 24 to 18 cells puts the border between 17 and 18: the command in 17 keeps its cell
// and index, the one in 20 is deleted and leaves the used count.
TEST_F(GoodsGridTest, ANewSizeKeepsTheCellsBothSizesHave)
{
    Put(17);
    Put(20);
    ASSERT_TRUE(m_grid->SetContent(3, kColumns));
    EXPECT_EQ(Notes(), std::vector<std::string>{"deleted c20"});
    EXPECT_EQ(m_grid->GetMaxNum(), 18);
    EXPECT_EQ(m_grid->GetItem(17)->GetIndex(), 17);
    EXPECT_EQ(m_grid->GetUsedNum(), 1);

    // A refused size must leave cells and count as they were. 65536 x 65536 is 2 to the 32nd,
    // which wraps to 0 in 32 bits, so the limit has to hold without trusting such a product. The
    // last row is the present size, which is accepted and keeps the content.
    const struct {
        int rows, columns;
        bool ok;
    } kCases[] = {{0, 6, false}, {3, 0, false}, {-1, 6, false}, {3, -2, false}, {CGoodsGrid::kMaxCells, 2, false}, {65536, 65536, false}, {3, 6, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
        EXPECT_EQ(m_grid->SetContent(c.rows, c.columns), c.ok);
        EXPECT_EQ(m_grid->GetMaxNum(), 18);
        EXPECT_EQ(m_grid->GetUsedNum(), 1);
    }
    EXPECT_NE(ReadLog("gui").find("goods grid grdBag: 65536 x 65536 cells refused\n"), std::string::npos);
}

// With 24 cells, 24 is the first index past the end and 23 the last good one, so both sides of the
// border are tried.
TEST_F(GoodsGridTest, IndicesOutsideTheCellsChangeNothing)
{
    TestCommand* three = Put(3);
    EXPECT_FALSE(m_grid->SwapItem(3, 24));
    EXPECT_FALSE(m_grid->SwapItem(-1, 3));
    EXPECT_FALSE(m_grid->DelItem(24));
    EXPECT_FALSE(m_grid->DelItem(4)) << "an empty cell";
    // Lives on the stack, so a refused SetItem must not take ownership: a later delete by the grid
    // would hit an object that was never on the heap.
    TestCommand outside("outside");
    EXPECT_FALSE(m_grid->SetItem(24, &outside));
    EXPECT_FALSE(m_grid->SetItem(-1, &outside));
    EXPECT_EQ(m_grid->GetItem(24), nullptr);
    EXPECT_EQ(m_grid->GetItem(3), three);
    EXPECT_EQ(three->GetIndex(), 3);
    EXPECT_EQ(m_grid->GetUsedNum(), 1);
    // Swapping with an empty cell succeeds and amounts to a move; the command's own index has to
    // follow.
    EXPECT_TRUE(m_grid->SwapItem(3, 23));
    EXPECT_EQ(m_grid->GetItem(23), three);
    EXPECT_EQ(three->GetIndex(), 23);
}

// After one step the first shown cell is 6. Cell 0 is above the view and must not be drawn, while
// 6, 13 and 23 take the shown places 0, 7 and 17, at (10, 10), (44, 44) and (180, 78).
TEST_F(GoodsGridTest, TheShownRowsAreDrawnFromTheScrollPosition)
{
    for (int index : {0, 6, 13, 23})
        Put(index);
    ASSERT_TRUE(m_grid->GetScroll()->GetIsShow()) << "four rows, three shown";
    ASSERT_TRUE(m_grid->GetScroll()->StepForward());
    Notes().clear();
    m_grid->Render();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"c6@" + std::to_string(CellX(0, 0)) + "," + std::to_string(CellY(0, 0)),
                                                 "c13@" + std::to_string(CellX(7, 0)) + "," + std::to_string(CellY(7, 0)),
                                                 "c23@" + std::to_string(CellX(17, 0)) + "," +
                                                     std::to_string(CellY(17, 0))}));
    m_grid->SetIsSaleStyle(true);
    Notes().clear();
    m_grid->Render();
    EXPECT_EQ(Notes().front(), "sale c6@10,10 32x32");
}

TEST_F(GoodsGridTest, ACellDraggedOntoAnotherSwapsWhenTheCallbackAccepts)
{
    TestCommand* two = Put(2);
    TestCommand* five = Put(5);
    m_grid->evtSwapItem = AcceptSwap;
    // Grabs the icon 6 right and 10 down from its corner. The drawing below must subtract just
    // these offsets from the mouse position, not the 5 pixels moved to start the drag.
    StartDrag(m_grid, CellX(2, 6), CellY(2, 10));
    ASSERT_EQ(m_grid->GetDragCommand(), two);
    Notes().clear();
    m_grid->DragRender();
    EXPECT_EQ(Notes(), std::vector<std::string>{"c2@" + std::to_string(CDrag::GetX() - 6) + "," +
                                                std::to_string(CDrag::GetY() - 10)})
        << "the icon keeps where it was grabbed";
    ReleaseAt(CellX(5), CellY(5));
    EXPECT_EQ(g_calls, std::vector<std::string>{"swap 5 2"});
    EXPECT_EQ(m_grid->GetItem(5), two);
    EXPECT_EQ(m_grid->GetItem(2), five);
    EXPECT_EQ(two->GetIndex(), 5);
    EXPECT_EQ(five->GetIndex(), 2);
    EXPECT_EQ(m_grid->GetDragCommand(), nullptr);

    StartDrag(m_grid, CellX(3), CellY(3));
    EXPECT_EQ(CDrag::GetDrag(), nullptr) << "an empty cell is not dragged";
    // No drag is running here, so ReleaseAt would fail its assertion; the button state is reset
    // directly.
    HoldLeft(false);
}

// A command slot takes the command over and the cell empties. A quick slot only refers to it, so
// the command stays in the grid. A release over no window asks evtThrowItem, and acceptance
// deletes the command.
TEST_F(GoodsGridTest, ACellDraggedOutLeavesTheGridOnlyWhenTakenOrThrown)
{
    enum Target { kTakingSlot, kRefusingSlot, kQuickSlot, kNowhereAccepting, kNowhereRefusing };
    const struct {
        Target target;
        bool leaves;
        bool deleted;
        const char* call;
    } kCases[] = {
        {kTakingSlot, true, false, nullptr},       {kRefusingSlot, false, false, nullptr},
        {kQuickSlot, false, false, nullptr},       {kNowhereAccepting, true, true, "throw 4"},
        {kNowhereRefusing, false, false, "throw 4"},
    };
    auto* slot = MakeControl<COneCommand>(m_form, "cmdEquip", 300, 10, 32, 32, false);
    auto* fast = MakeControl<CFastCommand>(m_form, "cmdFast", 300, 60, 32, 32, false);
    fast->evtBeforeAccept = Accept;
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.target));
        slot->DelCommand();
        // The quick slot does not own its command, so it lets go of it before the grid's Clear
        // deletes it.
        fast->SetCommand(nullptr);
        m_grid->Clear();
        TestCommand* command = Put(4);
        // A bystander that must survive every case: the used count goes from 2 to 1 when cell 4 is
        // emptied and stays 2 otherwise.
        Put(5);
        // Cleared after the emptying above, whose deletions would otherwise count as part of this
        // case.
        Notes().clear();
        g_calls.clear();
        slot->evtBeforeAccept = c.target == kTakingSlot ? Accept : nullptr;
        // The slot cases get RefuseThrow as well. Their expected empty call list thus proves that
        // a drop on a control, even a refused one, is not treated as a throw.
        m_grid->evtThrowItem = c.target == kNowhereAccepting ? AcceptThrow : RefuseThrow;
        StartDrag(m_grid, CellX(4), CellY(4));
        ASSERT_EQ(m_grid->GetDragCommand(), command);
        const bool onSlot = c.target == kTakingSlot || c.target == kRefusingSlot;
        // The points are the middles of the two 32 x 32 slots; (700, 500) is beyond the 600 x 400
        // form.
        if (c.target == kQuickSlot)
            ReleaseAt(316, 76);
        else if (onSlot)
            ReleaseAt(316, 26);
        else
            ReleaseAt(700, 500);
        EXPECT_EQ(m_grid->GetItem(4) == nullptr, c.leaves);
        EXPECT_EQ(m_grid->GetUsedNum(), c.leaves ? 1 : 2);
        EXPECT_EQ(Notes(), c.deleted ? std::vector<std::string>{"deleted c4"} : std::vector<std::string>{});
        EXPECT_EQ(g_calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
        EXPECT_EQ(slot->GetCommand(), c.target == kTakingSlot ? command : nullptr);
        if (c.target == kTakingSlot) {
            EXPECT_EQ(command->GetParent(), slot);
            // -1 marks a command that no longer sits in a grid cell.
            EXPECT_EQ(command->GetIndex(), -1);
        }
        EXPECT_EQ(fast->GetCommand(), c.target == kQuickSlot ? command : nullptr);
    }
}

TEST_F(GoodsGridTest, ADropFromAnotherControlReplacesTheCellWhenAccepted)
{
    Put(1);
    // On the stack because the drops made with it are refused, and a refusal leaves the command
    // with the caller.
    TestCommand stray("stray");
    EXPECT_EQ(m_grid->OnDrop(&stray, CellX(1), CellY(1)), CCompent::dropRefused) << "no callback";
    m_grid->evtBeforeAccept = AcceptDrop;
    EXPECT_EQ(m_grid->OnDrop(nullptr, CellX(1), CellY(1)), CCompent::dropRefused);
    // Shown cell 6 is in column 0, so x is 10 + 204 = 214, just right of the sixth column. Neither
    // this nor the null command may reach the callback.
    EXPECT_EQ(m_grid->OnDrop(&stray, CellX(6, 0) + kColumns * kPitch, CellY(1)), CCompent::dropRefused);
    EXPECT_TRUE(g_calls.empty());
    auto* dropped = new TestCommand("dropped");
    EXPECT_EQ(m_grid->OnDrop(dropped, CellX(1), CellY(1)), CCompent::dropTaken);
    EXPECT_EQ(g_calls, std::vector<std::string>{"drop 1"});
    EXPECT_EQ(Notes(), std::vector<std::string>{"deleted c1"});
    EXPECT_EQ(m_grid->GetItem(1), dropped);
    EXPECT_EQ(dropped->GetParent(), m_grid);
    EXPECT_EQ(m_grid->GetUsedNum(), 1);
}

// GetHintCompent does two things: it returns the control to show a hint for and sets the shared
// hint item. A null item with the grid returned means the grid's own text is shown.
TEST_F(GoodsGridTest, TheGridsOwnHintWinsOverItemTooltips)
{
    TestCommand* command = Put(0);
    EXPECT_EQ(m_grid->GetHintCompent(CellX(0), CellY(0)), m_grid);
    EXPECT_EQ(CItemObj::GetHintItem(), command);
    EXPECT_EQ(m_grid->GetHintCompent(CellX(1), CellY(1)), nullptr) << "an empty cell";
    m_grid->SetHint("Your bag");
    EXPECT_EQ(m_grid->GetHintCompent(CellX(0), CellY(0)), m_grid);
    EXPECT_EQ(CItemObj::GetHintItem(), nullptr);
    m_grid->SetHint("");
    m_grid->SetIsShowItemHint(false);
    EXPECT_EQ(m_grid->GetHintCompent(CellX(0), CellY(0)), nullptr);
    EXPECT_EQ(CItemObj::GetHintItem(), nullptr);
}

// The bag's hot key closes it under the resting mouse: the item's hint goes
// with it and stays away until the mouse rests on the bag again.
TEST_F(GoodsGridTest, AnItemsHintLeavesWithTheBagItsHotKeyCloses)
{
    CFormMgr& mgr = CFormMgr::I();
    mgr.SetEnabled(true);
    m_form->SetHotKey('E');
    TestCommand* command = Put(0);
    // One move restarts the wait, then kHintFrames frames without a mouse event let the hint
    // appear. The tick rises by one per frame from `from`.
    auto rest = [&](uint32_t from) {
        mgr.FrameMove(CellX(0), CellY(0), kMove, from);
        for (uint32_t i = 1; i <= CFormMgr::kHintFrames; ++i)
            mgr.FrameMove(CellX(0), CellY(0), 0, from + i);
    };
    rest(1000);
    ASSERT_EQ(mgr.GetHintObject(), m_grid);
    ASSERT_EQ(CItemObj::GetHintItem(), command);

    EXPECT_TRUE(mgr.OnHotKey('E', 0));
    ASSERT_FALSE(m_form->GetIsShow());
    EXPECT_EQ(mgr.GetHintObject(), nullptr);
    EXPECT_EQ(CItemObj::GetHintItem(), nullptr);
    // Twice the frames a hint needs, so one that was merely late would show up here.
    for (uint32_t i = 1; i <= 2 * CFormMgr::kHintFrames; ++i)
        mgr.FrameMove(CellX(0), CellY(0), 0, 1100 + i);
    EXPECT_EQ(mgr.GetHintObject(), nullptr) << "no form lies under the mouse";

    EXPECT_TRUE(mgr.OnHotKey('E', 0));
    // Reopening the form alone must not bring the hint back; that takes another rest.
    EXPECT_EQ(mgr.GetHintObject(), nullptr);
    rest(1200);
    EXPECT_EQ(mgr.GetHintObject(), m_grid);
    EXPECT_EQ(CItemObj::GetHintItem(), command);
}

TEST_F(GoodsGridTest, ARightPressOnAnEmptyCellCallsNothing)
{
    Put(1);
    m_grid->evtRMouseEvent = NoteRightPress;
    EXPECT_TRUE(m_grid->MouseRun(CellX(0), CellY(0), kRightPress));
    EXPECT_TRUE(g_calls.empty());
    // The same press on a filled cell shows that the callback was in place and the silence before
    // was due to the empty cell.
    EXPECT_TRUE(m_grid->MouseRun(CellX(1), CellY(1), kRightPress));
    EXPECT_EQ(g_calls, std::vector<std::string>{"right c1 1"});
}

TEST_F(GoodsGridTest, TheUsedCountFollowsTheFilledCellsThroughEveryChange)
{
    m_grid->evtBeforeAccept = AcceptDrop;
    m_grid->evtThrowItem = AcceptThrow;
    // The steps build on each other, so their order matters. The counts run 1, 1, 2, 2, 2, 3, 2,
    // 2, 1, 2, 1, 1, 1, 0, 0: replacing a command, swapping with an empty cell and deleting from
    // an empty one leave the count alone, and the cut to 12 cells drops 23 but keeps 1.
    const std::function<void()> kSteps[] = {
        [&] { Put(0); },
        [&] { Put(0); },
        [&] { Put(7); },
        [&] { m_grid->SwapItem(0, 1); },
        [&] { m_grid->OnDrop(new TestCommand("d"), CellX(1), CellY(1)); },
        [&] { m_grid->OnDrop(new TestCommand("e"), CellX(2), CellY(2)); },
        [&] { m_grid->DelItem(2); },
        [&] { m_grid->DelItem(2); },
        [&] {
            StartDrag(m_grid, CellX(7), CellY(7));
            ReleaseAt(700, 500);
        },
        [&] { Put(23); },
        [&] { m_grid->SetContent(2, kColumns); },
        [&] { m_grid->SetContent(4, kColumns); },
        [&] { m_grid->SetItem(3, nullptr); },
        [&] { m_grid->SetItem(1, nullptr); },
        [&] { m_grid->Clear(); },
    };
    int step = 0;
    for (const auto& run : kSteps) {
        SCOPED_TRACE(step++);
        run();
        EXPECT_EQ(m_grid->GetUsedNum(), Filled());
    }
}

TEST_F(GoodsGridTest, DeletingTheDraggedCommandEndsTheDrag)
{
    // Four ways to delete the command in cell 4 while it is being dragged. The last shrinks the
    // grid to 1 x 4, cells 0 to 3, so cell 4 ceases to exist.
    const std::function<void(CGoodsGrid*)> kWays[] = {
        [](CGoodsGrid* grid) { grid->DelItem(4); },
        [](CGoodsGrid* grid) { grid->SetItem(4, new TestCommand("new")); },
        [](CGoodsGrid* grid) { grid->Clear(); },
        [](CGoodsGrid* grid) { grid->SetContent(1, kColumns - 2); },
    };
    int way = 0;
    for (const auto& remove : kWays) {
        SCOPED_TRACE(way++);
        // Brings back 24 cells, so a way that shrinks the grid may stand anywhere in the list.
        m_grid->SetContent(4, kColumns);
        m_grid->Clear();
        Put(4);
        StartDrag(m_grid, CellX(4), CellY(4));
        ASSERT_NE(m_grid->GetDragCommand(), nullptr);
        remove(m_grid);
        EXPECT_EQ(CDrag::GetDrag(), nullptr);
        EXPECT_EQ(m_grid->GetDragCommand(), nullptr);
        Notes().clear();
        // Nothing may be drawn now: the icon belonged to a command that no longer exists.
        m_grid->DragRender();
        EXPECT_TRUE(Notes().empty());
        HoldLeft(false);
    }
}

} // namespace
