/*
 * Keeps a table of program names and the paths configured for them, and starts a program by its
 * name. A mutex guards the table; StartProgram takes a copy of the path through GetProgramCommand
 * and spawns without holding the lock.
 */
#include "platform/Process.h"

#include "platform/LogSink.h"

#include <cstring>
#include <map>
#include <mutex>
#include <spawn.h>
#include <strings.h>

extern char** environ;

namespace platform {
namespace {

struct CaselessLess {
    // Names that differ only in case are equal here, so "Tool" and "tool" share one entry.
    bool operator()(const std::string& a, const std::string& b) const { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::mutex g_lock;
std::map<std::string, std::string, CaselessLess> g_commands;

} // namespace

void SetProgramCommand(const std::string& name, const std::string& path)
{
    std::lock_guard<std::mutex> guard(g_lock);
    // An empty path is never stored, so an empty answer from GetProgramCommand means that none is
    // configured.
    if (path.empty())
        g_commands.erase(name);
    else
        g_commands[name] = path;
}

std::string GetProgramCommand(const std::string& name)
{
    std::lock_guard<std::mutex> guard(g_lock);
    const auto it = g_commands.find(name);
    return it == g_commands.end() ? std::string() : it->second;
}

bool StartProgram(const std::string& name, const std::vector<std::string>& args)
{
    const std::string path = GetProgramCommand(name);
    if (path.empty()) {
        LogLine("error", "program [%s] not started: no command is configured for it\n", name.c_str());
        return false;
    }
    std::vector<std::string> words;
    words.push_back(path);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, which must not change or go away before the
    // spawn.
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn, not posix_spawnp: the path is used as configured.
    const int rc = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns the error number itself, so rc and not errno goes to strerror.
    if (rc != 0) {
        LogLine("error", "program [%s] not started from [%s]: %s\n", name.c_str(), path.c_str(), std::strerror(rc));
        return false;
    }
    return true;
}

} // namespace platform
