// One replay pass over 4096 waiting results of 200 characters, against a
// plain loop that asks each of 4096 results for its character. Goal: within
// 4x, since the pass's lookup of the characters held back must not grow
// with the queue. A second pass finds all but each character's first
// result due and held back behind it, so 3896 results ask whether their
// character is held back. Each benchmark checks that it went over every
// result.
#include "base/LG.h"
#include "scene/CScript.h"
#include "world/CCharacter.h"
#include "world/CSynchroManage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCharacters = 200;
constexpr uint32_t kResults = CSynchroManage::kSlots;

class WaitingResult : public CStateSynchro {
public:
    explicit WaitingResult(CCharacter* cha) : m_pCha(cha) { ClearReady(); }
    CCharacter* GetCha() override { return m_pCha; }

private:
    CCharacter* m_pCha;
};

// The process's replay queue full of held results, dealt round the
// characters.
struct WaitingQueue {
    WaitingQueue()
    {
        CScript::InitTable();
        LG_Enable(false);
        for (int i = 0; i < kCharacters; ++i)
            characters.push_back(std::make_unique<CCharacter>());
        GetSynchroManage().Clear();
        for (uint32_t i = 0; i < kResults; ++i)
            results.push_back(new WaitingResult(characters[i % kCharacters].get()));
    }
    ~WaitingQueue()
    {
        GetSynchroManage().Clear();
        characters.clear();
        LG_Enable(true);
        CScript::ClearTable();
    }

    std::vector<std::unique_ptr<CCharacter>> characters;
    std::vector<CStateSynchro*> results;
};

// Runs the pass in the timed loop; every result must still wait afterwards.
void RunPasses(benchmark::State& state)
{
    CSynchroManage& manage = GetSynchroManage();
    for (auto _ : state)
        manage.FrameMove(0);
    if (manage.GetCount() != kResults || manage.GetHead() != 0 || manage.GetTail() != kResults)
        state.SkipWithError("the pass did not keep every waiting result");
}

void ReplayPass(benchmark::State& state)
{
    WaitingQueue queue;
    RunPasses(state);
}
BENCHMARK(ReplayPass);

void ReplayPassHeldBack(benchmark::State& state)
{
    WaitingQueue queue;
    for (size_t i = kCharacters; i < queue.results.size(); ++i)
        queue.results[i]->SetReady();
    RunPasses(state);
}
BENCHMARK(ReplayPassHeldBack);

void PlainLoop(benchmark::State& state)
{
    WaitingQueue queue;
    size_t asked = 0;
    for (auto _ : state) {
        for (CStateSynchro* result : queue.results) {
            benchmark::DoNotOptimize(result->GetCha());
            ++asked;
        }
    }
    if (asked != static_cast<size_t>(state.iterations()) * kResults)
        state.SkipWithError("the loop missed results");
}
BENCHMARK(PlainLoop);

} // namespace
