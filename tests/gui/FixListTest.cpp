// Fixed lists and check lists on a form of a started application: rows
// under the mouse, the select bar, the callbacks, the check marks, the
// wheel and the row count; and the index range they keep their rows in.
#include "GuiFixture.h"

#include "gui/controls/CFixList.h"

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// What the list callbacks last reported. The counters tell a callback that ran twice from one that
// ran once, and downY keeps the coordinate as it was passed.
struct Seen {
    int selectChanges = 0;
    int downs = 0;
    int downY = 0;
    CGuiData* sender = nullptr;
};
// Callbacks are plain functions without a context, so they report through this global; SetUp
// resets it for each test of the fixture.
Seen g_seen;

void OnSelectChange(CGuiData* sender)
{
    ++g_seen.selectChanges;
    g_seen.sender = sender;
}

void OnMouseDown(CGuiData* sender, int, int y, uint32_t)
{
    ++g_seen.downs;
    g_seen.downY = y;
    g_seen.sender = sender;
}

} // namespace

TEST(CIndexRange, StaysInsideItsRange)
{
    CIndexRange range;
    EXPECT_EQ(range.GetMax(), 0);
    EXPECT_FALSE(range.Next()) << "an empty range of one index";
    // The maximum comes first: this is the range 1 to 4.
    range.SetRange(4, 1);
    EXPECT_EQ(range.GetMin(), 1);
    EXPECT_EQ(range.GetCurrent(), 1) << "current starts at min";
    // The cases run in order on one range, so a refused value is expected to leave the index of
    // the row before: 5 and -1 both leave 4.
    const struct {
        int n;
        bool ok;
        int current;
    } kCases[] = {{0, false, 1}, {1, true, 1}, {4, true, 4}, {5, false, 4}, {-1, false, 4}, {2, true, 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(range.SetCurrent(c.n), c.ok);
        EXPECT_EQ(range.GetCurrent(), c.current);
    }
    // From 2 the steps reach 3 and 4, and the third has nowhere to go.
    EXPECT_TRUE(range.Next());
    EXPECT_TRUE(range.Next());
    EXPECT_FALSE(range.Next()) << "stops at max";
    EXPECT_EQ(range.GetCurrent(), 4);
    range.SetCurrent(2);
    EXPECT_TRUE(range.Prev());
    EXPECT_FALSE(range.Prev()) << "stops at min";
    EXPECT_EQ(range.GetCurrent(), 1);

    // A maximum of 2 under a minimum of 3 is refused as a whole, so neither bound nor the current
    // index moves.
    range.SetRange(2, 3);
    EXPECT_EQ(range.GetMax(), 4) << "max below min changes nothing";
    EXPECT_EQ(range.GetCurrent(), 1);
    range.Clear();
    EXPECT_EQ(range.GetMin(), 0);
    EXPECT_EQ(range.GetMax(), 0);
    EXPECT_EQ(range.GetCurrent(), 0);
}

class FixListTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        g_seen = Seen{};
        m_form = MakeForm("frmFixList", 100, 100, 400, 400);
        m_form->Show();
    }

    // Five rows of 20 pixels, 4 apart, at (10, 20) of the form: the list's
    // top is at 120 and its text area starts at 125.
    template <typename T>
    T* List(const char* name)
    {
        // The list covers x 110 to 310 and y 120 to 270 on the screen. Mouse positions in the
        // tests are screen coordinates.
        auto* list = MakeControl<T>(m_form, name, 10, 20, 200, 150, false);
        list->SetRowHeight(20);
        list->SetRowSpace(4);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the list.
        EXPECT_TRUE(list->SetMaxNum(5));
        list->evtSelectChange = OnSelectChange;
        // Refresh comes after the settings, as it is what works out the text area that the mouse
        // and the select bar use.
        list->Refresh();
        return list;
    }

    CForm* m_form = nullptr;
};

