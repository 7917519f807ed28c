#include "jzr/Buffers.h"
#include "jzr/PreAlloc.h"
#include "jzr/RObject.h"

#include <gtest/gtest.h>

#include <cstring>

using jzr::PreAllocHeap;
using jzr::PreAllocHolder;

namespace {

struct Counted : jzr::PreAllocStru {
    explicit Counted(size_t size) : PreAllocStru(size) {}
    void OnGet() override { ++gets; }
    void OnFree() override { ++frees; }
    int gets = 0;
    int frees = 0;
};

} // namespace

TEST(PreAllocHeap, FixedSizeHeapHandsOutOneBlockWhateverIsAsked)
{
    PreAllocHeap<jzr::BaseBuf> heap(128, 1);
    jzr::BaseBuf* buffer = heap.Get(300);
    EXPECT_EQ(buffer->Size(), 128u);
    buffer->Free();
    EXPECT_EQ(heap.CountFree(1), 1u);
}

TEST(PreAllocHeap, VariableSizeHeapRoundsUpToWholeBlocks)
{
    PreAllocHeap<jzr::BaseBuf> heap(1024);
    jzr::BaseBuf* big = heap.Get(1500);
    EXPECT_EQ(big->Size(), 2048u);
    jzr::BaseBuf* none = heap.Get(0);
    EXPECT_EQ(none->Size(), 1024u);
    big->Free();
    none->Free();
    EXPECT_EQ(heap.CountFree(2), 1u);
    EXPECT_EQ(heap.CountFree(1), 1u);
    EXPECT_EQ(heap.Get(1100), big); // reused from class 2
    big->Free();
}

TEST(PreAllocHeap, ReturningA17BlockObjectGrowsTheTableTo32Classes)
{
    PreAllocHeap<jzr::BaseBuf> heap(64);
    EXPECT_EQ(heap.CountClasses(), 0u);
    heap.Get(17 * 64)->Free();
    EXPECT_EQ(heap.CountClasses(), 32u);
    EXPECT_EQ(heap.CountFree(17), 1u);
}

TEST(PreAllocHeap, AnObjectFreedTwiceGoesBackOnce)
{
    PreAllocHeap<Counted> heap(1, 1);
    Counted* object = heap.Get(1);
    object->Free();
    object->Free();
    EXPECT_EQ(object->frees, 1);
    EXPECT_EQ(heap.CountFree(1), 1u);
    EXPECT_EQ(heap.Get(1), object);
    EXPECT_EQ(object->gets, 2);
    object->Free();
}

TEST(PreAllocHeap, PrefillListGivesObjectsOfGrowingBlockCounts)
{
    PreAllocHeap<jzr::BaseBuf> heap(1024);
    heap.Prefill({3, 2});
    EXPECT_EQ(heap.CountFree(1), 3u);
    EXPECT_EQ(heap.CountFree(2), 2u);
}

TEST(PreAllocHeap, ObjectOfAnotherHeapIsIgnored)
{
    PreAllocHeap<Counted> mine(1, 1);
    PreAllocHeap<Counted> other(1, 1);
    Counted* object = other.Get(1);
    mine.Free(object);
    EXPECT_EQ(object->frees, 0);
    EXPECT_EQ(mine.CountFree(1), 0u);
    object->Free();
    EXPECT_EQ(other.CountFree(1), 1u);
}

TEST(PreAllocHolder, BuildsAPrefilledHeapOnFirstUseAndTakesItsObjectsBack)
{
    PreAllocHolder<Counted> holder(1, 5);
    Counted* object = holder.Get();
    EXPECT_EQ(holder.Heap().CountFree(1), 4u);
    object->Free();
    EXPECT_EQ(holder.Heap().CountFree(1), 5u);

    PreAllocHolder<Counted> other(1, 1);
    Counted* foreign = other.Get();
    holder.Free(foreign); // not its own: ignored
    EXPECT_EQ(holder.Heap().CountFree(1), 5u);
    foreign->Free();
}

TEST(rbuf, HandedOutWithCountZeroAndReturnedByTheLastHolder)
{
    PreAllocHeap<jzr::rbuf> heap(1024);
    jzr::rbuf* buffer = heap.Get(1024);
    EXPECT_EQ(buffer->GetCount(), 0);
    {
        jzr::RefBuf holder;
        holder.Attach(buffer);
        EXPECT_EQ(buffer->GetCount(), 1);
        jzr::RefBuf copy(holder);
        EXPECT_EQ(buffer->GetCount(), 2);
    }
    EXPECT_EQ(heap.CountFree(1), 1u);
    EXPECT_EQ(buffer->GetCount(), 1);
}

TEST(dstrbuf, HandedOutBufferReadsAsEmptyText)
{
    PreAllocHeap<jzr::dstrbuf> heap(128, 1);
    jzr::dstrbuf* buffer = heap.Get(128);
    std::strcpy(buffer->GetBytes(), "left over");
    buffer->Free();
    buffer = heap.Get(128);
    EXPECT_STREQ(buffer->GetBytes(), "");
    buffer->Free();
}
