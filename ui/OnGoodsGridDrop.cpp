#include "ui/OnGoodsGridDrop.h"

#include "app/CGameApp.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/COneCommand.h"
#include "gui/core/CDrag.h"
#include "scene/CGameScene.h"
#include "ui/CEquipMgr.h"
#include "ui/CForgeMgr.h"
#include "ui/CMakeEquipMgr.h"

namespace GUI {

namespace {

// A slot of the bag window, the forge or the making window dropped on the
// bag grid gives its item back.
void RouteSlot(COneCommand* source, CGoodsGrid* target, int cell)
{
    if (target != g_stEquipMgr.GetGoodsGrid())
        return;
    if (g_stEquipMgr.IsEquipSlot(source)) {
        if (auto* item = dynamic_cast<CItemCommand*>(source->GetCommand()))
            g_stEquipMgr.UnfixItem(item, cell, source->nTag);
        return;
    }
    if (const int slot = g_stForgeMgr.GetSlotIndex(source); slot != CForgeMgr::kNoSlot) {
        g_stForgeMgr.ClearItem(slot);
        return;
    }
    if (g_stMakeEquipMgr.IsScrollSlot(source))
        g_stMakeEquipMgr.ClearScroll();
    else if (const int material = g_stMakeEquipMgr.GetMaterialIndex(source); material >= 0)
        g_stMakeEquipMgr.DragOut(material);
}

} // namespace

void OnGoodsGridDrop(CGoodsGrid* pSender, CCommandObj*, int nIndex, bool& accept)
{
    accept = false;
    if (!CGameScene::GetMainCha() || !CGameApp::GetCurScene() || !pSender)
        return;
    CGuiData* source = CDrag::GetDragObj();
    if (auto* slot = dynamic_cast<COneCommand*>(source))
        RouteSlot(slot, pSender, nIndex);
}

} // namespace GUI
