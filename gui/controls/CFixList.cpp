/*
 * Keeps one selected row of a picture list and turns mouse and wheel input into row changes.
 * SetMaxNum sizes the range and the texts, Refresh derives the screen edges of the text area from
 * position and margins, and RefreshSelectPos places the bar from those edges. MouseRun uses the
 * stored edges, so a new margin takes effect only at the next Refresh. The check list hangs its
 * toggling on evtMouseDown, which runs after the selection has moved.
 */
#include "gui/controls/CFixList.h"

#include "engine/VLInput.h"

namespace GUI {

CFixList::CFixList(CForm& frmOwn) : CCompent(frmOwn), m_Image(this, 1), m_SelectImage(nullptr, 1)
{
    SetMaxNum(1);
}

CFixList::CFixList(const CFixList& rhs) : CCompent(rhs), m_Image(this, 1), m_SelectImage(nullptr, 1)
{
    _CopyOwn(rhs);
}

bool CFixList::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    _CopyOwn(static_cast<const CFixList&>(*pSrc));
    return true;
}

void CFixList::_CopyOwn(const CFixList& src)
{
    evtSelectChange = src.evtSelectChange;
    evtMouseDown = src.evtMouseDown;
    m_nMarginLeft = src.m_nMarginLeft;
    m_nMarginTop = src.m_nMarginTop;
    m_nMarginRight = src.m_nMarginRight;
    m_nMarginBottom = src.m_nMarginBottom;
    m_nRowHeight = src.m_nRowHeight;
    m_nRowSpace = src.m_nRowSpace;
    m_Texts = src.m_Texts;
    m_Image.Copy(src.m_Image);
    m_SelectImage.Copy(src.m_SelectImage);
    m_nSelectX = src.m_nSelectX;
    m_nSelectY = src.m_nSelectY;
    m_Range = src.m_Range;
    m_nTextLeft = src.m_nTextLeft;
    m_nTextTop = src.m_nTextTop;
    m_nTextRight = src.m_nTextRight;
    m_nTextBottom = src.m_nTextBottom;
}

void CFixList::Refresh()
{
    CCompent::Refresh();
    m_Image.Refresh();
    m_nTextLeft = GetX() + m_nMarginLeft;
    m_nTextRight = GetX2() - m_nMarginRight;
    m_nTextTop = GetY() + m_nMarginTop;
    m_nTextBottom = GetY2() - m_nMarginBottom;
    // With the control from x 100 to 300 and margins of 5, the text area runs from 105 to 295 and
    // the bar is 190 wide.
    m_SelectImage.SetScale(m_nTextRight - m_nTextLeft, m_nRowHeight);
    RefreshSelectPos();
}

void CFixList::RefreshSelectPos()
{
    m_nSelectX = m_nTextLeft;
    // Text top 50, pitch 22 and row 3 give 50 + 66 = 116.
    m_nSelectY = m_nTextTop + m_Range.GetCurrent() * _RowPitch();
}

void CFixList::Render()
{
    m_Image.Render(GetX(), GetY());
    m_SelectImage.Render(m_nSelectX, m_nSelectY);
}

bool CFixList::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    if (!InRectDrag(x, y, dwKey))
        return GetIsMouseIn();
    if (!(dwKey & Vexlor::VL_MOUSE_LDOWN) || x < m_nTextLeft || x > m_nTextRight || y < m_nTextTop || y > m_nTextBottom)
        return true;
    // The space under a row counts as part of it: text top 50, height 22, space 2 and y 118 give
    // 68 / 24 = row 2.
    const int row = (y - m_nTextTop) / _RowPitch();
    // The bar is moved before the callback, so a handler finds the new selection in place.
    if (row != m_Range.GetCurrent() && m_Range.SetCurrent(row)) {
        RefreshSelectPos();
        if (evtSelectChange)
            evtSelectChange(this);
    }
    // Runs for a press on the already selected row too, which lets ToggleCheck take a mark off
    // again.
    if (evtMouseDown)
        evtMouseDown(this, x, y, dwKey);
    return true;
}

