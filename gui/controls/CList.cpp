/*
 * Ties a row set, a scroll bar and two pictures together into one list control. Refresh passes the
 * control's rectangle to the rows, which work out how many fit, and RefreshScroll turns that into
 * the scroll range. In the other direction the bar's change event reaches _OnScroll, which moves
 * the first visible row. Mouse input goes to the rows first and to the bar if they decline it;
 * keys go to the bar and then move the selection. A new row set has to pass through _SetParent
 * before use, as that gives it its list.
 */
#include "gui/controls/CList.h"

#include "gui/controls/CItemRow.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CScroll.h"
#include "platform/WinMsg.h"

namespace GUI {
namespace {

std::unique_ptr<CListItems> MakeRows(int nColumns)
{
    // A count of 0 or a negative one also gives the single-column set.
    if (nColumns < 2)
        return std::make_unique<CListItems>();
    return std::make_unique<CListItemsEx>(nColumns);
}

} // namespace

CList::CList(CForm& frmOwn)
    : CCompent(frmOwn), m_pScroll(new CScroll(frmOwn)), m_pItems(MakeRows(1)), m_Image(this, 1),
      m_ItemImage(this, 1)
{
    _SetParent();
}

CList::CList(CForm& frmOwn, int nColumns)
    : CCompent(frmOwn), m_pScroll(new CScroll(frmOwn)), m_pItems(MakeRows(nColumns)), m_Image(this, 1),
      m_ItemImage(nullptr, 1)
{
    _SetParent();
}

CList::CList(const CList& rhs)
    : CCompent(rhs), evtSelectChange(rhs.evtSelectChange), evtMouseDown(rhs.evtMouseDown),
      evtMouseEvent(rhs.evtMouseEvent), m_pScroll(static_cast<CScroll*>(rhs.m_pScroll->Clone())),
      m_pItems(rhs.m_pItems->CloneEmpty()), m_Image(this, 1), m_ItemImage(this, 1)
{
    _CopyOwn(rhs);
    _SetParent();
}

// The rows go while the list's colours are still there to unselect with.
CList::~CList() { m_pItems.reset(); }

bool CList::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    // The cast is unchecked, so it relies on CCompent::CopyFrom having returned false for a source
    // that is not a CList.
    const auto& src = static_cast<const CList&>(*pSrc);
    m_pScroll->CopyFrom(src.m_pScroll);
    // The old row set is destroyed here with its rows, so row pointers taken from this list before
    // the copy are dead afterwards. The new set has no list until _SetParent below.
    m_pItems = src.m_pItems->CloneEmpty();
    evtSelectChange = src.evtSelectChange;
    evtMouseDown = src.evtMouseDown;
    evtMouseEvent = src.evtMouseEvent;
    _CopyOwn(src);
    _SetParent();
    return true;
}

void CList::_CopyOwn(const CList& src)
{
    m_Image.Copy(src.m_Image);
    m_ItemImage.Copy(src.m_ItemImage);
    m_nLeftMargin = src.m_nLeftMargin;
    m_nTopMargin = src.m_nTopMargin;
    m_nRightMargin = src.m_nRightMargin;
    m_nBottomMargin = src.m_nBottomMargin;
    m_nRowHeight = src.m_nRowHeight;
    m_dwFontColor = src.m_dwFontColor;
    m_dwSelectColor = src.m_dwSelectColor;
    m_bChangeColor = src.m_bChangeColor;
}

void CList::_SetParent()
{
    m_pScroll->SetIsShow(false);
    m_pScroll->SetParent(this);
    m_pScroll->evtChange = _OnScroll;
    m_pItems->SetList(this);
}

void CList::_OnScroll(CGuiData* pSender)
{
    auto* list = dynamic_cast<CList*>(pSender->GetParent());
    // The position is a float and is cut to a whole row: 2.7 makes row 2 the first one shown.
    if (list)
        list->m_pItems->SetFirstShowRow(static_cast<int>(list->m_pScroll->GetRange().GetPosition()));
}

void CList::_SetScrollPage()
{
    const int rows = (m_nHeight - m_nTopMargin - m_nBottomMargin) / m_nRowHeight;
    // One less than the rows that fit: height 230, margins 5 and 5 and row height 22 give 10 rows
    // and a page of 9.
    m_pScroll->SetPageSize(static_cast<float>(rows - 1));
}

void CList::Init()
{
    _SetParent();
    m_pScroll->SetSize(m_pScroll->GetWidth(), m_nHeight);
    m_pScroll->SetPos(m_nWidth - m_pScroll->GetWidth(), 0);
    m_pScroll->Init();
    _SetScrollPage();
    m_pItems->SelectFirst();
}

