#pragma once
// What the shop, storage and exchange windows share about their boxes: the
// confirming answer, the record behind a box's button, the price as the
// boxes show it, the cap of an amount that travels in one byte, and the
// stack a bought item joins.
#include "base/TextHelpers.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/core/CForm.h"

#include <algorithm>
#include <string>

namespace GUI {

// The modal result of a box's confirming button.
inline constexpr int kBoxAnswerYes = 2;
// Amounts of the NPC item request are one byte on the wire.
inline constexpr int kMaxTradeAmount = 255;

// The record that CBoxMgr keeps in the form of the box whose button sent.
template <class Box>
Box* BoxOf(CCompent* sender)
{
    CForm* form = sender ? sender->GetForm() : nullptr;
    return form ? static_cast<Box*>(form->GetPointer()) : nullptr;
}

inline int CapTradeAmount(int amount) { return std::clamp(amount, 0, kMaxTradeAmount); }

// The first cell of the grid that holds an item of the record, else -1.
inline int FindRecordCell(const CGoodsGrid& grid, const CItemRecord* record)
{
    for (int i = 0; i < grid.GetMaxNum(); ++i) {
        auto* item = dynamic_cast<CItemCommand*>(grid.GetItem(i));
        if (item && item->GetItemInfo() == record)
            return i;
    }
    return -1;
}

} // namespace GUI
