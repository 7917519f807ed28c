#pragma once
// The rows a rich edit document is laid out in. A row holds the sentences
// its text elements made (and any element placed as it is), each beside the
// document element it was made from; the layout stacks the rows downwards
// from the document's origin. Sizes are measured when the layout is placed,
// after the sentences have all their text. Rebuilt from the document's
// elements whenever the document changes its text in the middle.
#include "gui/controls/CEditObj.h"

#include <memory>
#include <vector>

namespace GUI {

class CEditRow {
public:
    void Add(CEditObj* pPlaced, CEditObj* pSource);
    // A sentence made for the row; the row keeps it.
    void AddSentence(std::unique_ptr<CEditSentence> pSentence, CEditObj* pSource);
    void Render();
    // Places the elements side by side from (x, y) and measures the row.
    void SetPos(int x, int y);

    CEditObj* GetLast() const { return m_Placed.empty() ? nullptr : m_Placed.back(); }
    int GetCount() const { return static_cast<int>(m_Placed.size()); }
    CEditObj* GetPlaced(int index) const { return m_Placed[static_cast<size_t>(index)]; }
    CEditObj* GetSource(int index) const { return m_Sources[static_cast<size_t>(index)]; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    int GetWidth() const { return m_nWidth; }
    // The tallest element's height; 0 for a row without elements.
    int GetHeight() const { return m_nHeight; }

private:
    std::vector<CEditObj*> m_Placed;
    std::vector<CEditObj*> m_Sources;
    std::vector<std::unique_ptr<CEditSentence>> m_Sentences;
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

class CEditLayout {
public:
    // The last row; the first one is made when there is none.
    CEditRow* GetCurRow();
    void NewRow();
    void Clear() { m_Rows.clear(); }
    void Render();
    // Each row in turn from (x, y), the next one below it.
    void SetPos(int x, int y);
    // The element places itself; true.
    bool AddObj(CEditObj* pObj);
    // Where text added after the last element would stand: the last row's
    // right edge, the origin without rows. Valid once placed.
    void GetEnd(int& x, int& y) const;

    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    CEditRow* GetRow(int index) const { return m_Rows[static_cast<size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<CEditRow>> m_Rows;
    int m_nX = 0;
    int m_nY = 0;
};

} // namespace GUI
