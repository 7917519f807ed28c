/*
 * Keeps child controls in a plain list and passes drawing, ticks, alpha and hit tests on to them
 * in the order they were added. AddCompent fills that list and a second one holding just the
 * children that take the mouse, which MouseRun walks. Copying either writes the source's settings
 * onto matching children or swaps them for clones. The lists hold bare pointers and nothing here
 * deletes a child.
 */
#include "gui/core/CContainer.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace GUI {

CContainer::CContainer(const CContainer& rhs) : CCompent(rhs) { _CloneChildren(rhs); }

bool CContainer::CopyFrom(const CGuiData* pSrc)
{
    if (!CCompent::CopyFrom(pSrc))
        return false;
    const auto& src = *static_cast<const CContainer*>(pSrc);
    if (_CopyOntoChildren(src))
        return true;
    // Clearing drops the pointers only; the former children are not deleted here.
    m_Compents.clear();
    m_MouseCompents.clear();
    _CloneChildren(src);
    return true;
}

bool CContainer::_CopyOntoChildren(const CContainer& src)
{
    if (src.m_Compents.size() != m_Compents.size())
        return false;
    // All classes are compared before the first child is written, so a mismatch in the last child
    // still leaves every child as it was.
    for (size_t i = 0; i < m_Compents.size(); ++i)
        if (typeid(*m_Compents[i]) != typeid(*src.m_Compents[i]))
            return false;
    for (size_t i = 0; i < m_Compents.size(); ++i)
        m_Compents[i]->CopyFrom(src.m_Compents[i]);
    return true;
}

void CContainer::_CloneChildren(const CContainer& src)
{
    for (CCompent* child : src.m_Compents) {
        auto* clone = dynamic_cast<CCompent*>(child->Clone());
        if (!clone)
            continue;
        // SetParentDirect is used because SetParent would mark the clone as moved.
        clone->SetParentDirect(this);
        m_Compents.push_back(clone);
    }
}

void CContainer::Init()
{
    for (CCompent* c : m_Compents)
        c->Init();
}

void CContainer::Render()
{
    for (CCompent* c : m_Compents)
        if (c->GetIsShow())
            c->Render();
}

void CContainer::Refresh()
{
    CCompent::Refresh();
    for (CCompent* c : m_Compents)
        c->Refresh();
}

bool CContainer::MouseRun(int x, int y, uint32_t dwKey)
{
    if (!IsShowAndEnabled())
        return false;
    for (CCompent* c : m_MouseCompents)
        if (c->MouseRun(x, y, dwKey)) {
            // The child is recorded here, so a form that routes through this container finds the
            // control under the mouse already set.
            SetMouseCompent(c);
            return true;
        }
    return false;
}

void CContainer::SetAlpha(uint8_t alpha)
{
    for (CCompent* c : m_Compents)
        c->SetAlpha(alpha);
}

CGuiData* CContainer::Find(const char* str)
{
    for (CCompent* c : m_Compents)
        if (str && c->GetName() == str)
            return c;
    return nullptr;
}

void CContainer::FrameMove(uint32_t dwTime)
{
    if (!m_bShow)
        return;
    for (CCompent* c : m_Compents)
        c->FrameMove(dwTime);
}

CGuiData* CContainer::GetHintCompent(int x, int y)
{
    if (!m_bShow)
        return nullptr;
    // The container's own hint wins: while it has one, a point inside its rectangle does not reach
    // the children's hints.
    if (!m_strHint.empty() && InRect(x, y))
        return this;
    for (CCompent* c : m_Compents)
        if (CGuiData* hint = c->GetHintCompent(x, y))
            return hint;
    return nullptr;
}

CCompent* CContainer::GetCommandCompent(int x, int y)
{
    for (CCompent* c : m_Compents)
        if (CCompent* command = c->GetCommandCompent(x, y))
            return command;
    return nullptr;
}

bool CContainer::AddCompent(CCompent* pCompent)
{
    // A container that held itself would recurse without end in Render and Refresh.
    if (!pCompent || pCompent == this || pCompent == m_pParent)
        return false;
    if (std::find(m_Compents.begin(), m_Compents.end(), pCompent) != m_Compents.end())
        return false;
    m_Compents.push_back(pCompent);
    pCompent->SetParentDirect(this);
    // Whether the child takes the mouse is read once, here; setting its key focus later does not
    // put it in the list.
    if (pCompent->IsMouseTaker())
        m_MouseCompents.push_back(pCompent);
    return true;
}

void CContainer::ForEachCompent(const std::function<void(CCompent*, int)>& fn)
{
    // Walking by index with the size read on each pass lets the callback add children; those are
    // visited too.
    for (size_t i = 0; i < m_Compents.size(); ++i)
        fn(m_Compents[i], static_cast<int>(i));
}

} // namespace GUI
