// List items, their rows and selection, and the list box: layout under its
// scroll bar, presses, the wheel and keys, and the callbacks they make.
#include "GuiFixture.h"

#include "gui/controls/CItem.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/draw/CGuiFont.h"
#include "platform/WinMsg.h"

#include <string>
#include <vector>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// The list's callbacks are plain functions that can't hold state, so they record here in the order
// they are called. Fixture tests start with both globals cleared.
std::vector<std::string> g_events;
int g_deleted = 0;

// An item that tells when it goes.
class CountedItem : public CItemObj {
public:
    // Counting in the destructor lets a test see when a row gives up an item it owns.
    ~CountedItem() override { ++g_deleted; }
};

void OnSelect(CGuiData*) { g_events.push_back("select"); }
void OnDown(CGuiData*, int, int, uint32_t) { g_events.push_back("down"); }
// The key is written in decimal: 0x104 shows up as "event 260".
void OnEvent(CGuiData*, int, int, uint32_t dwKey) { g_events.push_back("event " + std::to_string(dwKey)); }

class ListTest : public GuiFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be ready before MakeForm is called. With the form at (100, 100),
        // the list below starts at (110, 110) on the screen, and mouse and drawing positions in
        // these tests are screen positions.
        GuiFixture::SetUp();
        g_events.clear();
        g_deleted = 0;
        m_form = MakeForm("frmList", 100, 100, 400, 300);
    }

    // A list 200 x 120 at (10, 10) of the form with a 16-pixel scroll bar:
    // the text area runs from (115, 115) to (289, 225), five rows of 22.
    CList* MakeList(int rows, int columns = 1)
    {
        auto* list = new CList(*m_form, columns);
        list->SetName("lstTest");
        list->SetPos(10, 10);
        list->SetSize(200, 120);
        list->AddToForm();
        // The bar's width narrows the text area: 110 + 200 - 16 - 5 = 289. Its height leaves 120 -
        // 2 * 5 = 110 pixels, which is five rows of 22.
        CScroll* bar = list->GetScroll();
        bar->SetSize(16, 120);
        for (CTextButton* step : {bar->GetBackButton(), bar->GetForwardButton()})
            step->SetSize(16, 16);
        for (int i = 0; i < rows; ++i)
            list->Add(("row " + std::to_string(i)).c_str());
        // Callbacks are hooked up after the rows are added, so filling the list leaves nothing in
        // g_events.
        list->evtSelectChange = OnSelect;
        list->evtMouseDown = OnDown;
        list->evtMouseEvent = OnEvent;
        // The rows that fit and the scroll range depend on the size, the bar and the row count, so
        // the refresh comes after all of them.
        list->Refresh();
        return list;
    }
    // A y five pixels inside a row, counted from the first row in view and not from row 0 of the
    // list: RowY(2) is 115 + 44 + 5 = 164.
    static int RowY(int visibleRow) { return 115 + 22 * visibleRow + 5; }

    CForm* m_form = nullptr;
};

} // namespace

