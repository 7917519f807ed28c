#pragma once
// CItemRow: one row of a list, one item per column. A row owns the items in
// its cells; an empty cell holds the one shared empty item, which no row
// ever deletes. Game windows hang a record of their own on a row through
// the user pointer (not owned).
#include <cstdint>
#include <vector>

namespace GUI {

class CItemObj;

class CItemRow {
public:
    explicit CItemRow(int nColumns);
    CItemRow(const CItemRow&) = delete;
    CItemRow& operator=(const CItemRow&) = delete;
    ~CItemRow();

    // The old item of the cell is deleted unless it is the empty item or
    // this same item. An item for a column outside the row is deleted.
    void SetIndex(int column, CItemObj* pItem);
    void SetBegin(CItemObj* pItem) { SetIndex(0, pItem); }
    // Null for a column outside the row.
    CItemObj* GetIndex(int column) const;
    CItemObj* GetBegin() const { return GetIndex(0); }
    int GetCount() const { return static_cast<int>(m_Items.size()); }
    // The colour of every cell's item.
    void SetColor(uint32_t color);

    void SetPointer(void* p) { m_pPointer = p; }
    void* GetPointer() const { return m_pPointer; }

    static CItemObj* GetEmptyItem();

private:
    std::vector<CItemObj*> m_Items;
    void* m_pPointer = nullptr;
};

} // namespace GUI
