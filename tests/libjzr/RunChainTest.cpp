/*
 * Checks a chain of members that is walked with a cursor and may change during the walk. A
 * ReadGuard opens a walk, Next moves the innermost open walk forward, and the end of the guard
 * makes the walk around it current again. Add and Remove return 0 when they refuse, and a member
 * can be in one chain at a time.
 */
#include "jzr/Excp.h"
#include "jzr/RunChain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using jzr::ChainNode;
using jzr::RunChain;

namespace {

// A member recognised by its number. Dispose counts and frees nothing, because the tests
// themselves own their members.
struct Member : ChainNode {
    explicit Member(int v, int* disposed = nullptr) : value(v), disposedCount(disposed) {}
    void Dispose() override
    {
        if (disposedCount)
            ++*disposedCount;
    }
    int value;
    int* disposedCount;
};

// Gives -1 for the end of a walk, which no member here has as its value. The cast relies on every
// node being a Member.
int ValueOf(ChainNode* node) { return node ? static_cast<Member*>(node)->value : -1; }

} // namespace

TEST(RunChain, MemberInAChainCannotBeAddedAgain)
{
    RunChain a, b;
    Member m(1);
    EXPECT_EQ(a.Add(&m), 1u);
    EXPECT_EQ(a.Add(&m), 0u);
    EXPECT_EQ(b.Add(&m), 0u);
    EXPECT_EQ(a.Add(nullptr), 0u);
    EXPECT_EQ(b.Count(), 0u);
    // A chain that does not hold the member must leave it alone: the removal from its real chain
    // still succeeds afterwards.
    EXPECT_EQ(b.Remove(&m), 0u);
    EXPECT_EQ(a.Remove(&m), 1u);
    EXPECT_EQ(a.Count(), 0u);
}

// Members 1, 2 and 3 joined in that order, and a walk over them.
class ThreeMembers : public ::testing::Test {
protected:
    ThreeMembers()
    {
        // The fields are built before this body runs, so the walk is already open on an empty
        // chain when the members join. Its first Next still finds member 1.
        chain.Add(&m1);
        chain.Add(&m2);
        chain.Add(&m3);
    }
    RunChain chain;
    Member m1{1}, m2{2}, m3{3};
    RunChain::ReadGuard walk{chain};
};

TEST_F(ThreeMembers, WalkVisitsMembersInJoiningOrderAndRestartsAfterTheEnd)
{
    EXPECT_EQ(ValueOf(chain.Next()), 1);
    EXPECT_EQ(ValueOf(chain.Next()), 2);
    EXPECT_EQ(ValueOf(chain.Next()), 3);
    EXPECT_EQ(chain.Next(), nullptr);
    EXPECT_EQ(ValueOf(chain.Next()), 1);
}

TEST_F(ThreeMembers, RemovingTheMemberUnderTheCursorKeepsTheWalkInPlace)
{
    EXPECT_EQ(ValueOf(chain.Next()), 1);
    EXPECT_EQ(ValueOf(chain.Next()), 2);
    // The cursor stands on the member that leaves, yet the walk must go on to 3 without skipping
    // it or starting over.
    chain.Remove(&m2);
    EXPECT_EQ(ValueOf(chain.Next()), 3);
    chain.Remove(&m3); // the last member, under the cursor
    EXPECT_EQ(chain.Next(), nullptr);
}

TEST(RunChain, WalkOverAnEmptyChainEndsAtOnce)
{
    RunChain chain;
    EXPECT_EQ(chain.Next(), nullptr); // no walk at all
    RunChain::ReadGuard walk(chain);
    EXPECT_EQ(chain.Next(), nullptr);
}

TEST(RunChain, NestedWalksHaveTheirOwnCursors)
{
    RunChain chain;
    Member m1(1), m2(2);
    chain.Add(&m1);
    chain.Add(&m2);
    RunChain::ReadGuard outer(chain);
    EXPECT_EQ(ValueOf(chain.Next()), 1);
    {
        RunChain::ReadGuard inner(chain);
        EXPECT_EQ(ValueOf(chain.Next()), 1);
        EXPECT_EQ(ValueOf(chain.Next()), 2);
    }
    EXPECT_EQ(ValueOf(chain.Next()), 2);
}

TEST(RunChain, AWalkBeyondTheCursorTableIsRefused)
{
    RunChain chain;
    Member m1(1);
    chain.Add(&m1);
    std::vector<std::unique_ptr<RunChain::ReadGuard>> walks;
    for (int i = 0; i < RunChain::kMaxCursors; ++i)
        walks.push_back(std::make_unique<RunChain::ReadGuard>(chain));
    // No destructor runs for a guard whose constructor throws, so the constructor has to give back
    // whatever it took.
    EXPECT_THROW(RunChain::ReadGuard extra(chain), jzr::excp);
    EXPECT_EQ(ValueOf(chain.Next()), 1); // the innermost walk is untouched
    walks.clear();
    std::thread other([&] { RunChain::ReadGuard walk(chain); }); // the readers lock was given back
    other.join();
}

TEST(RunChain, EmptyingDisposesOfEveryMember)
{
    int disposed = 0;
    Member m1(1, &disposed), m2(2, &disposed);
    RunChain chain;
    chain.Add(&m1);
    chain.Add(&m2);
    chain.Empty();
    EXPECT_EQ(disposed, 2);
    EXPECT_EQ(chain.Count(), 0u);
    EXPECT_EQ(m1.GetChain(), nullptr);
}

TEST(RunChain, MembersJoinAndLeaveWhileAnotherThreadWalks)
{
    RunChain chain;
    constexpr int kMembers = 64;
    std::vector<std::unique_ptr<Member>> members;
    for (int i = 0; i < kMembers; ++i)
        members.push_back(std::make_unique<Member>(i));
    for (auto& m : members)
        chain.Add(m.get());

    std::atomic<bool> stop{false};
    std::thread churn([&] {
        for (int round = 0; round < 2000; ++round) {
            Member* m = members[round % kMembers].get();
            // In 2000 rounds over 64 members each one leaves and rejoins at least 31 times. Every
            // round ends with Add, so the chain is complete again at the end.
            chain.Remove(m);
            chain.Add(m);
        }
        stop = true;
    });
    int walks = 0;
    // The second condition ensures one walk even if the other thread finishes before this loop
    // starts.
    while (!stop || walks == 0) {
        RunChain::ReadGuard walk(chain);
        while (ChainNode* node = chain.Next()) {
            const int value = ValueOf(node);
            // Only the range is checked, since a walk may miss a member that is out at the moment
            // or meet one again after it rejoined.
            ASSERT_TRUE(value >= 0 && value < kMembers);
        }
        ++walks;
    }
    churn.join();
    EXPECT_EQ(chain.Count(), static_cast<uint32_t>(kMembers));
}
