/*
 * Checks how script objects share a table of handles: an object claims a slot when built and gives
 * it back when destroyed, and a lookup turns the handle back into the object. The table is static
 * and outlives the objects, so tests that need a known start clear and rebuild it, and InitTable
 * refuses while objects hold handles in it.
 */
#include "support/SceneTestDir.h"

#include "scene/CScript.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Objects = std::vector<std::unique_ptr<CScript>>;

void Free(Objects& objects, uint32_t handle)
{
    std::erase_if(objects, [&](const auto& object) { return object->GetScriptID() == handle; });
}

} // namespace

using CScriptTest = SceneTestDir;

TEST_F(CScriptTest, HandlesAreTakenInTheTableOrder)
{
    const struct {
        const char* name;
        int fill;                      // objects built first
        std::vector<uint32_t> freed;   // then destroyed, in order
        int taken;                     // then built
        uint32_t expected;             // the handle of the next object
        uint32_t count;                // the table size after it
    } kCases[] = {
        {"first object", 0, {}, 0, 0, 1024},
        {"1024th object fills the table", 1023, {}, 0, 1023, 1024},
        {"1025th object grows the table and skips its first new slot", 1024, {}, 0, 1025, 2048},
        {"1026th object", 1025, {}, 0, 1026, 2048},
        {"slot 1024 only when a later search reaches it", 2047, {}, 0, 1024, 2048},
        {"a freed handle comes back", 20, {7}, 0, 7, 1024},
        {"the last freed handle comes back first", 20, {3, 9}, 0, 9, 1024},
        {"search goes upwards from the last free slot", 10, {2}, 1, 10, 1024},
        {"then downwards below it", 1024, {2, 8}, 1, 2, 1024},
    };
    // In the last row 1024 objects fill the table, 2 and then 8 are freed, the taken object gets
    // 8, and with nothing free above, the search goes down to 2. In the row for handle 1024, 2047
    // objects hold 0 to 1023 and 1025 to 2047, which leaves that one slot.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CScript::ClearTable());
        ASSERT_TRUE(CScript::InitTable());
        {
            // The inner block destroys the objects before the free count is checked and before the
            // next case rebuilds the table.
            Objects objects;
            for (int i = 0; i < c.fill; ++i)
                objects.push_back(std::make_unique<CScript>());
            for (uint32_t handle : c.freed)
                Free(objects, handle);
            for (int i = 0; i < c.taken; ++i)
                objects.push_back(std::make_unique<CScript>());
            objects.push_back(std::make_unique<CScript>());
            EXPECT_EQ(objects.back()->GetScriptID(), c.expected);
            EXPECT_EQ(CScript::GetCount(), c.count);
            EXPECT_EQ(CScript::GetFreeCount(), c.count - objects.size());
            for (const auto& object : objects)
                ASSERT_EQ(CScript::GetScriptObj(object->GetScriptID()), object.get());
        }
        EXPECT_EQ(CScript::GetFreeCount(), CScript::GetCount()) << "every slot given back";
    }
}

TEST_F(CScriptTest, FreeAndOutOfRangeHandlesLookUpAsNull)
{
    CScript held;
    // Handle 0 is held; 1 and 1023 are free slots, while 1024 and 5000 lie past the end of the
    // table.
    const uint32_t kHandles[] = {1, 1023, 1024, 5000, CScript::kNoHandle};
    for (uint32_t handle : kHandles) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(CScript::GetScriptObj(handle), nullptr);
    }
    EXPECT_EQ(CScript::GetScriptObj(0), &held);
}

TEST_F(CScriptTest, ObjectWhoseSlotIsNotItsOwnLeavesTheTableAlone)
{
    std::vector<std::unique_ptr<CScript>> first;
    for (int i = 0; i < 1500; ++i)
        first.push_back(std::make_unique<CScript>());
    ASSERT_EQ(first.back()->GetScriptID(), 1500u);
    CScript::ClearTable();
    ASSERT_TRUE(CScript::InitTable());
    CScript current;
    ASSERT_EQ(current.GetScriptID(), 0u);

    // Handle 1500 is past the end of the new table of 1024, and handle 0 now belongs to current.
    // Neither destructor may free a slot, so the free count stays at 1023.
    first.back().reset();
    first.front().reset();
    EXPECT_EQ(CScript::GetScriptObj(0), &current) << "the slot of a newer object stays";
    EXPECT_EQ(CScript::GetFreeCount(), 1023u);
    EXPECT_EQ(CScript::GetLastFree(), 1u);
    const std::string log = ReadLog("error");
    EXPECT_NE(log.find("CScript::~CScript Error, dwCount: 1024, dwFreeCount: 1023, dwLastFree: 1"), std::string::npos)
        << log;
    first.clear();
}

TEST_F(CScriptTest, TableDoesNotRestartWhileObjectsHoldHandles)
{
    {
        CScript held;
        // The refusal has to leave the table as it was, so held is still found.
        EXPECT_FALSE(CScript::InitTable());
        EXPECT_EQ(CScript::GetScriptObj(0), &held);
    }
    EXPECT_TRUE(CScript::InitTable());
}
