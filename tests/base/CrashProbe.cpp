// A small program that faults on command, for the crash handler's tests:
//   crash_probe <mode> <log folder> [reporter]
// Modes: null (write through a null pointer), overflow (endless recursion),
// abort, divide (integer division by zero), trace-then-null (a trace of the
// current stack, then the null write), format (a trace in a test format).
#include "base/CrashHandler.h"

#include <cstdlib>
#include <cstring>
#include <ucontext.h>

namespace probe {

volatile bool g_keepGoing = true;

// The faults are the point here, so the undefined-behaviour checks stay out
// of their way.
__attribute__((noinline, no_sanitize("undefined"))) void WriteThroughNull(int* target)
{
    int* volatile where = target;
    *where = 1;
}

__attribute__((noinline)) int Recurse(int depth)
{
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    if (!g_keepGoing)
        return 0;
    return Recurse(depth + 1) + pad[0];
}

__attribute__((noinline)) void Abort() { std::abort(); }

__attribute__((noinline, no_sanitize("undefined"))) int Divide(int a, int b)
{
    const volatile int divisor = b;
    return a / divisor;
}

__attribute__((noinline)) void TraceHere(const char* format)
{
    ucontext_t context;
    ::getcontext(&context);
    WriteStackTrace(&context, 0, format);
}

} // namespace probe

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    InstallCrashHandler();
    SetCrashReportDir(argv[2]);
    if (argc > 3)
        SetCrashReporter(argv[3]);
    const std::string mode = argv[1];
    if (mode == "null") {
        probe::WriteThroughNull(nullptr);
    } else if (mode == "overflow") {
        return probe::Recurse(0);
    } else if (mode == "abort") {
        probe::Abort();
    } else if (mode == "divide") {
        return probe::Divide(1, 0);
    } else if (mode == "trace-then-null") {
        probe::TraceHere(GetStackFrameFormat());
        probe::WriteThroughNull(nullptr);
    } else if (mode == "format") {
        probe::TraceHere("[%%|%q|%ld|%s|%m|%");
        return 0;
    }
    return 3;
}
