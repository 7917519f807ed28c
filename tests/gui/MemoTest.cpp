// The NPC talk page: caption rows broken at "_" and wrapped by bytes, the
// mission and item sections, hovering and presses, and what is drawn.
#include "GuiFixture.h"

#include "gui/controls/CItemObj.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CScroll.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/ReadableColor.h"

#include <string>
#include <vector>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// Fills a CMemo with a caption, mission rows and item rows, lets ProcessCaption lay them out as
// one run of rows, and checks those rows, the log, the selection and the recorded draws. The
// layout is made from what was set before the call, so the caption, row counts and contents come
// first and ProcessCaption last. Mouse tests aim at rows through RowY or GetRowCentre and read
// back an index within the section, not the page row. Icons and presses report into the globals
// below, which SetUp resets for each test.
std::vector<std::string> g_icons;
int g_iconsGone = 0;
int g_presses = 0;

// Stands in for a mission's icon and leaves traces a test can read: drawing notes the name and
// position, as in "icon1@122,171", and destruction is counted, which shows when the memo has let
// go of an icon given to it.
class IconItem : public CItemObj {
public:
    explicit IconItem(std::string name) : m_name(std::move(name)) {}
    ~IconItem() override { ++g_iconsGone; }
    void Render(int x, int y) override { g_icons.push_back(m_name + "@" + std::to_string(x) + "," + std::to_string(y)); }

private:
    std::string m_name;
};

class MemoTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        g_icons.clear();
        g_iconsGone = 0;
        g_presses = 0;
        m_savedCursor = CFormMgr::GetCursorRequest();
        // With the request cleared, a click cursor found later must come from the test's own mouse
        // moves.
        CFormMgr::SetCursorRequest(CFormMgr::kNoCursorRequest);
        m_form = MakeForm("frmTalk", 100, 100, 400, 400);
        m_memo = MakeControl<CMemo>(m_form, "memTalk", 10, 10, 300, 200, false);
        m_memo->GetScroll()->SetSize(16, 200);
        m_memo->evtMouseDown = [](CMemo*) { ++g_presses; };
        m_memo->Init();
        m_memo->Clear();
    }
    void TearDown() override
    {
        CFormMgr::SetCursorRequest(m_savedCursor);
        GuiFixture::TearDown();
    }

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < m_memo->GetRowCount(); ++i)
            rows.push_back(m_memo->GetRow(i));
        return rows;
    }
    // Lays out a page of only a caption.
    std::vector<std::string> CaptionRows(const std::string& caption)
    {
        m_memo->Clear();
        m_memo->SetCaption(caption.c_str());
        m_memo->ProcessCaption();
        auto rows = Rows();
        // ProcessCaption adds this row even when there are no items. pop_back needs it, since it
        // may not be called on an empty vector.
        rows.pop_back(); // the separator before the item section
        return rows;
    }
    // A page with three mission rows and two item rows under a one-row caption:
    // row 0 the caption, 1 blank, 2-4 missions, 5 blank, 6-7 items.
    void MakePage()
    {
        m_memo->SetCaption("Hello");
        m_memo->SetIsItemRow(true);
        m_memo->SetItemRowNum(2);
        m_memo->AddItemRowContent(0, "Trade", "trade()");
        // An item may come without a link; a null text, in contrast, is logged.
        m_memo->AddItemRowContent(1, "Leave", nullptr);
        m_memo->SetIsMisRow(true);
        m_memo->SetMisRowNum(3);
        // The memo takes over the icon and destroys it on Clear, so the test must not delete it.
        m_memo->AddMisRowGraph(1, new IconItem("icon1"));
        for (int k = 0; k < 3; ++k)
            m_memo->AddMisRowContent(k, ("mission " + std::to_string(k)).c_str());
        // Ten rows are more than the page's eight, so every row is in view without scrolling.
        m_memo->SetPageShowNum(10);
        m_memo->ProcessCaption();
    }
    // The memo's top is at 100 + 10 = 110, the rows begin 4 pixels lower and are 20 high, and 3
    // more pixels land inside the row. Row 6 gives 110 + 4 + 120 + 3 = 237.
    static int RowY(int row) { return 110 + 4 + 20 * row + 3; }

    int m_savedCursor = 0;
    CForm* m_form = nullptr;
    CMemo* m_memo = nullptr;
};

