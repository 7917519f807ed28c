// Pop-up menus on forms of a started application: entries and their
// layout, the selection under the mouse, the callbacks, popping up and
// closing, and the form manager's routing of the mouse to open menus.
#include "GuiFixture.h"

#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"

#include <string>
#include <utility>
#include <vector>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// Both bits together make 0x0c. The tests use it as a press that has to behave differently from
// kPress.
constexpr uint32_t kRightPress = 0x04 | 0x08;

// What the menu callbacks saw.
struct Seen {
    // Calls of OnSelectChange since the last reset. Tests compare it before and after a mouse
    // event to show that reselecting an entry stays silent.
    int selectChanges = 0;
    // One text for each OnMouseDown call, in call order. The strings are copies, so they stay
    // readable after the menu's entries are cleared or deleted.
    std::vector<std::string> downs;
    int downX = 0;
    int downY = 0;
    uint32_t downKey = 0;
    CMenu* sender = nullptr;
};
// The callbacks are free functions that get nothing but the menu and the mouse data, so their
// record has to be a global. SetUp puts it back to its defaults before each test.
Seen g_seen;

void OnSelectChange(CMenu* menu)
{
    ++g_seen.selectChanges;
    g_seen.sender = menu;
}

void OnMouseDown(CMenu* menu, int x, int y, uint32_t key)
{
    // The entry is read from the menu's selection, not passed in, so this also checks that the
    // selection is already up to date when the press is reported. "(none)" keeps a call without a
    // selection visible in the list.
    g_seen.downs.push_back(menu->GetSelectItem() ? menu->GetSelectItem()->GetString() : "(none)");
    g_seen.downX = x;
    g_seen.downY = y;
    g_seen.downKey = key;
    g_seen.sender = menu;
}

} // namespace

// Menus are tested in two ways: by handing the mouse to CMenu::MouseRun directly, which shows the
// menu's own rules, and by going through CFormMgr, which adds the routing between menus, forms and
// the world. Positions inside a menu come from EntryY, so the tests hold for whatever height the
// GUI font has.
class MenuTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // g_seen outlives a test, so without this the counts and the sender of the previous test
        // would leak into the next one.
        g_seen = Seen{};
        Texture("texture/test/select.tga", 8, 8, 0xff3060c0);
    }

    // A menu of three entries, 100 pixels wide, telling both callbacks.
    CMenu* Menu(const char* name)
    {
        // Tests keep the plain pointer and don't delete the menu, except where the destruction
        // itself is what is tested.
        auto* menu = new CMenu;
        menu->SetName(name);
        // The height can be given as 0 because Refresh works it out from the entries and margins;
        // the width stays as set here.
        menu->SetSize(100, 0);
        for (const char* text : {"Trade", "Team", "Chat"})
            menu->AddItem(text);
        menu->evtSelectChange = OnSelectChange;
        menu->evtMouseDown = OnMouseDown;
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(menu->GetSelectImage()->LoadImage("texture/test/select.tga", 8, 8));
        return menu;
    }

    // A menu as Menu() makes it, popped up at (x, y) on a shown form of
    // 400 x 400 at the screen's corner.
    CMenu* Popped(const char* form, const char* name, int x, int y)
    {
        CForm* owner = MakeForm(form, 0, 0, 400, 400);
        owner->Show();
        CMenu* menu = Menu(name);
        owner->PopMenu(menu, x, y);
        return menu;
    }

    // The vertical middle of entry i of a menu whose entries all show.
    static int EntryY(CMenu* menu, int i)
    {
        // Entry 0's height stands for all of them, so this holds only while the entries are
        // equally high. The menu must have its position already, by PopMenu or by SetPos and
        // Refresh. With the first entry at 105, a height of 12 and a spacing of 2, entry 2 gives
        // 105 + 2 * 14 + 6 = 139.
        const int h = menu->GetMenuItem(0)->GetHeight();
        return menu->GetItemsTop() + i * (h + menu->GetSpacing()) + h / 2;
    }
};

