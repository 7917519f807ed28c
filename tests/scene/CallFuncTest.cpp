/*
 * Drives CGameScript::CallFunc and CallFuncStr against small Lua functions, then against the
 * sample table script. The fixture loads the rules into the state that GetGameSDKState returns and
 * keeps that state in L, so a test can read what Record was given and measure the stack after a
 * call. A CallFunc format lists argument letters, then '-', then result letters, whose pointers
 * follow the arguments. The failure table judges a call by three things together: the returned
 * false, the line added to the log and an unchanged stack height.
 */
#include "support/SceneTestDir.h"

#include "base/StringSet.h"
#include "scene/CGameScript.h"
#include "scene/GameSDK.h"
#include "tulua/TuLua.h"

#include <lua.hpp>

#include <cstdint>
#include <string>
#include <vector>

using testsupport::WriteFile;

namespace {

// Game-rule functions of a table script, and a record of what they were given.
constexpr const char* kRules = R"(
calls = {}
function Record(...) calls[#calls + 1] = table.concat({...}, ",") end
function Answer(...) return ... end
function Mixed() return 7, "seven" end
function Fail() error("broken rule") end
function Hint(n) if n == 1 then return {} end return "hint " .. n end
function Many() return "first", 2.5 end
)";

class CallFuncTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        // The rules file must be written before LoadTableScript reads it, and L is fetched only
        // once that load succeeded. A failed ASSERT in SetUp makes googletest skip the test body,
        // so no test runs with a null L.
        SceneTestDir::SetUp();
        g_StringSet.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str());
        InitGameSDK();
        WriteFile("rules.lua", kRules);
        ASSERT_TRUE(m_script.LoadTableScript("rules.lua"));
        L = GetGameSDKState();
        ASSERT_NE(L, nullptr);
    }

    // The argument lists Record was called with, ';' between calls.
    std::string Calls()
    {
        // The height is put back because a test may keep values of its own on the stack. The text
        // is copied before lua_settop, since the pointer from lua_tostring is good only while its
        // value stays on the stack. If the chunk fails, its error message is the string returned.
        const int top = lua_gettop(L);
        luaL_dostring(L, "return table.concat(calls, ';')");
        const std::string all = lua_isstring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_settop(L, top);
        return all;
    }

    CGameScript m_script;
    // Borrowed from GetGameSDKState and not closed here; CallFunc runs on the same stack.
    lua_State* L = nullptr;
};

} // namespace