TEST_F(MemoTest, CaptionBreaksAtUnderscoresAndWrapsByBytes)
{
    const std::string a40(40, 'a');
    const std::string gbkUnderscore = "\xB0\x5F"; // a double-byte character whose second byte is "_"
    // A row breaks after the last space within reach, else at 40 bytes. In "last space" that space
    // is at byte 36, so the first row keeps 37 bytes. A space at byte 40 still belongs to the row,
    // making it 41 long, while one at byte 0 is no place to break. A double-byte character that
    // starts at byte 39 stays whole, and its "_" byte does not count as a break.
    const struct {
        const char* name;
        std::string caption;
        std::vector<std::string> rows;
    } kCases[] = {
        {"one break", "A_B", {"A", "B"}},
        {"two breaks", "A__B", {"A", "", "B"}},
        {"final break", "A_", {"A", ""}},
        {"100 bytes", std::string(100, 'x'), {std::string(40, 'x'), std::string(40, 'x'), std::string(20, 'x')}},
        {"last space", std::string(10, 'a') + " " + std::string(25, 'b') + " " + std::string(30, 'c'),
         {std::string(10, 'a') + " " + std::string(25, 'b') + " ", std::string(30, 'c')}},
        {"space at 40", a40 + " " + std::string(50, 'b'), {a40 + " ", std::string(40, 'b'), std::string(10, 'b')}},
        {"space at 0", " " + std::string(60, 'a'), {" " + std::string(39, 'a'), std::string(21, 'a')}},
        {"straddling", std::string(39, 'a') + gbkUnderscore + std::string(10, 'a'),
         {std::string(39, 'a') + gbkUnderscore, std::string(10, 'a')}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CaptionRows(c.caption), c.rows);
    }
}

TEST_F(MemoTest, SectionsFollowTheCaptionWithSeparatorRows)
{
    MakePage();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Hello", "", "mission 0", "mission 1", "mission 2", "", "Trade",
                                                 "Leave"}));
    m_memo->Clear();
    m_memo->SetIsMisRow(true);
    m_memo->SetMisRowNum(1);
    m_memo->AddMisRowContent(0, "only");
    m_memo->ProcessCaption();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"", "only", ""})) << "an empty caption starts with the separator";
}

TEST_F(MemoTest, OutOfRangeRowsAreLoggedAndCountsClamped)
{
    m_memo->SetIsMisRow(true);
    // The 2 stands for the separators before and after the missions. 63 is the highest count taken
    // without a log line; 70 is cut to 63, and -3 to none. The memo is not cleared between cases,
    // so the row counts also show that ProcessCaption starts over instead of adding to the old
    // rows.
    const struct {
        int n;
        int rows;
        bool logged;
    } kMissions[] = {{70, 63 + 2, true}, {-3, 2, true}, {63, 63 + 2, false}};
    for (const auto& c : kMissions) {
        SCOPED_TRACE(c.n);
        m_memo->SetIsMisRow(true);
        m_memo->SetMisRowNum(c.n);
        m_memo->ProcessCaption();
        EXPECT_EQ(m_memo->GetRowCount(), c.rows);
        // The number is part of the line, so a line logged for an earlier case cannot be taken for
        // this one's.
        const std::string line = "CMemo::SetMisRowNum( " + std::to_string(c.n) + " ) out of range!";
        EXPECT_EQ(ReadLog("errormemo").find(line) != std::string::npos, c.logged);
    }
    // 64 is the first index past the item rows, which run from 0 to 63.
    m_memo->AddItemRowContent(64, "far", "link");
    m_memo->AddItemRowContent(3, nullptr, "link");
    m_memo->AddMisRowContent(-1, "before");
    const std::string log = ReadLog("errormemo");
    EXPECT_NE(log.find("CMemo::AddItemRowContent( 64, far ) out of range!"), std::string::npos);
    EXPECT_NE(log.find("CMemo::AddItemRowContent szFunc is null!"), std::string::npos);
    EXPECT_NE(log.find("CMemo::AddMisRowContent( -1, before ) out of range!"), std::string::npos);

    m_memo->Clear();
    m_memo->SetIsItemRow(true);
    m_memo->SetItemRowNum(500);
    m_memo->ProcessCaption();
    // Clear has also switched the missions off, so only one separator stands before the items.
    EXPECT_EQ(m_memo->GetRowCount(), 1 + 64) << "the item count stays inside its 64 rows";
}

