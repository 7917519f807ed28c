/*
 * Draws a table as title pictures above a list and passes size, mouse and alpha on to both. The
 * style given at construction picks the title object: one picture, a container with one picture
 * per column, or nothing. Init lays out the title from the view's width, the title height and the
 * rows' column widths, then puts the list below it, so these values must be set by then. The mouse
 * goes to the list first and to the title if the list declines; a press on a picture climbs the
 * parent chain to the view and comes out as evtTitleClick.
 */
#include "gui/controls/CListView.h"

#include "gui/controls/CImage.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/core/CContainer.h"

#include <typeinfo>

namespace GUI {
namespace {

std::unique_ptr<CListView::CListTitle> MakeTitle(CListView& view, int nColumns, int nStyle)
{
    switch (nStyle) {
    case CListView::styleImage: return std::make_unique<CListView::CImageTitle>(view);
    case CListView::styleWindows: return std::make_unique<CListView::CWindowsTitle>(view, nColumns);
    default: return std::make_unique<CListView::CListTitle>(view);
    }
}

} // namespace

std::unique_ptr<CListView::CListTitle> CListView::CListTitle::Clone(CListView& view) const
{
    return std::make_unique<CListTitle>(view);
}

// The types must match exactly, so a plain title accepts only another plain title; false makes the
// view clone the source's title.
bool CListView::CListTitle::CopyFrom(const CListTitle& src) { return typeid(src) == typeid(*this); }

CListView::CImageTitle::CImageTitle(CListView& view) : CListTitle(view), m_pImage(new CImage(*view.GetForm())) {}

std::unique_ptr<CListView::CListTitle> CListView::CImageTitle::Clone(CListView& view) const
{
    return std::make_unique<CImageTitle>(view, static_cast<CImage*>(m_pImage->Clone()));
}

bool CListView::CImageTitle::CopyFrom(const CListTitle& src)
{
    const auto* title = dynamic_cast<const CImageTitle*>(&src);
    return title && m_pImage->CopyFrom(title->m_pImage);
}

void CListView::CImageTitle::Init()
{
    m_pImage->SetSize(m_pView->GetWidth(), m_pView->GetTitleHeight());
    m_pImage->evtMouseDown = OnTitleClick;
}

void CListView::CImageTitle::Render() { m_pImage->Render(); }

void CListView::CImageTitle::Refresh() { m_pImage->Refresh(); }

bool CListView::CImageTitle::MouseRun(int x, int y, uint32_t dwKey) { return m_pImage->MouseRun(x, y, dwKey); }

void CListView::CImageTitle::SetParent(CListView* pView) { m_pImage->SetParent(pView); }

void CListView::CImageTitle::SetAlpha(uint8_t alpha) { m_pImage->SetAlpha(alpha); }

CListView::CWindowsTitle::CWindowsTitle(CListView& view, int nColumns)
    : CListTitle(view), m_pContainer(new CContainer(*view.GetForm()))
{
    for (int i = 0; i < nColumns; ++i)
        m_pContainer->AddCompent(new CImage(*view.GetForm()));
}

std::unique_ptr<CListView::CListTitle> CListView::CWindowsTitle::Clone(CListView& view) const
{
    return std::make_unique<CWindowsTitle>(view, static_cast<CContainer*>(m_pContainer->Clone()));
}

bool CListView::CWindowsTitle::CopyFrom(const CListTitle& src)
{
    // Containers of as many pictures copy onto the view's own pictures.
    const auto* title = dynamic_cast<const CWindowsTitle*>(&src);
    // The counts are compared first because each picture stands for one column: a three-column
    // title refuses a four-column source, and CListView::CopyFrom clones instead.
    return title && title->m_pContainer->GetCount() == m_pContainer->GetCount() &&
           m_pContainer->CopyFrom(title->m_pContainer);
}

void CListView::CWindowsTitle::Init()
{
    const int height = m_pView->GetTitleHeight();
    CListItems* rows = m_pView->GetList()->GetItems();
    m_pContainer->SetSize(m_pView->GetWidth(), height);
    // Sizes and places each picture in one walk, which works because PlaceColumn finds the left
    // neighbour already sized and placed. Widths 100, 60 and 80 give left edges 0, 100 and 160.
    m_pContainer->ForEachCompent([&](CCompent* child, int index) {
        auto* image = static_cast<CImage*>(child);
        image->SetSize(rows->GetColumnWidth(index), height);
        image->evtMouseDown = OnTitleClick;
        PlaceColumn(image, index);
    });
}

void CListView::CWindowsTitle::PlaceColumn(CImage* pImage, int index)
{
    if (index == 0) {
        pImage->SetPos(0, 0);
        return;
    }
    auto* container = static_cast<CContainer*>(pImage->GetParent());
    CImage* before = nullptr;
    container->ForEachCompent([&](CCompent* child, int i) {
        if (i == index - 1)
            before = static_cast<CImage*>(child);
    });
    pImage->SetPos(before->GetLeft() + before->GetWidth(), 0);
}

void CListView::CWindowsTitle::SetColumnWidth(int column, int width)
{
    // Rows that refuse the width, such as those of a one-column CListItems, leave the picture as
    // it is.
    if (!m_pView->GetList()->GetItems()->SetColumnWidth(column, width))
        return;
    if (CImage* image = GetImage(column))
        image->SetSize(width, image->GetHeight());
}

void CListView::CWindowsTitle::Render() { m_pContainer->Render(); }

void CListView::CWindowsTitle::Refresh() { m_pContainer->Refresh(); }

// The pictures take no key focus, so the container's own mouse list never
// holds them: the title hands the mouse to each picture itself.
bool CListView::CWindowsTitle::MouseRun(int x, int y, uint32_t dwKey)
{
    // The container's own MouseRun is bypassed, so its shown and enabled state has to be tested
    // here.
    if (!m_pContainer->IsShowAndEnabled())
        return false;
    bool taken = false;
    m_pContainer->ForEachCompent([&](CCompent* child, int) {
        if (!taken && child->MouseRun(x, y, dwKey)) {
            taken = true;
            CCompent::SetMouseCompent(child);
        }
    });
    return taken;
}

void CListView::CWindowsTitle::SetParent(CListView* pView) { m_pContainer->SetParent(pView); }

CImage* CListView::CWindowsTitle::GetImage(int column)
{
    CImage* found = nullptr;
    m_pContainer->ForEachCompent([&](CCompent* child, int index) {
        if (index == column)
            found = static_cast<CImage*>(child);
    });
    return found;
}

void CListView::CWindowsTitle::SetAlpha(uint8_t alpha) { m_pContainer->SetAlpha(alpha); }

// The title is built before m_pList is set, as the members are declared in that order, so title
// constructors may use the view's form but not its list.
CListView::CListView(CForm& frmOwn, int nColumns, int nStyle)
    : CCompent(frmOwn), m_pTitle(MakeTitle(*this, nColumns, nStyle)), m_nStyle(nStyle),
      m_pList(new CList(frmOwn, nColumns))
{
    m_pList->SetParent(this);
    m_pTitle->SetParent(this);
}

CListView::CListView(const CListView& rhs)
    : CCompent(rhs), evtTitleClick(rhs.evtTitleClick), m_pTitle(rhs.m_pTitle->Clone(*this)),
      m_nStyle(rhs.m_nStyle), m_pList(static_cast<CList*>(rhs.m_pList->Clone())), m_nTitleHeight(rhs.m_nTitleHeight)
{
    m_pList->SetParent(this);
    m_pTitle->SetParent(this);
}

CListView::~CListView() = default;

bool CListView::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    const auto& src = static_cast<const CListView&>(*pSrc);
    m_pList->CopyFrom(src.m_pList);
    m_pList->SetParent(this);
    // Copying onto the existing pictures is tried first; a title of another kind or column count
    // is replaced by a clone, which then needs its parent set below.
    if (!m_pTitle->CopyFrom(*src.m_pTitle))
        m_pTitle = src.m_pTitle->Clone(*this);
    m_pTitle->SetParent(this);
    m_nStyle = src.m_nStyle;
    m_nTitleHeight = src.m_nTitleHeight;
    evtTitleClick = src.evtTitleClick;
    return true;
}