TEST_F(FixListTest, APressSelectsTheRowUnderItInsideTheTextArea)
{
    // The row is (y - 125) / 24 in whole numbers, 24 being the row height plus the space. For the
    // gap, 46 / 24 is 1; just below the last row, 121 / 24 is 5, which is no row, so the selection
    // stays.
    const struct {
        const char* what;
        int x, y;
        uint32_t key;
        int row;
    } kCases[] = {
        {"50 below the top: 45 / 24", 150, 170, kPress, 1},
        {"the text area's first line", 150, 125, kPress, 0},
        {"the gap below row 1 still counts as row 1", 150, 125 + 24 + 22, kPress, 1},
        {"the last row", 150, 125 + 4 * 24, kPress, 4},
        {"below the last row: stays", 150, 125 + 5 * 24 + 1, kPress, 0},
        {"the top margin", 150, 123, kPress, 0},
        {"the left margin", 112, 170, kPress, 0},
        {"the right margin", 307, 170, kPress, 0},
        {"the text area's right edge", 205, 170, kPress, 1},
        {"a move", 150, 170, kMove, 0},
        {"a right press", 150, 170, 0x04 | 0x08, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // A fresh list for each case starts on row 0, so an expected 0 means that the event
        // selected nothing, except for the case on the first line itself.
        auto* list = List<CFixList>("lstRows");
        // True even for the margins and the plain move: the result says that the mouse is on the
        // list, not that a row was chosen.
        EXPECT_TRUE(list->MouseRun(c.x, c.y, c.key));
        EXPECT_EQ(list->GetSelectIndex(), c.row);
        EXPECT_EQ(list->GetSelectY(), 125 + c.row * 24) << "the select bar is over the row";
        EXPECT_EQ(list->GetSelectX(), 115);
    }
}

TEST_F(FixListTest, PressingTheSelectedRowOnlyTellsMouseDown)
{
    auto* list = List<CFixList>("lstPress");
    list->evtMouseDown = OnMouseDown;
    list->MouseRun(150, 170, kPress);
    EXPECT_EQ(g_seen.selectChanges, 1);
    EXPECT_EQ(g_seen.downs, 1);
    EXPECT_EQ(g_seen.sender, list);
    // 47 / 24 is still row 1, so evtSelectChange stays quiet while evtMouseDown runs again with
    // the raw y.
    list->MouseRun(150, 172, kPress);
    EXPECT_EQ(g_seen.selectChanges, 1);
    EXPECT_EQ(g_seen.downs, 2);
    EXPECT_EQ(g_seen.downY, 172);
    list->MouseRun(150, 400, kPress);
    EXPECT_EQ(g_seen.downs, 2) << "not on the list";

    EXPECT_FALSE(list->MouseRun(500, 500, kMove));
    list->SetIsEnabled(false);
    // The press is on row 0, so the index staying 1 shows that a disabled list ignores it.
    EXPECT_FALSE(list->MouseRun(150, 125, kPress));
    EXPECT_EQ(list->GetSelectIndex(), 1);
}

TEST_F(FixListTest, EachPressTogglesTheMarkOfTheSelectedRow)
{
    auto* list = List<CCheckFixList>("lstCheck");
    // Three rows in a box with room for five, which leaves space below the last row to press on.
    ASSERT_TRUE(list->SetMaxNum(3));
    const int row2 = 125 + 2 * 24 + 5;
    list->MouseRun(150, row2, kPress);
    list->MouseRun(150, row2, kPress);
    EXPECT_FALSE(list->GetIsChecked(2)) << "twice is off again";
    list->MouseRun(150, 125 + 24 + 5, kPress);
    EXPECT_TRUE(list->GetIsChecked(1));
    EXPECT_FALSE(list->GetIsChecked(0));
    // 96 / 24 is 4, past the last row 2. The selection stays on 1, yet the mouse-down callback
    // still runs and toggles that row.
    list->MouseRun(150, 125 + 4 * 24, kPress);
    EXPECT_EQ(list->GetSelectIndex(), 1);
    EXPECT_FALSE(list->GetIsChecked(1)) << "a press below the last row flips the selected row";
    // The changes are 0 to 2 and 2 to 1. The repeated press and the one below the rows add none.
    EXPECT_EQ(g_seen.selectChanges, 2);
    EXPECT_FALSE(list->GetIsChecked(3));
    EXPECT_FALSE(list->GetIsChecked(-1));

    // The callback knows nothing but the list it gets.
    CCheckFixList::ToggleCheck(m_form, 0, 0, kPress);
    CCheckFixList::ToggleCheck(nullptr, 0, 0, kPress);
}

TEST_F(FixListTest, TheWheelStepsBetweenTheEndsWithoutCallbacks)
{
    auto* list = List<CFixList>("lstWheel");
    list->evtMouseDown = OnMouseDown;
    // The move puts the mouse on the list, which is what MouseScroll's result reports.
    list->MouseRun(150, 170, kMove);
    EXPECT_TRUE(list->MouseScroll(-120)) << "the mouse is on the list";
    EXPECT_EQ(list->GetSelectIndex(), 1);
    EXPECT_EQ(list->GetSelectY(), 125 + 24);
    // Zero steps down just as a negative value does, and the size does not count: -120 above moved
    // one row. Three of these six steps reach row 4, and the others have no effect.
    for (int i = 0; i < 6; ++i)
        list->MouseScroll(0);
    EXPECT_EQ(list->GetSelectIndex(), 4) << "stops at the last row";
    for (int i = 0; i < 6; ++i)
        list->MouseScroll(1);
    EXPECT_EQ(list->GetSelectIndex(), 0) << "and at row 0";
    EXPECT_EQ(list->GetSelectY(), 125);
    EXPECT_EQ(g_seen.selectChanges, 0);
    EXPECT_EQ(g_seen.downs, 0);
    // Off the list the wheel still steps, from 0 to 1; just the result changes. So the result must
    // not be read as "a step was made".
    list->MouseRun(500, 500, kMove);
    EXPECT_FALSE(list->MouseScroll(-1)) << "the answer is whether the mouse is on the list";
    EXPECT_EQ(list->GetSelectIndex(), 1);
    list->SetIsShow(false);
    EXPECT_FALSE(list->MouseScroll(-1));
    EXPECT_EQ(list->GetSelectIndex(), 1) << "a hidden list does not step";
}

TEST_F(FixListTest, ANewRowCountSelectsRowZeroAndClearsTheMarksAndRowsRefuseBadValues)
{
    auto* list = List<CCheckFixList>("lstCount");
    list->SetText(1, "one");
    list->SetText(4, "four");
    // 72 / 24 is 3: the press both selects and marks row 3, giving the refused counts below
    // something they could spoil.
    list->MouseRun(150, 125 + 3 * 24, kPress);
    ASSERT_TRUE(list->GetIsChecked(3));
    EXPECT_FALSE(list->SetMaxNum(0));
    EXPECT_FALSE(list->SetMaxNum(-3));
    EXPECT_EQ(list->GetSelectIndex(), 3) << "a refused count changes nothing";
    EXPECT_TRUE(list->GetIsChecked(3));

    // One row fewer. The selection and the marks start over, while the texts of rows that remain
    // are kept.
    ASSERT_TRUE(list->SetMaxNum(4));
    EXPECT_EQ(list->GetMaxNum(), 4);
    EXPECT_EQ(list->GetSelectIndex(), 0);
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(list->GetIsChecked(row));
    EXPECT_STREQ(list->GetText(1), "one") << "kept texts stay";
    EXPECT_STREQ(list->GetText(4), "") << "beyond the rows";

    list->SetText(0, "zero");
    // With four rows, texts go to rows 1 to 3, so index 4 is already outside.
    list->SetText(4, "past");
    EXPECT_STREQ(list->GetText(0), "") << "row 0 takes no text";
    EXPECT_STREQ(list->GetText(4), "");
    list->SetText(3, nullptr);
    EXPECT_STREQ(list->GetText(3), "");

    // The height must be above zero, but a space of zero is allowed, as the last lines show.
    list->SetRowHeight(0);
    list->SetRowHeight(-5);
    list->SetRowSpace(-1);
    EXPECT_EQ(list->GetRowHeight(), 20);
    EXPECT_EQ(list->GetRowSpace(), 4);
    list->SetRowSpace(0);
    EXPECT_EQ(list->GetRowSpace(), 0);
}

TEST_F(FixListTest, RenderDrawsTheBackgroundTheSelectBarAndOneMarkPerRow)
{
    Texture("texture/test/rows.tga", 16, 16, 0xff202020);
    Texture("texture/test/bar.tga", 10, 4, 0xff4080ff);
    Texture("texture/test/on.tga", 8, 8, 0xff40ff40);
    Texture("texture/test/off.tga", 8, 8, 0xff404040);
    auto* list = List<CCheckFixList>("lstDraw");
    ASSERT_TRUE(list->SetMaxNum(3));
    ASSERT_TRUE(list->GetImage()->LoadImage("texture/test/rows.tga", 16, 16, 0, 0, 0, 0.0f, 0.0f));
    ASSERT_TRUE(list->GetSelectImage()->LoadImage("texture/test/bar.tga", 10, 4));
    ASSERT_TRUE(list->GetCheckImage()->LoadImage("texture/test/on.tga", 8, 8));
    ASSERT_TRUE(list->GetUnCheckImage()->LoadImage("texture/test/off.tga", 8, 8));
    list->SetCheckMargin(3, 2);
    list->Refresh();
    // Row 1 gets the select bar and the checked image; rows 0 and 2 keep the unchecked one.
    list->MouseRun(150, 125 + 24, kPress);

    Frame([&] { list->Render(); });
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    // One background, one select bar and three marks, drawn in that order; the indices below
    // depend on it.
    ASSERT_EQ(sprites.size(), 5u);
    EXPECT_EQ(sprites[0].x1, 110) << "the background at the list's corner";
    EXPECT_EQ(sprites[0].x2, 310) << "stretched over the list";
    EXPECT_EQ(sprites[1].x1, 115) << "the select bar over the text area";
    EXPECT_EQ(sprites[1].y1, 125 + 24);
    EXPECT_EQ(sprites[1].x2, 305);
    EXPECT_EQ(sprites[1].y2, 125 + 24 + 20);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // The margin (3, 2) is added to each row's corner: row 2 has its mark at y = 125 + 48 + 2
        // = 175.
        const auto& mark = sprites[2 + static_cast<size_t>(row)];
        EXPECT_EQ(mark.x1, 115 + 3);
        EXPECT_EQ(mark.y1, 125 + row * 24 + 2);
        EXPECT_EQ(mark.colour >> 24, 0xffu);
    }
    EXPECT_TRUE(list->GetIsChecked(1));
}

