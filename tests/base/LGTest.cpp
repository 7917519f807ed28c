/*
 * Exercises the LG logging functions against a temporary log folder and reads the resulting files
 * back. A call names a channel, and its text goes with a time stamp into that channel's file,
 * which is opened on first use and stays open until LG_CloseAll. Folder, erase mode, holding and
 * the on/off switch are shared by all channels, so the order of those calls decides where a line
 * lands. Texts that start with "msg" also reach a message box, which the fixture replaces with a
 * list. The manager keeps notes of its own in LGMgr.log.
 */
#include "base/LG.h"

#include "platform/MessageBox.h"
#include "platform/Tick.h"

#include "support/ScopedLogDir.h"
#include "support/TextLines.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// std::getline drops the line ends, and a final line end adds no empty entry: "a\nb\n" and "a\nb"
// both give two lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// "[MM-DD hh:mm:ss]" at the start of a line; returns the text after it.
bool StripStamp(const std::string& line, std::string& rest)
{
    // Each 'd' stands for one digit and the other characters must match as they are, 16 in all.
    // The text of the log follows the closing bracket without a space.
    const char* shape = "[dd-dd dd:dd:dd]";
    const size_t n = std::strlen(shape);
    if (line.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        // The cast matters where char is signed: std::isdigit must not be given a negative value,
        // and log lines may hold bytes above 0x7f.
        const bool ok = shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(line[i])) != 0 : line[i] == shape[i];
        if (!ok)
            return false;
    }
    rest = line.substr(n);
    return true;
}

} // namespace

// Gives each test its own work and log folder and collects message boxes in m_boxes as
// "caption|text" instead of showing them.
class LGTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The switch outlives a test, and one of the tests turns it off.
        LG_EnableMsgBox(true);
        platform::SetMessageBoxPresenter([this](const char* text, const char* caption, uint32_t) {
            m_boxes.push_back(std::string(caption) + "|" + text);
            return platform::IDOK;
        });
    }
    // The presenter captures this, so it must be gone before the fixture is.
    void TearDown() override { platform::SetMessageBoxPresenter(nullptr); }
    std::string Channel(const char* name) { return testsupport::ReadLog(name); }
    // The manager's own log, which is no channel and keeps the case of its name.
    std::string ManagerLog() const { return testsupport::ReadFile(fs::path(m_dir) / "LGMgr.log"); }

    testsupport::ScopedWorkDir m_workDir;
    testsupport::ScopedLogDir m_logDir;
    // Members are built in the order they are declared, so this must stay below m_logDir to get
    // the temporary folder. It keeps that path while tests move the log elsewhere.
    const std::string m_dir = LG_GetDir();
    std::vector<std::string> m_boxes;
};

TEST_F(LGTest, WritesStampedLinesAndKeepsPercentSigns)
{
    // The percent sign arrives in an argument, so it must come out as it is and not be formatted a
    // second time.
    LG("init", "%s", "50% done\n");
    LG("init", "value %d\n", 7);
    const auto lines = Lines(Channel("init"));
    ASSERT_EQ(lines.size(), 2u);
    std::string rest;
    for (const auto& line : lines)
        EXPECT_TRUE(StripStamp(line, rest)) << line;
    EXPECT_NE(lines[0].find("]50% done"), std::string::npos);
    EXPECT_NE(lines[1].find("]value 7"), std::string::npos);
}

TEST_F(LGTest, ATextWithoutItsLineEndStillEndsItsLine)
{
    LG("error", "%s Error, Code:%d", "NetLoginFailure", 1002);
    LG("error", "msgno end either");
    LG("error", "%s", "");
    LG("error", "next\n");
    const auto lines = Lines(Channel("error"));
    // The empty text counts as well: it gives the third line, a stamp with nothing behind it.
    ASSERT_EQ(lines.size(), 4u);
    std::string rest;
    for (const auto& line : lines)
        EXPECT_TRUE(StripStamp(line, rest)) << line;
    EXPECT_NE(lines[0].find("]NetLoginFailure Error, Code:1002"), std::string::npos);
    EXPECT_NE(lines[1].find("[MSG]no end either"), std::string::npos);
    EXPECT_NE(lines[3].find("]next"), std::string::npos);
}

TEST_F(LGTest, MsgTextsAreTaggedAndShownInABox)
{
    LG("error", "msg");
    LG("error", "a msg inside\n");
    LG("error", "msgNo table\n");
    const std::string text = Channel("error");
    // Only a prefix with text after it is special. It is then taken off and replaced by the [MSG]
    // tag, while the box gets the bare text.
    EXPECT_NE(text.find("]msg\n["), std::string::npos) << "plain \"msg\" is an ordinary line";
    EXPECT_NE(text.find("][MSG]No table\n"), std::string::npos);
    EXPECT_NE(text.find("]a msg inside\n"), std::string::npos);
    EXPECT_EQ(text.find("msgNo"), std::string::npos);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "LOG|No table\n");

    // Turns off just the box; the tagged line still goes to the file.
    LG_EnableMsgBox(false);
    LG("error", "msgQuiet\n");
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(Channel("error").find("[MSG]Quiet"), std::string::npos);
}

