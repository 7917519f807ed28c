// The UI_ script functions for particular controls, items, tree nodes and
// GUI-wide settings: range rules, class tests and their order, who owns the
// items, the hints of grid node pictures, the sample settings script, and a
// script whose list, tree and memo the frame draws.
#include "GuiFixture.h"

#include "base/GameConfig.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CGraphItems.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CItemBar.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CFixList.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CMemoEx.h"
#include "gui/controls/CPage.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CSkillList.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeNodeObj.h"
#include "gui/controls/CTreeView.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CTextParse.h"
#include "scene/GuiScriptFunctions.h"
#include "tables/CChaRecordSet.h"
#include "tables/CMagicSet.h"
#include "tables/CMapSet.h"
#include "tables/CRawDataSet.h"
#include "tables/CSceneObjSet.h"
#include "tables/WordFilter.h"
#include "tulua/TuLua.h"
#include "base/StringSet.h"
#include "ui/CEquipMgr.h"
#include "ui/CHeadSay.h"
#include "ui/social/ChatChannels.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// Every test starts with one fresh form and works as a script does: a creating function hands back
// an int id, and later calls name the object by that id. The tests read the object behind the id
// through Of, because the script functions' answers alone do not show whether a value was taken.
class GuiScriptControlsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_form = UI_CreateForm("frmControls", 0, 400, 300, 20, 20, 1, 0);
    }

    // The cast gives null when the id names an object of another class. Most callers use the
    // result at once, so the id must come from a Make call whose type number builds a T.
    template <typename T>
    T* Of(int id)
    {
        return dynamic_cast<T*>(CGuiData::GetGui(id));
    }
    // The type numbers are those a script passes: in these tests 2 gives a text button, 6 a list,
    // 7 a progress bar, 10 a picture grid, 11 a page, 12 a fixed list, 15 a tree view, 19 a
    // CMemoEx and 25 a skill list. All controls share one size and place, as only their settings
    // matter here.
    int Make(int type, const char* name) { return UI_CreateCompent(m_form, type, name, 200, 120, 10, 10); }

    // The text layout's faces of a test, gone when it ends.
    struct FreshTextParse {
        // The member initialiser copies the global before the body overwrites it. The destructor
        // puts the copy back even when a failed ASSERT leaves the test early, so faces set in one
        // test do not reach the next.
        FreshTextParse() : saved(g_TextParse) { g_TextParse = CTextParse{}; }
        ~FreshTextParse() { g_TextParse = saved; }
        CTextParse saved;
    };

    int m_form = 0;
};

