#pragma once
// A private X server for the tests that look at a real window: Xvfb on the
// first free display (it reports the number itself; starts go one at a time
// and count once the display takes a connection, so parallel runs never
// collide), and a way to run a program on it with a deadline. The server's
// and the program's output go to "xvfb.log" and "window-run.log" in the
// current folder.
#include <string>
#include <vector>

namespace testsupport {

// The full path of a program found on PATH, or an empty text.
std::string FindProgram(const char* name);

class Xvfb {
public:
    // Starts the server; Display() stays empty when it did not come up
    // within the deadline.
    explicit Xvfb(const std::string& program, const char* screen = "640x480x24");
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& Display() const { return m_display; }

    // Runs the program on this display (real SDL video, no leak report from
    // the X libraries, message boxes on the screen as a player sees them)
    // with the arguments and the extra "NAME=value" settings, in the current
    // folder; its exit code, or -1 when it did not end within the deadline
    // (it is then killed).
    int Run(const std::string& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment = {}) const;

    // The last lines of the output of the newest Run in the current folder,
    // for a failure message.
    static std::string RunOutputTail(size_t lines = 30);

private:
    // The display number the new server reports, or empty.
    std::string _Start(const std::string& program, const char* screen);
    void _Stop();

    int m_pid = -1;
    std::string m_display;
};

} // namespace testsupport

// Runs one test of this test binary again on a private X server, with the
// setting variable=value in its environment, and gives that run's exit code.
// The calling test is skipped inside that run (the variable is set) and
// when Xvfb is not installed; it fails when the server gives no display or
// the run does not end with 0 (a message box the test did not expect fails
// that run), quoting the run's output.
// Callers return when the test is skipped or failed afterwards.
void RunTestInRealWindow(const char* filter, const char* variable, const std::string& value, int& code);
