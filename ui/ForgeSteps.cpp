/*
 * Stateless helpers that act on the equipment manager's bag and the current scene; what must last
 * from showing a window to dismissing it lives in the caller's bagShown.
 */
#include "ui/ForgeSteps.h"

#include "app/CGameApp.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/core/CForm.h"
#include "scene/CGameScene.h"
#include "tables/CItemRecordSet.h"
#include "ui/CEquipMgr.h"
#include "world/CCharacter.h"

namespace GUI::forgesteps {

namespace {

// Far enough left that the bag beside the window ends before the minimap.
constexpr int kFormLeft = 60;
constexpr int kFormTop = 150;

} // namespace

void GiveBack(int cell, int itemId)
{
    CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    // A null or a command of another kind makes the cast null, and the cell is left alone.
    auto* item = bag ? dynamic_cast<CItemCommand*>(bag->GetItem(cell)) : nullptr;
    if (item && item->GetItemInfo() && item->GetItemInfo()->lID == itemId)
        item->SetIsValid(true);
}

void ShowWithBag(CForm& form, bool show, bool& bagShown)
{
    CForm* bag = g_stEquipMgr.GetItemForm();
    if (!show) {
        form.Dismiss();
        if (bag)
            bag->SetIsShow(bagShown);
        return;
    }
    form.SetPos(kFormLeft, kFormTop);
    form.Reset();
    form.Refresh();
    form.Show();
    if (!bag)
        return;
    bag->SetPos(form.GetLeft() + form.GetWidth(), form.GetTop());
    bag->Refresh();
    // Read before Show: afterwards a bag that had been hidden would count as shown, and the
    // dismissal would leave it open.
    bagShown = bag->GetIsShow();
    if (!bagShown)
        bag->Show();
}

bool PlayResult(uint32_t chaId, int effect)
{
    CGameScene* scene = CGameApp::GetCurScene();
    CCharacter* cha = scene ? scene->SearchByID(chaId) : nullptr;
    if (!cha)
        return false;
    cha->SelfEffect(effect, -1, false, -1, 999);
    // So false can also mean that the effect was started, but on another character.
    return cha->IsMainCha();
}

} // namespace GUI::forgesteps
