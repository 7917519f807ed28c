// The entry of the game layer's test binaries. A test that runs again in a
// real window (see RunTestInRealWindow) shows its message boxes on the
// screen as a player sees them; nobody is there to answer, so a box the test
// does not expect fails it with the box's text and is closed at once with
// its default answer. Headless, boxes only log.
#include "engine/VLMessageBox.h"
#include "support/TestRun.h"

#include <gtest/gtest.h>

namespace {

int FailUnexpectedBox(const char* text, const char* caption)
{
    ADD_FAILURE() << "unexpected message box [" << caption << "] " << text;
    return Vexlor::kBoxRefused;
}

class BoxWatch : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Vexlor::SetBoxAnswerer(&FailUnexpectedBox); }
    void OnTestEnd(const ::testing::TestInfo&) override { Vexlor::SetBoxAnswerer({}); }
};

} // namespace

int main(int argc, char** argv)
{
    // The listener list owns what it is given.
    ::testing::UnitTest::GetInstance()->listeners().Append(new BoxWatch);
    return testsupport::RunTestBinary(argc, argv);
}
