/*
 * Checks a C binding over a script interpreter in both directions: scripts call C functions
 * registered with their types as text, and C calls script functions whose results come back in an
 * allocated record. The fixture gives each test a new state and an error file in its own folder.
 * Scripts are written to a file and loaded from there; the registered functions append one text
 * per call to the shared g_calls, so converted arguments are compared as plain strings. A test
 * then reads g_calls for what ran and the error file for what failed, one line per failure.
 */
#include "tulua/TuLua.h"

#include "support/DamagedCopies.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// What the registered test functions were called with, one text per call.
std::vector<std::string> g_calls;

// Puts one space between parts, but none before the first. An empty last part still adds its
// space, which is why the case Twelve(1) expects "Twelve 1 " with a trailing blank.
std::string Join(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

// The fixed answer 7 lets a script compute with a result: Ints gives 7, Mixed(5, '') gives 5, and
// Mark records 12.
int Ints(int a, int b, int c)
{
    g_calls.push_back(Join({"Ints", std::to_string(a), std::to_string(b), std::to_string(c)}));
    return 7;
}

int Floats(float a, float b)
{
    g_calls.push_back(Join({"Floats", std::to_string(a), std::to_string(b)}));
    return 0;
}

// The brackets make an empty text visible. std::string cannot be built from a null pointer, so the
// nil and missing-argument cases need the binding to pass an empty text instead.
int Texts(const char* a, char* b)
{
    g_calls.push_back(Join({"Texts", "[" + std::string(a) + "]", "[" + std::string(b) + "]"}));
    return 0;
}

// std::to_string promotes both values to int, so the byte is written as digits and not as a
// character.
int Small(unsigned char a, unsigned short b)
{
    g_calls.push_back(Join({"Small", std::to_string(a), std::to_string(b)}));
    return 0;
}

// The eleven numbers are summed and the text is kept apart: a lost number changes the sum 66, and
// a shifted one spoils the text.
int Twelve(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k, const char* last)
{
    g_calls.push_back(Join({"Twelve", std::to_string(a + b + c + d + e + f + g + h + i + j + k), last}));
    return 0;
}

int Mixed(int a, const char* b)
{
    g_calls.push_back(Join({"Mixed", std::to_string(a), b}));
    return a;
}

int Pair(int a, int b, const char* c)
{
    g_calls.push_back(Join({"Pair", std::to_string(a + b), c}));
    return 0;
}

int Mark(int value)
{
    g_calls.push_back(Join({"Mark", std::to_string(value)}));
    return value;
}

int Throws(int)
{
    throw std::runtime_error("broken");
}

// A fresh script state with the base libraries, its errors in the test's folder.
class TuLuaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        // Set before the state is loaded, so that an error reported while loading already lands in
        // this test's file.
        TLU_SetErrorFile("lua_err.txt");
        TLU_LoadState(TLU_Init());
    }
    // Runs before the fixture's members are destroyed, so the setting changes while m_dir still
    // exists.
    void TearDown() override { TLU_SetErrorFile(nullptr); }

    // Runs a script text from a file, as every script runs.
    bool Run(const std::string& text)
    {
        WriteFile("case.tlu", text);
        return TLU_LoadScript("case.tlu");
    }

    // Splits the file at line ends. "a\nb\n" and "a\nb" both give two entries, because a final
    // line end adds no empty one; an empty line in the middle is kept and counts as an entry.
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> lines;
        const std::string text = ReadFile("lua_err.txt");
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find('\n', at);
            lines.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    }

    // Constructed with the fixture, hence before SetUp names the error file by a relative path.
    testsupport::ScopedWorkDir m_dir;
};

// The record GetMisData answers the mission log with.
struct MisData {
    // The two bytes lie at offsets 0 and 1, then six bytes of padding bring the pointer to offset
    // 8.
    uint8_t ok;
    uint8_t kind;
    const char* name;
};
// Holds with 8-byte pointers; with 4-byte ones name would lie at offset 4 and the build would stop
// here.
static_assert(offsetof(MisData, name) == 8);

} // namespace

