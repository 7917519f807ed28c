/*
 * Sends standard output through a pipe to a reader thread, which queues the text and posts a
 * window message for each chunk; TakeLuaPrintText empties the queue on the caller's thread. Start
 * and stop share one static state, where a joinable reader means that the pipe is running. They
 * take no lock themselves, so they belong on one thread.
 */
#include "app/printpipe/LuaPrintPipe.h"

#include "base/LG.h"
#include "platform/MessageQueue.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

constexpr size_t kChunk = 256;

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The reader reads the pipe until it is told to stop through a second pipe
// of its own: waiting for the end of the print pipe alone could wait forever,
// since a started program may hold a copy of the write end.
void ReadLoop(int fd, int stopFd, platform::HWND notify, uint32_t message);

struct PipeState {
    // Guards chunks alone; the descriptors and the thread object are handled only by start and
    // stop, and the reader gets its descriptors as arguments.
    std::mutex lock;
    std::vector<std::string> chunks;
    std::thread reader;
    int savedStdout = -1;
    int readFd = -1;
    int stopRead = -1;
    int stopWrite = -1;

    // The process may end without StopLuaPrintPipe (std::exit runs this), and
    // a thread still joinable at its destruction would abort the process.
    ~PipeState() { Stop(); }

    void Stop()
    {
        if (!reader.joinable())
            return;
        // Text still buffered by stdio belongs to the pipe, so it is flushed before descriptor 1
        // is put back.
        std::fflush(stdout);
        ::dup2(savedStdout, STDOUT_FILENO);
        CloseFd(savedStdout);
        const char stop = 1;
        // Repeated when a signal interrupts it: without this byte the reader could stay in poll
        // and the join below would not return.
        while (::write(stopWrite, &stop, 1) < 0 && errno == EINTR) {
        }
        // The join comes before the closes because the reader may still be using both read ends.
        reader.join();
        CloseFd(readFd);
        CloseFd(stopRead);
        CloseFd(stopWrite);
    }
};

PipeState& State()
{
    static PipeState s_state;
    return s_state;
}

void ReadLoop(int fd, int stopFd, platform::HWND notify, uint32_t message)
{
    char buffer[kChunk];
    for (;;) {
        pollfd waits[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Checked before the print pipe, so a stop wins over text that is still waiting.
        if (waits[1].revents != 0)
            break;
        const ssize_t got = ::read(fd, buffer, kChunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        {
            std::lock_guard<std::mutex> guard(State().lock);
            // A chunk is whatever one read returned, not a line: 600 waiting bytes can arrive as
            // 256, 256 and 88.
            State().chunks.emplace_back(buffer, static_cast<size_t>(got));
        }
        platform::PostMessage(notify, message, 0, 0);
    }
}

} // namespace

bool StartLuaPrintPipe(platform::HWND notifyWindow, uint32_t notifyMessage)
{
    PipeState& s = State();
    if (s.reader.joinable())
        return true;
    int fds[2];
    int stop[2];
    if (::pipe(fds) != 0) {
        LG("init", "CreatePipe: %s\n", std::strerror(errno));
        return false;
    }
    if (::pipe(stop) != 0) {
        LG("init", "CreatePipe: %s\n", std::strerror(errno));
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    // Text printed before the switch must still go to the old output.
    std::fflush(stdout);
    s.savedStdout = ::dup(STDOUT_FILENO);
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[1]);
    // Unbuffered, so that each print reaches the reader at once instead of waiting for a full
    // buffer.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    s.readFd = fds[0];
    s.stopRead = stop[0];
    s.stopWrite = stop[1];
    try {
        s.reader = std::thread(ReadLoop, s.readFd, s.stopRead, notifyWindow, notifyMessage);
    } catch (const std::system_error& e) {
        // No thread is joinable here, so Stop would return early; the redirection is therefore
        // undone by hand.
        LG("init", "lua print pipe: the reader thread cannot start (%s); output stays where it was\n", e.what());
        ::dup2(s.savedStdout, STDOUT_FILENO);
        CloseFd(s.savedStdout);
        CloseFd(s.readFd);
        CloseFd(s.stopRead);
        CloseFd(s.stopWrite);
        return false;
    }
    return true;
}

void StopLuaPrintPipe() { State().Stop(); }

std::vector<std::string> TakeLuaPrintText()
{
    std::lock_guard<std::mutex> guard(State().lock);
    std::vector<std::string> chunks;
    chunks.swap(State().chunks);
    return chunks;
}
