// Allocate/free pairs per second from the library's pools against new and
// delete of the same objects: a pooled task and a 1024-byte packet buffer.
//
// The pointers go to DoNotOptimize as constants: GCC 12 with both
// AddressSanitizer and UndefinedBehaviorSanitizer drops the store of a
// polymorphic object's pointer ahead of the writable asm operand, and the
// loop then frees whatever the stack slot held before (the sanitizer build
// reported a use after free of the previous benchmark's task).
#include "jzr/Buffers.h"
#include "jzr/PreAlloc.h"
#include "jzr/PreAllocTask.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace {

class SmallTask : public jzr::PreAllocTask {
public:
    explicit SmallTask(size_t size) : PreAllocTask(size) {}
    int32_t Process() override { return 0; }
};

jzr::PreAllocHolder<SmallTask> g_taskPool(1, 100);

void BM_PooledTaskGetFree(benchmark::State& state)
{
    for (auto _ : state) {
        SmallTask* task = g_taskPool.Get();
        benchmark::DoNotOptimize(std::as_const(task));
        task->Free();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NewDeleteTask(benchmark::State& state)
{
    for (auto _ : state) {
        auto* task = new SmallTask(1);
        benchmark::DoNotOptimize(std::as_const(task));
        delete task;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PooledBufferGetFree(benchmark::State& state)
{
    jzr::PacketBufferHeap().Prefill({10});
    for (auto _ : state) {
        jzr::rbuf* buffer = jzr::PacketBufferHeap().Get(1024);
        benchmark::DoNotOptimize(std::as_const(buffer));
        buffer->Free();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NewDeleteBuffer(benchmark::State& state)
{
    for (auto _ : state) {
        auto* buffer = new jzr::rbuf(1024);
        benchmark::DoNotOptimize(std::as_const(buffer));
        delete buffer;
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_PooledTaskGetFree);
BENCHMARK(BM_NewDeleteTask);
BENCHMARK(BM_PooledBufferGetFree);
BENCHMARK(BM_NewDeleteBuffer);
