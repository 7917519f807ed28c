/*
 * Turns fatal signals into a text report with an exception name, an address and a stack trace,
 * then starts a reporter program and ends the process. InstallCrashHandler prepares symbols, paths
 * and an alternate stack in g_setup before it hooks the signals, because the handler should find
 * these ready. On a fault, OnFault maps the signal to an exception code, writes the header and has
 * WriteStackTrace unwind the stack and print each frame through a format string. Both write
 * through a ReportWriter to one descriptor that stays open for the rest of the run.
 */
#include "base/CrashHandler.h"

#include "platform/Path.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Both headers come with the compiler (libgcc's libbacktrace) and with
// libiberty; the demangler writes through a callback and never allocates.
#include <backtrace.h>
// Keeps libiberty's header from declaring its own basename, which can clash with the C library's
// declaration.
#define HAVE_DECL_BASENAME 1
#include <libiberty/demangle.h>

extern char** environ;

namespace {

// The position in this list is also the index into CrashSetup::previous, so installing and
// uninstalling must walk it in the same order.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
constexpr size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr size_t kPathSize = 4096;
constexpr size_t kAltStackSize = 1024 * 1024;
constexpr int kMaxFrames = 128;
// A fault this close to the stack pointer hit the stack's guard page.
constexpr uintptr_t kStackOverflowReach = 64 * 1024;

struct CodeName {
    uint32_t code;
    const char* name;
};

// Codes that are not listed here get their hexadecimal digits as a name, see GetExceptionName.
constexpr CodeName kNames[] = {
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000008, "Invalid Handle"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Float Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0x80000001, "Guard Page"},
    {0x80000002, "Datatype Misalignment"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single Step"},
    {0xE06D7363, "Microsoft C++ Exception"},
};

// Everything the handler reads was prepared outside it.
struct CrashSetup {
    backtrace_state* symbols = nullptr;
    char reportPath[kPathSize] = {};
    char reportDir[kPathSize] = {};
    // Empty means that no reporter is started.
    char reporter[kPathSize] = {};
    void* altStack = nullptr;
    struct sigaction previous[kSignalCount] = {};
    bool installed = false;
};

CrashSetup g_setup;
// Open once, at the first report; later reports in the same run append.
std::atomic<int> g_reportFd{-1};
// The thread writing a report; a second faulting thread waits for the end.
std::atomic<long> g_reportingThread{0};

// Reads hexadecimal digits and moves past them.
uintptr_t ReadHex(const char*& p)
{
    // Only lower-case digits count, as /proc/self/maps writes them. "7f00-" gives 0x7f00 and
    // leaves p on the "-".
    uintptr_t value = 0;
    for (;; ++p) {
        const char c = *p;
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return value;
        value = value << 4 | static_cast<uintptr_t>(digit);
    }
}

void CopyText(char* to, size_t size, const char* from)
{
    // Text that is too long is cut to size - 1 bytes and a null source gives an empty string. The
    // size must be at least 1, since the terminator is written in every case.
    size_t n = 0;
    for (; from && from[n] && n + 1 < size; ++n)
        to[n] = from[n];
    to[n] = '\0';
}

// Formats into a fixed buffer and writes it out with write(2) when full.
class ReportWriter {
public:
    explicit ReportWriter(int fd) : m_fd(fd) {}
    // Lets a temporary writer send its text at the end of the statement, as OpenReportFile does.
    ~ReportWriter() { Flush(); }

    void Put(const char* text, size_t length)
    {
        for (size_t i = 0; i < length; ++i) {
            if (m_used == sizeof(m_buffer))
                Flush();
            m_buffer[m_used++] = text[i];
        }
    }
    void Put(const char* text) { Put(text, std::strlen(text)); }
    void PutChar(char c) { Put(&c, 1); }

