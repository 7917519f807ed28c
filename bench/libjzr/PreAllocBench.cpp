// Allocate/free pairs per second from the library's pools against new and
// delete of the same objects: a pooled task and a 1024-byte packet buffer.
#include "jzr/Buffers.h"
#include "jzr/PreAlloc.h"
#include "jzr/PreAllocTask.h"

#include <benchmark/benchmark.h>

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
        benchmark::DoNotOptimize(task);
        task->Free();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NewDeleteTask(benchmark::State& state)
{
    for (auto _ : state) {
        auto* task = new SmallTask(1);
        benchmark::DoNotOptimize(task);
        delete task;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PooledBufferGetFree(benchmark::State& state)
{
    jzr::PacketBufferHeap().Prefill({10});
    for (auto _ : state) {
        jzr::rbuf* buffer = jzr::PacketBufferHeap().Get(1024);
        benchmark::DoNotOptimize(buffer);
        buffer->Free();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NewDeleteBuffer(benchmark::State& state)
{
    for (auto _ : state) {
        auto* buffer = new jzr::rbuf(1024);
        benchmark::DoNotOptimize(buffer);
        delete buffer;
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_PooledTaskGetFree);
BENCHMARK(BM_NewDeleteTask);
BENCHMARK(BM_PooledBufferGetFree);
BENCHMARK(BM_NewDeleteBuffer);
