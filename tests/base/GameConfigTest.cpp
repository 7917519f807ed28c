/*
 * Feeds small texts to GameConfig::Load and checks both the fields it fills and the lines it logs
 * on "init". LoadConfigText serves the tests that need only the fields, LoadLoggingText those that
 * also need the log. A field starts with its default and changes only when a line with its key is
 * accepted, so a refused line shows as an unchanged default. Together the tests pin down how lines
 * are split, cut, counted and range-checked.
 */
#include "base/GameConfig.h"

#include "ConfigText.h"
#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

namespace {

// Reads the text as the file "gix.cfg" into the configuration; what the
// reading logged on "init".
std::string LoadLoggingText(const std::string& text, GameConfig& config)
{
    // Both folders must live until ReadLog has built the returned text, and the log folder must be
    // in place before Load writes its first line.
    const testsupport::ScopedWorkDir dir;
    const testsupport::ScopedLogDir logDir;
    testsupport::WriteFile("gix.cfg", text);
    config.Load("gix.cfg");
    return testsupport::ReadLog("init");
}

} // namespace

TEST(GameConfig, MissingFileKeepsEveryDefault)
{
    GameConfig config;
    config.Load("no/such/gix.cfg");
    EXPECT_EQ(config.m_nMusic, 1);
    EXPECT_EQ(config.m_nSendHeartbeat, 30);
    EXPECT_EQ(config.m_nMaxSceneObj, 650);
    EXPECT_EQ(config.m_nMaxEff, 6000);
    EXPECT_EQ(config.m_nMaxResource, 3000);
    EXPECT_EQ(config.m_nMaxItem, 6000);
    EXPECT_EQ(config.m_nCreateScene, 1);
    EXPECT_EQ(config.m_dwLgtBkColor, 0xffc0c0c0u);
    EXPECT_FLOAT_EQ(config.m_LightDir[2], -1.0f);
    EXPECT_EQ(config.m_nMaxChaNum, 300);
    EXPECT_EQ(config.m_nMaxObjNum, 600);
    EXPECT_EQ(config.m_btRunMode, 1);
    EXPECT_EQ(config.m_bRender, 1);
    EXPECT_STREQ(config.m_szMD5Pass, "");
    // This one is a global beside the configuration object, and a missing file leaves it true as
    // well.
    EXPECT_TRUE(g_bBinaryTable);
}