TEST_F(TuLuaTest, RegisteredFunctionsReceiveTheirArgumentsConverted)
{
    ASSERT_TRUE(TLU_RegisterFunction("Ints", "int", "int,int,int", 0, Ints));
    ASSERT_TRUE(TLU_RegisterFunction("Floats", "int", "float,float", 0, Floats));
    // Several lists here carry blanks around commas and at the ends, which the registration has to
    // ignore.
    ASSERT_TRUE(TLU_RegisterFunction("Texts", "int", "char*,  char*", 0, Texts));
    ASSERT_TRUE(TLU_RegisterFunction("Small", "int", "uchar,ushort", 0, Small));
    ASSERT_TRUE(TLU_RegisterFunction("Twelve", "int", "int,int,int,int,int,int,int,int,int,int,int,char*", 0, Twelve));
    ASSERT_TRUE(TLU_RegisterFunction("Pair", "int", "int, int ,char*", 0, Pair));
    ASSERT_TRUE(TLU_RegisterFunction("Mixed", "int", " int ,  char* ", 0, Mixed));
    ASSERT_TRUE(TLU_RegisterFunction("Mark", "int", "int", 0, Mark));

    // Numbers lose their fraction and keep their low bits: 0xFF000000 becomes -16777216 as a
    // signed int, 4294967303 is 2^32 + 7 and gives 7, 300 as a uchar gives 300 - 256 = 44, 70000
    // as a ushort gives 70000 - 65536 = 4464. NaN and values beyond 64 bits give 0, as do tables,
    // nil, missing arguments and texts that are no number.
    const struct {
        const char* script;
        std::string call;
    } kCases[] = {
        {"Ints(0xFF000000, -5, 3.9)", "Ints -16777216 -5 3"},
        {"Ints(4294967303, -2.5, 2147483648)", "Ints 7 -2 -2147483648"},
        {"Ints(1e300, 0/0, -1e19)", "Ints 0 0 0"},
        {"Ints('12', 'x', {})", "Ints 12 0 0"},
        {"Ints()", "Ints 0 0 0"},
        {"Ints(1, nil)", "Ints 1 0 0"},
        {"Floats(1.5, -0.25)", "Floats 1.500000 -0.250000"},
        {"Floats()", "Floats 0.000000 0.000000"},
        {"Texts('你好', 42)", "Texts [你好] [42]"},
        {"Texts(nil, {})", "Texts [] []"},
        {"Texts()", "Texts [] []"},
        {"Small(300, 70000)", "Small 44 4464"},
        {"Small(-1, -1)", "Small 255 65535"},
        {"Twelve(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 'end')", "Twelve 66 end"},
        {"Twelve(1)", "Twelve 1 "},
        {"Mixed(-3, 'a')", "Mixed -3 a"},
        {"Pair(1, 2, 'b')", "Pair 3 b"},
        {"Mark(Ints(0, 0, 0) + Mixed(5, ''))", "Mark 12"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        g_calls.clear();
        EXPECT_TRUE(Run(c.script));
        // back() on an empty vector is undefined, so a script that called nothing must end the
        // test here. Only the last call is compared, since the Mark case makes three.
        ASSERT_FALSE(g_calls.empty());
        EXPECT_EQ(g_calls.back(), c.call);
    }
    // Odd or missing arguments are converted silently: none of the cases may count as a script
    // error.
    EXPECT_TRUE(ErrorLines().empty());
}

// Mixed takes an int and a text and returns an int. A list passes only with the same types in the
// same order and number; blanks around a comma are allowed, a blank inside a type name is not.
TEST_F(TuLuaTest, RegistrationWhoseTypesDoNotFitIsRefused)
{
    const struct {
        const char* result;
        const char* params;
        bool accepted;
    } kCases[] = {
        {"int", "int,char*", true},      {"int", "int,  char*", true}, {"int", "int ,char* ", true},
        {"int", "char*,int", false},     {"int", "int", false},        {"int", "int,char*,int", false},
        {"int", "int,double", false},    {"int", "int,,char*", false}, {"int", "", false},
        {"float", "int,char*", false},   {"", "int,char*", false},     {"int,int", "int,char*", false},
        {"int", "int,char *", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.result) + " / " + c.params);
        // A name accepted in an earlier case would still be defined in the old state, and the
        // check for an undefined name would fail.
        TLU_LoadState(TLU_Init());
        // Naming the file again empties it, so the count below covers this case alone.
        TLU_SetErrorFile("lua_err.txt");
        EXPECT_EQ(TLU_RegisterFunction("Mixed", c.result, c.params, 0, Mixed), c.accepted);
        EXPECT_EQ(ErrorLines().size(), c.accepted ? 0u : 1u);
        g_calls.clear();
        EXPECT_EQ(Run("Mixed(1, 'x')"), c.accepted) << "a refused name stays undefined";
        EXPECT_EQ(g_calls.size(), c.accepted ? 1u : 0u);
    }
}