TEST_F(MenuTest, EntriesAreNumberedFromOneAgainAfterClearing)
{
    CMenu* menu = Menu("mnuIds");
    // The index counts from 0 and the ID from 1, so entry 0 has ID 1. An index outside the
    // entries, on either side, gives null.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(menu->GetMenuItem(i)->GetID(), i + 1);
    EXPECT_EQ(menu->GetMenuItem(3), nullptr);
    EXPECT_EQ(menu->GetMenuItem(-1), nullptr);

    CForm* form = MakeForm("frmIds", 0, 0, 300, 300);
    form->Show();
    form->PopMenu(menu, 10, 10);
    // Selects an entry first, so that ClearItem has a selection to drop; one left behind would
    // point at an entry that is gone.
    menu->MouseRun(20, EntryY(menu, 1), kMove);
    ASSERT_NE(menu->GetSelectItem(), nullptr);
    menu->ClearItem();
    EXPECT_EQ(menu->GetSelectItem(), nullptr) << "the selection went with the entries";
    EXPECT_EQ(menu->GetItemCount(), 0);
    EXPECT_EQ(menu->AddItem("Again")->GetID(), 1);
    EXPECT_EQ(menu->AddItem("More")->GetID(), 2);
}

// The hint of what lies under an open menu does not show over its entries.
TEST_F(MenuTest, AnOpenMenuHidesTheHintOfWhatLiesUnderIt)
{
    CMenu* menu = Menu("mnuHint");
    CForm* form = MakeForm("frmHint", 0, 0, 300, 300);
    form->SetHint("Marlin");
    form->Show();
    form->PopMenu(menu, 10, 10);
    EXPECT_EQ(form->GetHintCompent(20, EntryY(menu, 0)), nullptr) << "over the menu's first entry";
    // The menu starts at x 10 and is 100 wide, so it ends at 110; 250 is clear of it and still on
    // the 300 pixel form.
    EXPECT_EQ(form->GetHintCompent(250, 250), form) << "beside the menu";
    // First the form gives up its pop-up, then the menu itself is hidden. The point asked about
    // afterwards is the same as before, so only the closing can change the answer.
    form->PopMenu(nullptr);
    menu->SetIsShow(false);
    EXPECT_EQ(form->GetHintCompent(20, EntryY(menu, 0)), form) << "the menu closed";
}

TEST_F(MenuTest, HeightFollowsTheShownEntriesWithOneSpacingAfterEach)
{
    CMenu* menu = Menu("mnuLayout");
    const int h = CGuiFont::I().GetHeight("Trade");
    ASSERT_GT(h, 0);
    EXPECT_EQ(menu->GetMenuItem(0)->GetHeight(), h) << "measured in the GUI font";
    EXPECT_EQ(menu->GetMenuItem(0)->GetWidth(), CGuiFont::I().GetWidth("Trade"));

    menu->SetPos(200, 150);
    menu->Refresh();
    // The default margins are 5 on the left and the top: 150 + 5 and 200 + 5.
    EXPECT_EQ(menu->GetItemsTop(), 155);
    EXPECT_EQ(menu->GetItemsLeft(), 205);
    // The last entry is followed by a spacing too, before the bottom margin. At an entry height of
    // 12 that is 5 + 3 * 14 + 5 = 52.
    EXPECT_EQ(menu->GetHeight(), 5 + 3 * (h + 2) + 5);
    EXPECT_EQ(menu->GetY2(), 150 + menu->GetHeight());
    EXPECT_EQ(menu->GetX2(), 300) << "the width is the one given";

    // The order is left, top, right, bottom. The large right margin of 50 is there to show that
    // the width of 100 does not depend on it.
    menu->SetMargin(1, 3, 50, 7);
    menu->Refresh();
    EXPECT_EQ(menu->GetItemsLeft(), 201);
    EXPECT_EQ(menu->GetItemsTop(), 153);
    EXPECT_EQ(menu->GetHeight(), 3 + 3 * (h + 2) + 7);
    EXPECT_EQ(menu->GetWidth(), 100);
}

