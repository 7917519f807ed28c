#pragma once
// The layers below the application (platform, engine, script and login
// libraries) log through this sink. The application's log facility installs itself here
// when it starts; before that, lines go to standard error.
#include <cstdarg>

namespace platform {

using LogSinkFn = void (*)(const char* channel, const char* text);

void SetLogSink(LogSinkFn sink);

void LogLine(const char* channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogLineV(const char* channel, const char* format, va_list args);

} // namespace platform
