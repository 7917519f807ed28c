#pragma once
// Programs a test starts: a test peer, a probe in a real window, the game
// itself. Each is waited for with a deadline, never for ever.
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// Starts a program with this process's environment, in which each "NAME=value"
// of `environment` replaces the variable of that name or is added, and with its
// standard output and error appended to the file `outputFile`. The child's
// process id, or -1 when it cannot be started.
pid_t StartChild(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment, const std::string& outputFile);

// Waits for a child to end within the limit: its exit code, 128 plus the
// number of the signal that ended it, or -1 when the limit passed (the child
// is then killed).
int WaitChild(pid_t pid, std::chrono::milliseconds limit = std::chrono::milliseconds(60000));

} // namespace testsupport
