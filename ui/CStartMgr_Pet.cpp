/*
 * Keeps the record id of the given pet item, or 0 without an item or a record.
 */
#include "ui/CStartMgr.h"

#include "gui/controls/CItemCommand.h"
#include "tables/CItemRecordSet.h"

namespace GUI {

void CStartMgr::RefreshPetInfo(CItemCommand* pet)
{
    const CItemRecord* record = pet ? pet->GetItemInfo() : nullptr;
    s_nPetItemID = record ? record->lID : 0;
}

} // namespace GUI