// An answer of 1 means only that the id named a suitable control, not that the value was accepted.
// Each case therefore pairs the refused call with a check of the value that must have survived it.
TEST_F(GuiScriptControlsTest, SettingsOutsideTheirRangeKeepTheOldValueAndStillAnswerOne)
{
    const int button = Make(2, "btnOk");
    const int bar = Make(7, "proLife");
    const int grid = Make(10, "grdFaces");
    const int list = Make(6, "lstNames");
    const int fix = Make(12, "lstFix");
    const int memo = Make(19, "memQuest");
    const int page = Make(11, "pagTabs");
    // The values set here come from the test itself, so a refused call that reset the setting to
    // some default would be told apart from one that left it alone.
    UI_SetButtonModalResult(button, 3);
    UI_SetGridSpace(grid, 4, 4);
    UI_SetGridUnitSize(grid, 30, 30);
    UI_FixListSetMaxNum(fix, 3);
    const struct {
        const char* what;
        // The lambdas capture the ids by reference and run only in the loop below, so the cases
        // act on the controls in table order and a later case sees what the earlier ones left.
        std::function<int()> call;
        std::function<bool()> kept;
    } kCases[] = {
        {"modal result 6", [&] { return UI_SetButtonModalResult(button, 6); },
         [&] { return Of<CTextButton>(button)->GetModalResult() == 3; }},
        {"modal result -1", [&] { return UI_SetButtonModalResult(button, -1); },
         [&] { return Of<CTextButton>(button)->GetModalResult() == 3; }},
        {"progress style 2", [&] { return UI_SetProgressStyle(bar, 2); },
         [&] { return Of<CProgressBar>(bar)->GetStyle() == 0; }},
        {"grid space -1", [&] { return UI_SetGridSpace(grid, -1, 7); },
         [&] { return Of<CGrid>(grid)->GetPitchX() - Of<CGrid>(grid)->GetUnitWidth() == 4; }},
        {"cell size 0", [&] { return UI_SetGridUnitSize(grid, 0, -3); },
         [&] { return Of<CGrid>(grid)->GetUnitWidth() == 30 && Of<CGrid>(grid)->GetUnitHeight() == 30; }},
        {"list row height 0", [&] { return UI_SetListRowHeight(list, 0); },
         [&] { return Of<CList>(list)->GetRowHeight() == 22; }},
        {"fixed list row height -2", [&] { return UI_SetListRowHeight(fix, -2); },
         [&] { return Of<CFixList>(fix)->GetRowHeight() == CFixList::kDefaultRowHeight; }},
        {"fixed list row space -1", [&] { return UI_FixListSetRowSpace(fix, -1); },
         [&] { return Of<CFixList>(fix)->GetRowSpace() == 0; }},
        {"fixed list of 0 rows", [&] { return UI_FixListSetMaxNum(fix, 0); },
         [&] { return Of<CFixList>(fix)->GetMaxNum() == 3; }},
        {"memo row height 0", [&] { return UI_SetMemoRowHeight(memo, 0); },
         [&] { return Of<CMemoEx>(memo)->GetRowHeight() == 14; }},
        {"page button width 0", [&] { return UI_SetPageButton(page, 1, 0, 40); },
         [&] {
             auto* p = Of<CPage>(page);
             // The style reads 1 after the call, yet the size is still 100 x 30: a width of 0 also
             // keeps out the valid height of 40, so width and height are taken together or not at
             // all.
             return p->GetButtonStyle() == 1 && p->GetButtonWidth() == 100 && p->GetButtonHeight() == 30;
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // The call has to come before the check of the kept value, which reads the control's state
        // after the refusal.
        EXPECT_EQ(c.call(), 1);
        EXPECT_TRUE(c.kept());
    }
    // The two spaces are judged separately, unlike a page button's sizes. The call with (-1, 7)
    // kept 4 across and took 7 down. Pitch less cell size leaves just the space, so the result
    // does not depend on the cell size: 37 - 30 = 7.
    EXPECT_EQ(Of<CGrid>(grid)->GetPitchY() - Of<CGrid>(grid)->GetUnitHeight(), 7) << "the other value is taken";
    // 5 is the highest accepted result, as 6 was refused above. This also shows that the button
    // still takes values after refusals.
    EXPECT_EQ(UI_SetButtonModalResult(button, 5), 1);
    EXPECT_EQ(Of<CTextButton>(button)->GetModalResult(), 5);
}

// With three rows the valid indexes are 0 to 2. Row 3 is past the end and row 0 is left alone
// although it exists; both calls still answer 1.
TEST_F(GuiScriptControlsTest, FixListSetTextLeavesRowZeroAndRowsPastTheEnd)
{
    const int fix = Make(12, "lstFix");
    ASSERT_EQ(UI_FixListSetMaxNum(fix, 3), 1);
    auto* list = Of<CFixList>(fix);
    const struct {
        int row;
        const char* text;
        const char* row0;
        const char* row2;
    } kCases[] = {{0, "zero", "", ""}, {3, "past", "", ""}, {2, "two", "", "two"}};
    // The one accepted write, to row 2, stands last in the table, so the refused cases before it
    // can expect both rows to be empty.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(UI_FixListSetText(fix, c.row, c.text), 1);
        EXPECT_STREQ(list->GetText(0), c.row0);
        EXPECT_STREQ(list->GetText(2), c.row2);
    }
}

// One script function serves several classes, trying them in turn. What a wrong class gets depends
// on the function: memo settings answer 1 and do nothing, while list and grid functions answer -1.
// Scripts may rely on either answer, so keep the difference when changing a class test.
TEST_F(GuiScriptControlsTest, ClassTestsFollowTheirOrderAndMemoSettingsPassOtherClasses)
{
    const int list = Make(6, "lstNames");
    const int view = UI_CreateListView(m_form, "lvTable", 200, 120, 0, 0, 2, 1);
    const int skills = Make(25, "lstSkills");
    const int label = Make(0, "labName");
    const int grid = Make(10, "grdFaces");
    const int goods = Make(20, "grdGoods");
    const int tree = Make(15, "trvNodes");

    EXPECT_EQ(UI_SetMemoRowHeight(list, 40), 1) << "a list is no memo: 1 and nothing else";
    EXPECT_EQ(Of<CList>(list)->GetRowHeight(), 22);
    EXPECT_EQ(UI_SetMemoPageShowNum(0, 4), -1) << "but the id must name an object";

    // The row height goes to the list inside the view, not to the view itself. The skill list is
    // handled apart from these, and a label matches no class and gets -1.
    EXPECT_EQ(UI_SetListRowHeight(view, 30), 1) << "a list view's inner list";
    EXPECT_EQ(Of<CListView>(view)->GetList()->GetRowHeight(), 30);
    EXPECT_EQ(UI_SetListRowHeight(skills, 12), 1) << "any value for a skill list";
    EXPECT_EQ(Of<CSkillList>(skills)->GetRowHeight(), 12);
    EXPECT_EQ(UI_SetListRowHeight(label, 30), -1);
    EXPECT_EQ(UI_AddListText(view, "row"), 1);
    EXPECT_EQ(Of<CListView>(view)->GetList()->GetItems()->GetCount(), 1);
    // The load is checked through the picture itself, since an answer of 1 does not prove by
    // itself that anything was set.
    EXPECT_EQ(UI_ListLoadSelectImage(skills, "texture/ui/frame.tga", 4, 4, 0, 0), 1);
    EXPECT_FALSE(Of<CSkillList>(skills)->GetSelectImage()->IsNull());
    EXPECT_EQ(UI_ListLoadSelectImage(label, "texture/ui/frame.tga", 4, 4, 0, 0), -1);

    EXPECT_EQ(UI_SetGridSpace(goods, 0, 9), 1);
    EXPECT_EQ(UI_SetGridContent(goods, 0, 4), 1) << "a refused size still answers 1";
    EXPECT_EQ(UI_SetGridContent(grid, 2, 2), -1) << "goods grids only";
    EXPECT_EQ(UI_GridLoadSelectImage(goods, "texture/ui/frame.tga", 4, 4, 0, 0), -1) << "picture grids only";
    EXPECT_EQ(UI_SetGridUnitSize(grid, 20, 24), 1);
    EXPECT_EQ(Of<CGrid>(grid)->GetSelectImage()->GetWidth(), 20) << "the selection picture takes the cell size";
    EXPECT_EQ(Of<CGrid>(grid)->GetSelectImage()->GetHeight(), 24);

    // The handle must be showing beforehand, or the check after the call would pass even if the
    // call did nothing.
    ASSERT_TRUE(Of<CGrid>(grid)->GetSizeHandle()->GetIsShow());
    EXPECT_EQ(UI_SetGridIsDragSize(grid, 1), 1);
    EXPECT_FALSE(Of<CGrid>(grid)->GetSizeHandle()->GetIsShow()) << "hidden whatever the switch says";

    // Picture number 2 is refused and number 1 is the sub picture. Its size becomes the 12 x 12 of
    // the last two arguments, not the 4 x 4 cut from the file.
    EXPECT_EQ(UI_TreeLoadImage(tree, 2, "texture/ui/frame.tga", 4, 4, 0, 0, 12, 12), -1);
    EXPECT_EQ(UI_TreeLoadImage(tree, 1, "texture/ui/frame.tga", 4, 4, 0, 0, 12, 12), 1);
    EXPECT_EQ(Of<CTreeView>(tree)->GetSubImage()->GetWidth(), 12);
    EXPECT_EQ(UI_LoadCheckFixListCheck(Make(12, "lstPlain"), "texture/ui/check.tga", 16, 16, 16, 0,
                                       "texture/ui/check.tga", 16, 16, 0, 0),
              -1)
        << "check marks only on a check list";
}

// Both 0.5 and the upper end 1.0 are taken as given. A fill outside the range does not refuse the
// row: the bar is added with the default fill, so 1.5 and -0.1 each still make a row.
TEST_F(GuiScriptControlsTest, ListBarTextTakesOnlyAFillFromZeroToOne)
{
    const int list = Make(6, "lstMembers");
    const struct {
        float fill;
        float expected;
    } kCases[] = {{1.5f, CItemBar::kDefaultFill}, {-0.1f, CItemBar::kDefaultFill}, {0.5f, 0.5f}, {1.0f, 1.0f}};
    auto* items = Of<CList>(list)->GetItems();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fill);
        EXPECT_EQ(UI_AddListBarText(list, "Ann", c.fill), 1);
        // Each pass appends one row, so the new one is at count - 1, and its first cell must be
        // the bar item.
        auto* bar = dynamic_cast<CItemBar*>(items->GetItem(items->GetCount() - 1)->GetBegin());
        ASSERT_NE(bar, nullptr);
        EXPECT_STREQ(bar->GetString(), "Ann");
        EXPECT_FLOAT_EQ(bar->GetScale(), c.expected);
    }
}

