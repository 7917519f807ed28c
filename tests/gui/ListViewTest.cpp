// The list view: its three kinds of title bar, the list placed under them,
// sizing by rows, and presses on the title pictures.
#include "GuiFixture.h"

#include "gui/controls/CImage.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CScroll.h"

#include <vector>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// Builds list views on one form and checks them from three sides: the geometry of their child
// controls, the draw calls of a rendered frame, and the title pictures reported by presses. The
// tests get their views from MakeView, which sets column widths and the title handler before Init
// and loads the pictures after it. OnTitle appends its sender to g_clicked, so a test that presses
// more than once empties that list in between to see each press alone. Mouse input goes straight
// into a view's MouseRun, so other views on the form play no part.
std::vector<CGuiData*> g_clicked;

void OnTitle(CGuiData* pSender) { g_clicked.push_back(pSender); }

class ListViewTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        g_clicked.clear();
        m_form = MakeForm("frmView", 100, 100, 400, 300);
        // TitlesDrawn recognises a title picture by this very file name, so MakeView has to load
        // the same one.
        Texture("texture/title.tga", 8, 8, 0xff806040);
    }

    // A view 300 x 150 at (10, 10) of the form, three columns.
    CListView* MakeView(int style, std::vector<int> widths = {})
    {
        auto* view = MakeControl<CListView>(m_form, "lvwTest", 10, 10, 300, 150, false, 3, style);
        // An empty list of widths leaves the view's own column widths as they are.
        for (size_t i = 0; i < widths.size(); ++i)
            view->GetTitle()->SetColumnWidth(static_cast<int>(i), widths[i]);
        view->evtTitleClick = OnTitle;
        view->Init();
        // GetTitleImage gives null where the style has no picture, so such columns are skipped.
        // The one-picture style gives the same picture for every column and simply loads it again.
        for (int column = 0; column < 3; ++column)
            if (CImage* title = view->GetTitleImage(column))
                title->GetImage()->LoadImage("texture/title.tga", 8, 8, 0, 0, 0, 0.0f, 0.0f);
        view->Refresh();
        return view;
    }

    // The title pictures of the last frame.
    size_t TitlesDrawn() const
    {
        size_t count = 0;
        for (const auto& call : Calls())
            count += call.text == "texture/title.tga";
        return count;
    }

    CForm* m_form = nullptr;
};

} // namespace

TEST_F(ListViewTest, ColumnTitlesAndRowCellsStandSideBySideAtTheColumnWidths)
{
    CListView* view = MakeView(CListView::styleWindows, {60, 80, 40});
    // Each left edge is the sum of the widths before it: 0, 60, then 60 + 80 = 140. The last
    // width, 40, moves no column.
    const int kLefts[] = {0, 60, 140};
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        CImage* title = view->GetTitleImage(column);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetLeft(), kLefts[column]);
        // The form at 100 plus the view at 10 puts the view's left edge at 110 on the screen.
        EXPECT_EQ(title->GetX(), 110 + kLefts[column]);
        EXPECT_EQ(title->GetHeight(), 16);
    }
    EXPECT_EQ(view->GetTitleImage(3), nullptr);
    EXPECT_EQ(view->GetList()->GetTop(), 16);
    // The 16 pixels of title come off the view's height: 150 - 16 = 134.
    EXPECT_EQ(view->GetList()->GetHeight(), 134);

    CItemRow* row = view->NewItem();
    const char* kCells[] = {"Kip", "12", "ok"};
    for (int column = 0; column < 3; ++column)
        row->SetIndex(column, new CItem(kCells[column], 0xff000000));
    view->GetList()->RefreshScroll();
    Frame([&] { view->Render(); });
    const auto texts = CallsOf(VLDrawKind::Text);
    // The titles are pictures, so the only texts are the three cells. The check must be fatal
    // because the loop below indexes by column.
    ASSERT_EQ(texts.size(), 3u);
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(texts[column].text, kCells[column]);
        EXPECT_EQ(texts[column].x1, 115 + kLefts[column]) << "text-area left plus the column's start";
        // The list starts at 110 + 16 = 126, and its text area begins 5 pixels further down.
        EXPECT_EQ(texts[column].y1, 126 + 5);
    }
    EXPECT_EQ(TitlesDrawn(), 3u) << "the three column titles";
}

