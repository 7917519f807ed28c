// Tree views with caption and grid nodes: layout and scrolling, presses on
// captions, prefixes and cells, the selection through deletions, item drags
// and what is drawn.
#include "GuiFixture.h"

#include "gui/controls/CItemObj.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeNodeObj.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CDrag.h"
#include "gui/core/CFormMgr.h"

#include <string>
#include <utility>
#include <vector>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// Checks the tree view by pixel arithmetic. MakeTree() puts a tree at a known screen place and
// hooks its callbacks to g_events, while nodes get BoxItems of fixed size that write their text
// and position to g_drawn when rendered. Tests add nodes, call Refresh() so that positions are
// worked out, then press, scroll or render and compare the logs with computed places. The
// callbacks have no captures, so both logs are globals; SetUp clears them, and a test that
// compares a whole log after an earlier step clears it again itself.
std::vector<std::string> g_events;
std::vector<std::string> g_drawn;

// A caption or cell of a fixed size that notes where it is drawn.
class BoxItem : public CItemObj {
public:
    BoxItem(std::string text, int w, int h) : m_text(std::move(text)), m_w(w), m_h(h) {}
    void Render(int x, int y) override
    {
        g_drawn.push_back(m_text + "@" + std::to_string(x) + "," + std::to_string(y));
    }
    int GetWidth() override { return m_w; }
    int GetHeight() override { return m_h; }
    const char* GetString() override { return m_text.c_str(); }
    void SetString(const char* str) override { m_text = str; }

private:
    std::string m_text;
    int m_w;
    int m_h;
};

void Note(const char* what) { g_events.emplace_back(what); }

class TreeViewTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        g_events.clear();
        g_drawn.clear();
        // The form is off the origin, so a tree at (10, 10) on it stands at (110, 110) on the
        // screen. The tree's GetLeft() stays relative to the form, while its nodes report screen
        // positions.
        m_form = MakeForm("frmTree", 100, 100, 400, 400);
    }

    // A tree 200 x 200 at (110, 110) on the screen with a 16-pixel scroll bar.
    CTreeView* MakeTree()
    {
        auto* tree = MakeControl<CTreeView>(m_form, "treTest", 10, 10, 200, 200, false);
        CScroll* bar = tree->GetScroll();
        bar->SetSize(16, 200);
        for (CTextButton* step : {bar->GetBackButton(), bar->GetForwardButton()})
            step->SetSize(16, 16);
        tree->evtSelectNode = [](CGuiData*) { Note("select node"); };
        tree->evtLostNode = [](CGuiData*) { Note("lost node"); };
        tree->evtSelectItem = [](CGuiData*) { Note("select item"); };
        tree->evtLostItem = [](CGuiData*) { Note("lost item"); };
        tree->evtMouseDown = [](CGuiData*, int, int, uint32_t) { Note("down"); };
        tree->evtMouseEvent = [](CGuiData*, int, int, uint32_t) { Note("event"); };
        tree->Init();
        return tree;
    }
    static CTreeNode* AddCaption(CTreeView* tree, CTreeNodeObj* parent, const char* text)
    {
        // A caption is 60 x 16; with the row space of 5 such a row takes 21 pixels, the step used
        // in the sums of the tests.
        auto* node = new CTreeNode(tree, new BoxItem(text, 60, 16));
        parent->AddNode(node);
        return node;
    }
    static CTreeGridNode* AddGrid(CTreeView* tree, int items, int columns)
    {
        // The caption is 80 x 16 and the cells are 32 x 32, named cell0, cell1 and so on in the
        // order added. The node goes straight below the root.
        auto* node = new CTreeGridNode(tree, new BoxItem("grid", 80, 16));
        node->SetColNum(columns);
        for (int i = 0; i < items; ++i)
            node->AddItem(new BoxItem("cell" + std::to_string(i), 32, 32));
        tree->GetRootNode()->AddNode(node);
        return node;
    }
    // The pictures of one file drawn in the last frame.
    std::vector<Vexlor::VLDrawCall> Sprites(const char* file) const
    {
        std::vector<Vexlor::VLDrawCall> found;
        for (const auto& call : CallsOf(VLDrawKind::Sprite))
            if (call.text == file)
                found.push_back(call);
        return found;
    }
    // The x of each prefix picture drawn in the last frame.
    std::vector<int> PrefixXs() const
    {
        std::vector<int> xs;
        for (const auto& call : Sprites(CTreeView::kPrefixFile))
            xs.push_back(static_cast<int>(call.x));
        return xs;
    }
    // The select colour's fills of the last frame.
    std::vector<Vexlor::VLDrawCall> Fills() const { return Sprites("texture/ui/frame.tga"); }

    CForm* m_form = nullptr;
};

