/*
 * Starts programs with fork and execve and waits for them with a time limit. StartChild hands back
 * a process id, and WaitChild reaps that process and folds its end into one number. Reaping frees
 * the id, so each child is to be waited for once.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

std::string VariableName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Everything is prepared before the fork: the child only opens, redirects
// and executes.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& change : changes)
            replaced = replaced || VariableName(change) == VariableName(entry);
        // With the change "A=2", an inherited "A=1" is dropped here, so the child never sees two
        // entries of one name.
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), changes.begin(), changes.end());
    return env;
}

// The pointers lead into the strings of `texts`, which must stay alive and unchanged while they
// are used. The null at the end is how execve finds the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

pid_t StartChild(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment, const std::string& outputFile)
{
    std::vector<std::string> argTexts = {program};
    argTexts.insert(argTexts.end(), args.begin(), args.end());
    std::vector<std::string> envTexts = ChildEnvironment(environment);
    const std::vector<char*> argv = Pointers(argTexts);
    const std::vector<char*> envp = Pointers(envTexts);
    const pid_t pid = fork();
    if (pid == 0) {
        const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // When the file cannot be opened, the child still runs and writes to this process's own
        // output.
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve failed, so a missing program shows up as exit code 127 and not
        // as -1. _exit skips the exit handlers and buffered output that the fork copied from the
        // parent.
        _exit(127);
    }
    return pid;
}

int WaitChild(pid_t pid, std::chrono::milliseconds limit)
{
    if (pid <= 0)
        return -1;
    // A pidfd becomes readable when its process ends, which lets poll wait with a time limit.
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p = {fd, POLLIN, 0};
        int ready;
        do {
            ready = poll(&p, 1, static_cast<int>(limit.count()));
        } while (ready < 0 && errno == EINTR);
        close(fd);
        if (ready <= 0) {
            kill(pid, SIGKILL);
            // The killed child is still reaped, or it would stay behind as a zombie.
            waitpid(pid, nullptr, 0);
            return -1;
        }
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace testsupport