// The exception stops at the binding: the script receives 0 and runs on to Mark, and the
// exception's text becomes the one error line.
TEST_F(TuLuaTest, FunctionThatThrowsAnswersZeroWithoutScriptError)
{
    ASSERT_TRUE(TLU_RegisterFunction("Throws", "int", "int", 0, Throws));
    ASSERT_TRUE(TLU_RegisterFunction("Mark", "int", "int", 0, Mark));
    EXPECT_TRUE(Run("Mark(Throws(1))"));
    EXPECT_EQ(g_calls, std::vector<std::string>{"Mark 0"});
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("broken"), std::string::npos);
}

TEST_F(TuLuaTest, NewStateForgetsEarlierRegistrationsAndScripts)
{
    ASSERT_TRUE(TLU_RegisterFunction("Mark", "int", "int", 0, Mark));
    ASSERT_TRUE(Run("function Answer() return 1 end"));
    // Both kinds of names live in the state: the registered Mark and the script's own Answer are
    // gone after this.
    TLU_LoadState(TLU_Init());
    EXPECT_FALSE(Run("Mark(1)"));
    EXPECT_EQ(TLU_CallScriptFunction("Answer", "int", ""), nullptr);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(TuLuaTest, MissionDataComesBackThroughTheRecord)
{
    const std::string source = std::string(GIX_SOURCE_DIR) + "/gamedata/scripts/lua/mission/";
    // The shipped mission scripts are copied under the same relative path, so the test runs the
    // game's real GetMisData.
    WriteFile("scripts/lua/mission/mission.lua", ReadFile(source + "mission.lua"));
    WriteFile("scripts/lua/mission/missioninfo.lua", ReadFile(source + "missioninfo.lua"));
    ASSERT_TRUE(TLU_LoadScript("scripts/lua/mission/mission.lua"));
    ASSERT_TRUE(TLU_LoadScript("scripts/lua/mission/missioninfo.lua"));
    ASSERT_TRUE(Run("AddMission(70, 3, '寻找船长')"));

    const unsigned short id = 70;
    void* record = TLU_CallScriptFunction("GetMisData", "uchar,uchar,char*", "ushort", id);
    ASSERT_NE(record, nullptr);
    const auto* data = static_cast<const MisData*>(record);
    EXPECT_EQ(data->ok, 1);
    EXPECT_EQ(data->kind, 3);
    ASSERT_NE(data->name, nullptr);
    EXPECT_STREQ(data->name, "寻找船长");
    // The record belongs to the caller until it is freed here; its name is read before that.
    TLU_DllFree(record);

    // An unknown mission is no error: a record still comes back, with ok 0 and a null name, so a
    // caller has to look at ok before using the name.
    record = TLU_CallScriptFunction("GetMisData", "uchar,uchar,char*", "ushort", static_cast<unsigned short>(9999));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(static_cast<const MisData*>(record)->ok, 0);
    EXPECT_EQ(static_cast<const MisData*>(record)->name, nullptr);
    TLU_DllFree(record);

    EXPECT_EQ(TLU_CallScriptFunction("NoSuchFunction", "uchar,uchar,char*", "ushort", id), nullptr);
    // Only the missing function wrote a line; the lookup of 9999 wrote none.
    EXPECT_EQ(ErrorLines().size(), 1u);
    TLU_DllFree(nullptr);
}

TEST_F(TuLuaTest, RecordHoldsEachResultAtItsNaturalOffset)
{
    ASSERT_TRUE(Run("function Many(a, b, c, d) return a, b, c, d, 'copied' end\n"
                    "function Table() return {} end\n"
                    "function Fails() error('deliberate') end\n"
                    "function Text() return 12 end\n"));
    // Mirrors the result list: u8 at 0, u16 at 2, i32 at 4, f at 8, then four bytes of padding and
    // the pointer at 16.
    struct Many {
        uint8_t u8;
        uint16_t u16;
        int32_t i32;
        float f;
        const char* text;
    };
    static_assert(offsetof(Many, u16) == 2 && offsetof(Many, i32) == 4 && offsetof(Many, text) == 16);

    // Arguments and results are both narrowed to their named types: 0x1FF goes in as an int and
    // comes back as the uchar 0xFF, while 70000 is cut to 4464 as a ushort.
    void* record = TLU_CallScriptFunction("Many", "uchar,ushort,int,float,char*", "int,ushort,int,float", 0x1FF, 70000,
                                          -16777216, 2.5f);
    ASSERT_NE(record, nullptr);
    const auto* many = static_cast<const Many*>(record);
    EXPECT_EQ(many->u8, 0xFF);
    EXPECT_EQ(many->u16, 4464);
    EXPECT_EQ(many->i32, -16777216);
    EXPECT_EQ(many->f, 2.5f);
    EXPECT_STREQ(many->text, "copied");
    TLU_DllFree(record);

    record = TLU_CallScriptFunction("Text", "char*", "");
    ASSERT_NE(record, nullptr);
    // With a single text result the record is just one pointer, so it is read as a pointer to a
    // text. The number 12 arrives converted to text.
    EXPECT_STREQ(*static_cast<const char* const*>(record), "12");
    TLU_DllFree(record);

    const struct {
        const char* name;
        const char* results;
    } kFailures[] = {
        {"Table", "int"}, {"Table", "char*"}, {"Fails", "int"}, {"Many", "int,double"}, {"Missing", "int"},
    };
    for (const auto& f : kFailures) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(TLU_CallScriptFunction(f.name, f.results, ""), nullptr);
    }
    EXPECT_EQ(TLU_CallScriptFunction("Many", "int", "int", "text"), nullptr) << "a text for an int";
    EXPECT_EQ(TLU_CallScriptFunction("Many", "int", "int,int", 1), nullptr) << "one argument for two";
    // Five failures from the table and two from wrong arguments make seven lines; the successful
    // calls add none.
    EXPECT_EQ(ErrorLines().size(), std::size(kFailures) + 2);
}

