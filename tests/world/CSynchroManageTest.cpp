/*
 * Tests the queue that holds results back until they are released or due, then applies them in
 * order for each character. Constructing a result enters it in the process-wide queue, which takes
 * a slot for it and deletes it once it has been applied or the queue is cleared. Each test adds
 * results that note their name when run, moves the queue on with a chosen tick and compares the
 * names noted since the last check. Ticks are passed in by hand, so waiting times are exact.
 */
#include "support/SceneTestDir.h"

#include "app/CGameApp.h"
#include "world/CCharacter.h"
#include "world/CSynchroManage.h"

#include <string>
#include <vector>

namespace {

using Applied = std::vector<std::string>;

// A result that notes its name when it is applied.
class NotedResult : public CStateSynchro {
public:
    NotedResult(CCharacter* cha, Applied* applied, std::string name)
        : m_pCha(cha), m_pApplied(applied), m_strName(std::move(name))
    {
    }
    CCharacter* GetCha() override { return m_pCha; }
    const char* GetClassName() const override { return "NotedResult"; }
    void Exec() override { m_pApplied->push_back(m_strName); }

private:
    CCharacter* m_pCha;
    Applied* m_pApplied;
    std::string m_strName;
};

// The process's replay queue, emptied before and after each test, with the
// application's tick driven by the test.
class SynchroManageTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        m_pHero = std::make_unique<CCharacter>();
        m_pFoe = std::make_unique<CCharacter>();
        GetSynchroManage().Clear();
        m_dwSavedTick = CGameApp::GetCurTick();
        // Set before any result is made, because a result counts its due tick from the current
        // tick at its creation.
        CGameApp::SetCurTick(kStart);
    }
    void TearDown() override
    {
        // Waiting results hold raw pointers to the two characters and to the list of names, so
        // they are deleted while those still exist.
        GetSynchroManage().Clear();
        CGameApp::SetCurTick(m_dwSavedTick);
        m_pHero.reset();
        m_pFoe.reset();
        SceneTestDir::TearDown();
    }

    // The new result is not passed to the queue here, since its base class constructor does that.
    // The returned pointer is good only until the result has been applied or cleared. A held
    // result waits for SetReady or its due tick.
    NotedResult* Add(CCharacter* cha, const std::string& name, bool held = false)
    {
        auto* result = new NotedResult(cha, &m_Applied, name);
        if (held)
            result->ClearReady();
        return result;
    }
    // Empties the list as it returns it, so each check sees only what was applied since the one
    // before.
    Applied TakeApplied() { return std::exchange(m_Applied, {}); }

    static constexpr uint32_t kStart = 50000;
    CSynchroManage& m_Manage = GetSynchroManage();
    std::unique_ptr<CCharacter> m_pHero;
    std::unique_ptr<CCharacter> m_pFoe;
    Applied m_Applied;
    uint32_t m_dwSavedTick = 0;
};

TEST_F(SynchroManageTest, UnreleasedResultIsAppliedWhenDue)
{
    Add(m_pHero.get(), "late", true);
    // A result that is never released falls due 1500 after its creation: at 1499 it still waits,
    // at 1500 it runs.
    m_Manage.FrameMove(kStart + 1499);
    EXPECT_EQ(TakeApplied(), Applied{});
    m_Manage.FrameMove(kStart + 1500);
    EXPECT_EQ(TakeApplied(), Applied{"late"});
    EXPECT_EQ(m_Manage.GetCount(), 0u);
    EXPECT_EQ(m_Manage.GetTail(), 0u);
    // The result is added from its base class constructor, where a virtual call still reaches the
    // base version, so the Add line names CStateSynchro while the Del line names NotedResult. The
    // Del line still counts the result it removes.
    EXPECT_EQ(ReadLogText("CSynchroManage"), "Add(CStateSynchro), Num[1], Head[0], Tail[1], ID[0]\n"
                                             "Del (NotedResult ID:0, Exec:0), Num[1], Head[0], Tail[1], Time[1500]\n");
}

