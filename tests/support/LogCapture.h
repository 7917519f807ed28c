#pragma once
// Keeps the engine's log lines while it lives, instead of writing them to
// standard error, and puts the default sink back afterwards.
#include "platform/LogSink.h"

#include <string>
#include <vector>

namespace enginetest {

class LogCapture {
public:
    LogCapture()
    {
        Lines().clear();
        platform::SetLogSink([](const char* channel, const char* text) {
            Lines().push_back(std::string(channel) + ": " + text);
        });
    }
    ~LogCapture() { platform::SetLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    bool Contains(const std::string& part) const
    {
        for (const std::string& line : Lines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace enginetest