TEST_F(LGTest, AMutedThreadLogsMsgTextsWithoutABox)
{
    {
        // Two guards at once, as when a muted function calls another one. The block ends both
        // before the next LG.
        const LG_MsgBoxMute outer;
        const LG_MsgBoxMute inner;
        LG("error", "msgFrom the server\n");
    }
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_NE(Channel("error").find("[MSG]From the server"), std::string::npos);
    LG("error", "msgAfter\n");
    ASSERT_EQ(m_boxes.size(), 1u) << "the mute ends with the last guard";
    EXPECT_EQ(m_boxes[0], "LOG|After\n");
}

// A line asked for every frame (a missing picture) stays a few lines a
// second: a burst as it comes, then one a second with the left-out count.
TEST_F(LGTest, ARepeatedLineIsWrittenAtMostOnceASecondWithItsCount)
{
    platform::ScopedManualTick tick(1000);
    // 600 steps of 33 ms make 19.8 seconds on the manual clock, so the test does not wait and the
    // count does not depend on the machine's speed.
    constexpr int kFrames = 600;  // 20 seconds at 30 frames
    for (int frame = 0; frame < kFrames; ++frame) {
        LG("frame", "texture/ui/hud.tga cannot be loaded\n");
        tick.Advance(33);
    }
    // A different text ends the run of copies and brings out the count still pending; without it
    // the sum below would fall short of 600.
    LG("frame", "another line\n");
    const std::string text = Channel("frame");
    const size_t written = testsupport::CountOf(text, "hud.tga cannot be loaded");
    // After the burst about one line a second remains, some 20 in 19.8 seconds. The bounds leave
    // room for where the seconds begin.
    EXPECT_GE(written, CLog2::kRepeatBurst + 19);
    EXPECT_LE(written, CLog2::kRepeatBurst + 22);
    // At 33 ms a frame, a second has passed only after 31 frames (1023 ms): one copy is written
    // and 30 are left out.
    EXPECT_NE(text.find("the line above came 30 more times, left out of this log"), std::string::npos) << text;
    EXPECT_NE(text.rfind("]another line"), std::string::npos);
    size_t counted = written;
    // Each note has its number right after "came ", five characters on, and std::stoul stops at
    // the space that follows it.
    for (size_t at = text.find("came "); at != std::string::npos; at = text.find("came ", at + 1))
        counted += std::stoul(text.substr(at + 5));
    EXPECT_EQ(counted, static_cast<size_t>(kFrames)) << "every copy is written or counted";
}

TEST_F(LGTest, AFullChannelFileIsRolledToOld)
{
    const std::string line(1000, 'x');
    const fs::path file = fs::path(m_dir) / "busy.log";
    const fs::path old = fs::path(m_dir) / "busy.log.old";
    // The number makes each line different, as equal lines would be held back by the repeat limit.
    // The bound of 10000 ends the loop if no roll ever happens.
    for (int i = 0; i < 10000 && !fs::exists(old); ++i)
        LG("busy", "%s %d\n", line.c_str(), i);
    ASSERT_TRUE(fs::exists(old));
    // The roll comes after the write that crosses the limit, so the old file is over it by less
    // than one line of about 1020 bytes.
    EXPECT_GT(fs::file_size(old), static_cast<uintmax_t>(CLog2::kMaxFileBytes));
    EXPECT_LT(fs::file_size(old), static_cast<uintmax_t>(CLog2::kMaxFileBytes) + 2000);
    EXPECT_EQ(fs::file_size(file), 0u) << "the channel begins anew";
    LG("busy", "after\n");
    EXPECT_NE(Channel("busy").find("]after"), std::string::npos);
}

TEST_F(LGTest, DisabledLoggingCreatesNoChannelFile)
{
    LG_Enable(false);
    LG("fresh_channel", "nothing\n");
    EXPECT_FALSE(fs::exists(fs::path(m_dir) / "fresh_channel.log"));
    // The manager's own log is there even with logging off.
    EXPECT_TRUE(fs::exists(fs::path(m_dir) / "LGMgr.log"));
}

