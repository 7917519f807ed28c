#include "jzr/PreAlloc.h"

namespace jzr {

PreAllocStru::PreAllocStru(size_t /*size*/) {}

void PreAllocStru::Free()
{
    if (m_holder)
        m_holder->_FreeObject(this);
    else if (PreAllocPool* heap = m_heap.load())
        heap->_FreeObject(this);
}

size_t PreAllocStru::Size() const
{
    if (m_holder)
        return m_holder->GetBlockSize();
    if (const PreAllocPool* heap = m_heap.load())
        return heap->GetBlockSize();
    return 0;
}

} // namespace jzr