TEST_F(TreeViewTest, LevelsStepByIndentAndPrefixWithPrefixesInFront)
{
    CTreeView* tree = MakeTree();
    CTreeNode* a = AddCaption(tree, tree->GetRootNode(), "a");
    CTreeNode* b = AddCaption(tree, a, "b");
    CTreeNode* c = AddCaption(tree, b, "c");
    tree->Refresh();
    EXPECT_EQ(tree->GetPrefixWidth(), 16);
    // Each level moves a node in by 20: an indent of 4 and the prefix's 16. A prefix stands 16 to
    // the left of its caption, so a at 130 has it at 114 and b at 150 has it at 134.
    EXPECT_EQ(a->GetLeft(), 110 + 20);
    EXPECT_EQ(b->GetLeft(), 110 + 40);
    EXPECT_EQ(c->GetLeft(), 110 + 60);
    EXPECT_EQ(b->GetTop(), a->GetBottom() + 5) << "rows follow each other with the row space between";
    Frame([&] { tree->Render(); });
    EXPECT_EQ(PrefixXs(), (std::vector<int>{110 + 4, 110 + 24})) << "a leaf shows no prefix";
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"a@130,110", "b@150,131", "c@170,152"}));
}

TEST_F(TreeViewTest, ScrollRangeFollowsTheRowsAndPositionShiftsThem)
{
    CTreeView* tree = MakeTree();
    std::vector<CTreeNode*> nodes;
    for (int i = 0; i < 30; ++i)
        nodes.push_back(AddCaption(tree, tree->GetRootNode(), ("n" + std::to_string(i)).c_str()));
    tree->Refresh();
    // 30 rows of 16 + 5 and 5 for the root make 635. The bar counts in steps of 5 pixels: (635 -
    // 200) / 5 = 87 for the end of the range and 200 / 5 = 40 for a page.
    EXPECT_EQ(tree->GetTotalHeight(), 5 + 30 * 21);
    EXPECT_EQ(tree->GetScroll()->GetRange().GetMax(), 87.0f);
    EXPECT_EQ(tree->GetScroll()->GetPageSize(), 40.0f);
    tree->GetScroll()->GetRange().SetPosition(87.0f);
    // The position is set directly on the range, so the callback is called by hand; the tree then
    // shifts its nodes up by 87 * 5 = 435 pixels.
    tree->GetScroll()->evtChange(tree->GetScroll());
    EXPECT_EQ(nodes[0]->GetTop(), 110 - 435);
    Frame([&] { tree->Render(); });
    for (const auto& drawn : g_drawn) {
        const int y = std::stoi(drawn.substr(drawn.find(',') + 1));
        EXPECT_TRUE(y >= 110 && y + 16 <= 310) << drawn << " lies outside the tree";
    }
    // A row is drawn when it lies wholly inside 110 to 310. n20 would start at 110 - 435 + 20 * 21
    // = 95 and is left out, n21 starts at 116, and n29 ends at 300.
    EXPECT_EQ(g_drawn.size(), 9u) << "rows from n21 (at 116) to n29";
}