TEST_F(MenuTest, TwelvePixelEntriesMakeAFiftyTwoPixelMenu)
{
    // The GUI font is made 12 pixels high; the next test declares its own.
    struct FontReset {
        // A destructor does this because a failing ASSERT leaves the test early; the changed font
        // would otherwise stay on for the tests that follow.
        ~FontReset() { CGuiFont::I().Reset(); }
    } reset;
    // A font's measured height need not equal the size asked for, so sizes from 12 down to 5 are
    // tried until "A" measures 12. If it does already, the loop does not run; if no size fits, the
    // ASSERT below ends the test.
    for (int size = 12; size > 4 && CGuiFont::I().GetHeight("A") != 12; --size) {
        CGuiFont::I().Reset();
        CGuiFont::I().AddFont("font", 0, size, size);
        CGuiFont::I().CreateFonts(1024, 768);
    }
    ASSERT_EQ(CGuiFont::I().GetHeight("A"), 12);
    CMenu* menu = Menu("mnuTwelve");
    menu->SetPos(0, 0);
    menu->Refresh();
    EXPECT_EQ(menu->GetItemsTop(), 5);
    // Margins of 5 above and below, and three entries of 12 + 2 each: 5 + 42 + 5.
    EXPECT_EQ(menu->GetHeight(), 52);
}

TEST_F(MenuTest, TheSelectionFollowsTheMouseAndTellsEachChangeOnce)
{
    CMenu* menu = Popped("frmSelect", "mnuSelect", 100, 100);

    EXPECT_TRUE(menu->MouseRun(110, EntryY(menu, 0), kMove));
    EXPECT_STREQ(menu->GetSelectItem()->GetString(), "Trade");
    EXPECT_EQ(g_seen.selectChanges, 1);
    EXPECT_EQ(g_seen.sender, menu);
    // One pixel lower and far to the right, but still within the menu, which spans x 100 to 200,
    // and on the same row.
    menu->MouseRun(180, EntryY(menu, 0) + 1, kMove);
    EXPECT_EQ(g_seen.selectChanges, 1) << "the same entry again is no change; x is not tested";

    menu->MouseRun(110, EntryY(menu, 2), kMove);
    EXPECT_STREQ(menu->GetSelectItem()->GetString(), "Chat");
    EXPECT_EQ(g_seen.selectChanges, 2);
    const stGuiFrame* pic = menu->GetSelectImage()->GetImage();
    // The picture is 8 pixels wide, so its scale times 8 is the width drawn; an entry 40 wide
    // needs a scale of 5.
    EXPECT_FLOAT_EQ(pic->fScaleX * 8, static_cast<float>(menu->GetMenuItem(2)->GetWidth()))
        << "the selection picture takes the entry's size";
    EXPECT_FLOAT_EQ(pic->fScaleY * 8, static_cast<float>(menu->GetMenuItem(2)->GetHeight()));

    // Two pixels above the first entry lies in the top margin of 5: inside the menu, but on no
    // entry.
    menu->MouseRun(110, menu->GetItemsTop() - 2, kMove);
    EXPECT_STREQ(menu->GetSelectItem()->GetString(), "Chat") << "the margin selects nothing new";
    EXPECT_TRUE(menu->GetIsShow());
    EXPECT_EQ(g_seen.selectChanges, 2);
    EXPECT_TRUE(g_seen.downs.empty()) << "moves press nothing";
}

TEST_F(MenuTest, ALeftPressOnAnEnabledEntryCallsMouseDownAndOnADisabledOneOnlySelects)
{
    CForm* form = MakeForm("frmPress", 0, 0, 400, 400);
    form->Show();
    CMenu* menu = Menu("mnuPress");
    menu->GetMenuItem(0)->SetIsEnabled(false);
    form->PopMenu(menu, 50, 60);

    EXPECT_TRUE(menu->MouseRun(70, EntryY(menu, 0), kPress));
    EXPECT_STREQ(menu->GetSelectItem()->GetString(), "Trade") << "a disabled entry still selects";
    EXPECT_EQ(g_seen.selectChanges, 1);
    EXPECT_TRUE(g_seen.downs.empty());

    menu->MouseRun(70, EntryY(menu, 2), kRightPress);
    EXPECT_TRUE(g_seen.downs.empty()) << "only a left press clicks";
    // The right and the left press on "Chat" make one selection change between them, which with
    // "Trade" gives the 2 expected below.
    menu->MouseRun(71, EntryY(menu, 2), kPress);
    ASSERT_EQ(g_seen.downs, std::vector<std::string>{"Chat"});
    EXPECT_EQ(g_seen.downX, 71);
    EXPECT_EQ(g_seen.downY, EntryY(menu, 2));
    EXPECT_EQ(g_seen.downKey, kPress);
    EXPECT_EQ(g_seen.selectChanges, 2);
}

