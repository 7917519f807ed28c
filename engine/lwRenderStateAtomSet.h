#pragma once
// A prepared group of device states, made by the object factory (class 28).
// It holds a fixed number of entries, each a state and its value: entries 0
// to 9 are render states, entries 10 to 19 texture-stage states of stage 0.
// Begin sets every filled entry on the device and remembers what each state
// held; End puts those values back, in the reverse order, so a Begin/End
// pair leaves the device as it found it. Main thread only.
#include "engine/VLDevice.h"

#include <cstdint>
#include <vector>

namespace Vexlor {

class lwRenderStateAtomSet {
public:
    static constexpr uint32_t kRenderStates = 10;
    static constexpr uint32_t kEntries = 20;

    // Room for size entries (at most kEntries), all empty; negative for a
    // larger size, which leaves the group as it was.
    long Allocate(uint32_t size);
    uint32_t GetSize() const { return uint32_t(m_entries.size()); }
    // Negative for an index outside the group.
    long SetStateValue(uint32_t index, uint32_t state, uint32_t value);
    // Whether the entry is filled, and with what.
    bool GetStateValue(uint32_t index, uint32_t* state, uint32_t* value) const;

    // Negative without a device, or for an End without a Begin.
    long Begin(IDirect3DDevice8* device);
    long End(IDirect3DDevice8* device);

private:
    struct Entry {
        bool filled = false;
        uint32_t state = 0;
        uint32_t value = 0;
        uint32_t previous = 0;
    };

    static bool _IsRenderState(uint32_t index) { return index < kRenderStates; }

    std::vector<Entry> m_entries;
    bool m_begun = false;
};

} // namespace Vexlor