    void PutDecimal(int64_t value)
    {
        char digits[24];
        int n = 0;
        const bool negative = value < 0;
        // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive
        // value does not fit the signed type.
        uint64_t v = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        // Digits come out lowest first and are printed backwards below; the loop runs at least
        // once so that 0 prints as "0".
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        if (negative)
            PutChar('-');
        while (n)
            PutChar(digits[--n]);
    }

    // Pads with zeros up to minDigits but never cuts: 0x401234 with 8 gives 00401234, while a
    // longer value prints in full.
    void PutHex(uint64_t value, bool upper, int minDigits)
    {
        const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        char digits[16];
        int n = 0;
        do {
            digits[n++] = set[value & 0xf];
            value >>= 4;
        } while (value);
        for (int i = n; i < minDigits; ++i)
            PutChar('0');
        while (n)
            PutChar(digits[--n]);
    }

    bool Good() const { return m_good; }

    void Flush()
    {
        size_t done = 0;
        // write may take only part of the buffer or be interrupted, so this goes on from where it
        // stopped. After a failure m_good stays false and later text is dropped, which also ends
        // the loop in WriteStackTrace.
        while (m_good && done < m_used) {
            const ssize_t n = ::write(m_fd, m_buffer + done, m_used - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                m_good = false;
            else
                done += static_cast<size_t>(n);
        }
        m_used = 0;
    }

private:
    int m_fd;
    char m_buffer[1024];
    size_t m_used = 0;
    bool m_good = true;
};

// The crash file, opened (and truncated) at the first report of the run.
int OpenReportFile()
{
    // Reusing the descriptor matters because opening again would truncate what this run has
    // already reported.
    int fd = g_reportFd.load();
    if (fd >= 0)
        return fd;
    if (!g_setup.reportPath[0])
        return -1;
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    fd = ::open(g_setup.reportPath, flags, 0644);
    // A missing folder is created and the open tried once more. Only the last folder level is
    // made, so its parent must exist.
    if (fd < 0 && errno == ENOENT && g_setup.reportDir[0]) {
        ::mkdir(g_setup.reportDir, 0755);
        fd = ::open(g_setup.reportPath, flags, 0644);
    }
    if (fd < 0)
        return -1;
    g_reportFd = fd;
    ReportWriter(fd).Put("open exception file ok!\n");
    return fd;
}

// One frame's lookups, each made once and only when a directive asks.
struct FrameInfo {
    uintptr_t pc = 0;
    bool lineDone = false;
    const char* file = nullptr;
    int line = 0;
    const char* function = nullptr;
    bool symbolDone = false;
    const char* symbol = nullptr;
    uintptr_t symbolStart = 0;
    bool moduleDone = false;
    char module[256] = {};
    // libbacktrace hands out its own buffers, which stay valid: it keeps what
    // it read for the rest of the process.
};

void NoError(void*, const char*, int) {}

// One address can stand for several inlined calls, reported innermost first. Returning 1 stops
// after the first, so the frame shows the innermost function and its line.
int KeepFirstLine(void* data, uintptr_t, const char* file, int line, const char* function)
{
    FrameInfo& f = *static_cast<FrameInfo*>(data);
    f.file = file;
    f.line = line;
    f.function = function;
    return 1;
}

// The name may be null when no symbol covers the address; callers test it before they use
// symbolStart.
void KeepSymbol(void* data, uintptr_t, const char* name, uintptr_t start, uintptr_t)
{
    FrameInfo& f = *static_cast<FrameInfo*>(data);
    f.symbol = name;
    f.symbolStart = start;
}

void LookUpLine(FrameInfo& f)
{
    if (f.lineDone)
        return;
    f.lineDone = true;
    if (g_setup.symbols)
        backtrace_pcinfo(g_setup.symbols, f.pc, KeepFirstLine, NoError, &f);
}

void LookUpSymbol(FrameInfo& f)
{
    if (f.symbolDone)
        return;
    f.symbolDone = true;
    if (g_setup.symbols)
        backtrace_syminfo(g_setup.symbols, f.pc, KeepSymbol, NoError, &f);
}

// The file name of the mapping that holds the address, from /proc/self/maps,
// read in pieces with read(2).
void LookUpModule(FrameInfo& f)
{
    if (f.moduleDone)
        return;
    f.moduleDone = true;
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    // A line can be split between two reads, so it is collected here until its newline arrives.
    char line[1024];
    size_t used = 0;
    char chunk[512];
    ssize_t got = 0;
    bool found = false;
    while (!found && (got = ::read(fd, chunk, sizeof(chunk))) > 0) {
        for (ssize_t i = 0; i < got && !found; ++i) {
            if (chunk[i] != '\n') {
                // Overlong lines lose their tail, but the address range at the front is kept.
                if (used + 1 < sizeof(line))
                    line[used++] = chunk[i];
                continue;
            }
            line[used] = '\0';
            used = 0;
            const char* p = line;
            const uintptr_t from = ReadHex(p);
            // A line starts with "from-to", where the end address no longer belongs to the
            // mapping; hence the >= in the test below.
            const uintptr_t to = *p == '-' ? ReadHex(++p) : 0;
            if (f.pc < from || f.pc >= to)
                continue;
            found = true;
            // Mappings without a file have no slash, so module stays empty and PutFrame prints
            // "?.?". "/usr/lib/libc.so.6" gives "libc.so.6".
            const char* path = std::strchr(line, '/');
            const char* name = path ? std::strrchr(path, '/') + 1 : nullptr;
            if (name && *name)
                CopyText(f.module, sizeof(f.module), name);
        }
    }
    ::close(fd);
}

void PutDemangled(const char* text, size_t length, void* writer)
{
    static_cast<ReportWriter*>(writer)->Put(text, length);
}

// Prefers the function name from the debug information, then the symbol table, and prints "?()"
// when neither has one.
void PutFunction(ReportWriter& out, FrameInfo& f)
{
    LookUpLine(f);
    const char* name = f.function;
    if (!name) {
        LookUpSymbol(f);
        name = f.symbol;
    }
    if (!name) {
        out.Put("?()");
        return;
    }
    // Names starting with "_Z" are demangled straight into the writer. Option 0 leaves out the
    // parameter list, so "_Z3fooi" gives "foo" and the "()" added below completes it.
    if (!(name[0] == '_' && name[1] == 'Z' && cplus_demangle_v3_callback(name, 0, PutDemangled, &out)))
        out.Put(name);
    out.Put("()");
}

// Expands %f (source file), %l (line), %m (module), %s (function), %sd (byte offset from the
// symbol's start) and %%. %ld prints 0, and an unknown directive is copied as it stands.
void PutFrame(ReportWriter& out, const char* format, uintptr_t pc)
{
    FrameInfo f;
    f.pc = pc;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out.PutChar(*p);
            continue;
        }
        const char d = p[1];
        // p[2] is read only when p[1] is not the terminator, so a format ending in "%" is not read
        // past its end.
        const bool wide = d && p[2] == 'd';
        switch (d) {
        case '%':
            out.PutChar('%');
            break;
        case 'f':
            LookUpLine(f);
            out.Put(f.file ? f.file : " ");
            break;
        case 'l':
            LookUpLine(f);
            if (wide)
                out.PutDecimal(0);
            else
                out.PutDecimal(f.line);
            break;
        case 'm':
            LookUpModule(f);
            out.Put(f.module[0] ? f.module : "?.?");
            break;
        case 's':
            if (wide) {
                LookUpSymbol(f);
                out.PutDecimal(f.symbol ? static_cast<int64_t>(pc - f.symbolStart) : 0);
            } else {
                PutFunction(out, f);
            }
            break;
        // A lone "%" at the end is printed, and continue lets the loop's own ++p land on the
        // terminator. Going on to the step below would jump over it.
        case '\0':
            out.PutChar('%');
            continue;
        default:
            out.PutChar('%');
            out.PutChar(d);
            break;
        }
        // Skips the directive's letters after the "%", which the loop's ++p accounts for: 2 for
        // "%ld" and "%sd", otherwise 1. In "%fd" the "d" is therefore plain text.
        p += (wide && (d == 'l' || d == 's')) ? 2 : 1;
    }
}

