#include "app/printpipe/LuaPrintPipe.h"
#include "platform/MessageQueue.h"

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// A number of the application's own range, which the pipe knows nothing of.
constexpr uint32_t kPrinted = platform::WM_USER + 77;

std::string TakeAll()
{
    std::string text;
    for (const std::string& chunk : TakeLuaPrintText())
        text += chunk;
    return text;
}

} // namespace

TEST(LuaPrintPipe, CollectsTheOutputAndStopsWhileACopyOfTheWriteEndLives)
{
    while (platform::PeekMessage(nullptr, nullptr, kPrinted, kPrinted, platform::PM_REMOVE)) {
    }
    ASSERT_TRUE(StartLuaPrintPipe(nullptr, kPrinted));
    std::printf("lua says hi");
    // A program started meanwhile would hold such a copy: the reader must
    // not wait for the end of the pipe.
    const int copy = ::dup(STDOUT_FILENO);
    std::string text;
    const bool arrived = testsupport::WaitFor([&] {
        text += TakeAll();
        return text == "lua says hi";
    });
    StopLuaPrintPipe();
    ::close(copy);
    EXPECT_TRUE(arrived) << text;
    EXPECT_TRUE(platform::PeekMessage(nullptr, nullptr, kPrinted, kPrinted, platform::PM_REMOVE))
        << "each chunk read is told with the caller's message";
}