// Items go to the node that shows them; their number names nothing after.
TEST_F(GuiScriptControlsTest, NodesTakeTheirItemsAndFollowTheParentRules)
{
    const int tree = Make(15, "trvNodes");
    auto* view = Of<CTreeView>(tree);
    // The colour is passed as a signed int, and opaque black does not fit its positive range,
    // hence the cast.
    const int first = UI_CreateTextItem("Harbour", static_cast<int>(0xFF000000));
    EXPECT_EQ(UI_CreateTextItem("Reef", 0), first + 1) << "numbered in order";

    // A successful call moves the item into the node and uses up its number, which is why the same
    // number fails a few lines below. For a single node, parent 0 stands for the tree's hidden
    // root, not for node 0.
    const int root = UI_CreateSingleNode(tree, first, 0);
    ASSERT_GE(root, 0);
    CTreeNodeObj* node = CTreeNodeObj::GetNode(root);
    EXPECT_EQ(node->GetParent(), view->GetRootNode()) << "parent 0 is the root";
    EXPECT_STREQ(node->GetCaption(), "Harbour");
    EXPECT_EQ(UI_CreateSingleNode(tree, first, 0), -1) << "the node took the item";

    const int child = UI_CreateSingleNode(tree, first + 1, root);
    ASSERT_GE(child, 0);
    EXPECT_EQ(CTreeNodeObj::GetNode(child)->GetParent(), node);

    // This item goes through two failing calls, one with an unknown parent and one on a label. A
    // failure must not use the item up, because the grid node below is built from the same number.
    const int lost = UI_CreateTextItem("Lost", 0);
    EXPECT_EQ(UI_CreateSingleNode(tree, lost, 999999), -1) << "no such parent: nothing built";
    EXPECT_NE(ReadLog("gui").find("no tree node 999999"), std::string::npos);
    EXPECT_EQ(UI_CreateSingleNode(Make(0, "labNoTree"), lost, 0), -1);
    EXPECT_EQ(UI_CreateSingleNode(tree, 999999, 0), -1);
    EXPECT_EQ(UI_CreateSingleNode(tree, -1, 0), -1);

    // The arguments after the item are 4 columns, cells of 24 x 20 and the parent. Grid nodes need
    // a parent below 0 to hang under the root; 0 means something else to them, as the next test
    // shows.
    const int gridNode = UI_CreateGridNode(tree, lost, 4, 24, 20, -1);
    ASSERT_GE(gridNode, 0);
    auto* grid = dynamic_cast<CTreeGridNode*>(CTreeNodeObj::GetNode(gridNode));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetParent(), view->GetRootNode()) << "a parent below 0 is the root";
    EXPECT_FALSE(grid->GetIsExpand());
    EXPECT_EQ(grid->GetColNum(), 4);
    EXPECT_EQ(grid->GetUnitWidth(), 24);
    EXPECT_EQ(grid->GetUnitHeight(), 20);

    const int picture = UI_CreateGraphItem("texture/ui/frame.tga", 4, 4, 0, 0, 1);
    // The refusal comes first on purpose: the picture must still be free for the grid node on the
    // next line, and only that success takes it.
    EXPECT_EQ(UI_GridNodeAddItem(child, picture), -1) << "a single node holds no cells";
    EXPECT_EQ(UI_GridNodeAddItem(gridNode, picture), 1);
    EXPECT_EQ(grid->GetItemCount(), 1);
    EXPECT_EQ(UI_GridNodeAddItem(gridNode, picture), -1) << "the node took the item";
    EXPECT_EQ(UI_GridNodeAddItem(-3, UI_CreateTextItem("x", 0)), -1);

    // A node hangs in its parent's tree whichever tree the script named, so
    // that tree forgets it when it goes.
    const int other = Make(15, "trvOther");
    // The script names the second tree, but the parent lives in the first. The parent decides, so
    // the node reports the first tree as its own.
    const int stranger = UI_CreateSingleNode(other, UI_CreateTextItem("Stranger", 0), root);
    ASSERT_GE(stranger, 0);
    EXPECT_EQ(CTreeNodeObj::GetNode(stranger)->GetTree(), view);
    // Selecting the stranger before its parent is deleted leaves the view pointing at a node about
    // to go. Deleting the parent takes its children too, so the view must drop the selection or it
    // would keep a dangling pointer.
    view->SetSelectNode(CTreeNodeObj::GetNode(stranger));
    ASSERT_TRUE(view->GetRootNode()->DelNode(node));
    EXPECT_EQ(CTreeNodeObj::GetNode(stranger), nullptr);
    EXPECT_EQ(view->GetSelectNode(), nullptr) << "the tree that held the node forgot it";
}