TEST_F(SynchroManageTest, HeldResultHoldsBackLaterResultsOfItsCharacterOnly)
{
    NotedResult* first = Add(m_pHero.get(), "hero 1", true);
    Add(m_pFoe.get(), "foe");
    Add(m_pHero.get(), "hero 2");
    Add(nullptr, "nobody");
    // "hero 1" is held, so "hero 2" waits behind it although it is ready. The foe's result and the
    // one without a character are not affected.
    m_Manage.FrameMove(kStart + 10);
    EXPECT_EQ(TakeApplied(), (Applied{"foe", "nobody"}));
    m_Manage.FrameMove(kStart + 20);
    EXPECT_EQ(TakeApplied(), Applied{});

    first->SetReady();
    // One pass applies the released result and the one that waited behind it, in the order they
    // were added.
    m_Manage.FrameMove(kStart + 30);
    EXPECT_EQ(TakeApplied(), (Applied{"hero 1", "hero 2"}));

    // Being due counts as released; a release may also bring the due tick
    // forward.
    NotedResult* due = Add(m_pHero.get(), "hero 3", true);
    Add(m_pHero.get(), "hero 4");
    // The earlier tick wins: 100 replaces the default of 1500, and the later call with 900 does
    // not push it back.
    due->SetMinTime(kStart + 100);
    due->SetMinTime(kStart + 900);
    m_Manage.FrameMove(kStart + 99);
    EXPECT_EQ(TakeApplied(), Applied{});
    m_Manage.FrameMove(kStart + 100);
    EXPECT_EQ(TakeApplied(), (Applied{"hero 3", "hero 4"}));
}

// A character whose result waits after a due result of another character
// asked about the held-back ones still holds back its own later results.
TEST_F(SynchroManageTest, CharacterHeldAfterAnEarlierCheckHoldsBackItsLaterResults)
{
    Add(m_pHero.get(), "hero 1", true);
    Add(m_pHero.get(), "hero 2");
    Add(m_pFoe.get(), "foe 1", true);
    Add(m_pFoe.get(), "foe 2");
    Add(nullptr, "nobody");
    // The pass meets "hero 2" while only the hero is held back, and "foe 1" joins afterwards. "foe
    // 2" must still be found to be waiting behind it.
    m_Manage.FrameMove(kStart + 10);
    EXPECT_EQ(TakeApplied(), Applied{"nobody"});
    EXPECT_EQ(m_Manage.GetCount(), 4u);
}

TEST_F(SynchroManageTest, FullArrayCompactsAndAFullQueueRefusesWithoutLosingTheResult)
{
    for (uint32_t i = 0; i < CSynchroManage::kSlots; ++i)
        Add(m_pHero.get(), "r");
    // When the last waiting result goes, the tail returns to 0 and all slots can be used again.
    m_Manage.FrameMove(kStart);
    EXPECT_EQ(TakeApplied().size(), CSynchroManage::kSlots);
    EXPECT_EQ(m_Manage.GetTail(), 0u);

    Add(m_pHero.get(), "kept", true);
    // All 4096 slots now hold waiting results, so there is no gap that moving them could close.
    for (uint32_t i = 1; i < CSynchroManage::kSlots; ++i)
        Add(m_pFoe.get(), "held", true);
    EXPECT_EQ(m_Manage.GetSlot(0)->GetSlotID(), 0);
    EXPECT_EQ(m_Manage.GetCount(), CSynchroManage::kSlots);

    NotedResult* refused = Add(m_pHero.get(), "refused");
    // A refused result has slot id -1 and is not in the queue, so its maker has to run it through
    // ExecIfRefused or its effect would be lost.
    EXPECT_EQ(refused->GetSlotID(), -1);
    const std::string log = ReadLogText("CSynchroManage");
    EXPECT_NE(log.find("[MSG]AddState() false, SynchroNum[4096], Head[0], Tail[4096]\n"), std::string::npos);
    CStateSynchro::ExecIfRefused(refused);
    EXPECT_EQ(TakeApplied(), Applied{"refused"});

    // Once some have gone, the next add moves the waiting ones to the front.
    m_Manage.GetSlot(0)->SetReady();
    m_Manage.FrameMove(kStart + 1);
    EXPECT_EQ(TakeApplied(), Applied{"kept"});
    // The tail stands at the end but slot 0 is free. The 4095 waiting results move down to slots 0
    // to 4094, their slot ids change with them, and the new one gets slot 4095.
    NotedResult* compacted = Add(m_pHero.get(), "compacted", true);
    EXPECT_EQ(compacted->GetSlotID(), static_cast<int>(CSynchroManage::kSlots) - 1);
    EXPECT_EQ(m_Manage.GetSlot(0)->GetSlotID(), 0);
    EXPECT_EQ(m_Manage.GetHead(), 0u);
    CStateSynchro::ExecIfRefused(compacted);
    EXPECT_EQ(TakeApplied(), Applied{}) << "a result the queue holds stays there";
}

TEST_F(SynchroManageTest, ClearDeletesWithoutApplying)
{
    Add(m_pHero.get(), "a", true);
    Add(m_pFoe.get(), "b");
    m_Manage.Clear();
    // 5000 is well past the due tick of both results, so either would run now if it were still
    // queued.
    m_Manage.FrameMove(kStart + 5000);
    EXPECT_EQ(TakeApplied(), Applied{});
    EXPECT_EQ(m_Manage.GetCount(), 0u);
}

} // namespace
