#pragma once
// Starts the external programs the game names ("gix.exe", "system/errorreport.exe",
// "system/Logvwr.exe", "notepad"). Each name maps to a command set by the
// configuration: an explicit path and fixed arguments. Programs start with an
// argument vector, never through a shell and never looked up in PATH; a name
// without a command is logged and refused.
#include <string>
#include <vector>

namespace platform {

// Maps a program name (compared without letter case) to the path of the
// program to run; an empty path removes the mapping.
void SetProgramCommand(const std::string& name, const std::string& path);
std::string GetProgramCommand(const std::string& name);

// Starts the mapped program with the given arguments and does not wait.
// False when the name has no command or the program cannot be started.
[[nodiscard]] bool StartProgram(const std::string& name, const std::vector<std::string>& args = {});

} // namespace platform