// The node table is process-wide, so node 0 is the first node this process
// ever made (the root of the first tree the GUI start built, or of this
// test's first tree): checked in a fresh process.
TEST_F(GuiScriptControlsTest, GridNodeParentZeroIsNodeZeroNotTheRoot)
{
    // The threadsafe style starts the test binary anew for the child process, so its node table
    // begins empty. A plain fork would inherit the nodes that earlier tests had made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 2 when there is no node 0, 1 when the parent is wrong and 0 when it is
    // right. The grid node is asked for in the second tree, so a parent of 0 read as that tree's
    // root would give 1. The empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            (void)Make(15, "trvFirst");
            if (!CTreeNodeObj::GetNode(0))
                std::_Exit(2);
            const int second = Make(15, "trvSecond");
            const int id = UI_CreateGridNode(second, UI_CreateTextItem("Palms", 0), 3, 32, 32, 0);
            CTreeNodeObj* node = CTreeNodeObj::GetNode(id);
            std::_Exit(node && node->GetParent() == CTreeNodeObj::GetNode(0) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Adds the four record tables from which picture hints are made, plus a tree to hang grid nodes
// in. The tables must stay loaded while a test adds pictures.
class GridNodeHintTest : public GuiScriptControlsTest {
protected:
    void SetUp() override
    {
        GuiScriptControlsTest::SetUp();
        // The switch is global to the process, so its old value is saved before the change and put
        // back in TearDown. It has to be off before the loads below.
        m_savedBinary = g_bBinaryTable;
        g_bBinaryTable = false;
        const std::string tables = testsupport::SampleTables();
        m_chas = std::make_unique<CChaRecordSet>(0, 1200, 128);
        m_maps = std::make_unique<CMapSet>(0, 100);
        m_effects = std::make_unique<CMagicSet>(0, 4000);
        m_objects = std::make_unique<CSceneObjSet>(0, 1000);
        // A failed ASSERT here ends the set-up and skips the test body, but TearDown still runs.
        // That is harmless, as the sets are held by smart pointers that may be empty.
        ASSERT_TRUE(m_chas->LoadRawDataInfo((tables + "Characterinfo").c_str(), false));
        ASSERT_TRUE(m_maps->LoadRawDataInfo((tables + "mapinfo").c_str(), false));
        ASSERT_TRUE(m_effects->LoadRawDataInfo((tables + "sceneffectinfo").c_str(), false));
        ASSERT_TRUE(m_objects->LoadRawDataInfo((tables + "sceneobjinfo").c_str(), false));
        m_tree = Make(15, "trvEditor");
    }
    void TearDown() override
    {
        // The base part goes down first, while the tables still exist. The sets are then released
        // in the reverse order of their creation.
        GuiScriptControlsTest::TearDown();
        m_objects.reset();
        m_effects.reset();
        m_maps.reset();
        m_chas.reset();
        g_bBinaryTable = m_savedBinary;
    }

    // The hint a tagged picture gets in a grid node of that caption.
    std::string HintIn(int gridNode, int tag)
    {
        const int item = UI_CreateGraphItemTex(0, 0, 4, 4, 1.0f, 1.0f, -1, tag);
        // This must be EXPECT, since ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_EQ(UI_GridNodeAddItem(gridNode, item), 1);
        auto* node = dynamic_cast<CTreeGridNode*>(CTreeNodeObj::GetNode(gridNode));
        // The picture just added is the node's last one. If it is of another class, the returned
        // words make the failed comparison explain itself instead of looking like an empty hint.
        auto* picture = dynamic_cast<CHintGraph*>(node->GetItemByIndex(node->GetItemCount() - 1));
        return picture ? picture->GetHint() : "not a hint picture";
    }
    // The default parent is -1, the root; 0 would hang the node under node 0 of the process.
    int GridNode(const char* caption, int parent = -1)
    {
        return UI_CreateGridNode(m_tree, UI_CreateTextItem(caption, 0), 3, 32, 32, parent);
    }

    bool m_savedBinary = false;
    std::unique_ptr<CChaRecordSet> m_chas;
    std::unique_ptr<CMapSet> m_maps;
    std::unique_ptr<CMagicSet> m_effects;
    std::unique_ptr<CSceneObjSet> m_objects;
    int m_tree = 0;
};

// A grid node's caption picks the table and the picture's tag picks the record in it. Characters,
// effects and scene objects show the number and a name, maps and areas a name alone. An unknown
// record or caption gives an empty hint, not an error.
TEST_F(GridNodeHintTest, PicturesNameTheRecordTheirCaptionKindAndTagPoint)
{
    const std::string objects = Text(540);
    // Scene objects are recognised by the caption of the parent node, so the grid node itself may
    // have any name, here "Palms". The last case has a parent with another caption and gets no
    // hint.
    const int objectGroup = UI_CreateSingleNode(m_tree, UI_CreateTextItem(objects.c_str(), 0), 0);
    const struct {
        const char* kind;
        int node;
        int tag;
        const char* hint;
    } kCases[] = {
        {"characters", GridNode(Text(528)), 1, "1.Deckhand"},
        {"maps", GridNode(Text(532)), 1, "harbor"},
        {"areas", GridNode(Text(530)), 2, "Not in battle region"},
        {"effects", GridNode(Text(529)), 2, "2.fire.par"},
        {"scene objects", GridNode("Palms", objectGroup), 1, "1.tree01.lgo"},
        {"missing character", GridNode(Text(528)), 77, ""},
        {"missing map", GridNode(Text(532)), 99, ""},
        {"other caption", GridNode("Cursors"), 1, ""},
        {"other caption under a single node", GridNode("Cursors", UI_CreateSingleNode(m_tree, UI_CreateTextItem("Mix", 0), 0)), 1, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.kind);
        ASSERT_GE(c.node, 0);
        EXPECT_EQ(HintIn(c.node, c.tag), c.hint);
    }
}

TEST_F(GridNodeHintTest, CaptionsCompareWithTheMessageTableWithoutCase)
{
    // A message table of another language pack, in Latin letters.
    testsupport::WriteFile("strings.txt", "[528]\t\"Characters\"\n[540]\t\"Objects\"\n");
    // The table must be replaced before the nodes get their pictures. "CHARACTERS" then has to
    // match "Characters" of entry 528, and "objects" on the parent has to match "Objects" of entry
    // 540.
    g_StringSet.LoadTxt("strings.txt");
    EXPECT_EQ(HintIn(GridNode("CHARACTERS"), 103), "103.Forest Wolf");
    const int objects = UI_CreateSingleNode(m_tree, UI_CreateTextItem("objects", 0), 0);
    EXPECT_EQ(HintIn(GridNode("Palms", objects), 3), "3.lamp01.lgo");
}

TEST_F(GuiScriptControlsTest, GuiWideSettingsReachTheirOwners)
{
    // Face numbers end at 49, and a picture needs at least one frame, so 50, -1 and a frame count
    // of 0 are all refused.
    EXPECT_EQ(UI_LoadHeadSayFaceImage(50, 2, 24, 24, "texture/ui/frame.tga", 4, 4, 0, 0), -1);
    EXPECT_EQ(UI_LoadHeadSayFaceImage(-1, 2, 24, 24, "texture/ui/frame.tga", 4, 4, 0, 0), -1);
    EXPECT_EQ(UI_LoadHeadSayFaceImage(3, 0, 24, 24, "texture/ui/frame.tga", 4, 4, 0, 0), -1);
    EXPECT_EQ(UI_LoadHeadSayFaceImage(3, 2, 24, 24, "texture/ui/frame.tga", 2, 4, 0, 0), 1);
    CGuiPic* face = CHeadSay::GetFaceImage(3);
    EXPECT_EQ(face->GetMax(), 2);
    EXPECT_EQ(face->GetWidth(1), 24);
    // Each frame is 2 wide in the file, so frame 1 starts at x = 2, while the drawn size is the
    // separate 24 x 24.
    EXPECT_EQ(face->GetImage(1)->nX, 2) << "frames side by side";
    EXPECT_EQ(UI_LoadHeadSayShopImage(3, 8, 20, "texture/ui/frame.tga", 4, 4, 0, 0), -1);
    EXPECT_EQ(UI_LoadHeadSayShopImage(2, 8, 20, "texture/ui/frame.tga", 4, 4, 0, 0), 1);
    EXPECT_EQ(CHeadSay::GetShopImage(2)->GetHeight(), 20);
    // Layout 1 puts the fill to the right of the first piece and layout 0 puts it below. With 2 x
    // 2 pieces that gives (2, 0) and then (0, 2).
    for (int layout : {1, 0}) {
        SCOPED_TRACE(layout);
        EXPECT_EQ(UI_LoadHeadSayLifeImage(40, 4, "texture/ui/frame.tga", 2, 2, 0, 0, layout), 1);
        const stGuiFrame* fill = CHeadSay::GetLifeImage()->GetImage(1);
        EXPECT_EQ(fill->nX, layout == 1 ? 2 : 0);
        EXPECT_EQ(fill->nY, layout == 1 ? 0 : 2);
    }
    EXPECT_EQ(UI_SetHeadSayBkgColor(0x40000000), 1);
    EXPECT_EQ(CHeadSay::GetBkgColor(), 0x40000000u);

    EXPECT_EQ(UI_LoadChargeImage(10, "texture/ui/frame.tga", 3, 1, 1, 0, 0), -1);
    EXPECT_EQ(UI_LoadChargeImage(9, "texture/ui/frame.tga", 3, 1, 1, 0, 0), 1);
    EXPECT_EQ(CEquipMgr::GetChargeImage(9)->GetMax(), 3);
    EXPECT_EQ(UI_LoadSkillActiveImage("texture/ui/frame.tga", 4, 1, 1, 0, 0), 1);
    EXPECT_EQ(CEquipMgr::GetSkillActiveImage()->GetMax(), 4);

    // Eight different colours show any swapped argument. The arguments do not follow the order of
    // the channel bits: the first colours 0x8, the second 0x2 and the last 0x4.
    EXPECT_EQ(UI_SetChatColor(1, 2, 3, 4, 5, 6, 7, 8), 1);
    const struct {
        int bit;
        uint32_t color;
    } kChannels[] = {{0x8, 1}, {0x2, 2}, {0x20, 3}, {0x40, 4}, {0x100, 5}, {0x80, 6}, {0x10, 7}, {0x4, 8}};
    for (const auto& c : kChannels)
        EXPECT_EQ(GetChannelColor(c.bit), c.color) << c.bit;
    EXPECT_EQ(GetChannelColor(0x1), kDefaultChannelColor) << "no argument colours channel 0x1";

    EXPECT_EQ(UI_AddFilterTextToNameTable(""), 0);
    EXPECT_EQ(UI_AddFilterTextToDialogTable(""), 0);
    EXPECT_EQ(UI_AddFilterTextToNameTable("Qzx"), 1);
    // False means the name holds a filtered word, even in the middle of other letters. Names are
    // only refused, whereas dialog text is rewritten in place, one star for each letter of the
    // word.
    EXPECT_FALSE(CheckFilterText(kNameFilterList, "aQzxb"));
    EXPECT_EQ(UI_AddFilterTextToDialogTable("Wvk"), 1);
    std::string line = "a Wvk b";
    EXPECT_TRUE(FilterText(kDialogFilterList, line));
    EXPECT_EQ(line, "a *** b");
}

TEST_F(GuiScriptControlsTest, TextFacesKeepTheFirstPictureOfANumberAndFontsCountFromZero)
{
    const FreshTextParse parse;
    constexpr int kFace = 87;
    EXPECT_EQ(UI_SetTextParse(kFace, "texture/ui/frame.tga", 4, 4, 0, 0, 2), 1);
    CGraph* face = g_TextParse.GetFace(kFace);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetImage()->GetMax(), 2);
    // The second load answers 1 but the number keeps its first picture. The pointer comparison
    // below shows that the face was not replaced.
    EXPECT_EQ(UI_SetTextParse(kFace, "texture/ui/frame.tga", 4, 4, 0, 0, 5), 1);
    EXPECT_EQ(g_TextParse.GetFace(kFace), face);

    CGuiFont::I().Reset();
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(UI_CreateFont("font", 0, 12, 12), index);
}

// The sample settings script, as the script layer loads it at start-up, and
// the head display's pictures of the GUI scripts.
TEST_F(GuiScriptControlsTest, SampleFaceScriptLoadsEveryPictureWithoutAnError)
{
    // A face number keeps its first picture, so one left over from another test would satisfy the
    // check of face 9 even if the script had set nothing.
    const FreshTextParse parse;
    std::filesystem::copy(std::filesystem::path(GIX_SOURCE_DIR) / "gamedata/scripts/lua", "scripts/lua",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The error file is named before the scripts load, so that the later check for an empty file
    // covers both of them.
    TLU_SetErrorFile("lua_err.txt");
    ASSERT_TRUE(TLU_LoadScript("scripts/lua/scene/face.tlu"));
    ASSERT_TRUE(TLU_LoadScript("scripts/lua/forms/headsay.tlu")) << "the head display's pictures";
    EXPECT_EQ(testsupport::ReadFile("lua_err.txt"), "");
    for (int n = 0; n < CHeadSay::kFaceCount; ++n)
        EXPECT_FALSE(CHeadSay::GetFaceImage(n)->IsNull()) << "face " << n;
    for (int n = 0; n < CHeadSay::kShopImageCount; ++n)
        EXPECT_FALSE(CHeadSay::GetShopImage(n)->IsNull()) << "booth piece " << n;
    EXPECT_EQ(CHeadSay::GetLifeImage()->GetImage(1)->nX, 32);
    EXPECT_NE(g_TextParse.GetFace(9), nullptr);
    EXPECT_NE(GetChannelColor(0x8), kDefaultChannelColor);
    EXPECT_FALSE(CheckFilterText(kNameFilterList, "MyGMName"));
}

TEST_F(GuiScriptControlsTest, AScriptFillsAListATreeAndAMemoThatTheFrameDraws)
{
    // Lua gets the colours as plain decimals: 4278255360 is 0xFF00FF00, the row colour looked for
    // below, and 4278190080 is opaque black. The form stands at (0, 0), so positions in the script
    // are also screen positions.
    testsupport::WriteFile("fill.tlu", R"(
local form = UI_CreateForm("frmFilled", 0, 600, 400, 0, 0, 1, 0)
local list = UI_CreateCompent(form, 6, "lstCrew", 200, 120, 10, 10)
UI_SetListFontColor(list, 4278255360, 4294901760)
UI_AddListText(list, "Bosun")
UI_AddListText(list, "Gunner")
UI_AddListBarText(list, "Cook", 0.5)
local tree = UI_CreateCompent(form, 15, "trvWorld", 250, 300, 250, 10)
local sea = UI_CreateSingleNode(tree, UI_CreateTextItem("Seas", 4278190080), 0)
UI_CreateSingleNode(tree, UI_CreateTextItem("Reef", 4278190080), sea)
local palms = UI_CreateGridNode(tree, UI_CreateTextItem("Palms", 4278190080), 2, 32, 32, -1)
for i = 1, 3 do
    UI_GridNodeAddItem(palms, UI_CreateGraphItem("texture/ui/frame.tga", 4, 4, 0, 0, 1))
end
local memo = UI_CreateCompent(form, 18, "memLog", 200, 200, 10, 150)
UI_SetMemoMaxNumPerRow(memo, 30)
UI_SetMemoRowHeight(memo, 18)
-- A memo starts empty, so its text comes once the form has started.
function FillMemo() return UI_SetCaption(memo, "Fair winds today") end
function FilledForm() return form end
function PalmNode() return palms end
)");
    TLU_SetErrorFile("lua_err.txt");
    ASSERT_TRUE(TLU_LoadScript("fill.tlu"));
    EXPECT_EQ(testsupport::ReadFile("lua_err.txt"), "");
    // Calls a script function without arguments and reads its one int result. The value is copied
    // out before the record is freed; a call that gives no record yields -1.
    const auto result = [](const char* function) {
        void* record = TLU_CallScriptFunction(function, "int", "");
        const int value = record ? *static_cast<int*>(record) : -1;
        TLU_DllFree(record);
        return value;
    };
    auto* form = dynamic_cast<CForm*>(CGuiData::GetGui(result("FilledForm")));
    ASSERT_NE(form, nullptr);
    auto* palms = dynamic_cast<CTreeGridNode*>(CTreeNodeObj::GetNode(result("PalmNode")));
    ASSERT_NE(palms, nullptr);
    EXPECT_EQ(palms->GetItemCount(), 3);
    // Grid nodes start folded, so without this the three cells would not be drawn.
    palms->SetIsExpand(true);
    // As the form manager and the windows do once the scripts have run.
    CGuiData::AllAddToForm();
    // The order matters: controls join their form, the form starts, and only then is the memo
    // filled, because starting empties it. The caption is processed and the form refreshed before
    // the frame is drawn.
    form->Init();
    EXPECT_EQ(result("FillMemo"), 1);
    dynamic_cast<CMemo*>(form->Find("memLog"))->ProcessCaption();
    form->Refresh();
    Frame([&] { form->Render(); });

    // Looks for a text whose left edge is at or past left and before right; colour 0 accepts any
    // colour. The list at x 10, 200 wide, gives 10 to 210, and the tree at 250, 250 wide, gives
    // 250 to 500.
    const auto drawn = [&](const char* text, int left, int right, uint32_t colour) {
        for (const auto& call : CallsOf(VLDrawKind::Text))
            if (call.text == text && call.x1 >= left && call.x1 < right && (colour == 0 || call.colour == colour))
                return true;
        return false;
    };
    EXPECT_TRUE(drawn("Gunner", 10, 210, 0xFF00FF00)) << "a list row in the script's colour";
    EXPECT_TRUE(drawn("Cook", 10, 210, 0));
    EXPECT_TRUE(drawn("Seas", 250, 500, 0)) << "a tree node";
    EXPECT_TRUE(drawn("Reef", 250, 500, 0)) << "its child";
    EXPECT_TRUE(drawn("Palms", 250, 500, 0)) << "the grid node's caption";
    EXPECT_TRUE(drawn("Fair winds today", 10, 210, 0)) << "the memo";
    int cells = 0;
    for (const auto& call : CallsOf(VLDrawKind::Sprite))
        cells += call.text == "texture/editor/frame01.tga" && call.x1 >= 250;
    EXPECT_EQ(cells, 3) << "one frame per cell of the grid node";
}

} // namespace

// A script may copy onto one list view many times: each copy takes the
// source's title pictures into the view's own, and the form the GUI's start
// fills holds as many controls after a hundred copies as after one.
TEST_F(GuiScriptControlsTest, CopiesOntoAListViewReuseItsTitlePictures)
{
    for (const int style : {int(CListView::styleImage), int(CListView::styleWindows)}) {
        SCOPED_TRACE(style);
        std::vector<CForm*> forms;
        // The two forms differ only in the number of copies, so any control that a copy left
        // behind would make the second form larger. The style and the count in the name keep the
        // forms apart.
        for (const int copies : {1, 100}) {
            const std::string name = "frmCopies" + std::to_string(style) + "x" + std::to_string(copies);
            const int form = UI_CreateForm(name.c_str(), 0, 400, 300, 20, 20, 1, 0);
            ASSERT_GT(form, 0);
            const int source = UI_CreateListView(form, "lvSource", 200, 120, 0, 0, 2, style);
            const int target = UI_CreateListView(form, "lvTarget", 200, 120, 0, 0, 2, style);
            // Only the source gets the width 77, so finding it on the target shows that the copy
            // carried the title picture's settings over.
            Of<CListView>(source)->GetTitleImage(0)->SetSize(77, 16);
            for (int i = 0; i < copies; ++i)
                ASSERT_EQ(UI_CopyCompent(target, source), 1);
            EXPECT_EQ(Of<CListView>(target)->GetTitleImage(0)->GetWidth(), 77);
            forms.push_back(Of<CForm>(form));
        }
        // Controls are attached to their forms here, after all copying, so the counts are compared
        // only once any leftovers would have been added too.
        CGuiData::AllAddToForm();
        EXPECT_EQ(forms[1]->GetAllCompents().size(), forms[0]->GetAllCompents().size());
    }
}