TEST_F(MemoTest, APageStopsAtItsRowCapacity)
{
    std::string caption;
    // 200 breaks ask for more than the page's 128 rows even before the items are added.
    for (int i = 0; i < 200; ++i)
        caption += "line_";
    m_memo->SetCaption(caption.c_str());
    m_memo->SetIsItemRow(true);
    m_memo->SetItemRowNum(10);
    m_memo->ProcessCaption();
    EXPECT_EQ(m_memo->GetRowCount(), CMemo::kMaxRows);
    EXPECT_NE(ReadLog("errormemo").find("more than 128 rows"), std::string::npos);
    m_memo->SetPageShowNum(500);
    m_memo->Refresh();
    // The end of the shown rows is held to the row count, though 500 rows are asked for. The frame
    // below then draws with that limit.
    EXPECT_EQ(m_memo->GetEndShowRow(), CMemo::kMaxRows);
    Frame([&] { m_memo->Render(); });
}

TEST_F(MemoTest, ScrollRangeLeavesFourRowsInView)
{
    const struct {
        const char* caption;
        // The separator counts too: "a_b" makes 3 rows, fewer than four, so nothing scrolls. Nine
        // caption rows and the separator make 10, and 10 - 4 = 6.
        float max;
    } kCases[] = {{"a_b", 0.0f}, {"a_b_c_d_e_f_g_h_i", 6.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.caption);
        CaptionRows(c.caption);
        EXPECT_EQ(m_memo->GetScroll()->GetRange().GetMax(), c.max);
    }
    m_memo->GetScroll()->GetRange().SetPosition(3.0f);
    // The handler is called by hand with the scroll as sender, and the memo takes its first row
    // from the position.
    m_memo->GetScroll()->evtChange(m_memo->GetScroll());
    EXPECT_EQ(m_memo->GetFirstShowRow(), 3);
    // The end is exclusive: rows 3 to 6 are in view.
    EXPECT_EQ(m_memo->GetEndShowRow(), 7);
}

TEST_F(MemoTest, HoveredRowsAskForTheClickCursorAndPressesTellTheOwner)
{
    MakePage();
    std::string text, link;
    ASSERT_TRUE(m_memo->MouseRun(150, RowY(6), kMove));
    // Page row 6 is item 0, as the items start there. Only one section holds a selection at a
    // time; the other reads -1.
    EXPECT_EQ(m_memo->GetSelectItem(), 0);
    EXPECT_EQ(m_memo->GetSelectMis(), -1);
    EXPECT_EQ(CFormMgr::GetCursorRequest(), CMemo::kClickCursor);
    ASSERT_TRUE(m_memo->GetSelectItemRow(text, link));
    EXPECT_EQ(text, "Trade");
    EXPECT_EQ(link, "trade()");
    // Moving over a row selects it but does not call the owner.
    EXPECT_EQ(g_presses, 0);

    m_memo->MouseRun(150, RowY(3), kPress);
    EXPECT_EQ(m_memo->GetSelectMis(), 1);
    EXPECT_EQ(m_memo->GetSelectItem(), -1);
    EXPECT_FALSE(m_memo->GetSelectItemRow(text, link));
    EXPECT_EQ(g_presses, 1);

    // The earlier rows have left a click cursor request, which would hide whether the caption asks
    // for one.
    CFormMgr::SetCursorRequest(CFormMgr::kNoCursorRequest);
    m_memo->MouseRun(150, RowY(0), kPress);
    EXPECT_EQ(m_memo->GetSelectMis(), -1);
    EXPECT_EQ(CFormMgr::GetCursorRequest(), CFormMgr::kNoCursorRequest) << "the caption is not clickable";
    // The owner hears of any press inside the memo, even on a row that selects nothing, so it has
    // to check the selection itself.
    EXPECT_EQ(g_presses, 2);
    // (50, 50) lies outside the memo, whose corner is at (110, 110).
    EXPECT_FALSE(m_memo->MouseRun(50, 50, kPress));
    EXPECT_EQ(g_presses, 2);
}

