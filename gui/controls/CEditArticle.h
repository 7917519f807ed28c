#pragma once
// GUI::CEditArticle: the text of a rich edit control as a document of
// elements in text order (characters and line breaks), laid out in rows of
// sentences from the document's origin (its control's top-left corner). It
// keeps a caret (an element index, 0 to the count) and a selection (from
// where it began to where it ends now, element indices) and implements the
// editing keys. New characters take the document's font and colour.
// Main thread only.
#include "gui/controls/CEditLayout.h"
#include "gui/controls/CEditObj.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace GUI {

class CEditArticle : public CEditObj {
public:
    CEditArticle();
    CEditArticle(const CEditArticle&) = delete;
    CEditArticle& operator=(const CEditArticle&) = delete;

    void Render() override { m_pLayout->Render(); }
    // Deletes every element; caret, selection and layout start over.
    void Clear() override;

    // Replaces the selection (if any) with the element at the caret; the
    // caret moves past it. True.
    bool InsertObj(std::unique_ptr<CEditObj> pObj);
    // False for an index past the elements.
    bool DelObj(unsigned index);
    // Deletes the selected elements, the caret at their start, and ends the
    // selection; a selection past the elements is only ended (with a line on
    // "DelSelect").
    void DelSelect();
    // A selection starts at the caret unless one is going on.
    void BeginSelect();
    void OnKeyDown(int key, bool shift);
    // A character in the document's style; byte2 is 0 for a single byte.
    void AddChar(char byte1, char byte2);
    void AddControl(int code);
    // Lays every element out again and places the rows at the origin.
    void RefreshLayout();
    // Moves the rows to start at (x, y), screen pixels.
    void SetOrigin(int x, int y);
    // Where the caret stands: right after the element before it, at the
    // origin before the first one.
    void GetCaretPos(int& x, int& y) const;

    void SetColor(uint32_t color) { m_dwColor = color; }
    void SetFont(int font) { m_nFont = font; }
    unsigned GetCount() const { return static_cast<unsigned>(m_Elements.size()); }
    CEditObj* GetObj(unsigned index) const { return m_Elements[index].get(); }
    const CEditLayout& GetLayout() const { return *m_pLayout; }
    bool IsSelecting() const { return m_bSelecting; }
    unsigned GetCaret() const { return m_nCaret; }
    unsigned GetSelectStart() const { return m_nSelectStart; }
    unsigned GetSelectEnd() const { return m_nSelectEnd; }

private:
    void _KeyWithShift(int key);
    void _KeyWithoutShift(int key);

    std::unique_ptr<CEditLayout> m_pLayout;
    std::vector<std::unique_ptr<CEditObj>> m_Elements;
    bool m_bSelecting = false;
    unsigned m_nCaret = 0;
    unsigned m_nSelectStart = 0;
    unsigned m_nSelectEnd = 0;
    uint32_t m_dwColor = CEditTextObj::kDefaultColor;
    int m_nFont = 0;
    int m_nX = 0;
    int m_nY = 0;
};

} // namespace GUI
