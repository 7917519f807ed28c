// The UI_ functions that make list items and tree nodes.
//
// The items the scripts make wait in one process-wide list, numbered from 0
// in the order they were made, until the program ends or a tree node takes
// one. A node owns what it shows and deletes it with itself, so taking an
// item moves it out of the list: its number then names no item, and nothing
// is ever deleted by both, nor looked up after the tree deleted it.
#include "scene/GuiScriptFunctions.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "gui/controls/CGraph.h"
#include "gui/controls/CGraphItems.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeNodeObj.h"
#include "gui/controls/CTreeView.h"
#include "scene/GuiScriptArgs.h"
#include "tables/CChaRecordSet.h"
#include "tables/CMagicSet.h"
#include "tables/CMapSet.h"
#include "tables/CSceneObjSet.h"
#include "tables/GameRules.h"

#include <cstdio>
#include <memory>
#include <strings.h>
#include <utility>
#include <vector>

using namespace GUI;
using namespace guiscript;

namespace {

// Captions of the grid nodes whose picture items name records.
constexpr int kChaNodeText = 528;
constexpr int kEffectNodeText = 529;
constexpr int kAreaNodeText = 530;
constexpr int kMapNodeText = 532;
constexpr int kSceneObjNodeText = 540;

std::vector<std::unique_ptr<CItemObj>>& ScriptItems()
{
    static std::vector<std::unique_ptr<CItemObj>> items;
    return items;
}

int AddScriptItem(std::unique_ptr<CItemObj> item)
{
    ScriptItems().push_back(std::move(item));
    return static_cast<int>(ScriptItems().size()) - 1;
}

// Null for a number outside the list and for an item a node has taken.
CItemObj* FindScriptItem(int id)
{
    if (id < 0 || static_cast<size_t>(id) >= ScriptItems().size())
        return nullptr;
    return ScriptItems()[static_cast<size_t>(id)].get();
}

// The item leaves the list for its new owner.
CItemObj* TakeScriptItem(int id) { return ScriptItems()[static_cast<size_t>(id)].release(); }

// A new node joins its parent's tree, whichever tree the script named, so
// that the tree which holds it is the one that forgets it when it goes. A
// parent that does not exist gives no node: nothing would own it.
template <typename Node, typename Setup>
int AddNode(CTreeView& tree, int itemId, CTreeNodeObj* parent, int parentId, Setup setup)
{
    if (!parent) {
        LG("gui", "%s: no tree node %d to hang a new node under; none built\n", tree.GetName().c_str(), parentId);
        return kFail;
    }
    auto node = std::make_unique<Node>(parent->GetTree(), TakeScriptItem(itemId));
    setup(*node);
    const int id = node->GetID();
    (void)parent->AddNode(node.release());
    return id;
}

bool IsCaption(const char* caption, int textId) { return ::strcasecmp(caption, Text(textId)) == 0; }

// "%d.%s" of a record; false for none.
bool NumberedName(const CRawDataInfo* record, int id, std::string& hint)
{
    if (!record)
        return false;
    char text[CRawDataInfo::kNameSize + 16];
    std::snprintf(text, sizeof(text), "%d.%s", id, record->szDataName);
    hint = text;
    return true;
}

// The hint of a picture item whose tag numbers a record of the kind the grid
// node's caption names; false when there is none.
bool RecordHint(CTreeGridNode& node, int tag, std::string& hint)
{
    const char* caption = node.GetCaption();
    if (IsCaption(caption, kChaNodeText))
        return NumberedName(GetChaRecordInfo(tag), tag, hint);
    if (IsCaption(caption, kMapNodeText)) {
        const CMapInfo* map = GetMapInfo(tag);
        if (map)
            hint = map->szDataName;
        return map != nullptr;
    }
    if (IsCaption(caption, kAreaNodeText)) {
        hint = GetAreaAttrName(tag);
        return true;
    }
    if (IsCaption(caption, kEffectNodeText))
        return NumberedName(GetMagicInfo(tag), tag, hint);
    auto* parent = dynamic_cast<CTreeNode*>(node.GetParent());
    if (parent && IsCaption(parent->GetCaption(), kSceneObjNodeText))
        return NumberedName(GetSceneObjInfo(tag), tag, hint);
    return false;
}

} // namespace

int UI_CreateTextItem(const char* text, int color)
{
    return AddScriptItem(std::make_unique<CItem>(text, static_cast<uint32_t>(color)));
}

int UI_CreateGraphItem(const char* file, int w, int h, int x, int y, int frames)
{
    return AddScriptItem(std::make_unique<CGraph>(file, w, h, x, y, frames));
}

int UI_CreateGraphItemTex(int x, int y, int w, int h, float scaleX, float scaleY, int texture, int tag)
{
    auto item = std::make_unique<CHintGraph>(1);
    stGuiFrame* frame = item->GetImage()->GetImage(0);
    frame->nX = x;
    frame->nY = y;
    frame->nWidth = w;
    frame->nHeight = h;
    frame->fScaleX = scaleX;
    frame->fScaleY = scaleY;
    frame->nTexture = texture;
    item->nTag = tag;
    return AddScriptItem(std::move(item));
}

int UI_CreateNoteGraphItem(const char* file, int w, int h, int x, int y, int frames, const char* text, int textX,
                           int textY)
{
    auto item = std::make_unique<CNoteGraph>(frames);
    (void)item->GetImage()->LoadAllImage(file, w, h, x, y);
    item->GetImage()->SetScale(w, h);
    item->SetString(text);
    item->SetTextX(textX);
    item->SetTextY(textY);
    return AddScriptItem(std::move(item));
}

int UI_CreateSingleNode(int treeId, int itemId, int parentId)
{
    auto* tree = Get<CTreeView>(treeId);
    if (!tree || !FindScriptItem(itemId))
        return kFail;
    CTreeNodeObj* parent = parentId > 0 ? CTreeNodeObj::GetNode(parentId) : tree->GetRootNode();
    return AddNode<CTreeNode>(*tree, itemId, parent, parentId, [](CTreeNode&) {});
}

int UI_CreateGridNode(int treeId, int itemId, int columns, int cellW, int cellH, int parentId)
{
    auto* tree = Get<CTreeView>(treeId);
    if (!tree || !FindScriptItem(itemId))
        return kFail;
    CTreeNodeObj* parent = parentId < 0 ? tree->GetRootNode() : CTreeNodeObj::GetNode(parentId);
    return AddNode<CTreeGridNode>(*tree, itemId, parent, parentId, [&](CTreeGridNode& node) {
        node.SetIsExpand(false);
        node.SetColNum(columns);
        node.SetUnitSize(cellW, cellH);
    });
}

int UI_GridNodeAddItem(int nodeId, int itemId)
{
    auto* node = dynamic_cast<CTreeGridNode*>(CTreeNodeObj::GetNode(nodeId));
    CItemObj* item = FindScriptItem(itemId);
    if (!node || !item)
        return kFail;
    if (node->AddItem(item))
        (void)TakeScriptItem(itemId); // the node owns it now
    if (auto* picture = dynamic_cast<CHintGraph*>(item)) {
        std::string hint;
        if (RecordHint(*node, picture->nTag, hint))
            picture->SetHint(hint.c_str());
    }
    return kOk;
}