TEST_F(MenuTest, ShowingNeedsAFormAndHidingDetaches)
{
    CMenu* menu = Menu("mnuShow");
    EXPECT_FALSE(menu->GetIsShow()) << "a new menu is hidden";
    menu->SetIsShow(true);
    EXPECT_FALSE(menu->GetIsShow()) << "no form to show on";
    EXPECT_FALSE(menu->MouseRun(0, 0, kPress));

    CForm* first = MakeForm("frmFirst", 0, 0, 200, 200);
    CForm* second = MakeForm("frmSecond", 300, 0, 200, 200);
    // This test never calls Show on either form; PopMenu marks the menu as shown all the same.
    first->PopMenu(menu, 20, 30);
    EXPECT_TRUE(menu->GetIsShow());
    EXPECT_EQ(menu->GetParent(), first);
    EXPECT_EQ(menu->GetX(), 20) << "the rectangle is absolute";
    EXPECT_EQ(menu->GetY(), 30);

    second->PopMenu(menu, 320, 40);
    EXPECT_EQ(first->GetPopMenu(), nullptr) << "the first form lost its pop-up";
    EXPECT_EQ(second->GetPopMenu(), menu);
    EXPECT_EQ(menu->GetParent(), second);
    // The second form starts at x 300, so a position counted from the form would have come out as
    // 620.
    EXPECT_EQ(menu->GetX(), 320);

    second->PopMenu(menu, 330, 50);
    EXPECT_EQ(second->GetPopMenu(), menu) << "popping again on the same form keeps it";

    // Another menu popped on the form takes its place; closing the old one
    // must not take the new one away.
    CMenu* other = Menu("mnuOther");
    second->PopMenu(other, 340, 60);
    // This menu has already lost its place to the other one. Hiding it may clear the form's pop-up
    // only if that is still this menu.
    menu->SetIsShow(false);
    EXPECT_EQ(second->GetPopMenu(), other);
    EXPECT_EQ(menu->GetParent(), nullptr);

    other->SetIsShow(false);
    EXPECT_EQ(second->GetPopMenu(), nullptr);
    EXPECT_EQ(other->GetParent(), nullptr);
}

TEST_F(MenuTest, APressOutsideHidesTheMenuOnItsFormAndCloseAllDetachesEveryShownMenu)
{
    CForm* form = MakeForm("frmClose", 0, 0, 400, 400);
    form->Show();
    CMenu* menu = Menu("mnuClose");
    CMenu* idle = Menu("mnuIdle");
    form->PopMenu(menu, 100, 100);

    // (50, 50) is on the form but outside the menu, which starts at (100, 100). MouseRun returns
    // false for it even when the press hides the menu, so the event stays free for others.
    EXPECT_FALSE(menu->MouseRun(50, 50, kMove));
    EXPECT_TRUE(menu->GetIsShow()) << "moving outside keeps it open";
    EXPECT_FALSE(menu->MouseRun(50, 50, kRightPress));
    EXPECT_TRUE(menu->GetIsShow()) << "only a left press outside hides it";
    EXPECT_FALSE(menu->MouseRun(50, 50, kPress));
    EXPECT_FALSE(menu->GetIsShow());
    // An outside press only hides the menu, unlike SetIsShow(false) and CloseAll, which also take
    // it off its form and clear the form's pop-up.
    EXPECT_EQ(menu->GetParent(), form) << "hidden, it stays on its form";
    EXPECT_EQ(form->GetPopMenu(), menu);
    EXPECT_EQ(CMenu::CloseAll(), 0) << "a hidden menu is not closed again";

    CForm* other = MakeForm("frmOtherClose", 0, 0, 400, 400);
    other->Show();
    form->PopMenu(menu, 100, 100);
    other->PopMenu(idle, 200, 200);
    // The result counts the menus actually closed: one on each of the two forms. The earlier call
    // gave 0 because the only popped menu was hidden by then.
    EXPECT_EQ(CMenu::CloseAll(), 2);
    for (CMenu* m : {menu, idle}) {
        EXPECT_FALSE(m->GetIsShow());
        EXPECT_EQ(m->GetParent(), nullptr);
    }
    EXPECT_EQ(form->GetPopMenu(), nullptr);
    EXPECT_EQ(other->GetPopMenu(), nullptr);
}

