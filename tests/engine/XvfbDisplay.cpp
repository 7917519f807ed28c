/*
 * Starts a private X server as a child process and runs other programs against it. The constructor
 * tries a start, reads the display number from a pipe and publishes it only after a test
 * connection; a failed try is stopped before the next. Stopping the server and running a program
 * both end in the same wait, which turns a child's end into one integer. The object owns the
 * server process through m_pid, where -1 means there is none.
 */
#include "XvfbDisplay.h"

#include <csignal>
#include <cstdlib>

#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace enginetest {
namespace {

// Applies separately to each byte of the display number, to stopping the server and to a program's
// whole run.
constexpr int kDeadlineMs = 30000;
constexpr int kStartAttempts = 3;

// The server is still running and its display's socket takes a connection.
bool ServesDisplay(pid_t server, const std::string& number)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // X servers listen on a local socket named after the display, so display 99 is X99.
    const std::string path = "/tmp/.X11-unix/X" + number;
    // A path of exactly the array's size is refused too, because the terminating NUL copied below
    // needs a byte.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    // The connection alone could be answered by another server on the same number. waitpid with
    // WNOHANG returns 0 only while this child is still running.
    return connected && waitpid(server, nullptr, WNOHANG) == 0;
}

} // namespace

std::string FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // After the last entry end equals the size, so start passes it and the loop stops: for
        // "/usr/bin:/bin", 13 characters long, start goes 0, 9, 14.
        start = end + 1;
    }
    return {};
}

int WaitExit(pid_t pid, int deadlineMs)
{
    // A pidfd becomes readable when its process ends, which lets poll wait with a time limit;
    // waitpid has none.
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p = {fd, POLLIN, 0};
        const int ready = poll(&p, 1, deadlineMs);
        close(fd);
        // Zero is a timeout and a negative value a failed poll. Both kill the child and then
        // collect it, so no zombie remains.
        if (ready <= 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -1;
        }
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Xvfb::Xvfb(const std::string& program)
{
    // Servers that start at the same moment can pick the same free display,
    // and the loser may report one it does not serve: starts go one at a
    // time, and a start counts only when its display takes a connection.
    const int lock = open("/tmp/gix-xvfb-start.lock", O_RDWR | O_CREAT, 0666);
    if (lock >= 0)
        flock(lock, LOCK_EX);
    // The loop ends with the first confirmed display. After three failed starts m_display stays
    // empty, and that is the only sign of failure callers get.
    for (int attempt = 0; attempt < kStartAttempts && m_display.empty(); ++attempt) {
        const std::string number = _Start(program);
        if (!number.empty() && ServesDisplay(m_pid, number))
            m_display = ":" + number;
        else
            _Stop();
    }
    if (lock >= 0)
        close(lock);
}

std::string Xvfb::_Start(const std::string& program)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    // If fork fails m_pid is -1, no one holds the write end once it is closed below, and the read
    // meets end of file, giving an empty number.
    m_pid = fork();
    if (m_pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        // The write end stays open across exec, so the server can be told its descriptor number as
        // an argument.
        const std::string fd = std::to_string(fds[1]);
        // No reset after the last client: the readiness check is a client.
        execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
              "640x480x24", static_cast<char*>(nullptr));
        // _exit skips the exit handlers and stdio buffers copied from the parent, which must not
        // run or be flushed twice.
        _exit(127);
    }
    // Without this the parent would itself keep the pipe open, and a server that died early would
    // cause a wait for the full deadline instead of an end of file.
    close(fds[1]);
    pollfd p = {fds[0], POLLIN, 0};
    std::string number;
    while (poll(&p, 1, kDeadlineMs) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    return number;
}

void Xvfb::_Stop()
{
    // The guard matters: kill with -1 would signal every process this user may signal.
    if (m_pid > 0) {
        // SIGTERM lets the server remove its socket and lock file; WaitExit turns to SIGKILL only
        // if it does not end in time.
        kill(m_pid, SIGTERM);
        WaitExit(m_pid, kDeadlineMs);
    }
    m_pid = -1;
}

Xvfb::~Xvfb() { _Stop(); }

int RunOnDisplay(const std::string& display, const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnv)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Inherited entries are dropped, not just followed by new ones, because a lookup normally
        // finds the first entry of a name.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
            entry.rfind("ASAN_OPTIONS=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("SDL_VIDEODRIVER=x11");
    // The X client libraries keep memory until exit; that is not ours to report.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // Pointers are taken only once env is complete, since a growing vector moves its strings. The
    // same holds for argStrings.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings = {program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Both arrays are ready before the fork, so the child has nothing to do but execve, which
    // allocates nothing.
    const pid_t pid = fork();
    if (pid == 0) {
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    return pid > 0 ? WaitExit(pid, kDeadlineMs) : -1;
}

} // namespace enginetest
