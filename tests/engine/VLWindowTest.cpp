// The engine in a real window: a private X server (Xvfb) on a free display,
// and the probe program opening its window there.
#include "support/ChildProcess.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds kDeadline(30000);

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
        start = end + 1;
    }
    return {};
}

// A private X server on the first free display, stopped by the destructor.
// It reports its display number through a pipe once it listens; what it
// writes to its error output goes to the log file named.
class Xvfb {
public:
    Xvfb(const std::string& program, const char* logFile)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const int log = open(logFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (log >= 0)
                dup2(log, STDERR_FILENO);
            execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                  "640x480x24", static_cast<char*>(nullptr));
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
        if (!number.empty())
            m_display = ":" + number;
    }
    ~Xvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            testsupport::WaitChild(m_pid, kDeadline);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// Runs the probe with its output (and the engine's log lines) in the log file.
int RunProbe(const std::string& display, const char* bmp, const char* logFile)
{
    // The X client libraries keep memory until exit; that is not ours to report.
    const pid_t pid = testsupport::StartChild(
        GIX_WINDOW_PROBE, {bmp}, {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"},
        logFile);
    return testsupport::WaitChild(pid, kDeadline);
}

} // namespace

TEST(VLWindow, OpensARealWindowUnderXvfbAndSavesItsScreenshot)
{
    const std::string program = FindProgram("Xvfb");
    if (program.empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the real-window test cannot run";
    const testsupport::ScopedWorkDir dir;
    const Xvfb server(program, "xvfb.log");
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not report a display:\n" << testsupport::ReadFile("xvfb.log");
    ASSERT_EQ(RunProbe(server.Display(), "window.bmp", "probe.log"), 0)
        << "probe:\n" << testsupport::ReadFile("probe.log") << "Xvfb:\n" << testsupport::ReadFile("xvfb.log");

    SDL_Surface* shot = SDL_LoadBMP("window.bmp");
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xff0000, 0xff00, 0xff, 0);
    SDL_Surface* pixels = SDL_ConvertSurface(shot, rgb->format, SDL_SWSURFACE);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->w, 320);
    auto at = [pixels](int x, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch)[x] &
               0xffffff;
    };
    EXPECT_EQ(at(50, 50), 0xff0000u);
    EXPECT_EQ(at(200, 200), 0u);
    SDL_FreeSurface(pixels);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(shot);
}
