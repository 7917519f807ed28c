/*
 * Keeps a doubly linked chain that can be walked while members join and leave. m_links guards the
 * links for each short step, while a ReadGuard holds m_readers for the whole walk, so Empty waits
 * for other threads' walks to end. Each guard adds a cursor that Next advances, and Remove moves
 * cursors off a leaving member.
 */
#include "jzr/RunChain.h"

#include "jzr/Excp.h"

namespace jzr {

// The derived part is already destroyed here, so OnRemoved reaches only ChainNode's own version.
ChainNode::~ChainNode() { ChainNode::Leave(); }

void ChainNode::ClearLinks()
{
    m_chain = nullptr;
    m_prev = nullptr;
    m_next = nullptr;
}

void ChainNode::Leave()
{
    if (RunChain* chain = m_chain)
        chain->Remove(this);
}

RunChain::~RunChain() { RunChain::Empty(); }

uint32_t RunChain::Add(ChainNode* member)
{
    if (!member || member->m_chain)
        return 0;
    MutexGuard hold(m_links);
    try {
        member->OnAdded();
    } catch (...) {
    }
    member->m_prev = m_tail;
    member->m_next = nullptr;
    if (m_tail)
        m_tail->m_next = member;
    else
        m_head = member;
    m_tail = member;
    member->m_chain = this;
    return ++m_count;
}

uint32_t RunChain::Remove(ChainNode* member)
{
    if (!member)
        return 0;
    MutexGuard hold(m_links);
    if (member->m_chain != this)
        return 0;
    // The result is the count before removal: taking one of three members returns 3, and 0 means
    // nothing was removed.
    const uint32_t before = m_count--;
    member->m_chain = nullptr;
    if (member->m_prev)
        member->m_prev->m_next = member->m_next;
    else
        m_head = member->m_next;
    if (member->m_next)
        member->m_next->m_prev = member->m_prev;
    else
        m_tail = member->m_prev;
    // Must run before the member's links are cleared. In A, B, C with a forward cursor on B,
    // removing B puts the cursor on A, so Next still yields C. Removing the head leaves null, and
    // Next then starts at the new head.
    for (int32_t i = 0; i < m_cursorCount; ++i) {
        Cursor& c = m_cursors[i];
        if (c.current == member)
            c.current = c.forward ? member->m_prev : member->m_next;
    }
    member->m_prev = nullptr;
    member->m_next = nullptr;
    try {
        member->OnRemoved();
    } catch (...) {
    }
    return before;
}

uint32_t RunChain::Count()
{
    MutexGuard hold(m_links);
    return m_count;
}

ChainNode* RunChain::Next()
{
    MutexGuard hold(m_links);
    if (m_cursorCount == 0)
        return nullptr;
    Cursor& c = m_cursors[m_cursorCount - 1];
    c.forward = true;
    c.current = c.current ? c.current->m_next : m_head;
    return c.current;
}

void RunChain::Reset()
{
    MutexGuard hold(m_links);
    m_count = 0;
    m_head = nullptr;
    m_tail = nullptr;
    m_cursorCount = 0;
}

void RunChain::Empty()
{
    // Same order as in ReadGuard::Acquire, so the two cannot deadlock. Remove locks m_links again,
    // which therefore has to be recursive.
    MutexGuard readers(m_readers);
    MutexGuard links(m_links);
    while (ChainNode* member = m_head) {
        // Unlinked first, because the member is not touched again after Dispose.
        Remove(member);
        member->Dispose();
    }
}

RunChain::ReadGuard::ReadGuard(RunChain& chain) : m_chain(&chain) { Acquire(); }

RunChain::ReadGuard::~ReadGuard()
{
    while (m_nesting > 0)
        Release();
}

void RunChain::ReadGuard::Acquire()
{
    m_chain->m_readers.lock();
    // Only the outermost Acquire adds a cursor; nested ones just lock m_readers once more, and
    // Release undoes them one by one.
    if (m_nesting == 0) {
        MutexGuard links(m_chain->m_links);
        if (m_chain->m_cursorCount >= kMaxCursors) {
            links.unlock();
            m_chain->m_readers.unlock();
            JZR_THROW(excp, "链表游标已满");
        }
        m_chain->m_cursors[m_chain->m_cursorCount] = Cursor{};
        ++m_chain->m_cursorCount;
    }
    ++m_nesting;
}

void RunChain::ReadGuard::Release()
{
    if (m_nesting == 0)
        return;
    if (--m_nesting == 0) {
        MutexGuard links(m_chain->m_links);
        --m_chain->m_cursorCount;
    }
    m_chain->m_readers.unlock();
}

} // namespace jzr
