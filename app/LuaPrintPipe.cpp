/*
 * Sends the process's standard output through a pipe so that printed text can be shown in a
 * window. A reader thread stores what arrives as chunks and posts APP_MSG_LUA_PRINT for each; the
 * receiver then collects them with TakeLuaPrintText. The lock guards the chunk list, the one thing
 * both sides change while the thread runs.
 */
#include "app/LuaPrintPipe.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "platform/MessageQueue.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

constexpr size_t kChunk = 256;

struct PipeState {
    std::mutex lock;
    std::vector<std::string> chunks;
    std::thread reader;
    int savedStdout = -1;
    int readFd = -1;
};

PipeState& State()
{
    static PipeState s_state;
    return s_state;
}

// Chunks follow the reads, not the lines, so a printed line may be split over two of them.
void ReadLoop(int fd, platform::HWND notify)
{
    char buffer[kChunk + 1];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, kChunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        {
            // The text is stored before the message is posted, and the lock is released by then,
            // so the receiver can take it at once.
            std::lock_guard<std::mutex> guard(State().lock);
            State().chunks.emplace_back(buffer, static_cast<size_t>(got));
        }
        platform::PostMessage(notify, APP_MSG_LUA_PRINT, 0, 0);
    }
}

} // namespace

bool StartLuaPrintPipe(platform::HWND notifyWindow)
{
    PipeState& s = State();
    // A joinable reader means the pipe is running; a second start keeps the first window.
    if (s.reader.joinable())
        return true;
    int fds[2];
    if (::pipe(fds) != 0) {
        LG("init", "CreatePipe: %s\n", std::strerror(errno));
        return false;
    }
    // Text still buffered belongs to the old output and must leave before the descriptor is
    // replaced.
    std::fflush(stdout);
    s.savedStdout = ::dup(STDOUT_FILENO);
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[1]);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    s.readFd = fds[0];
    s.reader = std::thread(ReadLoop, s.readFd, notifyWindow);
    return true;
}

void StopLuaPrintPipe()
{
    PipeState& s = State();
    if (!s.reader.joinable())
        return;
    std::fflush(stdout);
    // Putting the old output back closes the pipe's last write end, so the
    // reader sees its end and leaves.
    ::dup2(s.savedStdout, STDOUT_FILENO);
    ::close(s.savedStdout);
    s.reader.join();
    ::close(s.readFd);
    s.savedStdout = -1;
    s.readFd = -1;
}

std::vector<std::string> TakeLuaPrintText()
{
    std::lock_guard<std::mutex> guard(State().lock);
    std::vector<std::string> chunks;
    // One call takes every waiting chunk, so a later message may find the list empty.
    chunks.swap(State().chunks);
    return chunks;
}