struct Frames {
    uintptr_t pc[kMaxFrames];
    int count = 0;
};

int KeepFrame(void* data, uintptr_t pc)
{
    Frames& frames = *static_cast<Frames*>(data);
    // The unwinder ends some stacks with a frame of no address.
    if (pc == 0 || pc == UINTPTR_MAX)
        return 0;
    // count stays below kMaxFrames here, because returning 1 on the last free slot stops the
    // unwinder.
    frames.pc[frames.count++] = pc;
    return frames.count == kMaxFrames ? 1 : 0;
}

// The first frame of the context: the one at its instruction pointer, or
// the first in the same function (a context taken with getcontext).
int FirstFrameOf(const Frames& frames, uintptr_t ip)
{
    // The unwinding starts inside the reporting code, so the list begins with frames of its own.
    // This finds where the context's frames begin.
    FrameInfo wanted;
    wanted.pc = ip;
    LookUpSymbol(wanted);
    for (int i = 0; i < frames.count; ++i) {
        if (frames.pc[i] == ip)
            return i;
        FrameInfo f;
        f.pc = frames.pc[i];
        LookUpSymbol(f);
        // Comparing symbol starts matches two different addresses inside one function. Frames run
        // from innermost outward, so with recursion the innermost call is taken.
        if (wanted.symbol && f.symbol && f.symbolStart == wanted.symbolStart)
            return i;
    }
    return -1;
}

