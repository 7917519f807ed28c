#pragma once
// A counted array of fixed-size entries that a server result carries and
// owns: the attribute changes and the skill states of one character.
#include <cstddef>
#include <vector>

template <class Entry>
class NetCountedList {
public:
    // Forgets the entries.
    void Clear() { Free(); }
    // Releases the array.
    void Free() { std::vector<Entry>().swap(m_Entries); }
    // n entries; an unchanged count keeps them, any other count gives n new
    // zeroed entries. 0 or less frees the array.
    void SetCount(int count)
    {
        if (count <= 0) {
            Free();
            return;
        }
        if (static_cast<size_t>(count) == m_Entries.size())
            return;
        std::vector<Entry>(static_cast<size_t>(count)).swap(m_Entries);
    }
    // SetCount, then a copy of count entries; without entries the list ends
    // up empty.
    void Assign(const Entry* entries, int count)
    {
        SetCount(entries ? count : 0);
        for (size_t i = 0; i < m_Entries.size(); ++i)
            m_Entries[i] = entries[i];
    }
    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    const Entry* GetData() const { return m_Entries.data(); }
    Entry* GetData() { return m_Entries.data(); }
    bool IsEmpty() const { return m_Entries.empty(); }

private:
    std::vector<Entry> m_Entries;
};