// Whatever the rows' heights, the bar's last position shows the last row
// whole: the total counts a row space after the last row and one for the
// root, more than the part of a row space the range drops.
TEST_F(TreeViewTest, TheLastRowComesWhollyIntoViewAtTheEndOfTheRange)
{
    CTreeView* tree = MakeTree();
    for (int height : {13, 16, 17, 19, 23}) {
        SCOPED_TRACE(height);
        tree->GetRootNode()->Clear();
        CTreeNodeObj* last = nullptr;
        for (int i = 0; i < 25; ++i) {
            last = new CTreeNode(tree, new BoxItem("r" + std::to_string(i), 60, height));
            tree->GetRootNode()->AddNode(last);
        }
        tree->Refresh();
        CScroll* bar = tree->GetScroll();
        // Scrolls notch by notch towards the end; the loop needs no body and stops when the bar
        // refuses or the range's maximum is reached.
        while (bar->MouseScroll(-1) && bar->GetRange().GetPosition() < bar->GetRange().GetMax()) {
        }
        EXPECT_EQ(bar->GetRange().GetPosition(), bar->GetRange().GetMax());
        g_drawn.clear();
        Frame([&] { tree->Render(); });
        // The bottom comes out as 300 for each height. With 13 the total is 25 * 18 + 5 = 455, the
        // shift is 455 - 200 = 255, and the last row ends at 110 + 445 - 255 = 300.
        EXPECT_LE(last->GetBottom(), 310);
        ASSERT_FALSE(g_drawn.empty());
        EXPECT_EQ(g_drawn.back().substr(0, 4), "r24@");
    }
}

TEST_F(TreeViewTest, PressSelectsAgainCollapsesAndPrefixTogglesOnly)
{
    CTreeView* tree = MakeTree();
    CTreeNode* a = AddCaption(tree, tree->GetRootNode(), "a");
    CTreeNode* b = AddCaption(tree, a, "b");
    tree->Refresh();

    // (140, 115) lies in a's caption, which covers 130 to 190 across and 110 to 126 down. The item
    // is reported before the node, and the plain press comes last.
    ASSERT_TRUE(tree->MouseRun(140, 115, kPress));
    EXPECT_EQ(g_events, (std::vector<std::string>{"select item", "select node", "down"}));
    EXPECT_EQ(tree->GetSelectNode(), a);
    EXPECT_EQ(tree->GetSelect()->GetSelectItem(), a->GetItem());
    EXPECT_TRUE(a->GetIsExpand());

    g_events.clear();
    tree->MouseRun(140, 115, kPress);
    EXPECT_FALSE(a->GetIsExpand()) << "a second press on the selected caption collapses it";
    EXPECT_EQ(g_events, (std::vector<std::string>{"down"}));
    EXPECT_EQ(tree->GetRootNode()->GetHitNode(b->GetLeft() + 1, b->GetTop() + 1), nullptr)
        << "a collapsed node's children take no hits";

    g_events.clear();
    // x = 120 falls on the prefix, which covers 114 to 130, left of the caption. The press ends
    // with the toggle, so it neither selects nor reaches evtMouseDown.
    tree->MouseRun(110 + 10, 115, kPress);
    EXPECT_TRUE(a->GetIsExpand()) << "the prefix opens it again";
    EXPECT_TRUE(g_events.empty()) << "no selection change and no press callback";
    EXPECT_EQ(b->GetTop(), 131);

    tree->MouseRun(b->GetLeft() + 2, b->GetTop() + 2, kPress);
    EXPECT_EQ(tree->GetSelectNode(), b);
    // The old item is given up and the new one taken before the same happens to the nodes, and the
    // press follows both.
    EXPECT_EQ(g_events, (std::vector<std::string>{"lost item", "select item", "lost node", "select node", "down"}));

    tree->SetIsExpandOnClick(false);
    tree->MouseRun(b->GetLeft() + 2, b->GetTop() + 2, kPress);
    EXPECT_TRUE(b->GetIsExpand());
}