TEST_F(MenuTest, FindMenuMatchesTheWholeNameExactlyAndForgetsDestroyedMenus)
{
    CMenu* first = Menu("mnuProbeRight");
    CMenu* twin = Menu("mnuProbeRight");
    // Not looked up itself; it is one more name that starts with "mnuProbe", which must still find
    // nothing as a mere prefix.
    Menu("mnuProbeSelf");
    EXPECT_EQ(CMenu::FindMenu("mnuProbeRight"), first) << "the first of that name";
    EXPECT_EQ(CMenu::FindMenu("MnuProbeRight"), nullptr);
    EXPECT_EQ(CMenu::FindMenu("mnuProbe"), nullptr);
    EXPECT_EQ(CMenu::FindMenu(nullptr), nullptr);
    // The twin becomes findable only once the first menu has left the list, so this shows that the
    // destructor takes it out.
    delete first;
    EXPECT_EQ(CMenu::FindMenu("mnuProbeRight"), twin);
}

TEST_F(MenuTest, AMenuWhoseFormIsDestroyedIsDetached)
{
    CForm* form = MakeForm("frmGone", 0, 0, 200, 200);
    CMenu* menu = Menu("mnuOrphan");
    form->PopMenu(menu, 10, 10);
    // The form does not take the menu with it. The menu lives on and must drop its pointer to the
    // form, or the calls below would reach a deleted object.
    delete form;
    EXPECT_EQ(menu->GetParent(), nullptr);
    EXPECT_FALSE(menu->GetIsShow());
    EXPECT_EQ(CMenu::CloseAll(), 0);
    // Has no expectation of its own: hiding a menu that has no form must simply get through
    // without touching one.
    menu->SetIsShow(false);
}

TEST_F(MenuTest, EnablingAllAndAskingWhetherAllAreDisabled)
{
    CMenu* menu = Menu("mnuEnable");
    EXPECT_FALSE(menu->IsAllDisabled());
    menu->SetAllEnabled(false);
    EXPECT_TRUE(menu->IsAllDisabled());
    menu->GetMenuItem(2)->SetIsEnabled(true);
    EXPECT_FALSE(menu->IsAllDisabled());
    menu->GetMenuItem(2)->SetIsEnabled(false);
    EXPECT_TRUE(menu->IsAllDisabled());
    menu->SetAllEnabled(true);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(menu->GetMenuItem(i)->GetIsEnabled());
    menu->ClearItem();
    // With no entries there is none that is enabled, so an empty menu counts as all disabled.
    EXPECT_TRUE(menu->IsAllDisabled());
}

TEST_F(MenuTest, TheFormManagerGivesOpenMenusTheMouseFirstAndClosesThemOnAnyOtherPress)
{
    CFormMgr& mgr = CFormMgr::I();
    CForm* back = MakeForm("frmBack", 0, 0, 400, 400);
    CForm* front = MakeForm("frmFront", 100, 100, 300, 300);
    // Fills the whole front form, so it lies under the menu as well as beside it. That makes it
    // the witness for which of the two got the mouse.
    auto* under = MakeControl<CCompent>(front, "cmpUnder", 0, 0, 300, 300, true);
    back->Show();
    front->Show();
    CMenu* menu = Menu("mnuRoute");
    // The menu belongs to the back form but opens at a point the front form covers, so a routing
    // by form order alone would give the press to the front form.
    back->PopMenu(menu, 150, 150);

    EXPECT_TRUE(mgr.MouseRun(160, EntryY(menu, 1), kPress));
    EXPECT_EQ(CFormMgr::GetMouseState(), 1);
    EXPECT_EQ(g_seen.downs, std::vector<std::string>{"Team"}) << "the back form's menu before the front form";
    EXPECT_EQ(CCompent::GetMouseCompent(), nullptr) << "the control below the menu got nothing";
    mgr.MouseRun(160, 390, kMove);
    EXPECT_EQ(CCompent::GetMouseCompent(), under) << "beside the menu it does";
    EXPECT_TRUE(menu->GetIsShow());

    // (120, 120) is on the front form and outside the menu. The form takes the press, hence true,
    // and the manager closes the menu fully, so that the back form loses its pop-up too, also for
    // a press that is not a left one.
    EXPECT_TRUE(mgr.MouseRun(120, 120, kRightPress));
    EXPECT_FALSE(menu->GetIsShow()) << "a press no menu takes closes them";
    EXPECT_EQ(back->GetPopMenu(), nullptr);

    back->PopMenu(menu, 150, 150);
    // (600, 600) lies outside both forms, so the manager returns false and leaves the event to the
    // world.
    EXPECT_FALSE(mgr.MouseRun(600, 600, kMove));
    EXPECT_TRUE(menu->GetIsShow()) << "a move over the world closes nothing";
    EXPECT_FALSE(mgr.MouseRun(600, 600, 0x08));
    EXPECT_EQ(CFormMgr::GetMouseState(), 0) << "the world keeps the mouse";
    EXPECT_FALSE(menu->GetIsShow()) << "any press over the world closes every menu";
    EXPECT_EQ(menu->GetParent(), nullptr);

    back->PopMenu(menu, 150, 150);
    menu->MouseRun(160, EntryY(menu, 0), kMove);
    // Taken while "Trade" is selected. The move after Close points at "Chat", so the count would
    // rise if the menu still got the mouse.
    const int changes = g_seen.selectChanges;
    back->Close();
    mgr.MouseRun(160, EntryY(menu, 2), kMove);
    EXPECT_EQ(g_seen.selectChanges, changes) << "a hidden form's menu takes no mouse";
}

