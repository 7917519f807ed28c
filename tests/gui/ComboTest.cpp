// The combo box: its list opening and closing by presses, keys and focus,
// and a chosen row copied into its edit.
#include "GuiFixture.h"

#include "gui/controls/CCombo.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CScroll.h"

#include <string>
#include <vector>

using namespace GUI;

namespace {

// A left press within the double-click time of the one before, as the
// engine reports it.
constexpr uint32_t kDoubleClick = 0x100 | 0x08;

// The callbacks are free functions without access to the fixture, so they write to this shared
// list, which SetUp empties for each test.
std::vector<std::string> g_events;

// Notes the text and the list's state at the moment of the call, which lets a test check what the
// combo had already done before calling back.
void OnSelect(CGuiData* pSender)
{
    auto* combo = static_cast<CCombo*>(pSender);
    g_events.push_back(std::string("select ") + combo->GetText() + (combo->GetList()->GetIsShow() ? " open" : " closed"));
}
void OnDown(CGuiData*, int, int, uint32_t) { g_events.push_back("down"); }

class ComboTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        g_events.clear();
        m_form = MakeForm("frmCombo", 100, 100, 400, 300);
    }
    // A combo 120 x 28 at (10, 10) of the form; its list is 100 high and
    // opens below the 20-pixel edit, from y 130 on.
    CCombo* MakeCombo(int style, bool withRows = true)
    {
        auto* combo = MakeControl<CCombo>(m_form, "cboTest", 10, 10, 120, 28, false);
        combo->SetStyle(style);
        // The width 0 is only a placeholder: after the layout the list is as wide as the combo,
        // 120.
        combo->GetList()->SetSize(0, 100);
        combo->GetList()->GetScroll()->SetSize(16, 100);
        if (withRows)
            for (const char* text : {"North", "South", "East"})
                combo->GetList()->Add(text);
        // The callbacks are set before Init and Refresh because the first row is already reported
        // while the combo is being set up.
        combo->evtSelectChange = OnSelect;
        combo->evtMouseDown = OnDown;
        combo->Init();
        combo->Refresh();
        return combo;
    }

    CForm* m_form = nullptr;
};

} // namespace

TEST_F(ComboTest, InitLaysOutThePartsAndShowsTheFirstRowOnce)
{
    CCombo* combo = MakeCombo(CCombo::styleDown);
    EXPECT_EQ(g_events, std::vector<std::string>{"select North closed"});
    // The edit keeps 4 pixels free on each side: 120 - 2 * 4 = 112 wide and 28 - 2 * 4 = 20 high.
    EXPECT_EQ(combo->GetEdit()->GetLeft(), 4);
    EXPECT_EQ(combo->GetEdit()->GetWidth(), 112);
    EXPECT_EQ(combo->GetEdit()->GetHeight(), 20);
    EXPECT_EQ(combo->GetList()->GetWidth(), 120);
    EXPECT_EQ(combo->GetList()->GetY(), 130) << "below the edit, 4 pixels above the combo's bottom";
    EXPECT_FALSE(combo->GetList()->GetIsShow());
    EXPECT_FALSE(combo->GetIsKeyFocus());

    CCombo* up = MakeCombo(CCombo::styleUp, false);
    // Opening upwards, the list ends at the combo's top, 110, and so starts its own height of 100
    // above it.
    EXPECT_EQ(up->GetList()->GetY(), 110 - 100);
}

TEST_F(ComboTest, PressesOnTheComboOpenAndCloseTheList)
{
    CCombo* combo = MakeCombo(CCombo::styleDown);
    g_events.clear();
    // The point lies inside the combo, which starts at (110, 110), and above the list's top at
    // 130, so the open list does not get the second press.
    EXPECT_TRUE(combo->MouseRun(120, 115, kPress));
    EXPECT_TRUE(combo->GetList()->GetIsShow());
    EXPECT_EQ(g_events, std::vector<std::string>{"down"});
    EXPECT_TRUE(combo->MouseRun(120, 115, kPress));
    EXPECT_FALSE(combo->GetList()->GetIsShow());
    EXPECT_TRUE(combo->MouseRun(120, 115, kMove));
    EXPECT_FALSE(combo->GetList()->GetIsShow()) << "a move changes nothing";
    // Two clicks on the arrow within the double-click time: the second
    // press comes as a double click, and closes the list the first opened.
    EXPECT_TRUE(combo->MouseRun(120, 115, kPress));
    EXPECT_TRUE(combo->GetList()->GetIsShow());
    EXPECT_TRUE(combo->MouseRun(120, 115, kRelease));
    EXPECT_TRUE(combo->MouseRun(120, 115, kDoubleClick));
    EXPECT_FALSE(combo->GetList()->GetIsShow()) << "the second click closes the list";
    // A disabled combo leaves the press unhandled and its list closed.
    combo->SetIsEnabled(false);
    EXPECT_FALSE(combo->MouseRun(120, 115, kPress));
    EXPECT_FALSE(combo->GetList()->GetIsShow());
}

