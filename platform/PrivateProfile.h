#pragma once
// Initialisation files ("[section]" lines followed by "key=value" lines),
// read and written one key at a time as the Windows private-profile
// functions do: the other keys and sections of the file stay as they are.
// Lines may end in CR LF or LF; section and key names compare without case.
// A file is always written whole to a file beside it that is then renamed
// over it, so a program killed while writing leaves the old file or the new
// one, never a part.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Sets the key in the section, adding the section (at the end) or the key
// (at the end of its section) when missing; creates the file when it does
// not exist. False when the file cannot be written.
// The number of the key in the section, read as Windows reads it: blanks
// skipped, an optional sign, then the decimal digits up to the first other
// character, wrapping at 32 bits ("abc" gives 0). The first such section
// and key count. The default when the file, the section or the key is
// missing or the value is empty.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue, std::string_view file);

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               std::string_view file);

struct ProfileEntry {
    std::string_view section;
    std::string_view key;
    std::string value;
};
// Sets every entry as WritePrivateProfileString does, in one write of the
// file. The damaged lines (DamagedProfileLines) are left out of it.
bool WritePrivateProfileStrings(const std::vector<ProfileEntry>& entries, std::string_view file);
// The numbers (from 1) of the lines that are neither a section, a key line,
// a ';' comment nor blank: what a damaged file holds. Empty for a missing file.
std::vector<int> DamagedProfileLines(std::string_view file);

} // namespace platform