TEST_F(CallFuncTest, PassesTheArgumentLettersAndWantsNothingWithoutResultLetters)
{
    EXPECT_TRUE(m_script.CallFunc("Record", "dd", 3, -4));
    EXPECT_TRUE(m_script.CallFunc("Record", "-"));
    EXPECT_TRUE(m_script.CallFunc("Record", "usf", 4294967295u, "text", 0.5));
    // The call without arguments records an empty string, so two semicolons stand together.
    EXPECT_EQ(Calls(), "3,-4;;4294967295,text,0.5");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(CallFuncTest, StoresNumbersTruncatedAndTextsAsLuaWritesThem)
{
    // The 32-bit results keep the low bits of the truncated number. 4294967301 is 2^32 + 5, so 5
    // is left; 1e15 leaves 2764472320, which as a signed int is 2764472320 - 4294967296 =
    // -1530494976. -2.9 becomes -2, or 4294967294 unsigned. 1e300 does not fit 64 bits either and
    // is expected with all bits set.
    const struct {
        double answer;
        int d;
        uint32_t u;
        const char* s;
    } kCases[] = {
        {2.9, 2, 2u, "2.9"},
        {-2.9, -2, 4294967294u, "-2.9"},
        {-1, -1, 4294967295u, "-1"},
        {4294967301.0, 5, 5u, "4294967301"},
        {1e15, -1530494976, 2764472320u, "1e+15"},
        {1e300, -1, 4294967295u, "1e+300"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.answer);
        int d = 0;
        uint32_t u = 0;
        std::string s;
        double f = 0;
        // Answer returns its arguments, so four copies go in and the letters d, u, s and f take
        // one each, in order.
        ASSERT_TRUE(m_script.CallFunc("Answer", "ffff-dusf", c.answer, c.answer, c.answer, c.answer, &d, &u, &s, &f));
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(u, c.u);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(f, c.answer);
    }
    std::string first;
    double second = 0;
    ASSERT_TRUE(m_script.CallFunc("Many", "-sf", &first, &second));
    EXPECT_EQ(first, "first");
    EXPECT_EQ(second, 2.5);
}

TEST_F(CallFuncTest, FailuresLogTheirLineAndLeaveTheStackAsFound)
{
    // This value lies beneath each call, so the height must be 1 afterwards: 0 would mean the
    // caller's value was popped, 2 that something was left behind.
    lua_pushstring(L, "a value of the caller");
    int d = 0;
    int kept = 0;
    std::string s;
    // The logged format is the part still unread when the call gave up: "x-d" stops after the x
    // and logs "-d", while "d-d" without a result pointer logs "d". A missing function is noticed
    // before any letter is read, so its format appears whole. The lambdas capture nothing because
    // the field is a plain function pointer; the outputs come in as references.
    const struct {
        const char* what;
        bool (*call)(CGameScript&, int&, int&, std::string&);
        const char* logged;
    } kCases[] = {
        {"missing function", [](CGameScript& g, int& r, int&, std::string&) { return g.CallFunc("Nope", "d-d", 1, &r); },
         "Func is Error, Func:Nope, Fromat:d-d\n"},
        {"unknown argument letter",
         [](CGameScript& g, int& r, int&, std::string&) { return g.CallFunc("Answer", "x-d", 1, &r); },
         "Param Error, Func:Answer, Fromat:-d\n"},
        {"argument of another kind",
         [](CGameScript& g, int& r, int&, std::string&) { return g.CallFunc("Answer", "ds-d", 1, 2, &r); },
         "Param Error, Func:Answer, Fromat:-d\n"},
        {"missing result pointer", [](CGameScript& g, int&, int&, std::string&) { return g.CallFunc("Answer", "d-d", 1); },
         "Param Error, Func:Answer, Fromat:d\n"},
        {"failing call", [](CGameScript& g, int& r, int&, std::string&) { return g.CallFunc("Fail", "-d", &r); },
         "Func call is error, Func:Fail, Fromat:d\n"},
        {"text for a number",
         [](CGameScript& g, int& r, int& k, std::string&) { return g.CallFunc("Mixed", "-dd", &k, &r); },
         "return value(d) is error, Func:Mixed, Fromat:\n"},
        {"nothing for a text", [](CGameScript& g, int&, int&, std::string& t) { return g.CallFunc("Answer", "-s", &t); },
         "return value(s) is error, Func:Answer, Fromat:\n"},
        {"unknown result letter", [](CGameScript& g, int&, int&, std::string&) { return g.CallFunc("Mixed", "-x"); },
         "return value(?) is error, Func:Mixed, Fromat:\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string before = ReadLogText("luaerror");
        EXPECT_FALSE(c.call(m_script, d, kept, s));
        EXPECT_EQ(ReadLogText("luaerror"), before + c.logged);
        EXPECT_EQ(lua_gettop(L), 1);
    }
    // Mixed returns 7 and "seven": the first d stores 7 here, then the second fails on the text.
    EXPECT_EQ(kept, 7) << "a result stored before the bad one stays stored";
    EXPECT_EQ(Calls(), "") << "a call whose values do not fit the format never reaches the script";
}

TEST_F(CallFuncTest, CallFuncStrAnswersTheLastResultOrAFixedText)
{
    // With a number already on the stack, a function that returns nothing must still answer "" and
    // not this 1.
    lua_pushnumber(L, 1);
    EXPECT_EQ(m_script.CallFuncStr("Hint", 5), "hint 5");
    EXPECT_EQ(m_script.CallFuncStr("Answer", 12), "12");
    EXPECT_EQ(m_script.CallFuncStr("Nope", 5), Text(382));
    EXPECT_EQ(m_script.CallFuncStr("Fail", 5), "lua_pcall error");
    EXPECT_EQ(ReadLogText("lua_err"), "DoString Fail\n");
    // Hint(1) returns a table, which has no text form: the answer is empty and the error log names
    // the function.
    EXPECT_EQ(m_script.CallFuncStr("Hint", 1), "");
    EXPECT_NE(ReadLogText("error").find("Hint"), std::string::npos);
    EXPECT_EQ(m_script.CallFuncStr("Record", 1), "");
    EXPECT_EQ(lua_gettop(L), 1) << "the stack height is restored";
}

TEST_F(CallFuncTest, WithoutABuiltInStateEveryCallFails)
{
    // The fixture's own script has loaded its rules by now, yet an object that loaded nothing
    // still fails.
    CGameScript fresh;
    int d = 0;
    EXPECT_FALSE(fresh.CallFunc("Answer", "d-d", 1, &d));
    EXPECT_EQ(fresh.CallFuncStr("Answer", 1), Text(382));
}

TEST_F(CallFuncTest, TheSampleTableScriptAnswersTheForgeAndPetQuestions)
{
    // Set before the load, so that errors raised while loading land in the file checked below.
    TLU_SetErrorFile("lua_err.txt");
    ASSERT_TRUE(m_script.LoadTableScript((GIX_SOURCE_DIR + "/gamedata/scripts/lua/table/scripts.lua").c_str()));
    EXPECT_EQ(testsupport::ReadFile("lua_err.txt"), "") << "the sample script loads cleanly";
    // 2 holes; place 1 stone 1 at level 3; place 2 stone 2 at level 0; place 3 empty.
    const uint32_t forge = 2013020000u;
    // The decimal digits split as 2|01|3|02|0|00|0: the hole count, then a two-digit stone and a
    // one-digit level for each place.
    const struct {
        const char* function;
        int answer;
    } kForge[] = {{"Get_HoleNum", 2}, {"Get_Stone_1", 1}, {"Get_StoneLv_1", 3}, {"Get_Stone_2", 2},
                  {"Get_StoneLv_2", 0}, {"Get_Stone_3", 0}, {"Get_StoneLv_3", 0}};
    for (const auto& c : kForge) {
        SCOPED_TRACE(c.function);
        // Starts at -1 because 0 is a right answer in several rows and an unwritten result must
        // not pass for it.
        int answer = -1;
        EXPECT_TRUE(m_script.CallFunc(c.function, "u-d", forge, &answer));
        EXPECT_EQ(answer, c.answer);
    }
    std::string hint;
    EXPECT_TRUE(m_script.CallFunc("Stone_RedHint", "u-s", 3u, &hint));
    EXPECT_EQ(hint, "Red gem Lv3: attack +9");
    EXPECT_TRUE(m_script.CallFunc("Stone_BlueHint", "u-s", 2u, &hint));
    EXPECT_EQ(hint, "Blue gem Lv2: defence +4");
    int effect = 0;
    EXPECT_TRUE(m_script.CallFunc("Item_Stoneeffect", "ddd-d", 1, 2, 0, &effect));
    EXPECT_EQ(effect, 3);

    int skills[6] = {};
    EXPECT_TRUE(m_script.CallFunc("GetElfSkill", "u-dddddd", 11012021u, &skills[0], &skills[1], &skills[2],
                                  &skills[3], &skills[4], &skills[5]));
    EXPECT_EQ(std::vector<int>(skills, skills + 6), (std::vector<int>{1, 1, 1, 2, 2, 1}));
    EXPECT_EQ(lua_gettop(L), 0);
}
