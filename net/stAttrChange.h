#pragma once
// stAttrChange: the body of an attribute-points request (command 8): a
// value for every attribute id 0 to 201, a changed bit per id, and the count
// of changed ids below 74. The attribute window marks the one attribute a
// plus button raises; the sender writes the marked ids among 25 to 30.
#include <cstdint>

struct stAttrChange {
    static constexpr int kAttrCount = 202;
    // Changes are counted only among the ids below this one.
    static constexpr int kCountedAttrs = 74;

    // False for an id above 201. A value equal to the stored one changes
    // nothing; any other is stored and the id marked.
    bool Set(int id, int32_t value);
    // Ids outside 0 to 201 are ignored.
    void Mark(int id);
    void Clear();

    // 0 for an id outside 0 to 201.
    int32_t Get(int id) const;
    bool IsChanged(int id) const;
    int16_t GetChangeCount() const { return sChangeCount; }

    int32_t lAttr[kAttrCount] = {};
    uint8_t btChanged[(kAttrCount + 7) / 8] = {};
    int16_t sChangeCount = 0;
};
static_assert(sizeof(stAttrChange::btChanged) == 26);