TEST(GameConfig, ReadsEveryKindOfKey)
{
    // Spaces before a key and around '=' or ',' are part of the sample on purpose: they must not
    // end up in a key or a value.
    const GameConfig c = LoadConfigText(
        "autologin=1\n fullscreen = 1\ncha=3,10,20\nscreenmode=258\n"
        "light_dir=0.5,0.25,-2\nlight_color = 0.1 , 0.2 , 0.3\n"
        "fogcolorR=1\nfogcolorG=2\nfogcolorB=3\nfogexp2=0.5\nnoobj=1\n"
        "eyeX=1\neyeY=2\neyeZ=3\nrefX=4\nrefY=5\nrefZ=6\nfov=45\nAspect=1.5\nnear=1\nfar=500\n"
        "CreateScene=2\nmusic=0\ncameraVel=2.5\ncameraAccl=0.5\nleft_hand=11\nright_hand=12\n"
        "check_overmax=0\nsend_heartbeat=15\nenable_lg_msg=0\nenable_lg=0\n"
        "sceneobj_render=0\ncha_render=0\neffect_render=0\nterrain_render=0\nui_render=0\n"
        "minimap_render=0\nrender=0\nmultithreadres=0\nfullscreen_antialias=4\n"
        "connect_time_out=5\nlgt_factor=0.75\nlgt_bkcolor=255,0,128\n"
        "MaxChaNum=10\nMaxEffNum=20\nMaxItemNum=30\nMaxObjNum=40\n"
        "md5pass=ABCDEF\nconsole=7\nHTTP=www.example.org\nclient_move=1\nbill=1\n"
        "login_service=127.0.0.1:7000\naccount_service=accounts.example.org:81\n");
    EXPECT_EQ(c.m_bAutoLogin, 1);
    EXPECT_EQ(c.m_bFullScreen, 1);
    ASSERT_EQ(c.m_nTestChaCount, 1);
    // The three values of a cha line fill one entry in order, so the first is nType and the third
    // nY.
    EXPECT_EQ(c.m_TestCha[0].nType, 3);
    EXPECT_EQ(c.m_TestCha[0].nY, 20);
    EXPECT_EQ(c.m_btScreenMode, 2) << "low byte of 258";
    EXPECT_FLOAT_EQ(c.m_LightDir[2], -2.0f);
    EXPECT_FLOAT_EQ(c.m_LightColor[1], 0.2f);
    EXPECT_EQ(c.m_nFogB, 3);
    EXPECT_FLOAT_EQ(c.m_fFogExp2, 0.5f);
    EXPECT_EQ(c.m_bNoObj, 1);
    EXPECT_FLOAT_EQ(c.m_fRefZ, 6.0f);
    EXPECT_FLOAT_EQ(c.m_fAspect, 1.5f);
    EXPECT_FLOAT_EQ(c.m_fFar, 500.0f);
    EXPECT_EQ(c.m_nCreateScene, 2);
    EXPECT_EQ(c.m_nMusic, 0);
    EXPECT_FLOAT_EQ(c.m_fCameraVel, 2.5f);
    EXPECT_EQ(c.m_nRightHand, 12);
    EXPECT_EQ(c.m_bCheckOvermax, 0);
    EXPECT_EQ(c.m_nSendHeartbeat, 15);
    EXPECT_EQ(c.m_bEnableLGMsg, 0);
    EXPECT_EQ(c.m_bEnableLG, 0);
    EXPECT_EQ(c.m_bMinimapRender, 0);
    EXPECT_EQ(c.m_bRender, 0);
    EXPECT_EQ(c.m_bMThreadRes, 0);
    EXPECT_EQ(c.m_nFullScreenAntialias, 4);
    // The file gives seconds and the field holds milliseconds: 5 becomes 5000.
    EXPECT_EQ(c.m_nConnectTimeOut, 5000);
    EXPECT_FLOAT_EQ(c.m_fLgtFactor, 0.75f);
    // The three colour parts go in as red, green and blue under a full alpha byte: 255,0,128 gives
    // ff, ff, 00, 80.
    EXPECT_EQ(c.m_dwLgtBkColor, 0xffff0080u);
    EXPECT_EQ(c.m_nMaxObjNum, 40);
    EXPECT_STREQ(c.m_szMD5Pass, "ABCDEF");
    // The field is a flag, so 7 is stored as 1.
    EXPECT_EQ(c.m_btConsole, 1);
    EXPECT_STREQ(c.m_szHTTP, "www.example.org");
    // The key is accepted, yet bill=1 still leaves the field at 0.
    EXPECT_EQ(c.m_btBill, 0);
    // Host and port stay together as one text; loading does not split them.
    EXPECT_STREQ(c.m_szLoginService, "127.0.0.1:7000");
    EXPECT_STREQ(c.m_szAccountService, "accounts.example.org:81");
}

