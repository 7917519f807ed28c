#pragma once
// The replay queue of the server's fight results (CStateSynchro). Results
// wait in arrival order in a fixed array of slots with a moving window
// (head, tail), so no result costs an allocation of the queue; the window
// moves back to the front only when the tail reaches the array's end.
//
// The scene's frame step runs FrameMove once a frame after every node has
// taken its own step; it applies each result that is released or due,
// unless an earlier result of the same character still waits. The scene's
// clearing drops every result unapplied. One for the process, reached
// through GetSynchroManage.
#include "world/CStateSynchro.h"

#include <array>
#include <cstdint>
#include <memory>

class CSynchroManage {
public:
    static constexpr uint32_t kSlots = 4096;

    CSynchroManage();
    ~CSynchroManage();
    CSynchroManage(const CSynchroManage&) = delete;
    CSynchroManage& operator=(const CSynchroManage&) = delete;

    // Called by the result's own construction: the slot id, or -1 when the
    // queue is full or its tail slot is taken (the queue then never applies
    // or deletes the result).
    int AddState(CStateSynchro* entry);
    void FrameMove(uint32_t tick);
    // Deletes every result without applying it.
    void Clear();

    uint32_t GetCount() const { return m_dwCount; }
    uint32_t GetHead() const { return m_dwHead; }
    uint32_t GetTail() const { return m_dwTail; }
    CStateSynchro* GetSlot(uint32_t index) const { return index < kSlots ? m_Slots[index].get() : nullptr; }

private:
    class BlockedSet;

    // Moves the waiting results to the front of the array.
    void _Compact();

    std::array<std::unique_ptr<CStateSynchro>, kSlots> m_Slots;
    uint32_t m_dwHead = 0;
    uint32_t m_dwTail = 0;
    uint32_t m_dwCount = 0;
    std::unique_ptr<BlockedSet> m_pBlocked;
};

CSynchroManage& GetSynchroManage();
