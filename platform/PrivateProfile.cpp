#include "platform/PrivateProfile.h"

#include "platform/GbkText.h"
#include "platform/Path.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace {

// The section name of a "[name]" line; empty for any other line.
std::string_view SectionOf(std::string_view line)
{
    line = TrimBlanks(line);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return {};
    return TrimBlanks(line.substr(1, line.size() - 2));
}

bool IsKeyLine(std::string_view line, std::string_view key)
{
    const size_t equals = line.find('=');
    return equals != std::string_view::npos && EqualNoCase(TrimBlanks(line.substr(0, equals)), key);
}

std::vector<std::string> ReadLines(std::string_view file)
{
    std::vector<std::string> lines;
    FilePtr in(OpenFile(file, "rb"));
    if (!in)
        return lines;
    TextLine line;
    while (ReadTextLine(in.get(), std::string::npos, line))
        lines.push_back(std::move(line.text));
    return lines;
}

// The value text after the '=' of the key's first line in the first section
// of that name; false when there is none.
bool FindValue(const std::vector<std::string>& lines, std::string_view section, std::string_view key,
               std::string_view& value)
{
    bool inSection = false;
    bool sectionSeen = false;
    for (const std::string& line : lines) {
        const std::string_view name = SectionOf(line);
        if (!name.empty()) {
            if (inSection)
                return false;
            inSection = !sectionSeen && EqualNoCase(name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (inSection && IsKeyLine(line, key)) {
            value = TrimBlanks(std::string_view(line).substr(line.find('=') + 1));
            return true;
        }
    }
    return false;
}

int ParseWindowsInt(std::string_view text)
{
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    uint32_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * 10u + static_cast<uint32_t>(text[at] - '0');
    return static_cast<int>(negative ? 0u - value : value);
}

} // namespace

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue, std::string_view file)
{
    const std::vector<std::string> lines = ReadLines(file);
    std::string_view value;
    if (!FindValue(lines, section, key, value) || value.empty())
        return defaultValue;
    return ParseWindowsInt(value);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               std::string_view file)
{
    std::vector<std::string> lines = ReadLines(file);
    const std::string entry = std::string(key) + "=" + std::string(value);
    bool inSection = false;
    size_t sectionEnd = lines.size();
    bool found = false;
    for (size_t i = 0; i < lines.size() && !found; ++i) {
        const std::string_view name = SectionOf(lines[i]);
        if (!name.empty()) {
            if (inSection) {
                sectionEnd = i;
                break;
            }
            inSection = EqualNoCase(name, section);
            continue;
        }
        if (inSection && IsKeyLine(lines[i], key)) {
            lines[i] = entry;
            found = true;
        }
    }
    if (!found && inSection) {
        // The key goes after the section's last non-blank line.
        size_t at = sectionEnd;
        while (at > 0 && TrimBlanks(lines[at - 1]).empty())
            --at;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    } else if (!found) {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    }
    FilePtr out(OpenFile(file, "wb"));
    if (!out)
        return false;
    for (const std::string& line : lines)
        if (std::fprintf(out.get(), "%s\r\n", line.c_str()) < 0)
            return false;
    return true;
}

} // namespace platform
