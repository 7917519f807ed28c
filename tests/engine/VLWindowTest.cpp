// The engine in a real window: a private X server (Xvfb) on a free display,
// and the probe program opening its window there.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kDeadlineMs = 30000;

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

// Waits for the child's end within the deadline; -1 on timeout (the child
// is then killed).
int WaitExit(pid_t pid, int deadlineMs)
{
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p = {fd, POLLIN, 0};
        const int ready = poll(&p, 1, deadlineMs);
        close(fd);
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

// A private X server on the first free display, stopped by the destructor.
class Xvfb {
public:
    explicit Xvfb(const std::string& program)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                  "640x480x24", static_cast<char*>(nullptr));
            _exit(127);
        }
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
        if (!number.empty())
            m_display = ":" + number;
    }
    ~Xvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            WaitExit(m_pid, kDeadlineMs);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

int RunProbe(const std::string& display, const char* bmp)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
            entry.rfind("ASAN_OPTIONS=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("SDL_VIDEODRIVER=x11");
    // The X client libraries keep memory until exit; that is not ours to report.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execle(GIX_WINDOW_PROBE, "engine_window_probe", bmp, static_cast<char*>(nullptr), envp.data());
        _exit(127);
    }
    return pid > 0 ? WaitExit(pid, kDeadlineMs) : -1;
}

} // namespace

TEST(VLWindow, OpensARealWindowUnderXvfbAndSavesItsScreenshot)
{
    const std::string program = FindProgram("Xvfb");
    if (program.empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the real-window test cannot run";
    const Xvfb server(program);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not report a display";
    unlink("window.bmp");
    ASSERT_EQ(RunProbe(server.Display(), "window.bmp"), 0);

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
