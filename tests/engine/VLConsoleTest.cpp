/*
 * Drives the console with key-down and character events in the order a window sends them: the key
 * changes what is shown, and the character that follows it is either taken or left. The result of
 * OnCharEvent says which, and a false one leaves the character to the game. The command handler is
 * a plain function pointer, so it passes the line it received back to the tests through a global.
 */
#include "engine/VLConsole.h"
#include "engine/VLRender.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vexlor;
using namespace platform;

namespace {

std::string g_lastCommand;

const char* EchoCommand(const char* line)
{
    g_lastCommand = line;
    return "ok\nsecond line";
}

void Type(VLConsole& console, const std::string& text)
{
    for (char c : text)
        console.OnCharEvent(c, 0);
}

} // namespace

TEST(VLConsole, BackquoteShowsAndHidesItAndItsCharacterIsNotTyped)
{
    VLConsole console;
    EXPECT_FALSE(console.OnCharEvent('a', 0));
    console.OnKeyDownEvent(VK_OEM_3);
    EXPECT_TRUE(console.IsVisible());
    EXPECT_TRUE(console.OnCharEvent('`', 0));
    EXPECT_EQ(console.GetEditLine(), "");
    console.OnKeyDownEvent(VK_ESCAPE);
    EXPECT_FALSE(console.IsVisible());
    // Shown and hidden again with no character in between: the two presses leave a single
    // backquote to swallow, so the first is taken though the console is hidden, and the second
    // goes to the game.
    console.OnKeyDownEvent(VK_OEM_3);
    console.OnKeyDownEvent(VK_OEM_3);
    EXPECT_FALSE(console.IsVisible());
    EXPECT_TRUE(console.OnCharEvent('`', 0));
    EXPECT_FALSE(console.OnCharEvent('`', 0));
}

TEST(VLConsole, EscapeHidesItAndItsCharacterIsNotTheGames)
{
    VLConsole console;
    console.OnKeyDownEvent(VK_ESCAPE);
    EXPECT_FALSE(console.OnCharEvent(0x1b, 0)) << "hidden, the console leaves Escape to the game";
    console.OnKeyDownEvent(VK_OEM_3);
    console.OnCharEvent('`', 0);
    console.OnKeyDownEvent(VK_ESCAPE);
    EXPECT_FALSE(console.IsVisible());
    EXPECT_TRUE(console.OnCharEvent(0x1b, 0)) << "the Escape that hid it opens nothing else";
    EXPECT_FALSE(console.OnCharEvent(0x1b, 0)) << "the next Escape is the game's again";
}

TEST(VLConsole, EnterHandsTheLineToTheHandlerAndShowsItsReply)
{
    VLConsole console;
    console.SetCmdFN(&EchoCommand);
    console.Show(true);
    Type(console, "hp 1\xD6\xD0");
    // The last two bytes typed form one double-byte character, and a single backspace has to
    // remove both; half of it left behind would spoil the line.
    Type(console, "\x08");
    EXPECT_EQ(console.GetEditLine(), "hp 1");
    console.OnKeyDownEvent(VK_RETURN);
    EXPECT_EQ(g_lastCommand, "hp 1");
    EXPECT_EQ(console.GetEditLine(), "");
    // One echoed line and a reply split at its line break make three.
    ASSERT_EQ(console.GetLines().size(), 3u);
    EXPECT_EQ(console.GetLines()[0], "> hp 1");
    EXPECT_EQ(console.GetLines()[2], "second line");
    g_lastCommand.clear();
    console.OnKeyDownEvent(VK_RETURN);
    EXPECT_EQ(g_lastCommand, "");
}

TEST(VLConsole, TheProgramsEchoRuleShowsTheSubmittedLineWhileTheHandlerGetsItWhole)
{
    VLConsole console;
    console.SetCmdFN(&EchoCommand);
    console.SetEchoFN([](const std::string& line) { return std::string(line.size(), '*'); });
    console.Show(true);
    Type(console, "pw 12");
    console.OnKeyDownEvent(VK_RETURN);
    EXPECT_EQ(g_lastCommand, "pw 12");
    // The rule gets the five typed characters without the prompt, which is put in front
    // afterwards.
    EXPECT_EQ(console.GetLines()[0], "> *****");
}

TEST(VLConsole, DrawsItsPaneOnlyWhileVisible)
{
    // This renderer never opens a screen; the recorder alone notes the calls.
    VLRender render;
    render.GetRecorder().Enable(true);
    VLConsole console;
    console.Render(render);
    EXPECT_TRUE(render.GetRecorder().GetCalls().empty());
    console.Show(true);
    console.Render(render);
    ASSERT_FALSE(render.GetRecorder().GetCalls().empty());
    EXPECT_EQ(render.GetRecorder().GetCalls()[0].kind, VLDrawKind::FillRect);
}

TEST(VLConsole, AddTextAppendsOneLineAndKeepsTheNewestLines)
{
    VLConsole console;
    console.AddText("first");
    // A null text still adds a line, an empty one.
    console.AddText(nullptr);
    ASSERT_EQ(console.GetLines().size(), 2u);
    EXPECT_EQ(console.GetLines()[0], "first");
    EXPECT_EQ(console.GetLines()[1], "");
    // Two lines are there already, so kMaxLines more push both out and the oldest left is "more".
    for (size_t i = 0; i < VLConsole::kMaxLines; ++i)
        console.AddText("more");
    EXPECT_EQ(console.GetLines().size(), VLConsole::kMaxLines);
    EXPECT_EQ(console.GetLines().front(), "more");
}
