#pragma once
// The lit-texture tables of the sample folder, without which the program
// does not start (the item lit table is the scene statics' result). A test
// that starts the application in a folder of its own copies them in.
#include "support/SourceTree.h"

#include <filesystem>

namespace testsupport {

inline void CopyLitTables()
{
    namespace fs = std::filesystem;
    fs::create_directories("scripts/txt");
    for (const char* name : {"lit.tx", "item.lit"})
        fs::copy_file(fs::path(GIX_SOURCE_DIR) / "gamedata/scripts/txt" / name, fs::path("scripts/txt") / name,
                      fs::copy_options::overwrite_existing);
}

} // namespace testsupport