// The rows a player sees are counted from the top one inside the tree: a
// grid node's caption and each row of its cells, then the next nodes, down
// to the last row inside; a node holding others is aimed at on its prefix,
// any other row on itself.
TEST_F(TreeViewTest, ShownRowsAreCountedAsTheyStandAndAimedWhereAPressActsOnThem)
{
    CTreeView* tree = MakeTree();
    CTreeGridNode* grid = AddGrid(tree, 3, 1);
    CTreeNode* a = AddCaption(tree, tree->GetRootNode(), "a");
    CTreeNode* b = AddCaption(tree, a, "b");
    tree->Refresh();
    const auto aimed = [&](int row) {
        int x = -1;
        int y = -1;
        EXPECT_TRUE(tree->GetShownRowCentre(row, x, y)) << "row " << row;
        return std::pair{x, y};
    };
    // With one column, each of the three cells is a row of its own: row 0 is the grid's caption, 1
    // to 3 are the cells, 4 is a, 5 is b, and 6 does not exist.
    for (int cell = 0; cell < 3; ++cell) {
        const auto [x, y] = aimed(1 + cell);
        EXPECT_EQ(tree->GetRootNode()->GetHitItem(x, y), grid->GetItemByIndex(cell)) << "cell " << cell;
    }
    const auto [bx, by] = aimed(5);
    EXPECT_EQ(tree->GetRootNode()->GetHitNode(bx, by), b);
    int x = 0;
    int y = 0;
    EXPECT_FALSE(tree->GetShownRowCentre(6, x, y)) << "past the last row";
    EXPECT_FALSE(tree->GetShownRowCentre(-1, x, y));

    const auto [gx, gy] = aimed(0);
    // Closing the grid removes three rows, so a moves from row 4 to row 1; closing a then hides b
    // and leaves rows 0 and 1.
    tree->MouseRun(gx, gy, kPress);
    EXPECT_FALSE(grid->GetIsExpand()) << "the grid node's prefix closes it";
    const auto [ax, ay] = aimed(1);
    tree->MouseRun(ax, ay, kPress);
    EXPECT_FALSE(a->GetIsExpand()) << "its cells gone, a's prefix is the second row";
    EXPECT_TRUE(g_events.empty()) << "prefixes select nothing";
    EXPECT_FALSE(tree->GetShownRowCentre(2, x, y));

    tree->GetRootNode()->Clear();
    std::vector<CTreeNode*> nodes;
    for (int i = 0; i < 30; ++i)
        nodes.push_back(AddCaption(tree, tree->GetRootNode(), ("n" + std::to_string(i)).c_str()));
    tree->Refresh();
    // With the nodes shifted up by 435 pixels, n21 is row 0 and n29 is row 8, so row 9 fails.
    tree->GetScroll()->GetRange().SetPosition(87.0f);
    tree->GetScroll()->evtChange(tree->GetScroll());
    const auto [nx, ny] = aimed(0);
    EXPECT_EQ(tree->GetRootNode()->GetHitNode(nx, ny), nodes[21]) << "the first row wholly inside after the scroll";
    EXPECT_FALSE(tree->GetShownRowCentre(9, x, y)) << "n29 is the ninth row shown";
}

TEST_F(TreeViewTest, DoubleClickReachesItsCallbackAndPressesOutsideAreNotTaken)
{
    CTreeView* tree = MakeTree();
    AddCaption(tree, tree->GetRootNode(), "a");
    tree->Refresh();
    // 0x100 without kPress goes to evtMouseEvent alone. The count at the end shows that the two
    // refused presses called nothing.
    EXPECT_TRUE(tree->MouseRun(140, 115, 0x100));
    EXPECT_EQ(g_events, (std::vector<std::string>{"event"}));
    EXPECT_FALSE(tree->MouseRun(50, 50, kPress));
    tree->SetIsShow(false);
    EXPECT_FALSE(tree->MouseRun(140, 115, kPress));
    EXPECT_EQ(g_events.size(), 1u);
}

