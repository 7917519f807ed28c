/*
 * Checks the library's exceptions and the pooled string that goes with them. The exception tests
 * cover the layout of the message, its handover on copying and long descriptions. The string tests
 * watch the free counts of the shared buffer heap to see when buffers are taken and given back.
 */
#include "jzr/Buffers.h"
#include "jzr/Excp.h"
#include "jzr/PreAlloc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An element that always reports less room than it was asked for, so the
// heap refuses it.
struct ShortElement : jzr::PreAllocStru {
    explicit ShortElement(size_t size) : PreAllocStru(size) {}
    size_t Size() const override { return 1; }
};

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size is compared first, since the unsigned subtraction would wrap for a text shorter
    // than its tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

TEST(excp, PoolFailureReadsWithFileLineAndDescription)
{
    jzr::PreAllocHeap<ShortElement> heap(16);
    try {
        heap.Get(32);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        const std::string text = e.what();
        // rfind from position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(text.rfind("文件:", 0), 0u) << text;
        EXPECT_NE(text.find("PreAlloc.h"), std::string::npos);
        EXPECT_NE(text.find(" 行:"), std::string::npos);
        EXPECT_TRUE(EndsWith(text, std::string(" 描述:") + "预分配堆内存分配失败")) << text;
        EXPECT_NE(dynamic_cast<const jzr::excpMem*>(&e), nullptr);
    }
}

TEST(excp, ACopyTakesTheTextOverAndLeavesOneOwner)
{
    jzr::excpSync original("broken");
    jzr::excpSync copy(original);
    EXPECT_STREQ(copy.what(), "broken");
    // Copying empties the source, even though it is passed as an ordinary lvalue.
    EXPECT_STREQ(original.what(), "");
}

TEST(excp, MessagesLongerThanOneTextBufferAreKeptWhole)
{
    const std::string description(500, 'x');
    try {
        JZR_THROW(excp, description.c_str());
    } catch (const jzr::excp& e) {
        EXPECT_TRUE(EndsWith(e.what(), " 描述:" + description));
    }
}

TEST(dstring, NullTextReadsEmptyAndHoldsNoBuffer)
{
    jzr::dstring empty(nullptr);
    EXPECT_STREQ(empty.c_str(), "");
    EXPECT_EQ(empty.Reserve(0), 0u);
}

TEST(dstring, AppendsTextsAndNumbers)
{
    jzr::dstring text("line ");
    text.AppendInt64(-42).AppendText(" of ").AppendInt64(9000000000LL);
    EXPECT_STREQ(text.c_str(), "line -42 of 9000000000");
}

TEST(dstring, GrowingKeepsTheTextAndReturnsTheOldBuffer)
{
    const uint32_t freeBefore = jzr::DstrbufHeap().CountFree(1);
    uint32_t largeWhileHeld = 0;
    {
        jzr::dstring text("abc");
        EXPECT_EQ(jzr::DstrbufHeap().CountFree(1), freeBefore - 1);
        // 300 is rounded up to 384, three times 128, and the buffer is later counted under 3.
        EXPECT_EQ(text.Reserve(300), 384u);
        EXPECT_STREQ(text.c_str(), "abc");
        EXPECT_EQ(jzr::DstrbufHeap().CountFree(1), freeBefore);
        // Counted while the buffer is held, because the heap may have had to create it; a count
        // from before the growth might not compare.
        largeWhileHeld = jzr::DstrbufHeap().CountFree(3);
    }
    EXPECT_EQ(jzr::DstrbufHeap().CountFree(3), largeWhileHeld + 1);
}
