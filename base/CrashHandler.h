#pragma once
// When the program faults it leaves a readable stack trace in
// "exception2.txt" in the log folder, starts the configured crash reporter
// with the report's path, and ends with exit code -1.
//
// Faults arrive as signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and
// SIGTRAP); the handler runs on its own stack, so a stack overflow still
// reports. Everything the handler does is async-signal-safe: it only writes
// to file descriptors and reads files, and the symbol reader it uses was set
// up at installation and allocates with mmap. A fault never becomes a C++
// exception.
//
// The report names each fault as the game always named it, by the Windows
// exception code and its name text, e.g.
//   Access Violation (0xc0000005) at 0x55D0C0A31F2E
//   The stack trace:
//   /src/app/Probe.cpp(12) : gix at Probe::Crash()
#include <cstdint>
#include <string>
#include <ucontext.h>

namespace crash {

constexpr uint32_t kAccessViolation = 0xC0000005;
constexpr uint32_t kInPageError = 0xC0000006;
constexpr uint32_t kIllegalInstruction = 0xC000001D;
constexpr uint32_t kArrayBoundsExceeded = 0xC000008C;
constexpr uint32_t kFltDenormalOperand = 0xC000008D;
constexpr uint32_t kFltDivideByZero = 0xC000008E;
constexpr uint32_t kFltInexactResult = 0xC000008F;
constexpr uint32_t kFltInvalidOperation = 0xC0000090;
constexpr uint32_t kFltOverflow = 0xC0000091;
constexpr uint32_t kFltUnderflow = 0xC0000093;
constexpr uint32_t kIntDivideByZero = 0xC0000094;
constexpr uint32_t kIntOverflow = 0xC0000095;
constexpr uint32_t kPrivInstruction = 0xC0000096;
constexpr uint32_t kStackOverflow = 0xC00000FD;
constexpr uint32_t kDatatypeMisalignment = 0x80000002;
constexpr uint32_t kBreakpoint = 0x80000003;
constexpr uint32_t kSingleStep = 0x80000004;
// What abort() raised on Windows: a fatal application exit.
constexpr uint32_t kFatalAppExit = 0x40000015;

// A name text held by value, so the signal handler needs no allocation.
struct NameText {
    char text[32];
};

} // namespace crash

// The name text of an exception code: "Access Violation" for 0xC0000005, and
// for a code without a name its lowercase hexadecimal digits ("e0000001").
crash::NameText GetExceptionName(uint32_t code);

// The exception code of a signal: its si_code refines it, and a segmentation
// fault next to the stack pointer is a stack overflow.
uint32_t GetSignalExceptionCode(int signal, int siCode, uintptr_t faultAddress, uintptr_t stackPointer);

// "%f(%l) : %m at %s\n": file, line, module and function of a frame.
const char* GetStackFrameFormat();

// Writes the stack of the calling thread, from the frame that holds the
// context's instruction pointer on, one formatted line per frame, to the
// crash file. Directives: %f file ("" unknown as a blank), %l line, %ld
// displacement in the line (always 0 here), %m module file name ("?.?"),
// %s function "name()" ("?()"), %sd displacement in the function, %% a
// percent sign. False when the format is null, the crash file cannot be
// opened or the trace cannot start. Async-signal-safe.
bool WriteStackTrace(const ucontext_t* context, int skip, const char* format);

// Installs the handler for the calling thread's process and its own stack
// for the calling thread; sets up the symbol reader. Runs once at start-up.
void InstallCrashHandler();
// Puts the previous handlers back (tests).
void UninstallCrashHandler();

// The crash file's place: "<dir>\exception2.txt", without a second separator
// when the folder ends in one.
std::string MakeCrashFilePath(const std::string& logDir);
void SetCrashReportDir(const char* logDir);
// The program started with the report's path after a crash; empty: none.
void SetCrashReporter(const char* program);
// Starts that program with the report's path now and does not wait; the
// program goes on running. Nothing without a reporter.
void StartCrashReporter();