TEST_F(TreeViewTest, DeletedSubtreesLeaveNoSelectionAndNoStaleIds)
{
    CTreeView* tree = MakeTree();
    CTreeNode* a = AddCaption(tree, tree->GetRootNode(), "a");
    CTreeNode* b = AddCaption(tree, a, "b");
    CTreeNode* keep = AddCaption(tree, tree->GetRootNode(), "keep");
    tree->Refresh();
    // The numbers are noted because a and b must not be touched once the subtree is deleted;
    // GetNode() then has to answer null for b's number and still find keep.
    const int bId = b->GetID();
    const int keepId = keep->GetID();
    EXPECT_EQ(CTreeNodeObj::GetNode(bId), b);

    tree->MouseRun(b->GetLeft() + 2, b->GetTop() + 2, kPress);
    ASSERT_EQ(tree->GetSelectNode(), b);
    EXPECT_FALSE(keep->DelNode(a)) << "a is not below keep";
    EXPECT_TRUE(tree->GetRootNode()->DelNode(a));
    EXPECT_EQ(tree->GetSelectNode(), nullptr) << "the selection lay in the deleted subtree";
    EXPECT_EQ(tree->GetSelect()->GetSelectItem(), nullptr);
    EXPECT_EQ(CTreeNodeObj::GetNode(bId), nullptr);
    EXPECT_EQ(CTreeNodeObj::GetNode(keepId), keep);
    EXPECT_EQ(CTreeNodeObj::GetNode(-1), nullptr);
    EXPECT_EQ(tree->GetRootNode()->GetChildCount(), 1);
    tree->Refresh();
    Frame([&] { tree->Render(); });
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"keep@130,110"}));

    tree->MouseRun(140, 115, kPress);
    CTreeNode* other = AddCaption(tree, tree->GetRootNode(), "other");
    EXPECT_TRUE(tree->GetRootNode()->DelNode(other));
    EXPECT_EQ(tree->GetSelectNode(), keep) << "deleting another node keeps the selection";
}

TEST_F(TreeViewTest, FindNodeLooksAtTheNodeAndItsDirectChildrenOnly)
{
    CTreeView* tree = MakeTree();
    CTreeNode* a = AddCaption(tree, tree->GetRootNode(), "a");
    CTreeNode* b = AddCaption(tree, a, "b");
    AddCaption(tree, b, "c");
    // The text may match the node itself or one of its children. From a, the node c is two levels
    // down and not found, and so is b from the root; "B" shows that case counts.
    const struct {
        CTreeNodeObj* from;
        const char* text;
        CTreeNodeObj* found;
    } kCases[] = {{a, "a", a}, {a, "b", b}, {a, "c", nullptr}, {a, "B", nullptr}, {tree->GetRootNode(), "b", nullptr}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.from->FindNode(c.text), c.found);
    }
    EXPECT_EQ(a->GetChild(0), b);
    EXPECT_EQ(a->GetChild(1), nullptr);
}

