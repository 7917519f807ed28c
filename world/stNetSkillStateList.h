#pragma once
// The skill states (state ID and level) that a server result carries for one
// character. The list owns its entries.
#include <cstdint>
#include <vector>

class stNetSkillStateList {
public:
    struct Entry {
        uint8_t chStateID;
        uint8_t chStateLv;
    };

    // Replaces the entries with a copy of `count` entries from `entries`.
    void Assign(const Entry* entries, int count)
    {
        m_entries.assign(entries, entries + (count > 0 ? count : 0));
    }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const Entry* GetData() const { return m_entries.data(); }

private:
    std::vector<Entry> m_entries;
};
static_assert(sizeof(stNetSkillStateList::Entry) == 2);
