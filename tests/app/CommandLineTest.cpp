/*
 * Checks how a command line is split into mode words, a direct address and a login value, and how
 * passwords are masked in the arguments. A direct address takes two steps: ParseCommandLine cuts
 * out the raw value and ParseDirectLogin splits it into fields. The tests need no fixture and
 * share no state.
 */
#include "app/CommandLine.h"
#include "tables/ServerGroup.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CommandLine, RecognisesWholeModeWords)
{
    // A mode word counts only as a whole word: "starteditor" and "1001&startgame&acc" set nothing.
    // "Editor StartGame" fails on its capitals, while the objtrim switches match in upper or mixed
    // case. After a /login: value "startgame" still counts, but "editor" and "table_bin" do not.
    const struct {
        const char* line;
        bool startGame, editor, tableBin, pack, objTrim, objTrimBackup;
    } kCases[] = {
        {"startgame", true, false, false, false, false, false},
        {"editor startgame", true, true, false, false, false, false},
        {"table_bin", false, false, true, false, false, false},
        {"pack garner startgame", true, false, false, true, false, false},
        {"-OBJTRIM", false, false, false, false, true, false},
        {"-ObjTrim+Backup", false, false, false, false, false, true},
        {"Editor StartGame", false, false, false, false, false, false},
        {"startgame /login:1001&x&editor&00", true, false, false, false, false, false},
        {"startgame vuk:1.2.3.4,1973,packman,pw", true, false, false, false, false, false},
        {"starteditor", false, false, false, false, false, false},
        {"/login:1001&x&acc&00ff startgame", true, false, false, false, false, false},
        {"/login:1001&x&acc&00ff editor table_bin", false, false, false, false, false, false},
        {"/login:1001&startgame&acc&00ff", false, false, false, false, false, false},
        {"vuk:1.2.3.4,1,startgame,pw", false, false, false, false, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.line);
        const CommandLine cl = ParseCommandLine(c.line);
        EXPECT_EQ(cl.startGame, c.startGame);
        EXPECT_EQ(cl.editor, c.editor);
        EXPECT_EQ(cl.tableBin, c.tableBin);
        EXPECT_EQ(cl.pack, c.pack);
        EXPECT_EQ(cl.objTrim, c.objTrim);
        EXPECT_EQ(cl.objTrimBackup, c.objTrimBackup);
    }
    // Extra blanks before and after the map name are dropped.
    EXPECT_EQ(ParseCommandLine("pack  garner ").packMap, "garner");
}

TEST(CommandLine, DirectAddressStopsAtTheFirstBlank)
{
    // The password is the last field, so without the cut at the blank it would read "secret
    // extra".
    const CommandLine cl = ParseCommandLine("startgame vuk:10.0.0.1,1973,acc,secret extra");
    ASSERT_TRUE(cl.hasDirect);
    const SDirectLoginInfo info = ParseDirectLogin(cl.directValue);
    EXPECT_EQ(info.host, "10.0.0.1");
    EXPECT_EQ(info.port, 1973);
    EXPECT_EQ(info.account, "acc");
    EXPECT_EQ(info.password, "secret");
    EXPECT_EQ(info.given, 1);
    EXPECT_EQ(info.ticket, "vuk");
}

TEST(CommandLine, LoginTakesTheWholeRestOfTheLine)
{
    // Here the blank belongs to the value, unlike in a direct address.
    const CommandLine cl = ParseCommandLine("startgame /login:1002&t&acc&ab cd&ef");
    ASSERT_TRUE(cl.hasLogin);
    EXPECT_EQ(cl.loginValue, "1002&t&acc&ab cd&ef");
}

TEST(CommandLine, ServerListFollowsTheGroup)
{
    EXPECT_STREQ(ServerListPathForGroup(1001), "scripts/txt/server2.tx");
    EXPECT_STREQ(ServerListPathForGroup(1002), "scripts/txt/server3.tx");
    // Groups without a list of their own, such as 0 and 7, fall back to the plain list.
    EXPECT_STREQ(ServerListPathForGroup(0), "scripts/txt/server.tx");
    EXPECT_STREQ(ServerListPathForGroup(7), "scripts/txt/server.tx");
}

TEST(CommandLine, JoinsArgumentsAndScrubsPasswords)
{
    // Writable arrays, because the scrubbing overwrites the characters in place.
    char a0[] = "/usr/bin/gix";
    char a1[] = "startgame";
    char a2[] = "vuk:h,1,acc,pw1";
    char a3[] = "/login:1001&t&acc&00ff";
    char a4[] = "11&more";
    char* argv[] = {a0, a1, a2, a3, a4};
    // Joined before the scrubbing, which would otherwise put the stars into the line. The
    // program's path is left out.
    EXPECT_EQ(JoinArguments(5, argv), "startgame vuk:h,1,acc,pw1 /login:1001&t&acc&00ff 11&more");
    ScrubPasswordArguments(5, argv);
    EXPECT_STREQ(a2, "vuk:h,1,acc,***");
    EXPECT_STREQ(a3, "/login:1001&t&acc&****");
    // The login password holds a blank and so runs on into this argument; masking goes on up to
    // the next "&".
    EXPECT_STREQ(a4, "**&more");
    EXPECT_STREQ(a0, "/usr/bin/gix");
}
