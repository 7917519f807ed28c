// Tabbed pages: selection, the tab layouts, clicks on the tab of a hidden
// page, focus leaving a hidden page, copies and drawing.
#include "GuiFixture.h"

#include "gui/controls/CImage.h"
#include "gui/controls/CPage.h"
#include "gui/controls/CPageItem.h"

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// Counts the evtSelectPage calls of every page control that Pages() makes. It outlives a single
// test, so SetUp sets it back to 0.
int g_selected = 0;

} // namespace

// The form stands at (100, 100), so a control's place on the screen, as the mouse and the drawn
// sprites give it, is its own place plus 100 each way.
class PageTest : public GuiFixture {
protected:
    void SetUp() override
    {
        Start(800, 600);
        g_selected = 0;
        m_form = MakeForm("frmPages", 100, 100, 400, 300);
    }
    void TearDown() override
    {
        // The active control is static and would otherwise still name a control of this test's
        // form, so the focus is dropped before the base class tears things down.
        CCompent::SetActive(nullptr);
        GuiFixture::TearDown();
    }

    // Leaves Init to the caller, because the button style and hand-placed tabs have to be set
    // before it. The default width 301 is not a multiple of 3, which lets a test see how shared
    // tabs round.
    CPage* Pages(int count, int width = 301)
    {
        auto* pages = MakeControl<CPage>(m_form, "pgePages", 0, 0, width, 200, false);
        for (int i = 0; i < count; ++i)
            pages->NewPage();
        pages->evtSelectPage = [](CGuiData*) { ++g_selected; };
        return pages;
    }

    CForm* m_form = nullptr;
};

TEST_F(PageTest, SetIndexSelectsOnlyAnotherExistingPage)
{
    // After Init the index is still -1 although page 0 is visible. That is why SetIndex(0) below
    // still counts as a change and calls the callback once.
    CPage* single = Pages(1);
    single->Init();
    EXPECT_EQ(single->GetIndex(), -1) << "Init shows page 0 without selecting it";
    EXPECT_TRUE(single->GetPage(0)->GetIsShow());
    single->SetIndex(1);
    // As unsigned this is the largest value, far past the one page there is, so it is refused like
    // index 1.
    single->SetIndex(static_cast<unsigned>(-1));
    EXPECT_EQ(single->GetIndex(), -1);
    EXPECT_EQ(g_selected, 0);
    single->SetIndex(0);
    EXPECT_EQ(single->GetIndex(), 0);
    EXPECT_EQ(g_selected, 1);
    single->SetIndex(0);
    EXPECT_EQ(g_selected, 1) << "the current page again calls nothing";
}

TEST_F(PageTest, TabsLayOutByTheButtonStyle)
{
    CPage* pages = Pages(3);
    // The width 0 plays no part in the shared style: the tabs take theirs from the control, 301 /
    // 3 = 100, and start at 0, 100 and 200 with one pixel left over.
    pages->SetPageButton(CPage::btnShared, 0, 24);
    pages->Init();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CImage* tab = pages->GetPage(i)->GetTitle();
        EXPECT_EQ(tab->GetLeft(), 100 * i);
        EXPECT_EQ(tab->GetWidth(), 100) << "301 / 3, whole pixels";
        EXPECT_EQ(tab->GetHeight(), 24);
        EXPECT_EQ(pages->GetPage(i)->GetWidth(), 301) << "every page covers the control";
        EXPECT_EQ(pages->GetPage(i)->GetIsShow(), i == 0);
    }

    // Without a SetPageButton call the control has the fixed style, so the second tab starts one
    // kButtonWidth along.
    CPage* fixed = Pages(2);
    fixed->Init();
    EXPECT_EQ(fixed->GetPage(1)->GetTitle()->GetLeft(), CPage::kButtonWidth);
    EXPECT_EQ(fixed->GetPage(1)->GetTitle()->GetHeight(), CPage::kButtonHeight);

    CPage* own = Pages(2);
    own->SetPageButton(CPage::btnOwn, 50, 10);
    // Placed before Init, so that Init has the chance to move the tab and the check below shows
    // that it does not.
    own->GetPage(1)->GetTitle()->SetPos(7, 9);
    own->Init();
    EXPECT_EQ(own->GetPage(1)->GetTitle()->GetLeft(), 7) << "style 2 keeps the tabs where they are";
    EXPECT_EQ(own->GetPage(1)->GetHeight(), 200);
}