bool CFixList::MouseScroll(int nScroll)
{
    if (!IsShowAndEnabled())
        return false;
    if (nScroll < 1)
        m_Range.Next();
    else
        m_Range.Prev();
    Refresh();
    return GetIsMouseIn();
}

void CFixList::SetMargin(int left, int top, int right, int bottom)
{
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginRight = right;
    m_nMarginBottom = bottom;
}

bool CFixList::SetMaxNum(int n)
{
    if (n < 1)
        return false;
    m_Range.SetRange(n - 1, 0);
    m_Texts.resize(static_cast<size_t>(n));
    return true;
}

void CFixList::SetRowHeight(int n)
{
    if (n > 0)
        m_nRowHeight = n;
}

void CFixList::SetRowSpace(int n)
{
    if (n >= 0)
        m_nRowSpace = n;
}

void CFixList::SetText(int row, const char* text)
{
    if (row >= 1 && row <= m_Range.GetMax())
        m_Texts[static_cast<size_t>(row)] = text ? text : "";
}

const char* CFixList::GetText(int row) const
{
    // A negative row becomes a huge size_t, so the one comparison rejects both ends.
    return static_cast<size_t>(row) < m_Texts.size() ? m_Texts[static_cast<size_t>(row)].c_str() : "";
}

CCheckFixList::CCheckFixList(CForm& frmOwn) : CFixList(frmOwn), m_CheckImage(nullptr, 1), m_UnCheckImage(nullptr, 1)
{
    // The base constructor could only run the base SetMaxNum, as the derived part did not exist
    // yet; this call gives the first row its mark.
    CCheckFixList::SetMaxNum(1);
    evtMouseDown = ToggleCheck;
}

CCheckFixList::CCheckFixList(const CCheckFixList& rhs)
    : CFixList(rhs), m_CheckImage(nullptr, 1), m_UnCheckImage(nullptr, 1)
{
    _CopyOwn(rhs);
}

bool CCheckFixList::CopyFrom(const CGuiData* pSrc)
{
    if (!CFixList::CopyFrom(pSrc))
        return false;
    _CopyOwn(static_cast<const CCheckFixList&>(*pSrc));
    return true;
}

void CCheckFixList::_CopyOwn(const CCheckFixList& src)
{
    m_Checks = src.m_Checks;
    m_nCheckX = src.m_nCheckX;
    m_nCheckY = src.m_nCheckY;
    m_CheckImage.Copy(src.m_CheckImage);
    m_UnCheckImage.Copy(src.m_UnCheckImage);
    // The base copy has taken over the source's evtMouseDown; a check list gets its toggle handler
    // back whatever the source had.
    evtMouseDown = ToggleCheck;
}

void CCheckFixList::Render()
{
    CFixList::Render();
    for (size_t i = 0; i < m_Checks.size(); ++i) {
        CGuiPic& mark = m_Checks[i] ? m_CheckImage : m_UnCheckImage;
        // Text top 50, pitch 24, row 2 and a check margin of 3 put the mark at y 101.
        mark.Render(GetTextLeft() + m_nCheckX, GetTextTop() + static_cast<int>(i) * _RowPitch() + m_nCheckY);
    }
}

bool CCheckFixList::SetMaxNum(int n)
{
    if (!CFixList::SetMaxNum(n))
        return false;
    m_Checks.assign(static_cast<size_t>(n), false);
    return true;
}

bool CCheckFixList::GetIsChecked(int row) const
{
    return static_cast<size_t>(row) < m_Checks.size() && m_Checks[static_cast<size_t>(row)];
}

void CCheckFixList::SetCheckMargin(int x, int y)
{
    m_nCheckX = x;
    m_nCheckY = y;
}

void CCheckFixList::ToggleCheck(CGuiData* pSender, int, int, uint32_t)
{
    auto* list = dynamic_cast<CCheckFixList*>(pSender);
    if (!list)
        return;
    const auto row = static_cast<size_t>(list->GetSelectIndex());
    if (row < list->m_Checks.size())
        list->m_Checks[row] = !list->m_Checks[row];
}

} // namespace GUI
