// The program's own start path with a form holding a tree (a grid node of
// seven coloured cells, "Harbours" with three ports, "Ships" collapsed with
// two ships) and an NPC talk memo with a wrapped caption, two missions with
// icons and two entries. Events pushed into the engine go through the
// program's own routing: two presses on "Harbours" (select, then close), a
// press on the prefix of "Ships" (open), a press on the fifth cell, then the
// mouse over the memo's first entry. The screen is saved to the BMP named by
// the first argument.
//
// Exit codes beyond the shared ones: 5 the tree's nodes are not open, closed
// or selected as the presses should have left them, 7 the memo's entry is
// not highlighted.
#include "GuiTreeProbe.h"
#include "support/ProbeProgram.h"
#include "support/SceneRoad.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/controls/CGraph.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "scene/CGameScene.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

#include <SDL.h>

#include <string>

namespace {

using guitest::ColourFile;
using guitest::EndProbe;
using guitest::PushMouse;
using guitest::ShotPath;
using namespace guitest::tree;

constexpr const char* kEntry = "Trade goods";

GUI::CForm* g_form = nullptr;
GUI::CTreeView* g_tree = nullptr;
GUI::CTreeGridNode* g_grid = nullptr;
GUI::CTreeNode* g_harbours = nullptr;
GUI::CTreeNode* g_ships = nullptr;
GUI::CMemo* g_memo = nullptr;

GUI::CItem* Caption(const char* text)
{
    auto* item = new GUI::CItem(text, 0xffe0e0e0);
    item->SetHeight(16);
    item->SetWidth(120);
    return item;
}

GUI::CTreeNode* AddCaption(GUI::CTreeNodeObj* parent, const char* text)
{
    auto* node = new GUI::CTreeNode(g_tree, Caption(text));
    parent->AddNode(node);
    return node;
}

void MakeTree()
{
    g_tree = new GUI::CTreeView(*g_form);
    g_tree->SetName("treProbe");
    g_tree->SetPos(20, 20);
    g_tree->SetSize(260, 400);
    g_tree->SetSelectColor(0xff2060c0);
    g_tree->GetImage()->LoadImage(ColourFile(kTreeBack).c_str(), 8, 8, 0, 0, 0, 0.0f, 0.0f);
    g_tree->GetScroll()->SetSize(16, 400);
    g_tree->AddToForm();

    g_grid = new GUI::CTreeGridNode(g_tree, Caption("Palette"));
    for (uint32_t colour : kCells) {
        auto* cell = new GUI::CGraph(ColourFile(colour).c_str(), 8, 8, 0, 0, 1);
        cell->GetImage()->SetScale(32, 32);
        g_grid->AddItem(cell);
    }
    g_tree->GetRootNode()->AddNode(g_grid);
    g_harbours = AddCaption(g_tree->GetRootNode(), "Harbours");
    for (const char* port : {"Argent", "Shaitan", "Icicle"})
        AddCaption(g_harbours, port);
    g_ships = AddCaption(g_tree->GetRootNode(), "Ships");
    for (const char* ship : {"Brig", "Sloop"})
        AddCaption(g_ships, ship);
    g_ships->SetIsExpand(false);
}

void MakeMemo()
{
    g_memo = new GUI::CMemo(*g_form);
    g_memo->SetName("memProbe");
    g_memo->SetPos(300, 20);
    g_memo->SetSize(360, 300);
    g_memo->GetScroll()->SetSize(16, 300);
    g_memo->AddToForm();
}

void FillMemo()
{
    g_memo->Clear();
    g_memo->SetPageShowNum(14);
    g_memo->SetCaption("Welcome aboard, captain!_The harbour master has work for a sailor who knows these "
                       "waters well enough to sail them by night.");
    g_memo->SetIsMisRow(true);
    g_memo->SetMisRowNum(2);
    const char* kMissions[] = {"Deliver the letters", "Hunt the sea wolves"};
    for (int k = 0; k < 2; ++k) {
        g_memo->AddMisRowGraph(k, new GUI::CGraph(ColourFile(kCells[k + 3]).c_str(), 8, 8, 0, 0, 1));
        g_memo->AddMisRowContent(k, kMissions[k]);
    }
    g_memo->SetIsItemRow(true);
    g_memo->SetItemRowNum(2);
    g_memo->AddItemRowContent(0, kEntry, "trade");
    g_memo->AddItemRowContent(1, "Farewell", "close");
    g_memo->ProcessCaption();
}

bool BuildForm(GUI::CFormMgr*)
{
    g_form = new GUI::CForm("frmTreeProbe");
    g_form->SetPos(kFormX, kFormY);
    g_form->SetSize(680, 460);
    if (!g_form->GetFrameImage()->LoadImage(ColourFile(kForm).c_str(), 8, 8, 0, 0, nullptr, 0, 0))
        return false;
    MakeTree();
    MakeMemo();
    g_form->Init();
    FillMemo();
    g_form->Refresh();
    return true;
}

// The screen row of the memo's entry.
int EntryY()
{
    for (int i = 0; i < g_memo->GetRowCount(); ++i)
        if (g_memo->GetRow(i) == kEntry)
            return kMemoY + 4 + 20 * (i - g_memo->GetFirstShowRow()) + 8;
    return kMemoY;
}

class TreeScene : public CGameScene {
public:
    TreeScene() : CGameScene(SceneDesc{}) {}
    void FrameMove(uint32_t) override
    {
        switch (++m_frames) {
        case 1: guitest::ShowProbeForm(g_form); break;
        case 2: m_hand.Press(kRowLeft + 10, kHarboursTop + 8); break;
        // Far enough from the first press not to make a double click.
        case 5: m_hand.Press(kRowLeft + 40, kHarboursTop + 8); break;
        case 8: m_hand.Press(kRowLeft - 10, kShipsTop + 8); break;
        case 11: m_hand.Press(kCellX + 16, kCellY + 16); break;
        case 14: m_hand.Move(kMemoX + 60, EntryY()); break;
        case 17: _Look(); break;
        default: m_hand.Release(); break;
        }
    }
    void Render() override {}

private:
    void _Look()
    {
        if (g_harbours->GetIsExpand() || !g_ships->GetIsExpand() ||
            g_tree->GetSelect()->GetSelectItem() != g_grid->GetItemByIndex(kSelectedCell))
            EndProbe(5);
        else if (g_memo->GetSelectItem() != 0)
            EndProbe(7);
        else if (!Vexlor::g_Render.CaptureScreen(ShotPath()))
            EndProbe(6);
        else
            EndProbe(0);
    }
    int m_frames = 0;
    guitest::ProbeHand m_hand;
};

} // namespace

int main(int argc, char** argv)
{
    return guitest::ProbeFormMain(argc, argv, "GixTreeProbe", BuildForm,
                                  [] { apptest::EnterScene(std::make_unique<TreeScene>()); });
}
