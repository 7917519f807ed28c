/*
 * Implements what all GUI objects share: registration under an id, copying, absolute placement,
 * hit tests and the life of the drag record. Constructors enter the object in one registry, and
 * the destructor ends its drag, has the form manager forget it and empties its slot. Refresh turns
 * relative positions into the absolute edges that InRect compares with, so it must run after a
 * move and before mouse events. MouseRun goes through InRectDrag, which stores the hit as mouse-in
 * and lets the drag record see the event; MouseScroll relies on that stored hit.
 */
#include "gui/core/CGuiData.h"

#include "base/LG.h"
#include "gui/core/CDrag.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"

#include <typeinfo>
#include <vector>

namespace GUI {
namespace {

// A parent chain longer than this is a loop made by mistake; walks stop there.
constexpr int kMaxDepth = 256;

// A local static is built on first use, so an object constructed during static initialisation
// already finds the registry ready.
std::vector<CGuiData*>& Registry()
{
    static std::vector<CGuiData*> s_registry;
    return s_registry;
}

} // namespace

CGuiData::CGuiData() { _Register(); }

// The parent pointer is copied, but the parent is not told of the copy. Mouse-in starts false.
CGuiData::CGuiData(const CGuiData& rhs)
    : nTag(rhs.nTag), m_pParent(rhs.m_pParent), m_strName(rhs.m_strName), m_nWidth(rhs.m_nWidth),
      m_nHeight(rhs.m_nHeight), m_nLeft(rhs.m_nLeft), m_nTop(rhs.m_nTop), m_nX1(rhs.m_nX1), m_nX2(rhs.m_nX2),
      m_nY1(rhs.m_nY1), m_nY2(rhs.m_nY2), m_bShow(rhs.m_bShow), m_bEnabled(rhs.m_bEnabled), m_strHint(rhs.m_strHint),
      m_pPointer(rhs.m_pPointer)
{
    _CopyDrag(rhs);
    _Register();
}

CGuiData::~CGuiData()
{
    // The class is named because a destructor cannot reach overrides of derived classes, whose
    // parts are already gone.
    CGuiData::SetIsDrag(false);
    CFormMgr::I().ForgetObject(this);
    std::vector<CGuiData*>& registry = Registry();
    // Only a slot that still holds this object is emptied; an id out of range or a slot taken by
    // another object is left alone.
    if (m_nID > 0 && static_cast<size_t>(m_nID) <= registry.size() && registry[m_nID - 1] == this)
        registry[m_nID - 1] = nullptr;
}

void CGuiData::_Register()
{
    std::vector<CGuiData*>& registry = Registry();
    registry.push_back(this);
    // The size after the push is the slot plus one: the first object gets id 1, and 0 stays free
    // to mean no object.
    m_nID = static_cast<int>(registry.size());
}

bool CGuiData::CopyFrom(const CGuiData* pSrc)
{
    // The exact classes must match; even a derived class is refused.
    if (!pSrc || typeid(*pSrc) != typeid(*this))
        return false;
    m_strName = pSrc->m_strName;
    m_nWidth = pSrc->m_nWidth;
    m_nHeight = pSrc->m_nHeight;
    m_nLeft = pSrc->m_nLeft;
    m_nTop = pSrc->m_nTop;
    // The absolute edges come from the source too, so under a different parent they are wrong
    // until the next Refresh.
    m_nX1 = pSrc->m_nX1;
    m_nX2 = pSrc->m_nX2;
    m_nY1 = pSrc->m_nY1;
    m_nY2 = pSrc->m_nY2;
    m_bShow = pSrc->m_bShow;
    m_bEnabled = pSrc->m_bEnabled;
    nTag = pSrc->nTag;
    m_pPointer = pSrc->m_pPointer;
    m_strHint = pSrc->m_strHint;
    m_bMouseIn = pSrc->m_bMouseIn;
    // Dropping the old record first ends a drag in progress, and leaves no record when the source
    // has none.
    SetIsDrag(false);
    _CopyDrag(*pSrc);
    return true;
}

void CGuiData::_CopyDrag(const CGuiData& src)
{
    if (src.m_pDrag)
        m_pDrag = std::make_unique<CDrag>(*src.m_pDrag);
}

CGuiData* CGuiData::Clone() { return new CGuiData(*this); }

void CGuiData::Refresh()
{
    m_nX1 = m_nLeft;
    m_nY1 = m_nTop;
    int depth = 0;
    // Adds up the offsets of all ancestors: left 5 in a parent at 100 within a grandparent at 20
    // gives 125, and a width of 50 puts the right edge at 175. Children are not refreshed here.
    for (const CGuiData* p = m_pParent; p && depth < kMaxDepth; p = p->m_pParent, ++depth) {
        m_nX1 += p->m_nLeft;
        m_nY1 += p->m_nTop;
    }
    if (depth == kMaxDepth)
        LG("gui", "%s: parent chain deeper than %d; position cut there\n", m_strName.c_str(), kMaxDepth);
    m_nX2 = m_nX1 + m_nWidth;
    m_nY2 = m_nY1 + m_nHeight;
}

bool CGuiData::MouseRun(int x, int y, uint32_t dwKey)
{
    // A hidden or disabled object skips the hit test and keeps its last mouse-in value.
    if (!IsShowAndEnabled())
        return false;
    InRectDrag(x, y, dwKey);
    return m_bMouseIn;
}

bool CGuiData::MouseScroll(int) { return m_bMouseIn; }

void CGuiData::SetIsDrag(bool v)
{
    if (v) {
        // An existing record is kept, so asking twice does not lose its settings.
        if (!m_pDrag)
            m_pDrag = std::make_unique<CDrag>();
        return;
    }
    // A record that goes while its drag runs ends that drag first.
    if (m_pDrag && CDrag::GetDrag() == m_pDrag.get())
        m_pDrag->EndDrag();
    m_pDrag.reset();
}

void CGuiData::RenderHint(int x, int y) { CGuiFont::I().RenderTip(m_strHint.c_str(), x + 40, y); }

bool CGuiData::IsNormal()
{
    if (!IsShowAndEnabled())
        return false;
    int depth = 0;
    for (const CGuiData* p = m_pParent; p && depth < kMaxDepth; p = p->m_pParent, ++depth)
        if (!p->IsShowAndEnabled())
            return false;
    return true;
}

bool CGuiData::InRect(int x, int y)
{
    // Both edges count: with x1 = 10 and width 50, x = 60 is still inside, so objects placed edge
    // to edge share that line.
    m_bMouseIn = x >= m_nX1 && x <= m_nX2 && y >= m_nY1 && y <= m_nY2;
    return m_bMouseIn;
}

bool CGuiData::InRectDrag(int x, int y, uint32_t dwKey)
{
    InRect(x, y);
    // The record is called even when the mouse is outside and gets the hit result as an argument.
    if (m_pDrag && m_pDrag->BeginMouseRun(this, m_bMouseIn, x, y, dwKey) == CDrag::beDragStarted)
        return false;
    return m_bMouseIn;
}

CGuiData* CGuiData::GetGui(int id)
{
    const std::vector<CGuiData*>& registry = Registry();
    if (id == 0) {
        LG("gui", "NULL GUI\n");
        return nullptr;
    }
    // The cast makes a negative id huge, so -1 is refused here as well.
    if (static_cast<uint32_t>(id) > registry.size()) {
        LG("gui", "BIG[%d] GUI\n", id);
        return nullptr;
    }
    return registry[static_cast<size_t>(id) - 1];
}

size_t CGuiData::GetGuiCount() { return Registry().size(); }

void CGuiData::ClearAllGui()
{
    std::vector<CGuiData*>& registry = Registry();
    // Indexes, not iterators: a destructor empties its own entry.
    for (size_t i = 0; i < registry.size(); ++i)
        delete registry[i];
    registry.clear();
}

void CGuiData::AllAddToForm()
{
    const std::vector<CGuiData*>& registry = Registry();
    // Index and size are read anew on each step, so objects that AddToForm creates are handled in
    // the same pass.
    for (size_t i = 0; i < registry.size(); ++i)
        if (registry[i])
            registry[i]->AddToForm();
}

} // namespace GUI
