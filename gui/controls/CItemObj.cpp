/*
 * Keeps one process-wide pointer to the item whose hint shows, without owning it; a dying item
 * resets the pointer if it is the one stored.
 */
#include "gui/controls/CItemObj.h"

namespace GUI {
namespace {

CItemObj* g_pHintItem = nullptr;

} // namespace

CItemObj::~CItemObj()
{
    if (g_pHintItem == this)
        g_pHintItem = nullptr;
}

bool CItemObj::SetHintItem(CItemObj* pItem)
{
    if (!pItem || !pItem->HasHint()) {
        g_pHintItem = nullptr;
        return false;
    }
    g_pHintItem = pItem;
    return true;
}

CItemObj* CItemObj::GetHintItem() { return g_pHintItem; }

void CItemObj::ClearHintItem() { g_pHintItem = nullptr; }

} // namespace GUI
