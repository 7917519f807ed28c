/*
 * Makes a greyed bag item valid again once its id matches; a missing bag, an empty cell or another
 * item is left alone.
 */
#include "ui/BagCells.h"

#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "tables/CItemRecordSet.h"
#include "ui/CEquipMgr.h"

namespace GUI::bagcells {

void GiveBack(int cell, int itemId)
{
    CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    auto* item = bag ? dynamic_cast<CItemCommand*>(bag->GetItem(cell)) : nullptr;
    if (item && item->GetItemInfo() && item->GetItemInfo()->lID == itemId)
        item->SetIsValid(true);
}

} // namespace GUI::bagcells
