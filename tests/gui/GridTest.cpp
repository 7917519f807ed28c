// Picture grids on a form of a started application: the layout of cells and
// pages, the page buttons and keys, the selection under the mouse, resizing
// by the size handle, the shared picture timer and copies.
#include "GuiFixture.h"

#include "gui/controls/CDragTitle.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CDrag.h"
#include "gui/draw/CGuiFont.h"
#include "platform/WinMsg.h"

#include <string>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// Filled by OnSelectChange, a free function without access to the fixture; SetUp resets both
// values.
int g_selectChanges = 0;
CGuiData* g_sender = nullptr;

void OnSelectChange(CGuiData* sender)
{
    ++g_selectChanges;
    g_sender = sender;
}

} // namespace

class GridTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        g_selectChanges = 0;
        g_sender = nullptr;
        // The tick is static and shared by all grids, so it outlives a test. TearDown puts it back
        // to keep a changed timer from reaching other tests.
        m_savedFrameTick = CGrid::GetNextFrameTick();
        // Three 8 x 8 frames side by side.
        Texture("texture/test/face.tga", 24, 8, 0xffffc040);
        m_form = MakeForm("frmGrid", 100, 100, 600, 500);
        m_form->Show();
    }
    void TearDown() override
    {
        CGrid::SetNextFrameTick(m_savedFrameTick);
        GuiFixture::TearDown();
    }

    // A grid of 200 x 150 at (20, 30) of the form, so its corner is at
    // (120, 130) and its first cell at (125, 135), holding `items` faces
    // tagged with their index.
    CGrid* Grid(const char* name, int items)
    {
        auto* grid = MakeControl<CGrid>(m_form, name, 20, 30, 200, 150, false);
        grid->evtSelectChange = OnSelectChange;
        for (int i = 0; i < items; ++i) {
            auto* face = new CGraph("texture/test/face.tga", 8, 8, 0, 0, 3);
            // The tag identifies a picture by its index wherever it turns up, in the selection as
            // well as in a clone.
            face->nTag = i;
            grid->AddItem(face);
        }
        grid->Init();
        grid->Refresh();
        return grid;
    }

    // The middle of a cell of the shown page.
    static int CellX(int column) { return 125 + column * 34 + 16; }
    // 34 is the cell of 32 plus a space of 2, and 16 is half a cell. Row 2 gives 135 + 68 + 16 =
    // 219. Both helpers fit the default pitch only.
    static int CellY(int row) { return 135 + row * 34 + 16; }

    // Sends the events to the grid, not to the part, so that the grid has to pass them on. The
    // part's position must be current, hence a Refresh before the click.
    static void Click(CGrid* grid, CGuiData* part)
    {
        grid->MouseRun(part->GetX() + 3, part->GetY() + 3, kPress);
        grid->MouseRun(part->GetX() + 3, part->GetY() + 3, kRelease);
    }

    CForm* m_form = nullptr;
    uint32_t m_savedFrameTick = 0;
};

