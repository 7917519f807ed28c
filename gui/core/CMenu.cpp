/*
 * Lays out, draws and runs the mouse for pop-up menus, and keeps the list through which they are
 * found, closed or cut off from a dying form. Refresh turns position, margins and entry heights
 * into the rectangle and the entries' origin. Render, MouseRun and GetEntryCentre walk the shown
 * entries from that origin with the same step, height plus spacing, so Refresh must follow a
 * change of entries, margins or position.
 */
#include "gui/core/CMenu.h"

#include "engine/VLInput.h"
#include "gui/core/CForm.h"

#include <algorithm>

namespace GUI {
namespace {


// Every menu alive, in the order they were made. The list is never
// destroyed: at exit the form manager's own destruction deletes the forms,
// and each form that goes asks the menus for its parent, after the statics
// of this file would already be gone.
std::vector<CMenu*>& Menus()
{
    static auto* s_menus = new std::vector<CMenu*>;
    return *s_menus;
}

} // namespace

CMenu::CMenu() : m_FrameImage(this), m_SelectImage(nullptr, 1)
{
    m_bShow = false;
    Menus().push_back(this);
}

CMenu::CMenu(const CMenu& rhs) : CGuiData(rhs), m_FrameImage(this), m_SelectImage(nullptr, 1)
{
    // Set directly, not through SetParent: no form has this new copy as its pop-up, so there is
    // none to tell.
    m_pParent = nullptr;
    m_bShow = false;
    _CopyOwn(rhs);
    Menus().push_back(this);
}

CMenu::~CMenu()
{
    std::vector<CMenu*>& menus = Menus();
    menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
}

bool CMenu::CopyFrom(const CGuiData* pSrc)
{
    if (!CGuiData::CopyFrom(pSrc))
        return false;
    _CopyOwn(static_cast<const CMenu&>(*pSrc));
    // The source's show flag holds only with a form to show on.
    SetIsShow(m_bShow);
    return true;
}

void CMenu::_CopyOwn(const CMenu& src)
{
    // Copy leaves the frame's owner alone, so the frame still follows this menu; the copied piece
    // positions last until the next Refresh.
    m_FrameImage.Copy(src.m_FrameImage);
    m_SelectImage.Copy(src.m_SelectImage);
    m_nSpacing = src.m_nSpacing;
    m_nMarginLeft = src.m_nMarginLeft;
    m_nMarginTop = src.m_nMarginTop;
    m_nMarginBottom = src.m_nMarginBottom;
    evtSelectChange = src.evtSelectChange;
    evtMouseDown = src.evtMouseDown;
    // The selection pointed into the entries that go.
    m_pSelect = nullptr;
    m_Items.clear();
    for (const auto& item : src.m_Items)
        m_Items.push_back(std::make_unique<CMenuItem>(*item));
}

void CMenu::Refresh()
{
    m_nX1 = m_nLeft;
    m_nY1 = m_nTop;
    m_nX2 = m_nX1 + m_nWidth;
    m_nItemsLeft = m_nX1 + m_nMarginLeft;
    m_nItemsTop = m_nY1 + m_nMarginTop;
    // With top 100, margins of 5, spacing 2 and three entries 12 high, y runs from 105 to 147 and
    // the menu ends at 152, 52 high. The spacing is added after the last entry too.
    int y = m_nItemsTop;
    for (const auto& item : m_Items)
        if (!item->GetIsHide())
            y += item->GetHeight() + m_nSpacing;
    m_nY2 = y + m_nMarginBottom;
    m_nHeight = m_nY2 - m_nY1;
    m_FrameImage.Refresh();
}

void CMenu::Render()
{
    m_FrameImage.Render();
    int y = m_nItemsTop;
    for (const auto& item : m_Items) {
        if (item->GetIsHide())
            continue;
        if (item.get() == m_pSelect)
            m_SelectImage.Render(m_nItemsLeft, y);
        item->Render(m_nItemsLeft, y);
        y += item->GetHeight() + m_nSpacing;
    }
}

bool CMenu::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    if (!InRect(x, y)) {
        // Only the flag goes, unlike in SetIsShow(false), so CloseAll no longer counts this menu.
        if (dwKey & Vexlor::VL_MOUSE_LDOWN)
            m_bShow = false;
        return false;
    }
    int top = m_nItemsTop;
    for (const auto& item : m_Items) {
        if (item->GetIsHide())
            continue;
        const int bottom = top + item->GetHeight();
        // Both ends count: an entry 12 high at 105 takes 105 to 117 and, with spacing 2, the next
        // starts at 119. A point at 118 hits neither and the old selection stays.
        if (y >= top && y <= bottom) {
            // Selecting first lets evtMouseDown find the pressed entry with GetSelectItem. The
            // entry is used again after evtSelectChange, so that callback must not remove entries.
            _Select(item.get());
            if ((dwKey & Vexlor::VL_MOUSE_LDOWN) && item->GetIsEnabled() && evtMouseDown)
                evtMouseDown(this, x, y, dwKey);
            break;
        }
        top = bottom + m_nSpacing;
    }
    return true;
}

