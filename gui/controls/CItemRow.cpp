/*
 * Stores a row's item pointers and deletes them on replacement or with the row. Cells start with
 * the shared empty item, and a null is stored as that item too, so code that walks the cells needs
 * no null check.
 */
#include "gui/controls/CItemRow.h"

#include "gui/controls/CItemObj.h"

#include <cstddef>

namespace GUI {

CItemObj* CItemRow::GetEmptyItem()
{
    static CItemObj s_empty;
    return &s_empty;
}

CItemRow::CItemRow(int nColumns) : m_Items(static_cast<std::size_t>(nColumns > 0 ? nColumns : 1), GetEmptyItem()) {}

CItemRow::~CItemRow()
{
    for (CItemObj* item : m_Items)
        if (item != GetEmptyItem())
            delete item;
}

void CItemRow::SetIndex(int column, CItemObj* pItem)
{
    if (column < 0 || column >= GetCount()) {
        // The row took the item over; with no cell to keep it, it goes.
        if (pItem != GetEmptyItem())
            delete pItem;
        return;
    }
    CItemObj*& cell = m_Items[static_cast<std::size_t>(column)];
    // Storing the same item again must not delete it, or the cell would keep a dangling pointer.
    if (cell != GetEmptyItem() && cell != pItem)
        delete cell;
    cell = pItem ? pItem : GetEmptyItem();
}

CItemObj* CItemRow::GetIndex(int column) const
{
    if (column < 0 || column >= GetCount())
        return nullptr;
    return m_Items[static_cast<std::size_t>(column)];
}

void CItemRow::SetColor(uint32_t color)
{
    for (CItemObj* item : m_Items)
        item->SetColor(color);
}

} // namespace GUI