TEST(GameConfig, CommentsBlanksSectionsAndMalformedLines)
{
    // Each row lists the three fields in full, so a line that wrongly changes another field shows
    // too. Keys are case-sensitive, a bracketed line is skipped whole, and a carriage return is
    // not part of the value. The "//" inside a web address stays, while one after a space starts a
    // comment. A second '=' ends the value: "a=b" gives "a".
    const struct {
        const char* text;
        uint32_t bkColor;
        int music;
        const char* http;
    } kCases[] = {
        {"lgt_bkcolor=1,2\n", 0xffc0c0c0u, 1, ""},
        {"// music=0\n", 0xffc0c0c0u, 1, ""},
        {"music=0 // switched off\n", 0xffc0c0c0u, 0, ""},
        {"[section]\nmusic=0\n", 0xffc0c0c0u, 0, ""},
        {"[music=0]\n", 0xffc0c0c0u, 1, ""},
        {"Music=0\nmusic\n\n   \n", 0xffc0c0c0u, 1, ""},
        {"music=abc\n", 0xffc0c0c0u, 0, ""},
        {"music=0\r\nlgt_bkcolor=1,2,3\r\n", 0xff010203u, 0, ""},
        {"HTTP=http://www.example.org/a\n", 0xffc0c0c0u, 1, "http://www.example.org/a"},
        {"HTTP=a=b\n", 0xffc0c0c0u, 1, "a"},
        {"HTTP = site // note\n", 0xffc0c0c0u, 1, "site"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const GameConfig config = LoadConfigText(c.text);
        EXPECT_EQ(config.m_dwLgtBkColor, c.bkColor);
        EXPECT_EQ(config.m_nMusic, c.music);
        EXPECT_STREQ(config.m_szHTTP, c.http);
    }
}

TEST(GameConfig, KeepsAtMostTwentyTestCharacters)
{
    std::string text;
    for (int i = 1; i <= 21; ++i)
        text += "cha=" + std::to_string(i) + ",1,2\n";
    // Two values instead of three make no entry, and this line comes when the list is already
    // full.
    text += "cha=1,2\n";
    const GameConfig c = LoadConfigText(text);
    EXPECT_EQ(c.m_nTestChaCount, 20);
    // Entry 19 still holds the 20th line, so the 21st neither overwrote it nor was written behind
    // it.
    EXPECT_EQ(c.m_TestCha[19].nType, 20);
}

TEST(GameConfig, OverlongLinesAndValuesAreCutNotOverflowed)
{
    const std::string longLine = "HTTP=" + std::string(400, 'h') + "\nmusic=0\n";
    const GameConfig c = LoadConfigText(longLine + "md5pass=" + std::string(60, 'A') + "\n");
    EXPECT_EQ(std::string(c.m_szHTTP), std::string(249, 'h')) << "254 characters of line, 5 of them the key";
    EXPECT_EQ(c.m_nMusic, 0) << "the line after an overlong one is read as its own line";
    // This line has 68 characters and fits the line limit; it is the field that cuts the value
    // from 60 to 47.
    EXPECT_EQ(std::string(c.m_szMD5Pass), std::string(47, 'A'));
}

TEST(GameConfig, LargeTimeOutsDoNotOverflow)
{
    // The value is beyond 32 bits even before it is multiplied by 1000; the result stops at
    // INT32_MAX instead of wrapping to a negative time.
    EXPECT_EQ(LoadConfigText("connect_time_out=99999999999\n").m_nConnectTimeOut, INT32_MAX);
}

TEST(GameConfig, APoolSizeBelowOneKeepsTheSizeBefore)
{
    // The value x has no digits and counts as below one, like 0 and -3. The good last line shows
    // that the refusals before it do not stop the reading.
    const GameConfig c = LoadConfigText("MaxChaNum=0\nMaxEffNum=-3\nMaxItemNum=x\nMaxObjNum=7\n");
    EXPECT_EQ(c.m_nMaxChaNum, 300);
    EXPECT_EQ(c.m_nMaxEffNum, 500);
    EXPECT_EQ(c.m_nMaxItemNum, 400);
    EXPECT_EQ(c.m_nMaxObjNum, 7);
}

// A value no world or camera can use is refused with a line that names it,
// and the value before it stays.
TEST(GameConfig, AValueOutsideItsUsableRangeIsLoggedAndTheDefaultKept)
{
    // 10000 and 10001 mark the upper limit of MaxChaNum. 1e41 is more than a float can hold, and
    // nan needs care because every ordered comparison with it is false.
    const struct {
        const char* line;
        bool kept;
    } kRows[] = {{"MaxChaNum=99999999999999999999", true}, {"MaxChaNum=10001", true}, {"MaxChaNum=10000", false},
                 {"cameraVel=1e41", true},  {"cameraVel=nan", true}, {"cameraVel=-1", true},
                 {"cameraAccl=inf", true},  {"cameraVel=6", false}, {"cameraAccl=0.012", false}};
    const GameConfig defaults;
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.line);
        GameConfig c;
        const std::string log = LoadLoggingText(std::string(row.line) + "\n", c);
        // Covers just the three fields the rows touch. An accepted value has to differ from its
        // default, or keptAll would be true for it as well. A stored nan would make it false,
        // since nan equals nothing.
        const bool keptAll = c.m_nMaxChaNum == defaults.m_nMaxChaNum && c.m_fCameraVel == defaults.m_fCameraVel &&
                             c.m_fCameraAccl == defaults.m_fCameraAccl;
        EXPECT_EQ(keptAll, row.kept);
        // The log names the key in brackets, so the text before '=' is enough to find the message,
        // and an accepted value must leave no such mention.
        const std::string key = std::string(row.line).substr(0, std::string(row.line).find('='));
        EXPECT_EQ(log.find("[" + key + "]") != std::string::npos, row.kept);
    }
}