TEST_F(TuLuaTest, EachBrokenScriptLeavesOneErrorLineAndTheCallerGoesOn)
{
    ASSERT_TRUE(TLU_RegisterFunction("Mark", "int", "int", 0, Mark));
    WriteFile("syntax.tlu", "Mark(1\nx = = 2\n");
    WriteFile("runtime.tlu", "Mark(2)\nlocal t = nil\nt.field = 1\nMark(3)\n");
    // The script sees \n inside its string, so the message has two lines. It must be written with
    // a blank in place of the break, or one error would count as two lines.
    WriteFile("raises.tlu", "error('line one\\nline two')\n");
    WriteFile("Good.TLU", "Mark(4)\n");

    EXPECT_FALSE(TLU_LoadScript("missing.tlu"));
    EXPECT_FALSE(TLU_LoadScript("syntax.tlu"));
    EXPECT_FALSE(TLU_LoadScript("runtime.tlu"));
    EXPECT_FALSE(TLU_LoadScript("raises.tlu"));
    EXPECT_TRUE(TLU_LoadScript("good.tlu")) << "found whatever the case of its name";

    EXPECT_EQ(g_calls, (std::vector<std::string>{"Mark 2", "Mark 4"}));
    const std::vector<std::string> lines = ErrorLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("missing.tlu"), std::string::npos);
    EXPECT_NE(lines[1].find("syntax.tlu:2"), std::string::npos);
    EXPECT_NE(lines[2].find("runtime.tlu:3"), std::string::npos);
    EXPECT_NE(lines[3].find("line one line two"), std::string::npos);

    TLU_SetErrorFile("lua_err.txt");
    EXPECT_EQ(ReadFile("lua_err.txt"), "") << "a new start empties the file";
}

TEST_F(TuLuaTest, LoadStateRefusesAValueNotFromInit)
{
    TLU_LoadState(nullptr);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(TuLuaTest, DamagedScriptsFailCleanly)
{
    ASSERT_TRUE(TLU_RegisterFunction("Mixed", "int", "int,char*", 0, Mixed));
    const std::string valid = "local n = Mixed(0xFF000000, 'ab' .. \"cd\")\nMixed(n + 1, [[e]])\n";
    ASSERT_TRUE(Run(valid));
    // The result is ignored because some damaged copies may still be valid scripts. The error file
    // is not emptied between copies, so the check below covers them all.
    testsupport::ForEachDamagedCopy(valid, [&](std::string_view copy) { (void)Run(std::string(copy)); });
    EXPECT_EQ(ReadFile("lua_err.txt").find("registered function failed"), std::string::npos);
}
