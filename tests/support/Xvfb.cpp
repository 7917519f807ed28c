#include "support/Xvfb.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {
namespace {

constexpr std::chrono::milliseconds kDeadline(60000);
// A whole program's run in the window: a tour of many steps in the
// sanitizer build, on cores that other tests keep busy.
constexpr std::chrono::milliseconds kRunLimit(300000);
constexpr int kStartAttempts = 3;
constexpr const char* kRunOutput = "window-run.log";

// The server is still running and its display's socket takes a connection.
bool ServesDisplay(pid_t server, const std::string& number)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + number;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return connected && waitpid(server, nullptr, WNOHANG) == 0;
}

} // namespace

std::string FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

Xvfb::Xvfb(const std::string& program, const char* screen)
{
    // Servers that start at the same moment can pick the same free display,
    // and the loser may report one it does not serve: starts go one at a
    // time, and a start counts only when its display takes a connection.
    // The server must not inherit the lock, or it would hold it for its life.
    const int lock = open("/tmp/gix-xvfb-start.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock >= 0)
        flock(lock, LOCK_EX);
    for (int attempt = 0; attempt < kStartAttempts && m_display.empty(); ++attempt) {
        const std::string number = _Start(program, screen);
        if (!number.empty() && ServesDisplay(m_pid, number))
            m_display = ":" + number;
        else
            _Stop();
    }
    if (lock >= 0)
        close(lock);
}

std::string Xvfb::_Start(const std::string& program, const char* screen)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    m_pid = fork();
    if (m_pid == 0) {
        close(fds[0]);
        // The server's complaints go to a log in the test's folder.
        const int log = open("xvfb.log", O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(log, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        // No reset after the last client: the readiness check is a client.
        execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
              screen, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    pollfd p = {fds[0], POLLIN, 0};
    std::string number;
    while (poll(&p, 1, static_cast<int>(kDeadline.count())) > 0) {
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
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        WaitChild(m_pid, kDeadline);
    }
    m_pid = -1;
}

Xvfb::~Xvfb() { _Stop(); }

int Xvfb::Run(const std::string& program, const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment) const
{
    std::vector<std::string> env = {"DISPLAY=" + m_display, "SDL_VIDEODRIVER=x11",
                                    // The X client libraries keep memory until exit; not ours to report.
                                    "ASAN_OPTIONS=detect_leaks=0",
                                    // The rerun runs its one test whichever shard its parent ran.
                                    "GTEST_TOTAL_SHARDS=1", "GTEST_SHARD_INDEX=0"};
    env.insert(env.end(), environment.begin(), environment.end());
    const pid_t pid = StartChild(program, arguments, env, kRunOutput);
    return pid > 0 ? WaitChild(pid, kRunLimit) : -1;
}

std::string Xvfb::RunOutputTail(size_t lines)
{
    std::ifstream output(kRunOutput);
    std::deque<std::string> tail;
    for (std::string line; std::getline(output, line);) {
        tail.push_back(line);
        if (tail.size() > lines)
            tail.pop_front();
    }
    std::string text;
    for (const std::string& line : tail)
        text += line + "\n";
    return text;
}

} // namespace testsupport

void RunTestInRealWindow(const char* filter, const char* variable, const std::string& value, int& code)
{
    code = -1;
    if (std::getenv(variable))
        GTEST_SKIP() << "inside the run for the real window";
    const std::string program = testsupport::FindProgram("Xvfb");
    if (program.empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the real-window run cannot take place";
    const testsupport::Xvfb server(program);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not report a display";
    code = server.Run(std::filesystem::read_symlink("/proc/self/exe").string(), {std::string("--gtest_filter=") + filter},
                      {std::string(variable) + "=" + value});
    if (code != 0)
        ADD_FAILURE() << "the run in the real window ended with " << code << "; its output ends:\n"
                      << testsupport::Xvfb::RunOutputTail();
}