TEST(GameConfig, GatePortAndLoginTicketHaveTheirDefaultsUntilSet)
{
    GameConfig config;
    config.Load("no/such/gix.cfg");
    EXPECT_EQ(config.m_nGatePort, 1973);
    EXPECT_STREQ(config.m_szLoginTicket, "gknjhk");
    const GameConfig c = LoadConfigText("gate_port = 40123\nlogin_ticket = harbour\n");
    EXPECT_EQ(c.m_nGatePort, 40123);
    EXPECT_STREQ(c.m_szLoginTicket, "harbour");
}

TEST(GameConfig, ABadLineCostsOnlyItselfAndAPortOutsideItsRangeKeepsTheDefault)
{
    using namespace std::string_literals;
    // Each line's key is "gate_port" or a note; a zero byte must neither eat
    // the next line nor shift the line numbers of the log.
    const struct {
        // A std::string because some rows hold a zero byte, where a plain character pointer would
        // end. The s suffix keeps the literal's full length.
        std::string text;
        int port;
        // Null for a port that is accepted; the log must then not mention gate_port at all. A port
        // must be a number to its last character, so 80x is refused, whereas connect_time_out=5s
        // reads as 5.
        const char* logged;
    } kCases[] = {
        {"music=0\nx\0y=1\ngate_port=40000\n"s, 40000, "line 2: holds a zero byte"},
        {"a\0\n"s + "HTTP=" + std::string(300, 'h') + "\ngate_port=40001\n", 40001,
         "line 2: longer than 254 characters"},
        {"gate_port = 99999999999999\n", 1973, "gate_port [99999999999999] is not a port from 1 to 65535"},
        {"gate_port=0\n", 1973, "gate_port [0] is not a port"},
        {"gate_port=-1\n", 1973, "gate_port [-1] is not a port"},
        {"gate_port=80x\n", 1973, "gate_port [80x] is not a port"},
        {"gate_port=65535\n", 65535, nullptr},
        {"gate_port=1\n", 1, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        GameConfig config;
        const std::string log = LoadLoggingText(c.text, config);
        EXPECT_EQ(config.m_nGatePort, c.port);
        if (c.logged)
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("gate_port"), std::string::npos) << log;
    }
}

// Every mistake in the file leaves a line naming its line number in "init";
// the value of an unknown key, or a line without '=', is never written, as it
// may be a secret.
TEST(GameConfig, EveryMistakeIsLoggedWithItsLineNumber)
{
    std::string twentyOne;
    for (int i = 1; i <= 21; ++i)
        twentyOne += "cha=" + std::to_string(i) + ",1,2\n";
    const struct {
        std::string text;
        const char* logged;
    } kCases[] = {
        {"md5pass hidden\n", "line 1: not a key, '=' and a value; the line is ignored"},
        {"// note\n\nmusic=\n", "line 3: not a key, '=' and a value"},
        {"=5\n", "line 1: not a key, '=' and a value"},
        {"Console=1\n", "line 1: unknown key [Console]; the line is ignored"},
        {"md5pas=hidden\n", "line 1: unknown key [md5pas]"},
        {"music=loud\n", "line 1: [music] = loud is not a whole number; it reads as 0"},
        {"connect_time_out=5s\n", "line 1: [connect_time_out] = 5s is not a whole number; it reads as 5"},
        {"fov=wide\n", "line 1: [fov] = wide is not a number; it reads as 0"},
        {"light_dir=1,2\n", "line 1: [light_dir] = 1,2 is not three values joined by ','; it is unchanged"},
        {twentyOne, "line 21: more than 20 test characters; the line is ignored"},
        {"MaxChaNum=0\n", "line 1: [MaxChaNum] = 0 is no pool size"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        GameConfig config;
        const std::string log = LoadLoggingText(c.text, config);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // Checked for each row, though only the two with a misspelt or incomplete md5pass line
        // contain the word.
        EXPECT_EQ(log.find("hidden"), std::string::npos) << log;
    }
}

// The keys of the file, and those the network interface reads from it,
// leave no line but the one that names the file.
TEST(GameConfig, AFileWithoutMistakesLogsOnlyItsName)
{
    GameConfig config;
    const std::string log = LoadLoggingText("[client]\nmusic = 0 // quiet\nclient_move=1\nbill=3\nlight_dir=1,2,3\n"
                                            "fov=0.5\nscrambler_seed=7\nHTTP=http://x.org\n",
                                            config);
    EXPECT_EQ(log.find("gix.cfg line"), std::string::npos) << log;
    // Proves that the log was really written and read; an empty text would pass the check above.
    EXPECT_NE(log.find("Load Game Config File(Text Mode) [gix.cfg]"), std::string::npos) << log;
}