TEST(CItemRow, EmptyCellsHoldTheSharedItemAndAReplacedCellDeletesItsOldItem)
{
    // This test doesn't use the fixture, so it must reset the counter itself.
    g_deleted = 0;
    {
        // The inner block ends the row's life before the last count is checked.
        CItemRow row(3);
        EXPECT_EQ(row.GetCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(row.GetIndex(i), CItemRow::GetEmptyItem());
        // Index 3 is one past the end and gives null, unlike an empty cell, which gives the shared
        // item.
        EXPECT_EQ(row.GetIndex(3), nullptr);
        auto* first = new CountedItem;
        row.SetIndex(1, first);
        // Setting the item a cell already holds must not delete it, or the cell would be left
        // pointing at a dead object.
        row.SetIndex(1, first);
        EXPECT_EQ(g_deleted, 0) << "the same item again stays";
        row.SetIndex(1, new CountedItem);
        EXPECT_EQ(g_deleted, 1) << "the first item went";
        // SetIndex takes ownership even when the index is out of range: the item is deleted at
        // once, so the caller must not use it afterwards.
        row.SetIndex(7, new CountedItem);
        EXPECT_EQ(g_deleted, 2) << "an item for no cell is not kept";
        // None of these cells holds a text item; the call only has to get through them.
        row.SetColor(0xff123456);
    }
    // Three in all: the replaced item, the one refused for cell 7, and the one still in cell 1
    // when the row went.
    EXPECT_EQ(g_deleted, 3) << "the row deletes its own items, never the shared one";
    EXPECT_EQ(CItemRow::GetEmptyItem()->GetWidth(), 0);
}

TEST_F(ListTest, APlainItemMeasuresItsTextAndACopyKeepsItsOwnSize)
{
    CItem item("Kip", 0xff00ff00);
    EXPECT_EQ(item.GetWidth(), CGuiFont::I().GetWidth("Kip"));
    EXPECT_GT(item.GetHeight(), 0);
    CItem longer("A much longer line of text", 0xff0000ff);
    // Taken before the copy, since CopyFrom brings over text and colour but not the measured size.
    // Whoever needs the width of the new text has to set the string again.
    const int width = item.GetWidth();
    EXPECT_TRUE(item.CopyFrom(&longer));
    EXPECT_STREQ(item.GetString(), "A much longer line of text");
    EXPECT_EQ(item.GetColor(), 0xff0000ffu);
    EXPECT_EQ(item.GetWidth(), width) << "the stored size is kept";
    // A bare CItemObj has no text to copy, so it is refused, and so is null.
    CItemObj other;
    EXPECT_FALSE(item.CopyFrom(&other));
    EXPECT_FALSE(item.CopyFrom(nullptr));
    item.SetString("A much longer line of text");
    EXPECT_EQ(item.GetWidth(), longer.GetWidth()) << "SetString measures again";
    EXPECT_EQ(CItem().GetColor(), 0xffff0000u);
}

TEST_F(ListTest, DeletingTheSelectedRowClearsTheSelectionAndAnotherRowKeepsIt)
{
    CList* list = MakeList(6);
    CListItems* rows = list->GetItems();
    rows->Select(3);
    CListSelect* select = rows->GetSelect();
    // Row 5 comes after the selected row, so index 3 still names the same row once it is gone.
    ASSERT_TRUE(list->Del(rows->GetItem(5)));
    EXPECT_EQ(select->GetIndex(), 3) << "another row: the record stays as it was";
    EXPECT_EQ(select->GetItem(), rows->GetItem(3));
    CItemRow* selected = rows->GetItem(3);
    ASSERT_TRUE(list->Del(selected));
    // Index, item and flag must all be reset together, so that no part of the record still refers
    // to the deleted row.
    EXPECT_EQ(select->GetIndex(), -1);
    EXPECT_EQ(select->GetItem(), nullptr);
    EXPECT_FALSE(select->GetIsSelect());
    EXPECT_EQ(rows->GetCount(), 4);
    // A row that was never added can't be deleted and has no index.
    CItemRow stranger(1);
    EXPECT_FALSE(list->Del(&stranger));
    EXPECT_EQ(rows->GetIndex(&stranger), -1);
    // Four rows are left, so 4 is one past the last; indexes out of range on either side give
    // null.
    EXPECT_EQ(rows->GetItem(4), nullptr);
    EXPECT_EQ(rows->GetItem(-1), nullptr);
}

TEST_F(ListTest, TheColourChangeRecolorsOnlyTheNewlySelectedRow)
{
    CList* list = MakeList(6);
    // The rows were added before these colours were set, so they still have the default font
    // colour until a selection touches them.
    list->SetFontColor(0xff101010);
    list->SetSelectColor(0xff00ff00);
    CListItems* rows = list->GetItems();
    // The cast holds because these rows come from Add with a text, which puts a CItem in the first
    // cell.
    const auto colour = [&](int i) { return static_cast<CItem*>(rows->GetItem(i)->GetBegin())->GetColor(); };
    rows->Select(2);
    rows->Select(5);
    // Row 2 got the select colour first and was given the normal one when the selection moved on
    // to row 5.
    EXPECT_EQ(colour(2), 0xff101010u);
    EXPECT_EQ(colour(5), 0xff00ff00u);
    rows->GetSelect()->Clear();
    EXPECT_EQ(colour(5), 0xff101010u) << "clearing gives back the normal colour";

    list->SetIsChangeColor(false);
    rows->Select(1);
    // Row 1 was never selected before, so it shows neither 0xff101010 nor the select colour.
    EXPECT_EQ(colour(1), CList::kFontColor) << "without the flag the row keeps the colour it was added in";
}

TEST_F(ListTest, SelectingOutsideTheRowsChangesNothingAndCallsNothing)
{
    CList* list = MakeList(4);
    CListItems* rows = list->GetItems();
    // One past the last of four rows, and one before the first.
    for (int index : {4, -1}) {
        rows->Select(index);
        EXPECT_FALSE(rows->GetSelect()->GetIsSelect()) << index;
    }
    // With nothing selected there is no row to move from, so both calls do nothing. SelectNext
    // further down differs: it starts at row 0.
    rows->SelectPrev();
    rows->SelectMove(2);
    EXPECT_FALSE(rows->GetSelect()->GetIsSelect());
    EXPECT_TRUE(g_events.empty());

    rows->SelectNext();
    EXPECT_EQ(rows->GetSelect()->GetIndex(), 0);
    rows->SelectMove(2);
    EXPECT_EQ(rows->GetSelect()->GetIndex(), 2);
    rows->Select(2);
    // One call each from SelectNext, SelectMove and Select; selecting the current row isn't
    // filtered out.
    EXPECT_EQ(g_events.size(), 3u) << "the same row again calls again";
    rows->SelectLast();
    // Already on the last row, SelectNext stays there and does not wrap round to 0.
    rows->SelectNext();
    EXPECT_EQ(rows->GetSelect()->GetIndex(), 3);
    EXPECT_EQ(rows->GetSelect()->GetItem(), rows->GetItem(3));
}

TEST_F(ListTest, TheListBoxShowsWhatFitsAndItsScrollRangeFollowsTheRowCount)
{
    CList* list = MakeList(10);
    CListItems* rows = list->GetItems();
    EXPECT_EQ(rows->GetShowCount(), 5);
    // A page is one row less than fits, so paging from rows 0-4 to 4-8 keeps row 4 in view.
    EXPECT_EQ(list->GetScroll()->GetPageSize(), 4.0f);
    EXPECT_EQ(list->GetScroll()->GetRange().GetMin(), 0.0f);
    // The range ends at the highest first row that still fills the box: 10 - 5 = 5.
    EXPECT_EQ(list->GetScroll()->GetRange().GetMax(), 5.0f);
    EXPECT_TRUE(list->GetScroll()->GetIsShow());
    EXPECT_EQ(rows->GetLeft(), 115);
    EXPECT_EQ(rows->GetRight(), 310 - 16 - 5) << "the bar's width comes off even while it hides";
    EXPECT_EQ(rows->GetBottom(), 225);

    CList* shortList = MakeList(2);
    EXPECT_FALSE(shortList->GetScroll()->GetIsShow());
    // This is one past the last row in view: rows 0 and 1 give 2, not 1.
    EXPECT_EQ(shortList->GetItems()->GetLastShowRow(), 2u);
}

TEST_F(ListTest, DrawingShowsTheVisibleRowsUnderTheSelectBar)
{
    Texture("texture/sel.tga", 8, 8, 0xff3050a0);
    CList* list = MakeList(8);
    // The margin moves the text inside its row, from (115, 115) to (118, 117), but leaves the
    // select bar where it is.
    list->GetItems()->SetItemMargin(3, 2);
    ASSERT_TRUE(list->GetItems()->GetSelect()->GetSelectImage()->LoadImage("texture/sel.tga", 8, 8));
    list->Refresh();
    // From row 2, five of the eight rows fit: 2 to 6. Row 3 is then the second in view, which puts
    // its select bar at y 115 + 22 = 137.
    list->GetItems()->SetFirstShowRow(2);
    list->GetItems()->Select(3);
    Frame([&] { list->Render(); });
    const auto texts = CallsOf(VLDrawKind::Text);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].text, "row 2");
    EXPECT_EQ(texts[0].x1, 118);
    EXPECT_EQ(texts[0].y1, 117);
    EXPECT_EQ(texts[4].text, "row 6");
    EXPECT_EQ(texts[4].y1, 117 + 4 * 22);
    bool bar = false;
    // All calls are searched, since the test doesn't fix where in the drawing order the bar comes.
    // It must be 289 - 115 = 174 wide, not just as wide as the text.
    for (const auto& call : Calls())
        bar = bar || (call.text == "texture/sel.tga" && call.y1 == 115 + 22 && call.x2 - call.x1 == 289 - 115);
    EXPECT_TRUE(bar) << "the select bar stands over the second visible row, as wide as the text area";
}

