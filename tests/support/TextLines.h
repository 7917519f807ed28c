#pragma once
// Small text helpers for tests that read logs and reports.
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// How often a part occurs in a text, overlapping occurrences included.
inline size_t CountOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A log's text without the time stamp before each write.
inline std::string WithoutStamps(const std::string& log)
{
    std::string text;
    for (const std::string& line : Lines(log)) {
        const size_t stampEnd = line.find(']');
        const bool stamped = !line.empty() && line[0] == '[' && stampEnd != std::string::npos;
        text += (stamped ? line.substr(stampEnd + 1) : line) + "\n";
    }
    return text;
}

} // namespace testsupport
