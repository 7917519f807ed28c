#pragma once
// For the game-layer tests: the item ids a goods grid shows, cell by cell,
// empty cells left out. Header only, so the support library itself keeps to
// no part of the program.
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "tables/CItemRecordSet.h"

#include <vector>

namespace testsupport {

inline std::vector<int> GridItemIDs(const GUI::CGoodsGrid* grid)
{
    std::vector<int> ids;
    for (int i = 0; i < grid->GetMaxNum(); ++i)
        if (auto* item = dynamic_cast<GUI::CItemCommand*>(grid->GetItem(i)))
            ids.push_back(item->GetItemInfo()->lID);
    return ids;
}

} // namespace testsupport
