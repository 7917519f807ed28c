/*
 * Reads and edits initialisation files as a list of whole lines. Each call loads the file again,
 * so nothing is cached between calls: a read searches the lines with FindValue, a write changes
 * them with SetKey and hands them to WriteWhole. No lock spans the load and the rename, so callers
 * that write the same file must take turns or one change is lost.
 */
#include "platform/PrivateProfile.h"

#include <algorithm>

#include "platform/GbkText.h"
#include "platform/Path.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace platform {

namespace {

// The section name of a "[name]" line; empty for any other line.
std::string_view SectionOf(std::string_view line)
{
    line = TrimBlanks(line);
    // An empty result means "no section", so "[]" is not taken for a heading.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return {};
    return TrimBlanks(line.substr(1, line.size() - 2));
}

bool IsKeyLine(std::string_view line, std::string_view key)
{
    // The first '=' ends the key: "a=b=c" has the key "a". A comment ";a=1" has the key ";a" and
    // so does not match "a".
    const size_t equals = line.find('=');
    return equals != std::string_view::npos && EqualNoCase(TrimBlanks(line.substr(0, equals)), key);
}

std::vector<std::string> ReadLines(std::string_view file)
{
    std::vector<std::string> lines;
    FilePtr in(OpenFile(file, "rb"));
    // A missing file gives no lines, which is how a write comes to create it.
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
            // The next heading ends the search, even one that repeats the name. SetKey also stops
            // there, so both work on the first section of a name.
            if (inSection)
                return false;
            inSection = !sectionSeen && EqualNoCase(name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (inSection && IsKeyLine(line, key)) {
            // The view points into the caller's lines, which must outlive it.
            value = TrimBlanks(std::string_view(line).substr(line.find('=') + 1));
            return true;
        }
    }
    return false;
}

// A control character (a tab aside) is never part of a line the program or
// a player's editor wrote.
bool HasControlByte(std::string_view line)
{
    return std::any_of(line.begin(), line.end(), [](char c) {
        // Without the cast, the high bytes of two-byte characters would be negative where char is
        // signed and would count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\r') || byte == 0x7f;
    });
}

bool IsSoundLine(std::string_view line)
{
    if (HasControlByte(line))
        return false;
    const std::string_view trimmed = TrimBlanks(line);
    // A key line needs a name before its '=', so "=5" is damaged, as is "abc" with no '=' at all.
    return trimmed.empty() || trimmed.front() == ';' || !SectionOf(trimmed).empty() ||
           (trimmed.find('=') != std::string_view::npos && trimmed.find('\0') == std::string_view::npos &&
            !TrimBlanks(trimmed.substr(0, trimmed.find('='))).empty());
}

void SetKey(std::vector<std::string>& lines, std::string_view section, std::string_view key, std::string_view value)
{
    // Replaces the whole old line, so blanks around its '=' and its spelling of the key are lost.
    const std::string entry = std::string(key) + "=" + std::string(value);
    bool inSection = false;
    size_t sectionEnd = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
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
            return;
        }
    }
    if (inSection) {
        // The key goes after the section's last non-blank line.
        size_t at = sectionEnd;
        // For "[a]", "x=1", "", "[b]" the section ends at index 3 and the loop steps back to 2, so
        // the new key lands under "x=1" and the blank line still parts the sections. The heading
        // is not blank and stops the loop.
        while (at > 0 && TrimBlanks(lines[at - 1]).empty())
            --at;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
        return;
    }
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(entry);
}

// Writes the lines to a file beside the target and renames it over the
// target once it is whole on disk.
bool WriteWhole(const std::vector<std::string>& lines, std::string_view file)
{
    const std::string path = ResolvePath(file);
    // The process number keeps two programs from writing the same partial file. It lies in the
    // target's folder because rename cannot cross file systems.
    const std::string partial = path + ".part" + std::to_string(::getpid());
    FilePtr out(std::fopen(partial.c_str(), "wb"));
    if (!out)
        return false;
    bool whole = true;
    for (const std::string& line : lines)
        whole = whole && std::fprintf(out.get(), "%s\r\n", line.c_str()) >= 0;
    // The data must reach the disk before the rename; otherwise a power loss could leave the new
    // name on an incomplete file.
    whole = whole && std::fflush(out.get()) == 0 && ::fsync(::fileno(out.get())) == 0;
    // release() keeps FilePtr from closing the file a second time. The close stands first so that
    // it runs after a failed write too, and its own failure counts.
    whole = std::fclose(out.release()) == 0 && whole;
    if (whole && std::rename(partial.c_str(), path.c_str()) == 0)
        return true;
    std::remove(partial.c_str());
    return false;
}

int ParseWindowsInt(std::string_view text)
{
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    // Unsigned, so that overflow wraps and is well defined: "4294967297" gives 1. For "-5" the
    // result is 0u - 5, which converts to -5.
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
    SetKey(lines, section, key, value);
    return WriteWhole(lines, file);
}

bool WritePrivateProfileStrings(const std::vector<ProfileEntry>& entries, std::string_view file)
{
    std::vector<std::string> lines;
    for (std::string& line : ReadLines(file))
        if (IsSoundLine(line))
            lines.push_back(std::move(line));
    // Entries are applied in order, so the last of several with the same section and key wins.
    for (const ProfileEntry& entry : entries)
        SetKey(lines, entry.section, entry.key, entry.value);
    return WriteWhole(lines, file);
}

std::vector<int> DamagedProfileLines(std::string_view file)
{
    std::vector<int> damaged;
    const std::vector<std::string> lines = ReadLines(file);
    for (size_t i = 0; i < lines.size(); ++i)
        if (!IsSoundLine(lines[i]))
            damaged.push_back(static_cast<int>(i) + 1);
    return damaged;
}

} // namespace platform
