#pragma once
// A private X server (Xvfb) on a free display for the tests that look at a
// real window, and a way to run a program on it. Tests skip themselves when
// Xvfb is not installed (Debian package xvfb).
#include <string>
#include <sys/types.h>
#include <vector>

namespace enginetest {

// The program's full path from PATH, or empty.
std::string FindProgram(const char* name);

// The child's exit code (128 + signal when killed), or -1 when it did not
// end within the deadline (it is then killed).
int WaitExit(pid_t pid, int deadlineMs);

// Starts on the first free display (Xvfb -displayfd), 640 x 480 x 24, and
// stops with the object. Ready once Display() is not empty.
class Xvfb {
public:
    explicit Xvfb(const std::string& program);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // ":n", or empty when the server did not come up.
    const std::string& Display() const { return m_display; }

private:
    // The display number the new server reports, or empty.
    std::string _Start(const std::string& program);
    void _Stop();

    pid_t m_pid = -1;
    std::string m_display;
};

// Runs program with its arguments on the display with SDL's X11 driver and
// the extra environment entries ("NAME=value"); the exit code as WaitExit
// gives it.
int RunOnDisplay(const std::string& display, const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnv = {});

} // namespace enginetest
