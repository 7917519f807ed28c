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

// The map editor's panel, which the GUI needs in editor mode: the sample's
// panel script, run after the GUI script as the form manager runs it, with
// the sample helpers and texts it builds with loaded first.
inline void WriteEditorPanel()
{
    const std::filesystem::path forms = std::filesystem::path(GIX_SOURCE_DIR) / "gamedata/scripts/lua/forms";
    std::filesystem::create_directories("scripts/lua/forms");
    for (const char* name : {"helper.tlu", "texts.tlu"})
        std::filesystem::copy_file(forms / name, std::filesystem::path("scripts/lua/forms") / name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::ifstream panel(forms / "editor.tlu", std::ios::binary);
    std::ofstream("scripts/lua/forms/editor.tlu", std::ios::binary)
        << "UI_LoadScript(\"scripts/lua/forms/helper.tlu\")\n" << panel.rdbuf();
}

} // namespace testsupport
