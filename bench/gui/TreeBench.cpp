// A tree view's layout and drawing, Refresh plus Render, of a 2,000-node
// tree in which 60 nodes lie under expanded ones (40 first-level nodes, two
// of them open with 10 children each, the other 38 closed over the remaining
// 1,940), against a tree of just those 60 nodes. Goal: within 1.5x, since
// the work follows the expanded and visible rows. Both trees draw without
// prefix pictures, so that they draw the same: the big tree's 38 closed
// nodes would show prefixes the small tree's leaves do not have. Each
// benchmark first checks, on a recorded frame, that it drew the 60 captions.
#include "engine/VLRender.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CTreeNodeObj.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using Vexlor::g_Render;

namespace {

constexpr int kFirstLevel = 40;
constexpr int kOpen = 2;
constexpr int kOpenChildren = 10;
constexpr int kVisible = kFirstLevel + kOpen * kOpenChildren;
constexpr int kAllNodes = 2000;

GUI::CTreeNode* AddCaption(GUI::CTreeView* tree, GUI::CTreeNodeObj* parent, int n)
{
    auto* item = new GUI::CItem(("Node " + std::to_string(n)).c_str(), 0xffffffff);
    item->SetHeight(16);
    auto* node = new GUI::CTreeNode(tree, item);
    parent->AddNode(node);
    return node;
}

// The tree's rows reach 60 x 21 pixels down, so it is made high enough to show them all.
GUI::CTreeView* Build(int nodes)
{
    static GUI::CForm* form = new GUI::CForm("frmTreeBench");
    auto* tree = new GUI::CTreeView(*form);
    tree->SetSize(300, kVisible * 21 + 10);
    // No prefixes: see above.
    tree->GetAddImage()->UnLoadImage();
    tree->GetSubImage()->UnLoadImage();
    tree->Init();
    int made = 0;
    std::vector<GUI::CTreeNode*> first;
    for (int i = 0; i < kFirstLevel; ++i)
        first.push_back(AddCaption(tree, tree->GetRootNode(), made++));
    for (int i = 0; i < kOpen; ++i)
        for (int c = 0; c < kOpenChildren; ++c)
            AddCaption(tree, first[size_t(i)], made++);
    for (int i = kOpen; made < nodes; i = i + 1 < kFirstLevel ? i + 1 : kOpen)
        AddCaption(tree, first[size_t(i)], made++);
    for (int i = kOpen; i < kFirstLevel; ++i)
        first[size_t(i)]->SetIsExpand(false);
    return tree;
}

bool DrewTheVisibleRows(GUI::CTreeView* tree)
{
    g_Render.GetRecorder().Enable(true);
    g_Render.BeginFrame();
    tree->Refresh();
    tree->Render();
    int texts = 0;
    for (const Vexlor::VLDrawCall& call : g_Render.GetRecorder().GetCalls())
        texts += call.kind == Vexlor::VLDrawKind::Text;
    g_Render.GetRecorder().Enable(false);
    return texts == kVisible;
}

void RunTree(benchmark::State& state, int nodes)
{
    static GUI::CTreeView* trees[2] = {nullptr, nullptr};
    GUI::CTreeView*& tree = trees[nodes == kAllNodes];
    if (!tree)
        tree = Build(nodes);
    if (!DrewTheVisibleRows(tree)) {
        state.SkipWithError("the tree did not draw its 60 visible captions");
        return;
    }
    for (auto _ : state) {
        g_Render.BeginFrame();
        tree->Refresh();
        tree->Render();
        g_Render.Present();
    }
}

void BM_TreeOf2000Nodes(benchmark::State& state) { RunTree(state, kAllNodes); }
BENCHMARK(BM_TreeOf2000Nodes)->Unit(benchmark::kMicrosecond);

void BM_TreeOfItsVisibleNodes(benchmark::State& state) { RunTree(state, kVisible); }
BENCHMARK(BM_TreeOfItsVisibleNodes)->Unit(benchmark::kMicrosecond);

} // namespace