TEST_F(PageTest, ClickingTheTabOfAHiddenPageShowsItAndSwapsTheTabFrames)
{
    CPage* pages = Pages(2);
    pages->Init();
    pages->Refresh();
    CPageItem* first = pages->GetPage(0);
    CPageItem* second = pages->GetPage(1);
    // Frame 1 marks the tab of the shown page, frame 0 the tab of a hidden one.
    EXPECT_EQ(first->GetTitle()->GetImage()->GetFrame(), 1);
    EXPECT_EQ(second->GetTitle()->GetImage()->GetFrame(), 0);
    ASSERT_FALSE(second->GetIsShow());

    // Screen point (250, 110) is (150, 10) in the control, which lies on the second tab.
    EXPECT_TRUE(pages->MouseRun(250, 110, kPress)) << "the hidden page's tab still takes the press";
    EXPECT_TRUE(second->GetIsShow());
    EXPECT_FALSE(first->GetIsShow());
    EXPECT_EQ(first->GetTitle()->GetImage()->GetFrame(), 0);
    EXPECT_EQ(second->GetTitle()->GetImage()->GetFrame(), 1);
    EXPECT_EQ(pages->GetIndex(), 1);
    EXPECT_EQ(g_selected, 1);
}

TEST_F(PageTest, FocusLeavesAPageThatWasHidden)
{
    CCompent* outside = MakeControl(m_form, "edtOutside", 0, 250, 100, 20, true);
    CPage* pages = Pages(2);
    // As the scripts build it: into the page before the form's lists are made.
    auto* inside = new CCompent(*m_form);
    inside->SetSize(100, 20);
    inside->SetIsKeyFocus(true);
    pages->GetPage(0)->AddCompent(inside);
    inside->AddToForm();
    pages->Init();
    pages->Refresh();
    m_form->Show();
    CCompent::SetActive(inside);
    // Were the control not usable here already, the check after the page change would pass without
    // showing anything.
    ASSERT_TRUE(inside->IsNormal());

    // The index goes from -1 to 1, which hides page 0 and with it the control that has the focus.
    pages->SetIndex(1);
    EXPECT_FALSE(inside->IsNormal());
    EXPECT_EQ(CCompent::GetActive(), outside) << "the form's next usable Tab control";

    // Page 0 and its control are visible again, but the focus is not handed back.
    pages->SetIndex(0);
    EXPECT_EQ(CCompent::GetActive(), outside) << "a focus that stays usable stays";
}

TEST_F(PageTest, ACopyStartsWithoutPagesButWithTheLayoutAndCallback)
{
    CPage* pages = Pages(2);
    pages->SetPageButton(CPage::btnShared, 80, 20);
    pages->Init();
    pages->SetIndex(1);
    auto* copy = static_cast<CPage*>(pages->Clone());
    EXPECT_EQ(copy->GetPageCount(), 0);
    EXPECT_EQ(copy->GetIndex(), -1);
    EXPECT_EQ(copy->GetButtonStyle(), CPage::btnShared);
    EXPECT_EQ(copy->GetButtonWidth(), 80);
    EXPECT_EQ(copy->GetButtonHeight(), 20);
    copy->NewPage();
    copy->NewPage();
    copy->Init();
    copy->SetIndex(1);
    // One call came from the source's SetIndex(1) and one from the copy's, both into the same
    // counter.
    EXPECT_EQ(g_selected, 2) << "the copy calls the source's callback";

    auto* plain = MakeControl<CPage>(m_form, "pgePlain", 0, 0, 10, 10, false);
    // The size comes along, 10 becoming 301, while the source's shared style and its two pages do
    // not.
    EXPECT_TRUE(plain->CopyFrom(pages));
    EXPECT_EQ(plain->GetWidth(), 301);
    EXPECT_EQ(plain->GetButtonStyle(), CPage::btnFixed) << "CopyFrom takes the base settings only";
    EXPECT_EQ(plain->GetPageCount(), 0);
}

TEST_F(PageTest, RenderDrawsTheBackgroundTheShownPageAndEveryTab)
{
    Texture("texture/test/page.tga", 8, 8, 0xffffffff);
    CPage* pages = Pages(3);
    // The scale 0 stretches the 8 x 8 picture over the whole control, which is why a sprite 301
    // wide is expected below.
    pages->GetImage()->LoadImage("texture/test/page.tga", 8, 8, 0, 0, 0, 0.0f, 0.0f);
    for (int i = 0; i < 3; ++i) {
        pages->GetPage(i)->GetTitle()->GetImage()->LoadAllImage("texture/test/page.tga", 8, 8);
        pages->GetPage(i)->GetBackground()->GetImage()->LoadImage("texture/test/page.tga", 8, 8, 0, 0, 0, 0.0f,
                                                                   0.0f);
    }
    pages->Init();
    pages->Refresh();
    // Shows the last page, so that a background drawn for page 0 or 1 would raise the sprite
    // count.
    pages->SetIndex(2);
    Frame([&] { pages->Render(); });
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    // One background of the control, one of the shown page and three tabs, in this drawing order;
    // hidden pages add only their tabs.
    ASSERT_EQ(sprites.size(), 1u + 1u + 3u);
    EXPECT_EQ(sprites[0].x2 - sprites[0].x1, 301) << "the control's background";
    EXPECT_EQ(sprites[1].x2 - sprites[1].x1, 301) << "the shown page's background";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sprites[2 + i].x1, 100 + 100 * i) << "tab " << i;
}
