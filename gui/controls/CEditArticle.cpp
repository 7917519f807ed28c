/*
 * Keeps the document as a vector of owned elements, with the caret and both selection ends as
 * indices into it. The rows in m_pLayout refer to elements by raw pointer, so erasing or inserting
 * in the middle is followed by RefreshLayout, while an append only extends the last row. AddChar
 * and AddControl build an element and pass it to InsertObj, which first removes the selection.
 * OnKeyDown handles the deleting keys itself and sends the others to the handler with or without
 * shift.
 */
#include "gui/controls/CEditArticle.h"

#include "base/LG.h"
#include "platform/WinMsg.h"

#include <algorithm>

namespace GUI {

CEditArticle::CEditArticle() : m_pLayout(std::make_unique<CEditLayout>()) { Clear(); }

void CEditArticle::Clear()
{
    m_Elements.clear();
    m_bSelecting = false;
    m_nCaret = 0;
    m_nSelectStart = 0;
    m_nSelectEnd = 0;
    m_pLayout->Clear();
}

bool CEditArticle::InsertObj(std::unique_ptr<CEditObj> pObj)
{
    // Has to come before the caret test, because it moves the caret to the start of the deleted
    // range.
    DelSelect();
    if (m_nCaret < GetCount()) {
        // With A B C and the caret at 1, inserting X gives A X B C and the caret goes to 2.
        m_Elements.insert(m_Elements.begin() + m_nCaret, std::move(pObj));
        RefreshLayout();
        ++m_nCaret;
        return true;
    }
    // Typing at the end only extends the last row.
    m_pLayout->AddObj(pObj.get());
    // The layout was given the raw pointer first, as the move leaves pObj null. The element keeps
    // its address even when the vector grows.
    m_Elements.push_back(std::move(pObj));
    m_nCaret = GetCount();
    m_pLayout->SetPos(m_nX, m_nY);
    return true;
}

// Leaves m_nCaret alone: backspace steps it back itself, and for Delete the following element
// moves up to the caret. Delete at the end passes the count as index and changes nothing.
bool CEditArticle::DelObj(unsigned index)
{
    if (index >= GetCount())
        return false;
    m_Elements.erase(m_Elements.begin() + index);
    // The erased element is already destroyed, so the rows must be rebuilt before anything draws
    // or measures them.
    RefreshLayout();
    return true;
}

void CEditArticle::DelSelect()
{
    if (!m_bSelecting)
        return;
    m_bSelecting = false;
    if (GetCount() < m_nSelectStart || GetCount() < m_nSelectEnd) {
        LG("DelSelect", "msgSize:%d, Start:%d, End:%d\n", static_cast<int>(GetCount()),
           static_cast<int>(m_nSelectStart), static_cast<int>(m_nSelectEnd));
        return;
    }
    // The end may lie before the start. Start 5 and end 2 erase elements 2, 3 and 4 and leave the
    // caret at 2.
    const unsigned first = std::min(m_nSelectStart, m_nSelectEnd);
    const unsigned last = std::max(m_nSelectStart, m_nSelectEnd);
    m_Elements.erase(m_Elements.begin() + first, m_Elements.begin() + last);
    RefreshLayout();
    m_nCaret = first;
}

void CEditArticle::BeginSelect()
{
    if (m_bSelecting)
        return;
    m_bSelecting = true;
    m_nSelectStart = m_nSelectEnd = m_nCaret;
}

void CEditArticle::OnKeyDown(int key, bool shift)
{
    switch (key) {
    case platform::VK_BACK:
        if (m_bSelecting)
            DelSelect();
        else if (m_nCaret > 0 && DelObj(m_nCaret - 1))
            --m_nCaret;
        break;
    case platform::VK_RETURN:
        // Only removes the selection; no line break is added here.
        DelSelect();
        break;
    case platform::VK_DELETE:
        if (m_bSelecting)
            DelSelect();
        else
            DelObj(m_nCaret);
        break;
    default:
        if (shift)
            _KeyWithShift(key);
        else
            _KeyWithoutShift(key);
        break;
    }
}

// Moves m_nSelectEnd only; m_nCaret stays where the selection began. From caret 3, two presses of
// Left give start 3 and end 1. Left at index 0 still opens a selection, an empty one.
void CEditArticle::_KeyWithShift(int key)
{
    switch (key) {
    case platform::VK_END:
        BeginSelect();
        m_nSelectEnd = GetCount();
        break;
    case platform::VK_HOME:
        BeginSelect();
        m_nSelectEnd = 0;
        break;
    case platform::VK_LEFT:
        BeginSelect();
        if (m_nSelectEnd > 0)
            --m_nSelectEnd;
        break;
    case platform::VK_RIGHT:
        BeginSelect();
        m_nSelectEnd = std::min(m_nSelectEnd + 1, GetCount());
        break;
    default:
        break;
    }
}

void CEditArticle::_KeyWithoutShift(int key)
{
    switch (key) {
    case platform::VK_END:
        m_bSelecting = false;
        m_nCaret = GetCount();
        break;
    case platform::VK_HOME:
        m_bSelecting = false;
        m_nCaret = 0;
        break;
    case platform::VK_LEFT:
        if (m_bSelecting) {
            m_bSelecting = false;
            m_nCaret = m_nSelectStart;
        } else if (m_nCaret > 0) {
            --m_nCaret;
        }
        break;
    case platform::VK_RIGHT:
        if (m_bSelecting) {
            m_bSelecting = false;
            m_nCaret = m_nSelectEnd;
        } else if (m_nCaret < GetCount()) {
            ++m_nCaret;
        }
        break;
    default:
        break;
    }
}

void CEditArticle::AddChar(char byte1, char byte2)
{
    auto obj = std::make_unique<CEditChar>(byte1, byte2);
    // Colour and font are fixed per element here, so a later SetColor or SetFont affects only new
    // characters.
    obj->SetColor(m_dwColor);
    obj->SetFont(m_nFont);
    InsertObj(std::move(obj));
}

void CEditArticle::AddControl(int code) { InsertObj(std::make_unique<CEditControl>(code)); }

void CEditArticle::RefreshLayout()
{
    m_pLayout->Clear();
    for (const auto& obj : m_Elements)
        obj->AddTo(m_pLayout.get());
    m_pLayout->SetPos(m_nX, m_nY);
}

void CEditArticle::SetOrigin(int x, int y)
{
    m_nX = x;
    m_nY = y;
    m_pLayout->SetPos(x, y);
}

// The elements before the caret laid out on their own end where the caret stands.
void CEditArticle::GetCaretPos(int& x, int& y) const
{
    // Built afresh on each call, so the work grows with the caret index.
    CEditLayout before;
    for (unsigned i = 0; i < m_nCaret && i < GetCount(); ++i)
        before.AddObj(m_Elements[i].get());
    before.SetPos(m_nX, m_nY);
    before.GetEnd(x, y);
}

} // namespace GUI