uintptr_t InstructionPointer(const ucontext_t* context)
{
    // Reads the x86-64 register set of Linux; another processor needs its own version here and for
    // the stack pointer in OnFault.
    return static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
}

// Code 0xC0000094 at 0x401234 gives "Integer Divide by Zero (0xc0000094) at 0x00401234".
void WriteHeader(ReportWriter& out, uint32_t code, uintptr_t address)
{
    out.Put(GetExceptionName(code).text);
    out.Put(" (0x");
    out.PutHex(code, false, 1);
    out.Put(") at 0x");
    out.PutHex(address, true, 8);
    out.Put("\nThe stack trace: \n");
}

// Starts the reporter without fork's handlers (they may take locks the
// faulting thread holds): a bare process copy that only calls execve.
void StartReporter()
{
    if (!g_setup.reporter[0])
        return;
    // The reporter gets the report's path as its only argument.
    char* argv[] = {g_setup.reporter, g_setup.reportPath, nullptr};
    const long pid = ::syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
    // In the child, execve returns only on failure; the exit after it keeps the copy from running
    // on as a second instance of the program.
    if (pid == 0) {
        ::execve(g_setup.reporter, argv, environ);
        ::_exit(127);
    }
}

long CurrentThreadId() { return ::syscall(SYS_gettid); }

// Runs on the faulting thread and never returns to the interrupted code. The process ends through
// _exit, so no exit handlers or static destructors run in the damaged state.
void OnFault(int signal, siginfo_t* info, void* raw)
{
    const long self = CurrentThreadId();
    long idle = 0;
    if (!g_reportingThread.compare_exchange_strong(idle, self)) {
        // Another thread reports and then ends the process.
        for (;;)
            ::pause();
    }
    const ucontext_t* context = static_cast<const ucontext_t*>(raw);
    const uintptr_t ip = InstructionPointer(context);
    const uintptr_t sp = static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
    const uint32_t code =
        GetSignalExceptionCode(signal, info->si_code, reinterpret_cast<uintptr_t>(info->si_addr), sp);
    const int fd = OpenReportFile();
    if (fd >= 0) {
        // The block ends the writer's life and so flushes the header before WriteStackTrace puts
        // its own text into the same file.
        ReportWriter out(fd);
        WriteHeader(out, code, ip);
    }
    WriteStackTrace(context, 0, GetStackFrameFormat());
    // Comes after the trace, so the reporter finds the finished report.
    StartReporter();
    ::_exit(-1);
}

} // namespace