void CMenu::_Select(CMenuItem* pItem)
{
    if (pItem == m_pSelect)
        return;
    m_pSelect = pItem;
    m_SelectImage.SetScale(pItem->GetWidth(), pItem->GetHeight());
    if (evtSelectChange)
        evtSelectChange(this);
}

void CMenu::SetParent(CGuiData* pParent)
{
    // The form may have popped another menu since; that one stays.
    if (auto* form = dynamic_cast<CForm*>(m_pParent); form && form != pParent && form->GetPopMenu() == this)
        form->PopMenu(nullptr);
    // Written last, so the given parent stands whatever the old form's PopMenu did to this field.
    m_pParent = pParent;
}

void CMenu::SetMargin(int left, int top, int, int bottom)
{
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginBottom = bottom;
}

void CMenu::SetIsShow(bool v)
{
    if (v && dynamic_cast<CForm*>(m_pParent)) {
        m_bShow = true;
        return;
    }
    m_bShow = false;
    SetParent(nullptr);
}

CMenuItem* CMenu::AddItem(const char* text)
{
    // The menu owns the entry; the returned pointer lasts until ClearItem, CopyFrom or the menu's
    // end, and adding more entries does not move it.
    const int id = m_Items.empty() ? 1 : m_Items.back()->GetID() + 1;
    m_Items.push_back(std::make_unique<CMenuItem>(text, id));
    return m_Items.back().get();
}

void CMenu::ClearItem()
{
    m_pSelect = nullptr;
    m_Items.clear();
}

CMenuItem* CMenu::GetMenuItem(int index)
{
    // A negative index turns into a huge size_t and so gives null as well.
    return static_cast<size_t>(index) < m_Items.size() ? m_Items[static_cast<size_t>(index)].get() : nullptr;
}

bool CMenu::GetEntryCentre(int index, int& x, int& y)
{
    CMenuItem* entry = GetMenuItem(index);
    if (!entry || entry->GetIsHide())
        return false;
    int top = m_nItemsTop;
    for (const auto& item : m_Items) {
        if (item.get() == entry)
            break;
        if (!item->GetIsHide())
            top += item->GetHeight() + m_nSpacing;
    }
    x = (m_nX1 + m_nX2) / 2;
    // For the third of three shown entries 12 high, from 105 with spacing 2, top is 133 and y is
    // 139.
    y = top + entry->GetHeight() / 2;
    return true;
}

void CMenu::SetAllEnabled(bool v)
{
    for (const auto& item : m_Items)
        item->SetIsEnabled(v);
}

bool CMenu::IsAllDisabled() const
{
    // Also true for a menu with no entries or only hidden ones.
    return std::none_of(m_Items.begin(), m_Items.end(),
                        [](const auto& item) { return !item->GetIsHide() && item->GetIsEnabled(); });
}

CMenu* CMenu::FindMenu(const char* name)
{
    if (!name)
        return nullptr;
    for (CMenu* menu : Menus())
        if (menu->GetName() == name)
            return menu;
    return nullptr;
}

int CMenu::CloseAll()
{
    int closed = 0;
    for (CMenu* menu : Menus())
        if (menu->GetIsShow()) {
            menu->SetIsShow(false);
            ++closed;
        }
    return closed;
}

void CMenu::ForgetParent(CGuiData* pParent)
{
    for (CMenu* menu : Menus())
        if (menu->m_pParent == pParent) {
            // The fields are cleared directly because SetParent would call into the old form,
            // which may be in the middle of its destruction.
            menu->m_pParent = nullptr;
            menu->m_bShow = false;
        }
}

} // namespace GUI
