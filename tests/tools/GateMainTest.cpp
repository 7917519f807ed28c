#include "support/ChildProcess.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: gixgate <port> [world.lua]\n";

struct Call {
    int code;
    std::string out;
    std::string err;
};

// Runs gixgate in the current folder with its standard output and error
// kept apart.
Call RunGate(const std::vector<std::string>& args)
{
    std::vector<std::string> shellArgs = {"-c", "exec \"$0\" \"$@\" 2>err.txt", GIX_GATE_PROGRAM};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    const int code = testsupport::WaitChild(testsupport::StartChild("/bin/sh", shellArgs, {}, "out.txt"));
    return {code, testsupport::ReadFile("out.txt"), testsupport::ReadFile("err.txt")};
}

} // namespace

// Each call that cannot start a gate says how to call it and ends at once,
// before it would listen or read a world.
TEST(GateMain, AWrongCallPrintsTheUsageToStderrAndEndsWithTwo)
{
    const struct {
        std::vector<std::string> args;
        const char* why;
    } kCases[] = {
        {{}, "no port"},
        {{"harbour"}, "a port that is no number"},
        {{"70000"}, "a port past 65535"},
        {{"-1"}, "a sign"},
        {{" 80"}, "a blank before the digits"},
        {{"0", "world.lua", "more"}, "too many arguments"},
        {{"--help", "0"}, "help and a port"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        const testsupport::ScopedWorkDir dir;
        const Call call = RunGate(c.args);
        EXPECT_EQ(call.code, 2);
        EXPECT_EQ(call.out, "");
        EXPECT_NE(call.err.find(kUsage), std::string::npos) << call.err;
    }
}

TEST(GateMain, HelpPrintsTheUsageAndEndsWithZero)
{
    const testsupport::ScopedWorkDir dir;
    const Call call = RunGate({"--help"});
    EXPECT_EQ(call.code, 0);
    EXPECT_EQ(call.out, kUsage);
    EXPECT_EQ(call.err, "");
}

// A broken world keeps the gate from starting, and the error says which
// entry to mend.
TEST(GateMain, ABrokenWorldScriptIsNamedAndTheGateDoesNotStart)
{
    const testsupport::ScopedWorkDir dir;
    testsupport::WriteFile("world.lua", "gate = { accounts = { cook = { characters = { { name = 'Bo', level = 0 } } } } }");
    const Call call = RunGate({"0", "world.lua"});
    EXPECT_EQ(call.code, 2);
    EXPECT_EQ(call.out, "") << "no port is announced";
    EXPECT_NE(call.err.find("gate.accounts.cook.characters[1].level must be a whole number from 1 to 65535"),
              std::string::npos)
        << call.err;
}