TEST_F(TreeViewTest, GridNodeSizesFollowItemsColumnsAndCells)
{
    CTreeView* tree = MakeTree();
    // Rows round up: 7 items in 3 columns need 3 rows, which gives 16 + 3 * 32 = 112 in height.
    // The width is columns * 32 even without items, and with one column it is 32 although the
    // caption is 80 wide.
    const struct {
        int items, columns, rows, width, height;
    } kCases[] = {{7, 3, 3, 96, 16 + 96}, {7, 1, 7, 32, 16 + 224}, {0, 3, 0, 96, 16}, {6, 3, 2, 96, 16 + 64}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.items) + " items in " + std::to_string(c.columns));
        CTreeGridNode* grid = AddGrid(tree, c.items, c.columns);
        EXPECT_EQ(grid->GetRowNum(), c.rows);
        EXPECT_EQ(grid->GetWidth(), c.width);
        EXPECT_EQ(grid->GetHeight(), c.height);
        grid->SetIsExpand(false);
        EXPECT_EQ(grid->GetHeight(), 16);
        EXPECT_TRUE(grid->HasChildren()) << "a grid node always shows a prefix";
    }
    CTreeGridNode* grid = AddGrid(tree, 2, 3);
    EXPECT_FALSE(grid->AddItem(grid->GetItemByIndex(1)));
    EXPECT_EQ(grid->GetItemCount(), 2);
    // Zero is refused as a column count and as a unit width, so the node keeps 3 and 32.
    grid->SetColNum(0);
    grid->SetUnitSize(0, 24);
    EXPECT_EQ(grid->GetColNum(), 3);
    EXPECT_EQ(grid->GetUnitWidth(), 32);
    grid->SetUnitSize(48, 24);
    EXPECT_EQ(grid->GetUnitWidth(), 48);
    EXPECT_EQ(grid->GetUnitHeight(), 24);
    for (CGuiPic* frame : {grid->GetUnitImage(), grid->GetSelectImage()}) {
        EXPECT_EQ(frame->GetWidth(), 48);
        EXPECT_EQ(frame->GetHeight(), 24);
    }
}

TEST_F(TreeViewTest, CellPressesSelectDropAndFollowDeletions)
{
    CTreeView* tree = MakeTree();
    CTreeGridNode* grid = AddGrid(tree, 7, 3);
    tree->Refresh();
    // The grid's caption at (130, 110); the cells from (130, 126).
    auto cell = [](int col, int row) { return std::pair{130 + 32 * col + 5, 126 + 32 * row + 5}; };

    // Column 2 of row 1 is index 1 * 3 + 2 = 5, hence cell5 below.
    auto [x, y] = cell(2, 1);
    tree->MouseRun(x, y, kPress);
    EXPECT_EQ(tree->GetSelect()->GetSelectItem(), grid->GetItemByIndex(5));
    EXPECT_EQ(grid->GetX(), 130 + 64);
    EXPECT_EQ(grid->GetY(), 126 + 32);
    Frame([&] { tree->Render(); });
    EXPECT_EQ(g_drawn.back(), "cell5@194,158") << "the selected item is drawn again on top";

    // Without cell1, cell5 drops from index 5 to 4, which is column 1 of row 1, so the highlight
    // must move from x 194 to 162. Six items are left and fill two rows.
    EXPECT_TRUE(grid->DelItem(grid->GetItemByIndex(1)));
    EXPECT_EQ(grid->GetX(), 130 + 32) << "the highlight moved one cell back with its item";
    EXPECT_EQ(grid->GetY(), 126 + 32);
    EXPECT_EQ(grid->GetRowNum(), 2);

    // This presses the same item at its new place. The item is given up but the node stays
    // selected, as no "lost node" is reported.
    std::tie(x, y) = cell(1, 1);
    g_events.clear();
    tree->MouseRun(x, y, kPress);
    EXPECT_EQ(tree->GetSelect()->GetSelectItem(), nullptr) << "the selected cell pressed again drops it";
    EXPECT_EQ(g_events, (std::vector<std::string>{"lost item", "down"}));
    Frame([&] { tree->Render(); });
    EXPECT_TRUE(Fills().empty());
    EXPECT_TRUE(Sprites(CTreeGridNode::kSelectFile).empty()) << "no highlight draws";
    EXPECT_EQ(Sprites(CTreeGridNode::kUnitFile).size(), 6u) << "a frame on every cell";

    std::tie(x, y) = cell(0, 0);
    tree->MouseRun(x, y, kPress);
    CItemObj* selected = tree->GetSelect()->GetSelectItem();
    ASSERT_NE(selected, nullptr);
    // The other grid refuses an item it does not hold, so the selection is still there for Clear()
    // to drop.
    EXPECT_FALSE(AddGrid(tree, 1, 1)->DelItem(selected)) << "an item of another node";
    grid->Clear();
    EXPECT_EQ(tree->GetSelect()->GetSelectItem(), nullptr);
    EXPECT_EQ(grid->GetItemCount(), 0);
}