// A row's point, as the input script clicks it, lies on that very row, also
// once the page is scrolled; a row out of view or past the count has none.
TEST_F(MemoTest, ARowsPointLiesOnThatRowWhileItIsInView)
{
    MakePage();
    // Four rows shown from position 2 on put rows 2 to 5 in view.
    m_memo->SetPageShowNum(4);
    m_memo->ProcessCaption();
    m_memo->GetScroll()->GetRange().SetPosition(2.0f);
    m_memo->GetScroll()->evtChange(m_memo->GetScroll());
    // Row 5 is the separator: it has a point, but nothing is selected there.
    const struct {
        int row;
        int mission;
        int item;
    } kCases[] = {{2, 0, -1}, {4, 2, -1}, {5, -1, -1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.row);
        int x = 0;
        int y = 0;
        ASSERT_TRUE(m_memo->GetRowCentre(c.row, x, y));
        m_memo->MouseRun(x, y, kMove);
        EXPECT_EQ(m_memo->GetSelectMis(), c.mission);
        EXPECT_EQ(m_memo->GetSelectItem(), c.item);
    }
    int x = 0;
    int y = 0;
    // Row 1 is above the view, row 6 below it, and row 8 past the last row, 7.
    for (int row : {1, 6, 8})
        EXPECT_FALSE(m_memo->GetRowCentre(row, x, y)) << row;
}

// The hovered mission's brighter magenta is drawn in the shade of it that
// reads on the page.
TEST_F(MemoTest, RowsDrawInTheirSectionColoursWithIconsOnlyOnTheirRows)
{
    MakePage();
    m_memo->MouseRun(150, RowY(3), kMove);
    Frame([&] { m_memo->Render(); });
    const int x0 = 110;
    auto y = [](int row) { return 110 + 4 + 20 * row; };
    // Mission and item texts stand 24 pixels in, leaving room for an icon, and 1 pixel down. The
    // hovered row loses that pixel, so "mission 1" sits at y(3) itself.
    const struct {
        const char* text;
        int x, y;
        uint32_t colour;
    } kExpected[] = {{"Hello", x0, y(0), 0xFF000000},          {"mission 0", x0 + 24, y(2) + 1, 0xFFCF00CF},
                     {"mission 1", x0 + 24, y(3), GUI::ReadableOn(0xFFFF00FF, GUI::kPageGround)}, {"mission 2", x0 + 24, y(4) + 1, 0xFFCF00CF},
                     {"Trade", x0 + 24, y(6) + 1, 0xFF0000AF}, {"Leave", x0 + 24, y(7) + 1, 0xFF0000AF}};
    std::vector<Vexlor::VLDrawCall> texts;
    for (const auto& call : CallsOf(VLDrawKind::Text))
        if (!call.text.empty())
            texts.push_back(call);
    ASSERT_EQ(texts.size(), std::size(kExpected));
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(kExpected[i].text);
        EXPECT_EQ(texts[i].text, kExpected[i].text);
        EXPECT_EQ(texts[i].x1, kExpected[i].x);
        EXPECT_EQ(texts[i].y1, kExpected[i].y);
        EXPECT_EQ(texts[i].colour, kExpected[i].colour);
    }
    // The icon is drawn 12 pixels in and 3 above its row's top: 174 - 3 = 171. Being the only
    // entry, it shows that the other rows draw none.
    EXPECT_EQ(g_icons, (std::vector<std::string>{"icon1@122," + std::to_string(y(3) - 3)}));

    m_memo->Clear();
    EXPECT_EQ(g_iconsGone, 1) << "the memo owns its icons";
}

} // namespace
