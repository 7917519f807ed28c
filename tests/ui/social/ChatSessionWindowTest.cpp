// A private chat session with the test gate's mate in a real window under a
// private X server, driven as the player would: the session opens from the
// friends window, a line with a face goes out and comes back, the mate's
// line turns into the reminder and the blinking bar, the bar opens the
// window again, the transcript is saved and the session is left. The
// screenshots ("chat_session.bmp" of the chat window, "chat_session_bar.bmp"
// of the bar) stay for a developer to look at.
#include "support/ProbeWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(ChatSessionWindow, ASessionAtTheGateGoesFromTheFriendsWindowToItsTranscript)
{
    testsupport::BmpImage image;
    size_t transcripts = 0;
    guitest::RunProbeInWindow(GIX_CHAT_SESSION_PROBE, "chat_session.bmp", image, {}, [&] {
        if (fs::is_directory("chats"))
            for (const auto& entry : fs::recursive_directory_iterator("chats"))
                transcripts += entry.is_regular_file() ? 1 : 0;
    });
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(image.Width(), 800);
    EXPECT_EQ(transcripts, 1u);
    EXPECT_TRUE(fs::exists(fs::current_path().parent_path() / "chat_session_bar.bmp"));
}