TEST_F(MenuTest, RenderDrawsTheFrameThenEachShownEntryOverTheSelectionPicture)
{
    // One tile of the frame's centre covers the whole menu.
    Texture("texture/test/frame.tga", 128, 128, 0xffe0e0e0);
    CForm* form = MakeForm("frmDraw", 0, 0, 400, 400);
    form->Show();
    CMenu* menu = Menu("mnuDraw");
    ASSERT_TRUE(menu->GetFrameImage()->LoadImage("texture/test/frame.tga", 128, 128, 0, 0, nullptr, 0, 0));
    menu->GetMenuItem(0)->SetIsEnabled(false);
    form->PopMenu(menu, 100, 100);
    // Selecting the last entry gives the selection picture a place of its own, apart from the
    // frame's corner and from the disabled first entry.
    menu->MouseRun(110, EntryY(menu, 2), kMove);
    ASSERT_STREQ(menu->GetSelectItem()->GetString(), "Chat");

    Frame([&] { menu->Render(); });
    const auto texts = CallsOf(VLDrawKind::Text);
    ASSERT_EQ(texts.size(), 3u);
    const int h = menu->GetMenuItem(0)->GetHeight();
    EXPECT_EQ(texts[0].text, "Trade");
    EXPECT_EQ(texts[0].colour, CMenuItem::kDisabledColor);
    EXPECT_EQ(texts[0].x1, 105);
    EXPECT_EQ(texts[0].y1, 105);
    EXPECT_EQ(texts[2].text, "Chat");
    EXPECT_EQ(texts[2].colour, CMenuItem::kEnabledColor);
    // Each row is one entry height plus the spacing of 2 further down; at a height of 12 the third
    // text starts at 105 + 28 = 133.
    EXPECT_EQ(texts[2].y1, 105 + 2 * (h + 2));

    const auto sprites = CallsOf(VLDrawKind::Sprite);
    ASSERT_EQ(sprites.size(), 2u) << "the frame's centre and the selection picture";
    // The frame comes first in the list, so the selection picture is drawn over it and is not
    // hidden by it.
    EXPECT_EQ(sprites[0].x1, 100);
    EXPECT_EQ(sprites[0].y1, 100);
    EXPECT_EQ(sprites[1].x1, 105);
    EXPECT_EQ(sprites[1].y1, 105 + 2 * (h + 2));
    // One pixel of tolerance, since the width drawn comes from scaling an 8 pixel picture.
    EXPECT_NEAR(sprites[1].x2 - sprites[1].x1, menu->GetMenuItem(2)->GetWidth(), 1);
}

