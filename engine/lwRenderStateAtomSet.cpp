/*
 * Swaps a prepared list of device states in and out around a piece of drawing. Allocate sizes the
 * list, SetStateValue fills entries, Begin saves each filled state's current value beside the new
 * one, and End writes the saved values back. Fill the entries before Begin, because storing one
 * resets its saved value.
 */
#include "engine/lwRenderStateAtomSet.h"

#include "platform/LogSink.h"

namespace Vexlor {

long lwRenderStateAtomSet::Allocate(uint32_t size)
{
    if (size > kEntries) {
        platform::LogLine("engine", "render-state group: %u entries asked, %u at most; not allocated\n", size,
                          kEntries);
        return -1;
    }
    // Drops earlier entries and saved values, so a Begin still open can no longer be ended.
    m_entries.assign(size, Entry{});
    m_begun = false;
    return 0;
}

long lwRenderStateAtomSet::SetStateValue(uint32_t index, uint32_t state, uint32_t value)
{
    if (index >= m_entries.size()) {
        platform::LogLine("engine", "render-state group: entry %u outside its %zu; not set\n", index,
                          m_entries.size());
        return -1;
    }
    m_entries[index] = Entry{true, state, value, 0};
    return 0;
}

bool lwRenderStateAtomSet::GetStateValue(uint32_t index, uint32_t* state, uint32_t* value) const
{
    if (index >= m_entries.size() || !m_entries[index].filled)
        return false;
    *state = m_entries[index].state;
    *value = m_entries[index].value;
    return true;
}

long lwRenderStateAtomSet::Begin(IDirect3DDevice8* device)
{
    if (!device)
        return -1;
    for (uint32_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (!e.filled)
            continue;
        if (_IsRenderState(i)) {
            device->GetRenderState(e.state, &e.previous);
            device->SetRenderState(e.state, e.value);
        } else {
            device->GetTextureStageState(0, e.state, &e.previous);
            device->SetTextureStageState(0, e.state, e.value);
        }
    }
    m_begun = true;
    return 0;
}

long lwRenderStateAtomSet::End(IDirect3DDevice8* device)
{
    if (!device || !m_begun)
        return -1;
    // Reverse order matters when two entries name the same state. If it held 0 and entries 0 and 1
    // set 1 and 2, they saved 0 and 1; undoing entry 1 first ends at 0.
    for (uint32_t i = uint32_t(m_entries.size()); i-- > 0;) {
        const Entry& e = m_entries[i];
        if (!e.filled)
            continue;
        if (_IsRenderState(i))
            device->SetRenderState(e.state, e.previous);
        else
            device->SetTextureStageState(0, e.state, e.previous);
    }
    m_begun = false;
    return 0;
}

} // namespace Vexlor
