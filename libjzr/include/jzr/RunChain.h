#pragma once
// A chain of members that join and leave while another thread walks over
// them: the connections of an application and the open log streams. Adding
// and removing take a short lock; a walker holds a second lock for its whole
// walk and owns a cursor that the chain moves off a member being removed, so
// a walk never steps onto a removed member and never loses its place.
#include "jzr/Sync.h"

#include <cstdint>

namespace jzr {

class RunChain;

class ChainNode {
public:
    ChainNode() = default;
    // Leaves its chain first.
    virtual ~ChainNode();
    ChainNode(const ChainNode&) = delete;
    ChainNode& operator=(const ChainNode&) = delete;

    virtual void ClearLinks();
    virtual void Leave();
    // Called on each member when the chain is emptied; the base deletes it.
    virtual void Dispose() { delete this; }
    virtual void OnAdded() {}
    virtual void OnRemoved() {}

    RunChain* GetChain() const { return m_chain; }

private:
    friend class RunChain;
    RunChain* m_chain = nullptr;
    ChainNode* m_prev = nullptr;
    ChainNode* m_next = nullptr;
};

class RunChain {
public:
    static constexpr int kMaxCursors = 20;

    RunChain() = default;
    virtual ~RunChain();
    RunChain(const RunChain&) = delete;
    RunChain& operator=(const RunChain&) = delete;

    // The new count, or 0 when the member is null or already in a chain.
    uint32_t Add(ChainNode* member);
    // The count before removal, or 0 when the member is not in this chain.
    uint32_t Remove(ChainNode* member);
    uint32_t Count();

    // The step of the innermost walk: the next member, or null after the
    // last one (a further step starts again at the head).
    ChainNode* Next();

    // Forgets every member without touching them.
    virtual void Reset();
    // Removes and disposes of every member; waits for a walk in progress.
    virtual void Empty();

    // A scoped walk. Walks on one thread may nest, each with its own cursor;
    // a walk deeper than kMaxCursors throws jzr::excp and changes nothing.
    class ReadGuard {
    public:
        explicit ReadGuard(RunChain& chain);
        ~ReadGuard();
        ReadGuard(const ReadGuard&) = delete;
        ReadGuard& operator=(const ReadGuard&) = delete;

        void Acquire();
        void Release();

    private:
        int32_t m_nesting = 0;
        RunChain* m_chain;
    };

private:
    struct Cursor {
        bool forward = false;
        ChainNode* current = nullptr;
    };

    Mutex m_links;
    Mutex m_readers;
    uint32_t m_count = 0;
    ChainNode* m_head = nullptr;
    ChainNode* m_tail = nullptr;
    int32_t m_cursorCount = 0;
    Cursor m_cursors[kMaxCursors];
};

} // namespace jzr