TEST_F(FixListTest, ACopiedCheckListTogglesItsOwnMarks)
{
    auto* source = List<CCheckFixList>("lstSource");
    // The source is not refreshed after this, so its text area still starts at 125 and the press
    // below is on row 2.
    source->SetMargin(8, 9, 10, 11);
    source->SetText(2, "two");
    source->MouseRun(150, 126 + 2 * 24, kPress);
    ASSERT_TRUE(source->GetIsChecked(2));

    auto* copy = static_cast<CCheckFixList*>(source->Clone());
    EXPECT_EQ(copy->GetMaxNum(), 5);
    EXPECT_EQ(copy->GetSelectIndex(), 2);
    EXPECT_TRUE(copy->GetIsChecked(2));
    EXPECT_STREQ(copy->GetText(2), "two");
    EXPECT_EQ(copy->evtSelectChange, OnSelectChange);
    copy->Refresh();
    EXPECT_EQ(copy->GetTextTop(), 129);
    // The copy's top margin is 9, so its rows start at 120 + 9 = 129 and this is the first line of
    // row 2. The row is already selected, so the press just flips its mark.
    copy->MouseRun(150, 129 + 2 * 24, kPress);
    EXPECT_FALSE(copy->GetIsChecked(2));
    EXPECT_TRUE(source->GetIsChecked(2)) << "the source keeps its mark";

    auto* plain = List<CFixList>("lstPlain");
    EXPECT_FALSE(plain->CopyFrom(source)) << "a check list is another kind";
    auto* other = List<CCheckFixList>("lstOther");
    // Cleared first, so that finding the toggle afterwards proves that CopyFrom set it.
    other->evtMouseDown = nullptr;
    ASSERT_TRUE(other->CopyFrom(source));
    EXPECT_TRUE(other->GetIsChecked(2));
    EXPECT_EQ(other->evtMouseDown, CCheckFixList::ToggleCheck) << "the toggle comes back";
}
