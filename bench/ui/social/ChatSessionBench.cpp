// One line added to a private chat session, with the chat window's refresh,
// in a session of 10,000 lines against one of 40: the memo shows the newest
// 40 lines in both. Goal: the long session within 2x of the short one. It
// runs in the chat box bench's program, whose start-up brings the sample
// GUI up in the world template.
#include "ui/social/CChatSession.h"
#include "ui/social/ChatSessions.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr uint32_t kSessionId = 77;
constexpr int kShortSession = 40;

// The session in its chat window with that many lines; the lines go in while
// it is hidden, so only the last state change refreshes.
CChatSession* SessionOf(int lines)
{
    ClearChatSessions();
    const stNetSessionMember bob{2, "Bob", "rum", 1};
    CChatSession* session = CreateInvitedChatSession(kSessionId, &bob, 1);
    for (int i = 0; i < lines; ++i)
        session->AddLine(i % 2 ? 2 : 1, ("line " + std::to_string(i) + " of a long voyage").c_str());
    session->SetState(CChatSession::kOpen);
    return session;
}

void AddLineToSession(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    CChatSession* session = SessionOf(lines);
    for (auto _ : state) {
        session->AddLine(2, "one more line with the tide");
        if (lines == kShortSession) {
            state.PauseTiming();
            session = SessionOf(lines);
            state.ResumeTiming();
        }
    }
    ClearChatSessions();
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(AddLineToSession)->Arg(kShortSession)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