TEST_F(ComboTest, ChoosingARowClosesTheListAndShowsItsTextBeforeTheCallback)
{
    CCombo* combo = MakeCombo(CCombo::styleDown);
    combo->MouseRun(120, 115, kPress);
    g_events.clear();
    // Rows are 22 high, so 135 + 44 + 10 = 189 falls into the third row, index 2.
    EXPECT_TRUE(combo->MouseRun(150, 135 + 2 * 22 + 10, kPress));
    EXPECT_EQ(combo->GetList()->GetItems()->GetSelect()->GetIndex(), 2);
    EXPECT_STREQ(combo->GetText(), "East");
    // "closed" in the note shows that the list was already hidden and the edit already filled when
    // the callback ran.
    EXPECT_EQ(g_events, std::vector<std::string>{"select East closed"});
}

TEST_F(ComboTest, APressElsewhereOrLosingTheFocusClosesTheListAndKeepsTheSelection)
{
    CCombo* combo = MakeCombo(CCombo::styleDown);
    combo->MouseRun(120, 115, kPress);
    g_events.clear();
    // The press lies outside both combo and list: it closes the list, yet is reported as not
    // handled.
    EXPECT_FALSE(combo->MouseRun(400, 400, kPress));
    EXPECT_FALSE(combo->GetList()->GetIsShow());
    // Row 0 is still the selection made at setup, and closing this way sends no select event.
    EXPECT_EQ(combo->GetList()->GetItems()->GetSelect()->GetIndex(), 0);
    EXPECT_TRUE(g_events.empty());

    combo->MouseRun(120, 115, kPress);
    combo->OnLost();
    EXPECT_FALSE(combo->GetList()->GetIsShow());
}

TEST_F(ComboTest, EnterEscAndSpaceToggleTheList)
{
    CCombo* combo = MakeCombo(CCombo::styleDown);
    // The order of the rows matters, since each key meets the list as the key before left it:
    // Enter opens it, Esc (27) closes it, space opens it, "a" is not handled and leaves it open,
    // and space closes it again.
    const struct {
        char c;
        bool handled, open;
    } kKeys[] = {{'\r', true, true}, {27, true, false}, {' ', true, true}, {'a', false, true}, {' ', true, false}};
    for (const auto& k : kKeys) {
        SCOPED_TRACE(int(k.c));
        EXPECT_EQ(combo->OnListChar(k.c), k.handled);
        EXPECT_EQ(combo->GetList()->GetIsShow(), k.open);
    }
    // A hidden combo does not handle even a key that would otherwise open the list.
    combo->SetIsShow(false);
    EXPECT_FALSE(combo->OnListChar('\r'));
}

TEST_F(ComboTest, ACopyHasItsOwnPartsBoundToIt)
{
    CCombo* combo = MakeCombo(CCombo::styleDown);
    auto* copy = static_cast<CCombo*>(combo->Clone());
    EXPECT_NE(copy->GetList(), combo->GetList());
    EXPECT_EQ(copy->GetList()->GetParent(), copy);
    EXPECT_EQ(copy->GetEdit()->GetParent(), copy);
    EXPECT_EQ(copy->GetStyle(), CCombo::styleDown);
    copy->GetList()->Add("West");
    g_events.clear();
    // "West" is row 0, so the copied list started without the original's three rows. The select
    // event has to reach the copy, whose text is noted, while the original keeps "North".
    copy->GetList()->GetItems()->Select(0);
    EXPECT_EQ(g_events, std::vector<std::string>{"select West closed"});
    EXPECT_STREQ(combo->GetText(), "North");
}