// Five columns take 170 of the 200 pixels and a sixth would need 204. Four rows would fit into 150
// by themselves, but not with the button line, so three remain. At 15 cells a page, 31 items make
// pages of 15, 15 and 1.
TEST_F(GridTest, CellsColumnsRowsAndPagesFollowTheSize)
{
    CGrid* grid = Grid("grdLayout", 31);
    EXPECT_EQ(grid->GetPitchX(), 34);
    EXPECT_EQ(grid->GetPitchY(), 34);
    EXPECT_EQ(grid->GetColumns(), 5);
    EXPECT_EQ(grid->GetRows(), 3) << "the page buttons take a row's room";
    EXPECT_EQ(grid->GetPageText(), "1/3");
    EXPECT_EQ(grid->GetFirst(), 0);
    // GetLast is one past the last shown item, so an empty grid has first and last both 0.
    EXPECT_EQ(grid->GetLast(), 15);

    grid->NextPage();
    grid->NextPage();
    EXPECT_EQ(grid->GetPage(), 2);
    EXPECT_EQ(grid->GetPageText(), "3/3");
    EXPECT_EQ(grid->GetFirst(), 30);
    EXPECT_EQ(grid->GetLast(), 31) << "the third page shows item 30 only";

    CTextButton* prev = grid->GetPrevButton();
    CTextButton* next = grid->GetNextButton();
    EXPECT_EQ(prev->GetWidth(), 16);
    EXPECT_EQ(prev->GetX(), 125);
    EXPECT_EQ(prev->GetY(), 130 + 150 - 16 - 5);
    EXPECT_EQ(grid->GetPageTextX(), 125 + 16 + 5);
    EXPECT_EQ(next->GetY(), prev->GetY());
    // The room for the page text is measured with "0/0" and not with the text shown, here "3/3".
    EXPECT_EQ(next->GetX(), grid->GetPageTextX() + CGuiFont::I().GetWidth("0/0") + 5);
    EXPECT_EQ(grid->GetSizeHandle()->GetX2(), grid->GetX2());
    EXPECT_EQ(grid->GetSizeHandle()->GetY2(), grid->GetY2());
    EXPECT_EQ(grid->GetSizeHandle()->GetWidth(), 12);

    CGrid* empty = Grid("grdEmpty", 0);
    EXPECT_EQ(empty->GetPageText(), "1/1");
    EXPECT_EQ(empty->GetLast(), 0);
    // With no columns a page holds no cells; the page count must still come out as 1 and not
    // divide by zero.
    auto* tiny = MakeControl<CGrid>(m_form, "grdTiny", 0, 0, 20, 20, false);
    EXPECT_EQ(tiny->GetColumns(), 0) << "too small for a cell";
    EXPECT_EQ(tiny->GetPageText(), "1/1");
}