TEST_F(ListTest, PressesOnRowsSelectAndBelowTheRowsReachTheScrollBar)
{
    CList* list = MakeList(20);
    list->GetScroll()->GetRange().SetPosition(7.0f);
    // The change callback is called by hand here; it is what carries the bar's position over to
    // the first row shown.
    list->GetScroll()->evtChange(list->GetScroll());
    EXPECT_EQ(list->GetItems()->GetFirstShowRow(), 7u);
    ASSERT_TRUE(list->MouseRun(150, RowY(2), kPress));
    // The row pressed is counted from the first one shown: 7 + 2 = 9. The press is reported before
    // the selection change.
    EXPECT_EQ(list->GetItems()->GetSelect()->GetIndex(), 9);
    EXPECT_EQ(g_events, (std::vector<std::string>{"down", "select"}));

    list->GetItems()->SetFirstShowRow(10);
    // The rows are asked directly here, without the list box in between: 10 + 3 = 13.
    EXPECT_TRUE(list->GetItems()->MouseRun(150, RowY(3), 0x01));
    EXPECT_EQ(list->GetItems()->GetSelect()->GetIndex(), 13);

    g_events.clear();
    CList* shortList = MakeList(2);
    // Two rows end at y 115 + 44 = 159 and the press is at 186. The rows refuse it, yet the list
    // box as a whole takes the same press below, without a callback.
    EXPECT_FALSE(shortList->GetItems()->MouseRun(150, RowY(3), kPress)) << "below the last row";
    EXPECT_FALSE(shortList->GetItems()->MouseRun(100, RowY(0), kPress)) << "left of the text area";
    EXPECT_TRUE(shortList->GetItems()->MouseRun(150, RowY(1), kMove)) << "a move takes the mouse, changes nothing";
    EXPECT_TRUE(shortList->MouseRun(150, RowY(3), kPress)) << "the list still takes it";
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(shortList->GetItems()->GetSelect()->GetIsSelect());
}

