#pragma once
// The game windows' forms without which the GUI does not start: the bag
// window with its grid and the system menu, in the form manager's default
// list as the sample scripts build them. A test that starts the application
// in a folder without the sample UI scripts writes them as its GUI script.
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

inline constexpr const char* kGameWindowForms =
    "local bag = UI_CreateForm(\"frmItem\", 0, 290, 320, 500, 202, 0, 1)\n"
    "UI_CreateCompent(bag, 20, \"grdItem\", 270, 130, 10, 158)\n"
    "UI_CreateForm(\"frmSystem\", 0, 180, 250, 310, 160, 0, 1)\n";

// Writes the forms, after `extra`, as the GUI script of the working folder.
inline void WriteGameWindowForms(const std::string& extra = {})
{
    std::filesystem::create_directories("scripts/lua");
    std::ofstream("scripts/lua/gui.tlu", std::ios::binary) << extra << kGameWindowForms;
}

} // namespace testsupport