void CListView::_SizeList() { m_pList->SetSize(m_nWidth, m_nHeight - _ListTop()); }

void CListView::Init()
{
    m_pTitle->Init();
    m_pList->SetPos(0, _ListTop());
    _SizeList();
    m_pList->Init();
    m_pList->SetName(m_strName.c_str());
}

void CListView::Refresh()
{
    CCompent::Refresh();
    // The list is resized before its own Refresh so that it works from the view's current size;
    // its position is left as Init set it.
    _SizeList();
    m_pTitle->Refresh();
    m_pList->Refresh();
}

void CListView::Render()
{
    m_pTitle->Render();
    m_pList->Render();
}

bool CListView::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!CCompent::MouseRun(x, y, dwKey))
        return false;
    // The list is asked first. The result is true even when neither takes the mouse, so the view
    // claims it whenever the base class accepted it.
    if (!m_pList->MouseRun(x, y, dwKey))
        m_pTitle->MouseRun(x, y, dwKey);
    return true;
}

bool CListView::MouseScroll(int nScroll) { return IsShowAndEnabled() && m_pList->MouseScroll(nScroll); }

bool CListView::OnKeyDown(int key) { return IsShowAndEnabled() && m_pList->OnKeyDown(key); }

void CListView::SetAlpha(uint8_t alpha)
{
    m_pTitle->SetAlpha(alpha);
    m_pList->SetAlpha(alpha);
}

void CListView::SetMargin(int left, int top, int right, int bottom) { m_pList->SetMargin(left, top, right, bottom); }

bool CListView::SetShowRowNum(int n)
{
    if (!m_pList->SetShowRowNum(n))
        return true;
    // The reverse of _SizeList: a list grown to 160 under a 16 high title makes the view 176, so
    // the next Refresh gives the list 160 again.
    SetSize(m_pList->GetWidth(), m_pList->GetHeight() + _ListTop());
    return true;
}

CItemRow* CListView::NewItem() { return m_pList->GetItems()->NewItem(); }

void CListView::OnTitleClick(CGuiData* pSender, int, int, uint32_t)
{
    // The image title's picture has the view as its parent, while a column picture has the
    // container in between, so one further step up is tried.
    CGuiData* parent = pSender->GetParent();
    auto* view = dynamic_cast<CListView*>(parent);
    if (!view && parent)
        view = dynamic_cast<CListView*>(parent->GetParent());
    if (view && view->evtTitleClick)
        view->evtTitleClick(pSender);
}

} // namespace GUI