crash::NameText GetExceptionName(uint32_t code)
{
    crash::NameText name{};
    // The struct starts zeroed, so the text is terminated even when the digits below are copied
    // without a terminator.
    for (const CodeName& n : kNames)
        if (n.code == code) {
            CopyText(name.text, sizeof(name.text), n.name);
            return name;
        }
    const char* digits = "0123456789abcdef";
    char reversed[8];
    int n = 0;
    // Collects the digits lowest first, then the loop below reverses them. An unlisted 0xC0000409
    // becomes "c0000409", and 0 becomes "0".
    do {
        reversed[n++] = digits[code & 0xf];
        code >>= 4;
    } while (code);
    for (int i = 0; i < n; ++i)
        name.text[i] = reversed[n - 1 - i];
    return name;
}

uint32_t GetSignalExceptionCode(int signal, int siCode, uintptr_t faultAddress, uintptr_t stackPointer)
{
    switch (signal) {
    case SIGSEGV: {
        // The distance is taken without sign, since a push faults just below the stack pointer
        // while other accesses can fault above it. With the pointer at 0x70000000, a fault at
        // 0x6FFFFFF8 is 8 bytes away and counts as stack overflow. Address 0 is always an access
        // violation.
        const uintptr_t distance =
            faultAddress > stackPointer ? faultAddress - stackPointer : stackPointer - faultAddress;
        return faultAddress && distance < kStackOverflowReach ? crash::kStackOverflow : crash::kAccessViolation;
    }
    case SIGBUS:
        return siCode == BUS_ADRALN ? crash::kDatatypeMisalignment : crash::kInPageError;
    case SIGFPE:
        switch (siCode) {
        case FPE_INTDIV:
            return crash::kIntDivideByZero;
        case FPE_INTOVF:
            return crash::kIntOverflow;
        case FPE_FLTDIV:
            return crash::kFltDivideByZero;
        case FPE_FLTOVF:
            return crash::kFltOverflow;
        case FPE_FLTUND:
            return crash::kFltUnderflow;
        case FPE_FLTRES:
            return crash::kFltInexactResult;
        case FPE_FLTSUB:
            return crash::kArrayBoundsExceeded;
        default:
            return crash::kFltInvalidOperation;
        }
    case SIGILL:
        return siCode == ILL_PRVOPC || siCode == ILL_PRVREG ? crash::kPrivInstruction : crash::kIllegalInstruction;
    case SIGTRAP:
        return siCode == TRAP_TRACE ? crash::kSingleStep : crash::kBreakpoint;
    case SIGABRT:
        return crash::kFatalAppExit;
    default:
        // Signals outside kSignals have no code; GetExceptionName turns this into "0".
        return 0;
    }
}

// A frame about which nothing is known prints as " (0) : ?.? at ?()".
const char* GetStackFrameFormat() { return "%f(%l) : %m at %s\n"; }

// Unwinds the calling thread's current stack and uses the context only to choose the first frame,
// so the context must come from a call that is still active on this thread. False when the format
// is null, the report cannot be opened or no starting frame is found.
bool WriteStackTrace(const ucontext_t* context, int skip, const char* format)
{
    if (!format)
        return false;
    const int fd = OpenReportFile();
    if (fd < 0)
        return false;
    ReportWriter out(fd);
    const char* failure = nullptr;
    if (!context)
        failure = "pctx = NULL, stack_first return false!\n";
    else if (!g_setup.symbols)
        failure = "check() = false, stack_first return false!\n";
    Frames frames;
    int first = -1;
    if (!failure) {
        backtrace_simple(g_setup.symbols, 0, KeepFrame, NoError, &frames);
        first = FirstFrameOf(frames, InstructionPointer(context));
    }
    if (failure || first < 0) {
        // A known cause is written first; the general line follows in either case.
        if (failure)
            out.Put(failure);
        out.Put("stack_first return false!\n");
        return false;
    }
    for (int i = first; i < frames.count && out.Good(); ++i) {
        // Skipping counts from the context's first frame: with first at 3 and skip 2, printing
        // begins at frame 5.
        if (skip > 0) {
            --skip;
            continue;
        }
        PutFrame(out, format, frames.pc[i]);
    }
    out.Flush();
    return true;
}