TEST_F(LGTest, OverlongTextLeavesTheChannelAndNotesTheOverflow)
{
    LG("big", "first\n");
    // With the terminator 8192 characters are one too many, while 8191 just fit.
    const std::string huge(8192, 'x');
    LG("big", "%s", huge.c_str());
    LG("big", "%s", std::string(8191, 'y').c_str());
    const std::string text = Channel("big");
    // An overlong text is dropped whole; not even its beginning is written.
    EXPECT_EQ(text.find('x'), std::string::npos);
    EXPECT_NE(text.find(std::string(8191, 'y')), std::string::npos) << "8191 characters still fit";
    EXPECT_NE(ManagerLog().find("stack buffer overflow when LG [big]\n"), std::string::npos);
}

TEST_F(LGTest, NamesDifferingInCaseShareOneLowerCaseFile)
{
    // The file name must not depend on the spelling that happens to come
    // first in the process.
    LG("ERROR", "one\n");
    LG("error", "two\n");
    LG("Error", "three\n");
    // The second byte of a two-byte character is no letter to lower.
    LG("\xb0\x41Map", "four\n");
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(m_dir))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    // std::string compares bytes as unsigned, so capitals sort before small letters and the name
    // starting with 0xb0 comes last.
    EXPECT_EQ(files, (std::vector<std::string>{"LGMgr.log", "error.log", "\xb0\x41map.log"}));
    EXPECT_EQ(Lines(Channel("error")).size(), 3u);
}

TEST_F(LGTest, ChannelNamesFromOtherPlayersStayInsideTheLogFolder)
{
    // Characters that could form a path become '%' and two hex digits, among them a leading dot
    // and a backslash that is the second byte of a character. The '%' itself is escaped too, so an
    // escaped name cannot be mistaken for a plain one.
    const struct {
        const char* channel;
        const char* file;
    } kCases[] = {
        {"../up+7", "%2E.%2Fup+7.log"},
        {"a/b\\c", "a%2Fb%5Cc.log"},
        {"\x95\x5C+3", "\x95%5C+3.log"},
        {"100%\tx", "100%25%09x.log"},
        {"state-Anne", "state-anne.log"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        LG(c.channel, "line\n");
        EXPECT_TRUE(fs::exists(fs::path(m_dir) / c.file));
    }
    size_t files = 0;
    // The search goes into subfolders, so a slash that slipped through would show up as a
    // directory.
    for (const auto& e : fs::recursive_directory_iterator(m_dir)) {
        EXPECT_TRUE(e.is_regular_file()) << e.path();
        ++files;
    }
    EXPECT_EQ(files, std::size(kCases) + 1) << "one file a channel, beside the manager's own";
    // Here is where "../up+7" would have landed unescaped.
    EXPECT_FALSE(fs::exists(fs::path(m_dir).parent_path() / "up+7.log"));
}

TEST_F(LGTest, EraseModeEmptiesAChannelReopenedAfterCloseAll)
{
    LG("erase", "old\n");
    LG_SetEraseMode(true);
    // Erase mode acts when a file is opened, so a channel that is already open goes on appending.
    LG("erase", "still appended while open\n");
    // Closing makes the next LG open the file again, this time emptied: "old" and the appended
    // line are both gone.
    LG_CloseAll();
    LG("erase", "new\n");
    const auto lines = Lines(Channel("erase"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("new"), std::string::npos);
    EXPECT_NE(ManagerLog().find("Close All LG\n"), std::string::npos);
}

TEST_F(LGTest, ConcurrentWritersNeverTearLines)
{
    constexpr int kThreads = 4;
    constexpr int kLines = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                LG("busy", "thread %d line %d %s\n", t, i, "................................");
        });
    for (auto& th : threads)
        th.join();
    const auto lines = Lines(Channel("busy"));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    // The next line number expected from each thread. Threads may mix freely in the file, but
    // within one thread the numbers must rise without a gap.
    std::vector<int> next(kThreads, 0);
    for (const auto& line : lines) {
        std::string rest;
        ASSERT_TRUE(StripStamp(line, rest)) << line;
        int t = -1;
        int i = -1;
        char dots[64] = {};
        // The width 63 leaves room in dots for the terminator, so even a torn line cannot overrun
        // it.
        ASSERT_EQ(std::sscanf(rest.c_str(), "thread %d line %d %63s", &t, &i, dots), 3) << line;
        ASSERT_TRUE(t >= 0 && t < kThreads);
        EXPECT_EQ(i, next[t]++) << "each thread's lines arrive whole and in order";
        EXPECT_EQ(std::string(dots), std::string(32, '.'));
    }
}

