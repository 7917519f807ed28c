#include "jzr/Buffers.h"
#include "jzr/PreAlloc.h"
#include "jzr/RObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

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

TEST(PreAllocHeap, ARequestPastTheLargestObjectFailsAsAnAllocationDoes)
{
    PreAllocHeap<jzr::BaseBuf> heap(1024, jzr::LargestObject{4096});
    jzr::BaseBuf* largest = heap.Get(4096);
    EXPECT_EQ(largest->Size(), 4096u);
    EXPECT_THROW(heap.Get(4097), jzr::excpMem);
    largest->Free();
    EXPECT_EQ(heap.CountFree(4), 1u) << "the refused request took nothing from the pool";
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

// The receiver takes buffers on its thread, the main thread frees them: the
// caches of both threads pass objects back and forth through the shared
// list, and none is lost or handed out twice.
namespace {

// Counts the objects its heaps have made.
struct Made : Counted {
    explicit Made(size_t size) : Counted(size) { ++made; }
    static inline std::atomic<uint32_t> made{0};
};

} // namespace

TEST(PreAllocHeap, ObjectsTakenOnOneThreadAndFreedOnAnotherAllComeBack)
{
    constexpr int kRounds = 20;
    constexpr int kPerRound = 3 * jzr::kThreadCacheLimit + 5;
    const uint32_t madeBefore = Made::made;
    PreAllocHeap<Made> heap(1, 1);
    heap.Prefill(kPerRound);
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Made*> taken;
        std::thread taker([&] {
            for (int i = 0; i < kPerRound; ++i)
                taken.push_back(heap.Get(1));
        });
        taker.join();
        std::sort(taken.begin(), taken.end());
        ASSERT_EQ(std::adjacent_find(taken.begin(), taken.end()), taken.end()) << "an object handed out twice";
        for (Made* object : taken)
            object->Free();
    }
    // Objects a thread's cache keeps are not another thread's to take, so
    // the heap may have made more; every one of them is free again.
    EXPECT_EQ(heap.CountFree(1), Made::made - madeBefore);
}

// The last holder of a buffer returns it without the guard against a second
// Free; a buffer already back in its pool is not returned again.
TEST(PreAllocHeap, AnOwnedFreeReturnsTheObjectOnce)
{
    PreAllocHeap<Counted> heap(1, 1);
    Counted* object = heap.Get(1);
    object->FreeOwned();
    object->FreeOwned();
    object->Free();
    EXPECT_EQ(object->frees, 1);
    EXPECT_EQ(heap.CountFree(1), 1u);
}