void CList::Refresh()
{
    CCompent::Refresh();
    m_pScroll->SetSize(m_pScroll->GetWidth(), m_nHeight);
    _SetScrollPage();
    m_pScroll->Refresh();
    m_Image.Refresh();
    // The order matters: RefreshShowRange divides the rectangle set here by the row height, and
    // RefreshScroll needs the resulting show count.
    m_pItems->SetRect(GetX() + m_nLeftMargin, GetY() + m_nTopMargin,
                      GetX2() - m_pScroll->GetWidth() - m_nRightMargin, GetY2() - m_nBottomMargin, m_nRowHeight);
    m_pItems->RefreshShowRange();
    RefreshScroll();
}

void CList::RefreshScroll()
{
    // With 30 rows and 10 shown the range ends at 20, where the last row stands at the bottom. It
    // ends at 0 or below when all rows fit.
    m_pScroll->SetRange(0.0f, static_cast<float>(m_pItems->GetCount() - m_pItems->GetShowCount()));
    m_pScroll->Refresh();
    // The end of the visible window depends on the row count, so it is worked out again after a
    // row was added or deleted.
    m_pItems->RefreshShowRange();
}

void CList::Render()
{
    // The background goes first so that the bar and the rows are drawn over it.
    m_Image.Render(GetX(), GetY());
    if (m_pScroll->IsShowAndEnabled())
        m_pScroll->Render();
    m_pItems->Render();
}

bool CList::MouseRun(int x, int y, uint32_t dwKey)
{
    // The control's own pass: hidden, disabled or outside answers false, a
    // press focuses.
    if (!CCompent::MouseRun(x, y, dwKey))
        return false;
    // The rows decline a point outside their area or below the last shown row; only then does the
    // scroll bar get it.
    if (!m_pItems->MouseRun(x, y, dwKey))
        m_pScroll->MouseRun(x, y, dwKey);
    return true;
}

bool CList::MouseScroll(int nScroll)
{
    if (!IsShowAndEnabled())
        return false;
    if (m_bMouseIn)
        m_pScroll->MouseScroll(nScroll);
    return m_bMouseIn;
}

void CList::SetAlpha(uint8_t alpha)
{
    m_Image.SetAlpha(alpha);
    m_pScroll->SetAlpha(alpha);
}

void CList::SetMargin(int left, int top, int right, int bottom)
{
    m_nLeftMargin = left;
    m_nTopMargin = top;
    m_nRightMargin = right;
    m_nBottomMargin = bottom;
}

bool CList::OnKeyDown(int key)
{
    if (!m_bEnabled)
        return false;
    m_pScroll->OnKeyDown(key);
    // Page keys move the selection by this many rows, the page size cut to a whole number.
    const int page = static_cast<int>(m_pScroll->GetPageSize());
    switch (key) {
    case platform::VK_PRIOR: m_pItems->SelectMove(-page); break;
    case platform::VK_NEXT: m_pItems->SelectMove(page); break;
    case platform::VK_END: m_pItems->SelectLast(); break;
    case platform::VK_HOME: m_pItems->SelectFirst(); break;
    case platform::VK_LEFT:
    case platform::VK_UP: m_pItems->SelectPrev(); break;
    case platform::VK_RIGHT:
    case platform::VK_DOWN: m_pItems->SelectNext(); break;
    default: return false;
    }
    return true;
}

bool CList::SetShowRowNum(int n)
{
    if (n <= 0)
        return false;
    // Ten rows of 22 with margins of 5 and 5 make a height of 230.
    m_nHeight = n * m_nRowHeight + m_nTopMargin + m_nBottomMargin;
    m_pScroll->SetSize(m_pScroll->GetWidth(), m_nHeight);
    _SetScrollPage();
    m_pScroll->Init();
    return true;
}

CItemRow* CList::NewItem()
{
    CItemRow* row = m_pItems->NewItem();
    RefreshScroll();
    return row;
}

CItemRow* CList::Add(const char* str)
{
    CItemRow* row = m_pItems->Add(str, m_dwFontColor);
    RefreshScroll();
    return row;
}

bool CList::Del(CItemRow* pRow)
{
    if (!m_pItems->Del(pRow))
        return false;
    RefreshScroll();
    return true;
}

CItemRow* CList::GetSelectItem() { return m_pItems->GetSelect()->GetItem(); }

void CList::SetRowHeight(int h)
{
    // _SetScrollPage divides by the row height, so it must stay above 0.
    if (h > 0)
        m_nRowHeight = h;
}

} // namespace GUI