TEST_F(ListTest, DoubleClicksAndRightPressesCallTheMouseEventOncePerBit)
{
    CList* list = MakeList(4);
    // 0x104 is 0x100 and 0x04 together. Each of the two bits makes its own call, but both calls
    // get the whole key, so "event 260" comes twice and not 256 and 4.
    const struct {
        uint32_t key;
        std::vector<std::string> events;
    } kCases[] = {
        {0x104, {"event 260", "event 260"}},
        {0x100, {"event 256"}},
        {0x04, {"event 4"}},
        {0x01, {"down", "select"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        g_events.clear();
        EXPECT_TRUE(list->GetItems()->MouseRun(150, RowY(1), c.key));
        EXPECT_EQ(g_events, c.events);
        // The row under the mouse gets selected in each case, but only the 0x01 press calls the
        // select callback; the others change the selection silently.
        EXPECT_EQ(list->GetItems()->GetSelect()->GetIndex(), 1);
    }
}

TEST_F(ListTest, WithMouseFollowTheSelectionMovesWithoutAPressOrACallback)
{
    CList* list = MakeList(4);
    // Without this flag a move changes nothing, as the test of presses shows.
    list->GetItems()->SetIsMouseFollow(true);
    EXPECT_TRUE(list->MouseRun(150, RowY(2), kMove));
    EXPECT_EQ(list->GetItems()->GetSelect()->GetIndex(), 2);
    EXPECT_TRUE(list->MouseRun(150, RowY(0), kMove));
    EXPECT_EQ(list->GetItems()->GetSelect()->GetIndex(), 0);
    // The select callback is hooked up, so an empty record shows that following the mouse makes no
    // call. Code that reacts to it will not hear of these changes.
    EXPECT_TRUE(g_events.empty());
}

TEST_F(ListTest, InitSelectsTheFirstRowOnceAndPlacesTheScrollBar)
{
    CList* list = MakeList(3);
    // Filling and refreshing the list select nothing; the first row is selected here, through the
    // same callback as a press.
    list->Init();
    EXPECT_EQ(g_events, std::vector<std::string>{"select"});
    EXPECT_EQ(list->GetItems()->GetSelect()->GetIndex(), 0);
    // The bar's position is relative to the list, so it stands at 184, against the right edge.
    EXPECT_EQ(list->GetScroll()->GetLeft(), 200 - 16);
    EXPECT_EQ(list->GetScroll()->GetHeight(), 120);
    EXPECT_EQ(list->GetScroll()->GetParent(), list);

    g_events.clear();
    CList* empty = MakeList(0);
    // With no rows there is nothing to select, so no callback may come.
    empty->Init();
    EXPECT_TRUE(g_events.empty());
}

TEST_F(ListTest, ArrowAndPagingKeysMoveTheSelectionAndStepTheBar)
{
    CList* list = MakeList(12);
    list->Init();
    // Init has selected row 0; clearing it lets the keys start from no selection.
    list->GetItems()->GetSelect()->Clear();
    g_events.clear();
    EXPECT_TRUE(list->OnKeyDown(platform::VK_UP));
    EXPECT_FALSE(list->GetItems()->GetSelect()->GetIsSelect()) << "up with nothing selected";
    EXPECT_TRUE(list->OnKeyDown(platform::VK_DOWN));
    EXPECT_EQ(list->GetItems()->GetSelect()->GetIndex(), 0);
    EXPECT_EQ(list->GetScroll()->GetRange().GetPosition(), 1.0f) << "the bar stepped too";
    // Selection and bar step separately: row 0 is selected, but the view now starts at row 1.
    EXPECT_EQ(list->GetItems()->GetFirstShowRow(), 1u);

    // The cases build on each other, so their order matters. From row 0 a page of 4 leads to 4,
    // then right to 5 and left to 4, End to 11, a page back to 7 and Home to 0.
    const struct {
        int key;
        int index;
    } kKeys[] = {{platform::VK_NEXT, 4},  {platform::VK_RIGHT, 5}, {platform::VK_LEFT, 4},
                 {platform::VK_END, 11},  {platform::VK_PRIOR, 7}, {platform::VK_HOME, 0}};
    for (const auto& c : kKeys) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(list->OnKeyDown(c.key));
        EXPECT_EQ(list->GetItems()->GetSelect()->GetIndex(), c.index);
    }
    EXPECT_FALSE(list->OnKeyDown('A'));
    // A disabled list refuses even a key it knows, and its selection stays.
    list->SetIsEnabled(false);
    EXPECT_FALSE(list->OnKeyDown(platform::VK_DOWN));
    EXPECT_EQ(list->GetItems()->GetSelect()->GetIndex(), 0);
}

TEST_F(ListTest, TheWheelOverTheListScrollsItsRows)
{
    CList* list = MakeList(12);
    list->Init();
    list->Refresh();
    // MouseScroll is given no position, so the list goes by whether the last mouse move was over
    // it.
    EXPECT_FALSE(list->MouseScroll(-120)) << "the mouse is not over the list yet";
    list->MouseRun(150, RowY(1), kMove);
    EXPECT_TRUE(list->MouseScroll(-120));
    // One notch down (-120) moves a page of four rows, from 0 to 4, within the range of 12 - 5 =
    // 7.
    EXPECT_EQ(list->GetItems()->GetFirstShowRow(), 4u);
    list->SetIsShow(false);
    // Hiding the list stops the wheel even though the mouse was last seen over it.
    EXPECT_FALSE(list->MouseScroll(120));
    EXPECT_EQ(list->GetItems()->GetFirstShowRow(), 4u);
}

TEST_F(ListTest, SetShowRowNumSizesTheListForThatManyRows)
{
    CList* list = MakeList(0);
    // A row count of zero is refused and the height stays as it was.
    EXPECT_FALSE(list->SetShowRowNum(0));
    EXPECT_EQ(list->GetHeight(), 120);
    list->SetRowHeight(16);
    // A row height of zero is ignored, so the 16 set before stays.
    list->SetRowHeight(0);
    EXPECT_EQ(list->GetRowHeight(), 16);
    EXPECT_TRUE(list->SetShowRowNum(3));
    // Three rows of 16 plus the 5-pixel edge above and below: 48 + 10 = 58. The bar gets the same
    // height, and a page is again one row less than fits.
    EXPECT_EQ(list->GetHeight(), 58);
    EXPECT_EQ(list->GetScroll()->GetHeight(), 58);
    EXPECT_EQ(list->GetScroll()->GetPageSize(), 2.0f);
}

TEST_F(ListTest, ACopyHasItsOwnScrollBarAndTheSettingsButNoRows)
{
    CList* list = MakeList(5, 3);
    list->SetRowHeight(18);
    list->GetItems()->SetColumnWidth(1, 70);
    list->GetItems()->SetIsMouseFollow(true);
    auto* copy = static_cast<CList*>(list->Clone());
    // A bar shared by both lists would scroll them together, so the copy needs its own, with
    // itself as the parent.
    EXPECT_NE(copy->GetScroll(), list->GetScroll());
    EXPECT_EQ(copy->GetScroll()->GetParent(), copy);
    EXPECT_EQ(copy->GetItems()->GetCount(), 0);
    EXPECT_EQ(copy->GetItems()->GetColumnCount(), 3);
    EXPECT_EQ(copy->GetItems()->GetColumnWidth(1), 70);
    EXPECT_TRUE(copy->GetItems()->GetIsMouseFollow());
    EXPECT_EQ(copy->GetRowHeight(), 18);
    copy->Add("only");
    // The select callback was only ever set on the first list, so the one event shows that the
    // copy took it over.
    copy->GetItems()->Select(0);
    EXPECT_EQ(g_events, std::vector<std::string>{"select"}) << "callbacks come along, bound to the copy";
    EXPECT_EQ(list->GetItems()->GetCount(), 5);
}
