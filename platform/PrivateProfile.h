#pragma once
// Initialisation files ("[section]" lines followed by "key=value" lines),
// written one key at a time as the Windows private-profile functions do:
// the other keys and sections of the file stay as they are.
#include <string_view>

namespace platform {

// Sets the key in the section, adding the section (at the end) or the key
// (at the end of its section) when missing; creates the file when it does
// not exist. False when the file cannot be written.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               std::string_view file);

} // namespace platform