TEST_F(GridTest, PagesWrapAroundByButtonAndByKey)
{
    CGrid* grid = Grid("grdPages", 31);
    Click(grid, grid->GetPrevButton());
    EXPECT_EQ(grid->GetPage(), 2) << "before the first page the last";
    Click(grid, grid->GetNextButton());
    EXPECT_EQ(grid->GetPage(), 0) << "after the last page the first";
    EXPECT_EQ(grid->GetPageText(), "1/3");

    // The page carries over from row to row, so each `from` is the page the row before ended on:
    // 0, 1, 2, 0, 2, 1, 0, 2 and back to 0. Reordering the rows breaks the test.
    const struct {
        int key;
        int from;
        int page;
    } kCases[] = {
        {platform::VK_NEXT, 0, 1}, {platform::VK_RIGHT, 1, 2}, {platform::VK_DOWN, 2, 0},
        {platform::VK_PRIOR, 0, 2}, {platform::VK_LEFT, 2, 1}, {platform::VK_UP, 1, 0},
        {platform::VK_END, 0, 2},  {platform::VK_HOME, 2, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        ASSERT_EQ(grid->GetPage(), c.from);
        EXPECT_TRUE(grid->OnKeyDown(c.key));
        EXPECT_EQ(grid->GetPage(), c.page);
        EXPECT_EQ(grid->GetFirst(), 15 * c.page);
    }
    EXPECT_FALSE(grid->OnKeyDown('A'));
    // A hidden grid leaves keys unhandled, so the page stays where it is.
    grid->SetIsShow(false);
    EXPECT_FALSE(grid->OnKeyDown(platform::VK_NEXT));
    EXPECT_EQ(grid->GetPage(), 0);
}

TEST_F(GridTest, TheSelectionFollowsThePictureUnderTheMouse)
{
    CGrid* grid = Grid("grdSelect", 31);
    EXPECT_EQ(grid->GetSelectIndex(), -1);
    EXPECT_TRUE(grid->MouseRun(CellX(1), CellY(2), kMove));
    // Row 2, column 1 with five columns: 2 * 5 + 1 = 11.
    EXPECT_EQ(grid->GetSelectIndex(), 11);
    ASSERT_NE(grid->GetSelectItem(), nullptr);
    EXPECT_EQ(grid->GetSelectItem()->nTag, 11);
    EXPECT_TRUE(grid->GetIsShowSelect());
    EXPECT_EQ(grid->GetSelectImage()->GetX(), 120 + 34 + 5);
    EXPECT_EQ(grid->GetSelectImage()->GetY(), 130 + 2 * 34 + 5);
    EXPECT_EQ(g_selectChanges, 0) << "a move only selects";

    // Moves the picture off frame 0 first; otherwise the reset on leaving it could not be seen.
    grid->GetSelectItem()->NextFrame();
    CGraph* left = grid->GetSelectItem();
    // A press selects just as a move does, and in addition calls evtSelectChange once.
    grid->MouseRun(CellX(2), CellY(2), kPress);
    EXPECT_EQ(grid->GetSelectIndex(), 12);
    EXPECT_EQ(left->GetImage()->GetFrame(), 0) << "the picture left goes back to frame 0";
    EXPECT_EQ(g_selectChanges, 1);
    EXPECT_EQ(g_sender, grid);

    // The first two points are still on the grid, which spans 120 to 320 and 130 to 280. x = 297
    // lies past the fifth column, and y = 238 is below the third row but above the buttons at 259.
    // Each must clear the selection and rewind the picture left behind.
    const struct {
        const char* what;
        int x, y;
    } kDrops[] = {
        {"the blank right of the last column", 125 + 5 * 34 + 2, CellY(0)},
        {"below the last row", CellX(0), 135 + 3 * 34 + 1},
        {"off the grid", 50, 50},
    };
    for (const auto& d : kDrops) {
        SCOPED_TRACE(d.what);
        grid->MouseRun(CellX(4), CellY(0), kMove);
        CGraph* item = grid->GetSelectItem();
        ASSERT_NE(item, nullptr);
        item->NextFrame();
        grid->MouseRun(d.x, d.y, kMove);
        EXPECT_EQ(grid->GetSelectItem(), nullptr);
        EXPECT_EQ(grid->GetSelectIndex(), -1);
        EXPECT_FALSE(grid->GetIsShowSelect());
        EXPECT_EQ(item->GetImage()->GetFrame(), 0);
    }

    grid->OnKeyDown(platform::VK_END);
    grid->MouseRun(CellX(0), CellY(0), kMove);
    EXPECT_EQ(grid->GetSelectIndex(), 30) << "the first cell of the last page";
    grid->MouseRun(CellX(1), CellY(0), kPress);
    // Page 2 starts at item 30, so the second cell would be item 31, one past the end. A press
    // there selects nothing and does not call the callback.
    EXPECT_EQ(grid->GetSelectIndex(), -1) << "no picture in the second cell";
    EXPECT_EQ(g_selectChanges, 1);
}

TEST_F(GridTest, TheSizeHandleResizesOnlyBeyondThreePitches)
{
    CGrid* grid = Grid("grdSize", 31);
    HoldLeft(true);
    CDragTitle* handle = grid->GetSizeHandle();
    // The middle of the 12 x 12 handle, so the press is sure to land on it.
    const int startX = handle->GetX() + 6;
    const int startY = handle->GetY() + 6;
    ASSERT_TRUE(grid->MouseRun(startX, startY, kPress));
    CDrag* drag = CDrag::GetDrag();
    ASSERT_NE(drag, nullptr) << "the handle's drag starts at the press";
    EXPECT_EQ(CDrag::GetDragObj(), handle);

    // Offsets count from the press, and sizes from the 200 x 150 the grid had then, not from the
    // previous move: the last row gives 400 wide although the row before left 103. Width and
    // height must each exceed 102 to be taken.
    const struct {
        const char* what;
        int dx, dy;
        int width, height;
    } kMoves[] = {
        {"102 wide is not above 3 x 34", 102 - 200, 0, 200, 150},
        {"102 high neither", 0, 102 - 150, 200, 150},
        {"103 wide is", 103 - 200, 0, 103, 150},
        {"bigger both ways", 200, 150, 400, 300},
    };
    for (const auto& m : kMoves) {
        SCOPED_TRACE(m.what);
        drag->MouseRun(startX + m.dx, startY + m.dy, kMove);
        EXPECT_EQ(grid->GetWidth(), m.width);
        EXPECT_EQ(grid->GetHeight(), m.height);
        EXPECT_EQ(handle->GetX2(), grid->GetX2()) << "the handle stays in the corner";
    }
    // At 400 x 300, 11 columns need 374 pixels and 8 rows need 272, with the button line below.
    // These 88 cells hold all 31 items on one page.
    EXPECT_EQ(grid->GetColumns(), 11);
    EXPECT_EQ(grid->GetRows(), 8);
    EXPECT_EQ(grid->GetPageText(), "1/1");

    // Back to 103 x 150: two columns by three rows are 6 cells a page, so 31 items need 6 pages.
    // The End key then goes to page index 5.
    drag->MouseRun(startX - 97, startY, kMove);
    EXPECT_EQ(grid->GetColumns(), 2);
    EXPECT_EQ(grid->GetPageText(), "1/6");
    grid->OnKeyDown(platform::VK_END);
    // At 210 x 155 a page holds 15 cells again and only three pages are left, so index 5 has to be
    // brought down to 2.
    drag->MouseRun(startX + 10, startY + 5, kMove);
    EXPECT_EQ(grid->GetWidth(), 210);
    EXPECT_EQ(grid->GetHeight(), 155);
    drag->MouseRun(startX + 10, startY + 5, kRelease);
    EXPECT_EQ(CDrag::GetDrag(), nullptr);
    EXPECT_EQ(grid->GetPage(), 2) << "the page beyond the last became the last";
    EXPECT_EQ(grid->GetPageText(), "3/3");
    EXPECT_EQ(handle->GetLeft(), 210 - 12) << "the drop does not move the handle";
    EXPECT_EQ(handle->GetY2(), grid->GetY2());

    grid->SetIsDrag(false);
    grid->MouseRun(handle->GetX() + 6, handle->GetY() + 6, kPress);
    EXPECT_EQ(CDrag::GetDrag(), nullptr) << "a disabled handle starts no drag";
    // Enabled again before hiding, so that the missing drag below is due to the hidden handle
    // alone.
    grid->SetIsDrag(true);
    grid->HideSizeHandle();
    grid->MouseRun(handle->GetX() + 6, handle->GetY() + 6, kPress);
    EXPECT_EQ(CDrag::GetDrag(), nullptr);
    HoldLeft(false);
}

// All grids share one due tick. The first grid to find it reached steps its shown pictures and
// sets the tick 150 ms ahead, so a second grid asked in the same frame is no longer due.
TEST_F(GridTest, TheSharedTimerStepsThePicturesOfOneGridPerDueTick)
{
    CGrid* first = Grid("grdFirst", 31);
    CGrid* second = Grid("grdSecond", 3);
    const auto frame = [](CGrid* grid, int index) { return grid->GetItem(index)->GetImage()->GetFrame(); };
    // The next due time counts from the tick given, not from the old due time: the step at 5000
    // makes 5150 the next, so 5100 does nothing. With three frames, the step at 5300 wraps from 2
    // to 0.
    CGrid::SetNextFrameTick(0);
    const struct {
        const char* what;
        uint32_t tick;
        int firstFrame, secondFrame;
    } kFrames[] = {
        {"due at once", 5000, 1, 0},
        {"100 ms on", 5100, 1, 0},
        {"150 ms on", 5150, 2, 0},
        {"after the last frame the first", 5300, 0, 0},
    };
    for (const auto& f : kFrames) {
        SCOPED_TRACE(f.what);
        first->FrameMove(f.tick);
        second->FrameMove(f.tick);
        EXPECT_EQ(frame(first, 0), f.firstFrame);
        EXPECT_EQ(frame(first, 14), f.firstFrame);
        EXPECT_EQ(frame(second, 2), f.secondFrame) << "the first grid took the step";
    }
    EXPECT_EQ(frame(first, 15), 0) << "only the shown page steps";
    // Asked alone at a due tick, the second grid gets the step.
    second->FrameMove(5450);
    EXPECT_EQ(frame(second, 0), 1);

    // The tick wraps at 32 bits. 0xFFFFFF00 is 160 ms before the due tick; 0x10 is 112 ms after it
    // although the smaller number. A plain comparison would get both wrong, so the difference has
    // to decide.
    CGrid::SetNextFrameTick(0xFFFFFFA0u);
    first->FrameMove(0xFFFFFF00u);
    EXPECT_EQ(frame(first, 0), 0);
    first->FrameMove(0x10u);
    EXPECT_EQ(frame(first, 0), 1) << "due across the tick's wrap";
    EXPECT_EQ(CGrid::GetNextFrameTick(), 0x10u + 150);
}

TEST_F(GridTest, RenderDrawsThePagesPicturesRowByRowAndThePageText)
{
    CGrid* grid = Grid("grdDraw", 31);
    grid->SetAlpha(0x80);
    // The alpha becomes the top byte of the page text's colour, here 0x80 over 0x0000ff.
    EXPECT_EQ(grid->GetPageColor(), 0x800000ffu);
    grid->OnKeyDown(platform::VK_NEXT);
    Frame([&] { grid->Render(); });
    // Picks the pictures out by their size of 8 x 8, since other parts of the grid may draw
    // sprites as well.
    std::vector<Vexlor::VLDrawCall> faces;
    for (const auto& call : CallsOf(VLDrawKind::Sprite))
        if (call.x2 - call.x1 == 8 && call.y2 - call.y1 == 8)
            faces.push_back(call);
    ASSERT_EQ(faces.size(), 15u);
    // The order of the calls counts too. Picture 7 is column 2 of row 1, so it must be the eighth
    // call, at (193, 169).
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(faces[static_cast<size_t>(i)].x1, 125 + i % 5 * 34);
        EXPECT_EQ(faces[static_cast<size_t>(i)].y1, 135 + i / 5 * 34);
    }
    const auto texts = CallsOf(VLDrawKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "2/3");
    EXPECT_EQ(texts[0].x1, grid->GetPageTextX());
    EXPECT_EQ(texts[0].colour, 0x800000ffu);
}

