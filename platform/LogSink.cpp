/*
 * Formats a log line into a fixed buffer and passes it to one sink function, held in an atomic so
 * that it can be replaced while other threads log.
 */
#include "platform/LogSink.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

void StderrSink(const char* channel, const char* text) { std::fprintf(stderr, "[%s] %s", channel, text); }

std::atomic<LogSinkFn> g_sink{&StderrSink};

} // namespace

void SetLogSink(LogSinkFn sink) { g_sink.store(sink ? sink : &StderrSink); }

void LogLineV(const char* channel, const char* format, va_list args)
{
    char text[8192];
    // A text longer than 8191 bytes is cut there and still ends in a zero.
    std::vsnprintf(text, sizeof(text), format, args);
    g_sink.load()(channel, text);
}

void LogLine(const char* channel, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogLineV(channel, format, args);
    va_end(args);
}

} // namespace platform