TEST_F(ListViewTest, TheStyleChoosesTheTitleAndWhereTheListStarts)
{
    const struct {
        int style;
        int listTop;
        bool picture;
    } kCases[] = {{CListView::styleImage, 16, true}, {CListView::styleNone, 0, false}, {7, 16, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.style);
        CListView* view = MakeView(c.style);
        EXPECT_EQ(view->GetList()->GetTop(), c.listTop);
        EXPECT_EQ(view->GetList()->GetHeight(), 150 - c.listTop);
        EXPECT_EQ(view->GetList()->GetWidth(), 300);
        EXPECT_EQ(view->GetTitleImage(0) != nullptr, c.picture);
        EXPECT_EQ(view->GetTitleImage(2), view->GetTitleImage(0)) << "one picture for every column, or none";
        Frame([&] { view->Render(); });
        EXPECT_EQ(TitlesDrawn(), c.picture ? 1u : 0u);
    }
}

TEST_F(ListViewTest, SetShowRowNumAddsTheTitleHeightUnlessThereIsNoTitle)
{
    CListView* view = MakeView(CListView::styleWindows);
    EXPECT_TRUE(view->SetShowRowNum(4));
    // Four rows of 22 make 88; the 5 pixels above and below give 98, and the title brings it to
    // 114.
    EXPECT_EQ(view->GetHeight(), 4 * 22 + 5 + 5 + 16);
    EXPECT_EQ(view->GetWidth(), 300);
    EXPECT_TRUE(view->SetShowRowNum(0)) << "the list refuses, the view answers true";
    EXPECT_EQ(view->GetHeight(), 114);

    CListView* bare = MakeView(CListView::styleNone);
    bare->SetShowRowNum(4);
    EXPECT_EQ(bare->GetHeight(), 98);
}

TEST_F(ListViewTest, APressOnATitlePictureReportsThatPicture)
{
    CListView* image = MakeView(CListView::styleImage);
    EXPECT_TRUE(image->MouseRun(300, 115, kPress));
    EXPECT_EQ(g_clicked, std::vector<CGuiData*>{image->GetTitleImage(0)});

    g_clicked.clear();
    CListView* columns = MakeView(CListView::styleWindows, {60, 80, 40});
    // 150 pixels into the view lies in the third column, which spans 140 to 180, so picture 2 must
    // be reported.
    EXPECT_TRUE(columns->MouseRun(110 + 150, 115, kPress));
    EXPECT_EQ(g_clicked, std::vector<CGuiData*>{columns->GetTitleImage(2)});

    g_clicked.clear();
    columns->GetList()->Add("row");
    // y 140 is below the title's end at 126 and falls on the first row.
    EXPECT_TRUE(columns->MouseRun(150, 140, kPress));
    EXPECT_TRUE(g_clicked.empty()) << "a press on the rows is the list's";
    EXPECT_EQ(columns->GetList()->GetItems()->GetSelect()->GetIndex(), 0);
    columns->SetIsEnabled(false);
    // The press that was reported above is now refused, and the handler stays silent.
    EXPECT_FALSE(columns->MouseRun(110 + 150, 115, kPress));
    EXPECT_TRUE(g_clicked.empty());
}

TEST_F(ListViewTest, ACopyOwnsItsListAndTitlePicturesAndReportsItsOwnClicks)
{
    CListView* view = MakeView(CListView::styleWindows, {60, 80, 40});
    view->GetList()->Add("row");
    auto* copy = static_cast<CListView*>(view->Clone());
    EXPECT_NE(copy->GetList(), view->GetList());
    EXPECT_EQ(copy->GetList()->GetParent(), copy);
    // The rows stay behind: the source list has one, the copy's none.
    EXPECT_EQ(copy->GetList()->GetItems()->GetCount(), 0);
    ASSERT_NE(copy->GetTitleImage(1), nullptr);
    EXPECT_NE(copy->GetTitleImage(1), view->GetTitleImage(1));
    copy->SetPos(10, 200);
    copy->Refresh();
    // The copy's title now starts at 100 + 200 = 300. 70 pixels in is its second column, 60 to
    // 140, so the widths and the handler must have come along with the copy.
    EXPECT_TRUE(copy->MouseRun(110 + 70, 305, kPress));
    EXPECT_EQ(g_clicked, std::vector<CGuiData*>{copy->GetTitleImage(1)});
}