TEST_F(TreeViewTest, CaptionSelectionDrawsTheSelectColourBehindTheRow)
{
    CTreeView* tree = MakeTree();
    tree->SetSelectColor(0xff102030);
    CTreeNode* a = AddCaption(tree, tree->GetRootNode(), "a");
    CTreeGridNode* grid = AddGrid(tree, 2, 3);
    tree->Refresh();
    // The second press moves the selection from the caption node to the grid, and there is still
    // one fill, so the old row's is gone. The fill starts one pixel outside the caption at the
    // left and top.
    for (CTreeNodeObj* node : {static_cast<CTreeNodeObj*>(a), static_cast<CTreeNodeObj*>(grid)}) {
        tree->MouseRun(node->GetLeft() + 2, node->GetTop() + 2, kPress);
        Frame([&] { tree->Render(); });
        const auto fills = Fills();
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].colour, 0xff102030u);
        EXPECT_EQ(fills[0].y, node->GetTop() - 1.0f);
        EXPECT_EQ(fills[0].x, node->GetLeft() - 1.0f);
    }
}

TEST_F(TreeViewTest, ItemDraggedOntoAFormReachesDragEndAndOutsideAnItemEndsAtOnce)
{
    // A lambda without captures can still use statics, which is how the callback hands back its
    // target and item.
    static CForm* s_target;
    static CItemObj* s_item;
    CTreeView* tree = MakeTree();
    // MakeTree() ran Init() before dragging was switched on, so it is run again after the switch.
    tree->SetIsDrag(true);
    tree->Init();
    tree->evtDragEnd = [](CForm* target, CTreeView*, CTreeNodeObj*, CItemObj* item, int, int, uint32_t) {
        s_target = target;
        s_item = item;
    };
    CTreeGridNode* grid = AddGrid(tree, 3, 3);
    tree->Refresh();
    CForm* target = MakeForm("frmTarget", 600, 100, 100, 100);
    CFormMgr::I().AddForm(target);
    target->Show();
    s_target = nullptr;
    s_item = nullptr;

    HoldLeft(true);
    tree->MouseRun(130 + 32 + 5, 126 + 5, kPress);
    // The grab offset is taken at this move, where the drag starts, not at the press. cell1 begins
    // at (162, 126) and the mouse is now at (172, 136), so the item is drawn 10 pixels to the left
    // of and above the mouse.
    EXPECT_TRUE(tree->MouseRun(130 + 32 + 10, 126 + 10, kMove));
    ASSERT_EQ(CDrag::GetDragObj(), tree);
    EXPECT_EQ(tree->GetDragItem(), grid->GetItemByIndex(1));
    CDrag::SetDragX(480);
    CDrag::SetDragY(0);
    g_drawn.clear();
    tree->DragRender();
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"cell1@" + std::to_string(CDrag::GetX() - 10) + "," +
                                                 std::to_string(CDrag::GetY() - 10)}))
        << "the item keeps its grab offset under the mouse";
    HoldLeft(false);
    tree->GetDrag()->MouseRun(650, 150, kRelease);
    EXPECT_EQ(s_target, target);
    EXPECT_EQ(s_item, grid->GetItemByIndex(1));
    EXPECT_EQ(tree->GetLeft(), 10) << "the tree itself does not move";

    HoldLeft(true);
    // (250, 300) is inside the tree, but the cells end at x 226 and y 158, so there is no item to
    // carry.
    tree->MouseRun(250, 300, kPress);
    tree->MouseRun(250, 290, kMove);
    EXPECT_EQ(CDrag::GetDragObj(), nullptr) << "a drag outside any item ends at once";
    HoldLeft(false);
}

} // namespace