TEST_F(LGTest, UnwritableFolderDropsLinesWithoutFailing)
{
    // A plain file now has the name of the parent folder, so the log folder below it cannot be
    // created.
    std::ofstream(m_dir + "_file") << "a file, not a folder";
    const std::string blocked = m_dir + "_file/log";
    LG_SetDir(blocked.c_str());
    LG("nowhere", "lost quietly\n");
    LG("nowhere", "msgstill shown\n");
    EXPECT_FALSE(fs::exists(blocked));
    EXPECT_EQ(LG_GetDir(), blocked);
    LG_SetDir(m_dir.c_str());
    LG("nowhere", "back\n");
    EXPECT_NE(Channel("nowhere").find("back"), std::string::npos) << "the next LG tries again";
}

TEST_F(LGTest, EmptyExtensionGivesANameWithoutDot)
{
    {
        // The inner block destroys the channel before its file is looked for.
        CLog2 channel("plain", "");
        channel.Write("%d\n", 1);
    }
    EXPECT_TRUE(fs::exists(m_dir + "/plain"));
    EXPECT_EQ(CLogMgr::I().GetDir(), m_dir);
}

TEST_F(LGTest, AChannelOpenBeforeTheFolderMovesIsFoundInItsOldFolderUntilClosed)
{
    LG("early", "first\n");
    const std::string moved = m_dir + "/moved";
    LG_SetDir(moved.c_str());
    LG("early", "second\n");
    // The lookup ignores case like LG itself, and an open channel answers with the file it really
    // writes to.
    EXPECT_EQ(LG_GetChannelPath("Early"), m_dir + "/early.log");
    EXPECT_EQ(Lines(testsupport::ReadFile(LG_GetChannelPath("early"))).size(), 2u);
    // A channel that is not open gets the path it would have in the current folder.
    EXPECT_EQ(LG_GetChannelPath("later"), moved + "/later.log");
    LG_CloseAll();
    EXPECT_EQ(LG_GetChannelPath("early"), moved + "/early.log");
    LG_SetDir(m_dir.c_str());
}

// The start-up logs before it knows its own folder: its lines wait, open no
// file, and land in order in the folder set afterwards, behind the fresh
// start of that folder's files and before the lines that follow.
TEST_F(LGTest, HeldLinesLandInTheFolderSetAfterThemAndOutliveItsFreshStart)
{
    const std::string own = m_dir + "/own";
    fs::create_directories(own);
    std::ofstream(own + "/init.log") << "a line of an earlier run\n";
    LG_HoldUntilReleased();
    LG("init", "first\n");
    LG("held", "msgshown at once\n");
    LG("init", "second\n");
    EXPECT_FALSE(fs::exists(m_dir + "/init.log"));
    EXPECT_FALSE(fs::exists(m_dir + "/held.log"));
    // Only the file output waits; a box cannot, as the user has to see it at once.
    EXPECT_EQ(m_boxes, std::vector<std::string>{"LOG|shown at once\n"});

    // Erase mode and folder must both be set before the release, since the release opens the
    // files. Opening init.log empties it once, then the held lines are appended. With the mode set
    // later, the line of the earlier run would still stand in front.
    LG_CloseAll();
    LG_SetEraseMode(true);
    LG_SetDir(own.c_str());
    LG_ReleaseHeld();
    LG("init", "third\n");
    std::vector<std::string> texts;
    for (const std::string& line : Lines(testsupport::ReadFile(own + "/init.log"))) {
        std::string rest;
        ASSERT_TRUE(StripStamp(line, rest)) << line;
        texts.push_back(rest);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_NE(testsupport::ReadFile(own + "/held.log").find("[MSG]shown at once"), std::string::npos);
    EXPECT_EQ(m_boxes.size(), 1u) << "a held box is not shown again";
    LG_ReleaseHeld();
    EXPECT_EQ(Lines(testsupport::ReadFile(own + "/init.log")).size(), 3u) << "a second release writes nothing";
}

TEST_F(LGTest, HeldLinesPastTheCapAreCountedAndLoggingSwitchedOffDropsThem)
{
    LG_HoldUntilReleased();
    for (size_t i = 0; i < kMaxHeldLines + 5; ++i)
        LG("flood", "line %zu\n", i);
    LG_ReleaseHeld();
    const auto lines = Lines(Channel("flood"));
    ASSERT_EQ(lines.size(), kMaxHeldLines);
    EXPECT_NE(lines.back().find("line 999"), std::string::npos);
    EXPECT_NE(ManagerLog().find("5 lines logged before the log folder was set were left out"), std::string::npos);

    LG_HoldUntilReleased();
    LG("dropped", "written by nobody\n");
    // The line was held while logging was on, but the release finds it off and drops the line.
    // Switching it on again afterwards does not bring the line back.
    LG_Enable(false);
    LG_ReleaseHeld();
    LG_Enable(true);
    EXPECT_FALSE(fs::exists(m_dir + "/dropped.log"));
}
