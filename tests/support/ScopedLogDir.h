#pragma once
// Sends the LG channels to the folder "log" inside the current working folder
// for its scope, so a test reads the lines it caused and nothing another test
// left. Every channel is closed first (its next line opens its file in the new
// folder), logging is on, in append mode, and message boxes are off, since a
// test must never wait on one. At the end the channels are closed again, the
// previous folder comes back and the switches return to their defaults.
//
// Make it after the test's ScopedWorkDir, so it ends while that folder is
// still the current one.
#include <string>

namespace testsupport {

class ScopedLogDir {
public:
    ScopedLogDir();
    ~ScopedLogDir();
    ScopedLogDir(const ScopedLogDir&) = delete;
    ScopedLogDir& operator=(const ScopedLogDir&) = delete;

private:
    std::string m_previous;
};

// The text logged so far on a channel: the file the channel writes, named as
// the log names it (in lower case, with its unsafe characters escaped), in
// the current log folder unless the channel is open elsewhere.
std::string ReadLog(const std::string& channel);

} // namespace testsupport