TEST_F(MenuTest, CopiesCloneTheEntriesAndStartHiddenWithNothingSelected)
{
    CForm* form = MakeForm("frmCopy", 0, 0, 400, 400);
    form->Show();
    CMenu* source = Menu("mnuSource");
    source->SetMargin(7, 8, 0, 9);
    source->GetMenuItem(1)->SetIsEnabled(false);
    form->PopMenu(source, 100, 100);
    source->MouseRun(110, EntryY(source, 0), kMove);

    auto* copy = static_cast<CMenu*>(source->Clone());
    EXPECT_NE(copy->GetID(), source->GetID());
    EXPECT_FALSE(copy->GetIsShow());
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetSelectItem(), nullptr);
    ASSERT_EQ(copy->GetItemCount(), 3);
    // The copy has entries of its own, so changing or clearing one menu leaves the other alone.
    EXPECT_NE(copy->GetMenuItem(0), source->GetMenuItem(0));
    EXPECT_STREQ(copy->GetMenuItem(2)->GetString(), "Chat");
    EXPECT_EQ(copy->GetMenuItem(2)->GetID(), 3);
    EXPECT_FALSE(copy->GetMenuItem(1)->GetIsEnabled());
    EXPECT_EQ(copy->evtMouseDown, OnMouseDown);
    // Cloning a popped menu must not put the clone in its place on the form.
    EXPECT_EQ(form->GetPopMenu(), source);

    CMenu* target = Menu("mnuTarget");
    // A fourth entry is added and selected because the source has only three: after CopyFrom the
    // old selection would point past the new entries, so it has to be dropped.
    target->AddItem("Extra");
    form->PopMenu(target, 200, 200);
    target->MouseRun(210, EntryY(target, 3), kMove);
    ASSERT_STREQ(target->GetSelectItem()->GetString(), "Extra");
    // Takes the target off its form, so that copying from a source that is shown can be checked on
    // a menu with nowhere to show.
    target->SetIsShow(false);
    EXPECT_FALSE(target->CopyFrom(form)) << "not from a form";
    ASSERT_TRUE(target->CopyFrom(source));
    EXPECT_EQ(target->GetItemCount(), 3);
    EXPECT_EQ(target->GetSelectItem(), nullptr);
    EXPECT_FALSE(target->GetIsShow()) << "a shown source does not show a menu without a form";
    target->SetPos(0, 0);
    target->Refresh();
    // The source's margins of 7 and 8 came with the copy; the default would give 5 for both.
    EXPECT_EQ(target->GetItemsLeft(), 7);
    EXPECT_EQ(target->GetItemsTop(), 8);
    form->PopMenu(target, 200, 200);
    target->MouseRun(210, EntryY(target, 2), kPress);
    EXPECT_EQ(g_seen.downs, std::vector<std::string>{"Chat"}) << "the callbacks came along";
}