std::string MakeCrashFilePath(const std::string& logDir)
{
    return logDir + (platform::EndsInSeparator(logDir) ? "" : "\\") + "exception2.txt";
}

// The reporter may run in another folder, so the report's place is absolute.
void SetCrashReportDir(const char* logDir)
{
    // Call this before the first report; once the file is open, OpenReportFile keeps using it
    // whatever the path says.
    const std::string dir = logDir ? logDir : "";
    std::string base;
    char cwd[kPathSize];
    // The current folder is taken now, so a later change of folder does not move the report. If it
    // cannot be read, a relative path stays relative.
    if (::getcwd(cwd, sizeof(cwd)))
        base = std::string(cwd) + "/";
    const std::string resolvedDir = platform::ResolvePath(dir);
    const std::string path = platform::ResolvePath(MakeCrashFilePath(dir));
    CopyText(g_setup.reportPath, kPathSize, (path.front() == '/' ? path : base + path).c_str());
    // An empty folder stays empty, which tells OpenReportFile not to try creating one.
    CopyText(g_setup.reportDir, kPathSize, (resolvedDir.empty() || resolvedDir.front() == '/' ? resolvedDir : base + resolvedDir).c_str());
}

// Null or an empty string turns the reporter off.
void SetCrashReporter(const char* program) { CopyText(g_setup.reporter, kPathSize, program); }

void StartCrashReporter() { StartReporter(); }

void InstallCrashHandler()
{
    // A second call must not go on: it would save OnFault itself as the previous handler, and
    // uninstalling could no longer restore the original ones.
    if (g_setup.installed)
        return;
    // The state is created once and kept after uninstalling, since libbacktrace has no call to
    // free it. The 1 allows use from several threads.
    if (!g_setup.symbols)
        g_setup.symbols = backtrace_create_state(nullptr, 1, NoError, nullptr);
    // Only a default: a folder set earlier through SetCrashReportDir is kept.
    if (!g_setup.reportPath[0])
        SetCrashReportDir("log");
    // The unwinder loads itself on first use; that must not happen in the handler.
    Frames warmUp;
    backtrace_simple(g_setup.symbols, 0, KeepFrame, NoError, &warmUp);
    if (!g_setup.altStack) {
        void* stack = ::mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        g_setup.altStack = stack == MAP_FAILED ? nullptr : stack;
    }
    // When the normal stack is used up, the handler has no room to run on it. The alternate stack
    // applies to the calling thread only.
    if (g_setup.altStack) {
        stack_t alt{};
        alt.ss_sp = g_setup.altStack;
        alt.ss_size = kAltStackSize;
        ::sigaltstack(&alt, nullptr);
    }
    struct sigaction action{};
    action.sa_sigaction = OnFault;
    // SA_SIGINFO passes the fault address and register context that OnFault reads; SA_ONSTACK
    // makes it run on the alternate stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Hooking the signals comes last, when everything OnFault reads from g_setup is in place.
    for (size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &action, &g_setup.previous[i]);
    g_setup.installed = true;
}

// Puts the saved handlers back. Symbols, paths, the alternate stack and an open report remain, so
// installing again reuses them.
void UninstallCrashHandler()
{
    if (!g_setup.installed)
        return;
    for (size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &g_setup.previous[i], nullptr);
    g_setup.installed = false;
}
