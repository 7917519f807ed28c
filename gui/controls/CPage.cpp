/*
 * Manages a row of pages of which SetIndex shows one at a time. NewPage fills m_Pages, then Init
 * prepares the pages, lays out their tabs and shows the first; later a click on a tab comes back
 * from the page item into SetIndex. Mouse, hint and command lookups ask the pages in row order and
 * stop at the first that answers, while refresh and alpha reach all of them. Pages have to be
 * added before Init, since the tabs are laid out only there.
 */
#include "gui/controls/CPage.h"

#include "gui/controls/CImage.h"
#include "gui/controls/CPageItem.h"
#include "gui/core/CForm.h"

namespace GUI {

CPage::CPage(CForm& frmOwn) : CCompent(frmOwn), m_Image(this, 1) {}

CPage::CPage(const CPage& rhs)
    : CCompent(rhs), evtSelectPage(rhs.evtSelectPage), m_Image(this, 1), m_nButtonStyle(rhs.m_nButtonStyle),
      m_nButtonWidth(rhs.m_nButtonWidth), m_nButtonHeight(rhs.m_nButtonHeight), m_nButtonOffset(rhs.m_nButtonOffset)
{
    m_Image.Copy(rhs.m_Image);
}

CPageItem* CPage::NewPage()
{
    auto* page = new CPageItem(*m_pForm);
    page->SetParent(this);
    m_Pages.push_back(page);
    page->SetIndex(static_cast<int>(m_Pages.size()) - 1);
    // Kept equal to m_Pages.size(); GetPage and SetIndex check their bounds against this count, so
    // code that changes the vector must update it too.
    m_nPageCount = static_cast<int>(m_Pages.size());
    return page;
}

CPageItem* CPage::GetPage(int index)
{
    return index >= 0 && index < m_nPageCount ? m_Pages[static_cast<size_t>(index)] : nullptr;
}

void CPage::SetPageButton(int style, int width, int height)
{
    m_nButtonStyle = style;
    m_nButtonWidth = width;
    m_nButtonHeight = height;
}

void CPage::Init()
{
    for (CPageItem* page : m_Pages)
        page->Init();
    _RefreshButtons();
    // Shows page 0 without touching m_nIndex, which stays -1 on a new control. A first SetIndex(0)
    // therefore still runs in full and calls evtSelectPage.
    for (CPageItem* page : m_Pages)
        page->SetIsActive(page == m_Pages.front());
}

void CPage::_RefreshButtons()
{
    // Also guards the division by m_nPageCount below.
    if (m_Pages.empty())
        return;
    // In this style only the page sizes are set; tab positions and sizes are left alone.
    if (m_nButtonStyle == btnOwn) {
        for (CPageItem* page : m_Pages)
            page->SetSize(GetWidth(), GetHeight());
        return;
    }
    int width = m_nButtonWidth;
    // Integer division: a 400 wide control with offset 0 and three pages gives tabs of 133, and
    // the last pixel stays uncovered.
    if (m_nButtonStyle == btnShared)
        width = (GetWidth() - 2 * m_nButtonOffset) / m_nPageCount;
    int x = m_nButtonOffset;
    for (CPageItem* page : m_Pages) {
        CImage* tab = page->GetTitle();
        tab->SetSize(width, m_nButtonHeight);
        tab->SetPos(x, 0);
        x += width;
        page->SetPos(0, 0);
        page->SetSize(GetWidth(), GetHeight());
    }
}

void CPage::SetIndex(unsigned n)
{
    // An n of -1 arrives as the largest unsigned value, so it fails the range check even when a
    // page is already selected.
    if (static_cast<int>(n) == m_nIndex || n >= static_cast<unsigned>(m_nPageCount))
        return;
    for (size_t i = 0; i < m_Pages.size(); ++i)
        m_Pages[i]->SetIsActive(i == n);
    // Checked after the pages are switched, because hiding the old page can leave the focus on a
    // control that can no longer use it.
    CCompent* focused = CCompent::GetActive();
    if ((!focused || !focused->IsNormal()) && m_pForm)
        m_pForm->NextActive(true);
    // Set before the callback, so GetIndex inside evtSelectPage already gives the new page.
    m_nIndex = static_cast<int>(n);
    if (evtSelectPage)
        evtSelectPage(this);
}

void CPage::Render()
{
    m_Image.Render(GetX(), GetY());
    for (CPageItem* page : m_Pages)
        if (page->GetIsShow())
            page->Render();
    // A second pass, so that no page drawn later can cover a tab.
    for (CPageItem* page : m_Pages)
        if (page->GetTitle()->GetIsShow())
            page->GetTitle()->Render();
}

void CPage::Refresh()
{
    CCompent::Refresh();
    m_Image.Refresh();
    for (CPageItem* page : m_Pages)
        page->Refresh();
}

bool CPage::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    // Hidden pages are asked too, since their tabs must still take clicks.
    for (CPageItem* page : m_Pages)
        if (page->MouseRun(x, y, dwKey))
            return true;
    return false;
}

void CPage::SetAlpha(uint8_t alpha)
{
    for (CPageItem* page : m_Pages)
        page->SetAlpha(alpha);
    m_Image.SetAlpha(alpha);
}

CGuiData* CPage::GetHintCompent(int x, int y)
{
    if (!m_bShow)
        return nullptr;
    if (!m_strHint.empty() && InRect(x, y))
        return this;
    for (CPageItem* page : m_Pages)
        if (CGuiData* hint = page->GetHintCompent(x, y))
            return hint;
    return nullptr;
}

CCompent* CPage::GetCommandCompent(int x, int y)
{
    for (CPageItem* page : m_Pages)
        if (CCompent* command = page->GetCommandCompent(x, y))
            return command;
    return nullptr;
}

} // namespace GUI