// A menu opened at the mouse near the screen's right or bottom edge (the
// player menu over a character at the bottom of the view) moves left or up
// until it lies whole on the screen, and its last entry takes a press through
// the form manager; a menu that fits stays where it was opened.
TEST_F(MenuTest, AMenuOpenedNearAnEdgeLiesWholeOnTheScreenAndItsLastEntryTakesTheClick)
{
    int width = CGuiRender::I().GetScreenWidth();
    int height = CGuiRender::I().GetScreenHeight();
    // Converts both values in place from screen to UI units, the ones menu and form positions are
    // compared in below.
    CGuiRender::I().ScreenToUI(width, height);
    ASSERT_GT(width, 200);
    ASSERT_GT(height, 200);
    CForm* form = MakeForm("frmEdge", 0, 0, width, height);
    form->Show();
    CMenu* menu = Menu("mnuEdge");
    // The second case is the limit: a menu 100 wide opened at width - 100 ends exactly at the edge
    // and may stay. Opened at width - 30 it would stick out by 70 and has to move left; the fourth
    // case needs only a move up, the last one both.
    const struct {
        int x;
        int y;
        bool moves;
    } kCases[] = {{10, 10, false},           {width - 100, height - 100, false}, {width - 30, 10, true},
                  {10, height - 5, true},   {width - 1, height - 1, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // The same menu is popped again on the same form without being closed, so each case must
        // start from the position given and not from where the last one ended up.
        form->PopMenu(menu, c.x, c.y);
        EXPECT_GE(menu->GetLeft(), 0);
        EXPECT_GE(menu->GetTop(), 0);
        EXPECT_LE(menu->GetX2(), width) << "every entry reads whole";
        EXPECT_LE(menu->GetY2(), height);
        EXPECT_EQ(menu->GetLeft() != c.x || menu->GetTop() != c.y, c.moves);

        g_seen.downs.clear();
        // The press is aimed from the position after the move, not from c.x and c.y, which may lie
        // outside the entries by now.
        CFormMgr::I().MouseRun(menu->GetLeft() + 20, EntryY(menu, 2), kPress);
        EXPECT_EQ(g_seen.downs, std::vector<std::string>{"Chat"}) << "the last entry can be reached";
    }
}

// The player menu opens on the chat box's bar, a frameless form that stays
// behind every window: where a window (the row of window buttons, a bag)
// lies over the place the menu opens, the menu is still drawn in front of it,
// every entry readable, and the window's hints stay off the menu.
TEST_F(MenuTest, AMenuOpenedOnABarIsDrawnInFrontOfTheWindowsOverTheBar)
{
    CFormMgr::I().SetEnabled(true);
    // Window and menu get different plain colours, so that a single pixel of the picture tells
    // which of them is in front.
    Texture("texture/test/window.tga", 8, 8, 0xff204080);
    Texture("texture/test/frame.tga", 128, 128, 0xffe0e0e0);
    CForm* bar = MakeForm("frmBar", 0, 300, 400, 300);
    bar->Show();
    CForm* window = MakeForm("frmOverBar", 50, 350, 300, 200);
    ASSERT_TRUE(window->GetFrameImage()->LoadImage("texture/test/window.tga", 8, 8, 0, 0, nullptr, 0, 0));
    window->SetHint("The window's hint");
    window->Show();
    // The case rests on these two: the bar has no frame picture and stays behind, while the window
    // has one and lies over it.
    ASSERT_TRUE(bar->IsFrameless());
    ASSERT_FALSE(window->IsFrameless());
    CMenu* menu = Menu("mnuOnBar");
    ASSERT_TRUE(menu->GetFrameImage()->LoadImage("texture/test/frame.tga", 128, 128, 0, 0, nullptr, 0, 0));
    // The menu opens at (100, 400), well inside the window, which covers x 50 to 350 and y 350 to
    // 550.
    bar->PopMenu(menu, 100, 400);
    bar->SetActive();

    const testsupport::BmpImage shot = Frame([] { CFormMgr::I().Render(); });
    // Three pixels in from the right edge is beyond the short entry texts, so the pixel shows the
    // menu's ground and no letter.
    EXPECT_EQ(shot.At(menu->GetX2() - 3, EntryY(menu, 2)), 0xe0e0e0u) << "the menu's ground over the window";
    EXPECT_EQ(shot.At(window->GetX2() - 3, window->GetY2() - 3), 0x204080u) << "the window beside the menu";

    // Moves the mouse to the point once, then lets it rest for kHintFrames + 1 frames, as a hint
    // appears only after a wait. The tick goes on by 20 each frame and carries over from one call
    // to the next.
    auto hover = [this](int x, int y) {
        CFormMgr::I().FrameMove(x, y, kMove, m_tick += 20);
        for (int frame = 0; frame <= CFormMgr::kHintFrames; ++frame)
            CFormMgr::I().FrameMove(x, y, 0, m_tick += 20);
        return CFormMgr::I().GetHintObject();
    };
    EXPECT_EQ(hover(window->GetX2() - 3, window->GetY2() - 3), window) << "the window's hint beside the menu";
    EXPECT_EQ(hover(menu->GetX() + 20, EntryY(menu, 1)), nullptr) << "no hint of the window under the menu";
}

// The point a script clicks for an entry: a press there chooses that entry;
// one past the count has none.
TEST_F(MenuTest, AnEntrysCentreTakesThePressForThatEntry)
{
    CMenu* menu = Popped("frmCentre", "mnuCentre", 120, 80);
    int x = 0;
    int y = 0;
    EXPECT_FALSE(menu->GetEntryCentre(3, x, y)) << "past the count";
    // Each pair deduces to the same type, an int and a const char*, which the braced list needs in
    // order to be looped over.
    for (const auto& [index, text] : {std::pair{0, "Trade"}, std::pair{1, "Team"}, std::pair{2, "Chat"}}) {
        ASSERT_TRUE(menu->GetEntryCentre(index, x, y)) << text;
        EXPECT_TRUE(menu->InRect(x, y)) << text;
        g_seen.downs.clear();
        // Sent through the form manager and not straight to the menu, so the point is proven for
        // the path a real click takes.
        CFormMgr::I().MouseRun(x, y, kPress);
        EXPECT_EQ(g_seen.downs, std::vector<std::string>{text});
    }
}
