/*
 * Brackets each scene test with its own log folder, Lua error file and script handle table. The
 * working folder is a member, so it is entered before SetUp and left only after TearDown has
 * closed the logs in it.
 */
#include "support/SceneTestDir.h"

#include "base/LG.h"
#include "scene/CScript.h"
#include "support/ScopedLogDir.h"
#include "support/TextLines.h"
#include "tulua/TuLua.h"

#include <filesystem>

namespace fs = std::filesystem;

void SceneTestDir::SetUp()
{
    m_savedLogDir = LG_GetDir();
    LG_CloseAll();
    LG_SetDir((fs::current_path() / "log").c_str());
    LG_EnableMsgBox(false);
    TLU_SetErrorFile("lua_err.txt");
    ASSERT_TRUE(CScript::InitTable());
}

void SceneTestDir::TearDown()
{
    CScript::ClearTable();
    TLU_SetErrorFile(nullptr);
    LG_CloseAll();
    LG_SetDir(m_savedLogDir.c_str());
}

std::string SceneTestDir::ReadLog(const char* channel) const { return testsupport::ReadLog(channel); }

std::string SceneTestDir::ReadLogText(const char* channel) const
{
    return testsupport::WithoutStamps(ReadLog(channel));
}

bool SceneTestDir::LogHas(const char* channel, const std::string& text) const
{
    // Searches the text without stamps; an empty search text is found even in an empty log.
    return ReadLogText(channel).find(text) != std::string::npos;
}

void SceneTestDir::CopySampleScripts()
{
    fs::create_directories("scripts");
    fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata/scripts/lua", "scripts/lua", fs::copy_options::recursive);
}