TEST_F(GridTest, CopiesCloneTheItemsAndPartsAndClearingDropsTheSelection)
{
    CGrid* grid = Grid("grdSource", 31);
    grid->SetUnitSize(0, 40);
    EXPECT_EQ(grid->GetUnitWidth(), 32) << "0 keeps the width";
    EXPECT_EQ(grid->GetSelectImage()->GetHeight(), 40);
    // A negative space keeps the old one, so the pitch stays 32 + 2 = 34 across and becomes 40 + 6
    // = 46 down.
    grid->SetSpace(-1, 6);
    EXPECT_EQ(grid->GetPitchX(), 34);
    EXPECT_EQ(grid->GetPitchY(), 46);
    grid->Refresh();
    // The row pitch is now 46, which CellY does not know, so y is given directly, 10 pixels into
    // the first row.
    grid->MouseRun(CellX(0), 135 + 10, kMove);
    ASSERT_NE(grid->GetSelectItem(), nullptr);

    // The clone owns its own pictures and parts. It starts without a selection, since the source's
    // selected item is not one of its own.
    auto* copy = static_cast<CGrid*>(grid->Clone());
    EXPECT_EQ(copy->GetSelectItem(), nullptr);
    EXPECT_EQ(copy->GetSelectIndex(), -1);
    ASSERT_EQ(copy->GetItemCount(), 31);
    EXPECT_NE(copy->GetItem(7), grid->GetItem(7));
    EXPECT_EQ(copy->GetItem(7)->nTag, 7);
    EXPECT_EQ(copy->GetPitchY(), 46);
    EXPECT_NE(copy->GetNextButton(), grid->GetNextButton());
    // A part still tied to the source would act on the wrong grid; the click below checks this
    // through the page numbers.
    EXPECT_EQ(copy->GetNextButton()->GetParent(), copy);
    EXPECT_EQ(copy->GetSizeHandle()->GetParent(), copy);
    EXPECT_EQ(copy->GetSelectImage()->GetParent(), copy);
    copy->Refresh();
    Click(copy, copy->GetNextButton());
    EXPECT_EQ(copy->GetPage(), 1) << "the copy's button pages the copy";
    EXPECT_EQ(grid->GetPage(), 0);

    auto* other = MakeControl<CGrid>(m_form, "grdOther", 0, 0, 100, 100, false);
    EXPECT_TRUE(other->CopyFrom(grid));
    EXPECT_EQ(other->GetItemCount(), 31);
    EXPECT_EQ(other->GetPrevButton()->GetParent(), other);
    // A form is not a grid, so CopyFrom refuses it.
    EXPECT_FALSE(other->CopyFrom(m_form));

    // Leaves page 0 first, so that Clear has a page to reset as well as a selection to drop.
    grid->OnKeyDown(platform::VK_END);
    grid->Clear();
    EXPECT_EQ(grid->GetSelectItem(), nullptr);
    EXPECT_EQ(grid->GetItemCount(), 0);
    EXPECT_EQ(grid->GetPage(), 0);
    EXPECT_EQ(grid->GetPageText(), "1/1");
    // Leaving a picture rewinds it, so this move would reach a deleted item if Clear had kept the
    // selection.
    grid->MouseRun(50, 50, kMove);
    grid->AddItem(nullptr);
    EXPECT_EQ(grid->GetItemCount(), 0);
    EXPECT_NE(ReadLog("gui").find("grdSource"), std::string::npos);
}
