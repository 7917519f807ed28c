/*
 * Sends raw message bytes through the dispatcher and checks that the client copes. One test
 * replays each file of the fuzz corpus; the other takes one good challenge and then its damaged
 * copies. Both start from a command number, without a frame head, and share the fixture's network
 * object.
 */
#include "NetFixture.h"
#include "DamagedMessages.h"

#include "DispatcherInput.h"
#include "net/NetCommands.h"
#include "scene/CMapMask.h"

#include "support/DamagedCopies.h"
#include "support/ScopedWorkDir.h"

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

int Dispatch(NetIF& net, std::string_view bytes)
{
    return DispatchFuzzInput(net, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

using DispatcherCorpusTest = NetFixture;

// The fuzz target's saved inputs, replayed under the sanitizers of this build.
TEST_F(DispatcherCorpusTest, EverySavedFuzzInputIsDispatchedSafely)
{
    const fs::path corpus = fs::path(GIX_SOURCE_DIR) / "fuzz/corpus/dispatcher";
    // A loaded map's explored-area mask takes the mask messages.
    g_pMapMask = std::make_unique<CMapMask>();
    int inputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = testsupport::ReadFile(entry.path());
        damaged::ExpectHandled(bytes, [&](std::string_view copy) { return Dispatch(Net(), copy); });
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "the corpus is where the fuzz script keeps it";
    g_pMapMask.reset();
}

TEST_F(DispatcherCorpusTest, AChallengeCutAtEveryLengthOrWithAFlippedBitIsSafe)
{
    // Command 0x03AC, then a length of 9 for eight letters and their closing zero: 2 + 2 + 9 = 13
    // bytes. The literal is split because \x09 would otherwise take the "Ab3dEf" after it as more
    // hex digits.
    const std::string challenge("\x03\xAC\x00\x09" "Ab3dEf9h\0", 13);
    EXPECT_EQ(Dispatch(Net(), challenge), 1);
    EXPECT_STREQ(Net().GetChallenge(), "Ab3dEf9h");
    testsupport::ForEachDamagedCopy(challenge, [&](std::string_view copy) {
        Dispatch(Net(), copy);
        EXPECT_LT(std::strlen(Net().GetChallenge()), 100u);
    });
    EXPECT_EQ(Net().GetConnectState(), Connection::kIdle);
}
