#include "TableTestDir.h"

#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/Utils.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void TableTestDir::SetUp()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::current_path() / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    m_previousDir = fs::current_path().string();
    fs::current_path(dir);
    LG_SetDir((dir / "log").c_str());
    // Channels keep their files open; closing them makes the next line open
    // the file in this test's log folder.
    LG_CloseAll();
    LG_EnableMsgBox(false);
    g_bBinaryTable = false;
}

void TableTestDir::TearDown()
{
    LG_CloseAll();
    g_bBinaryTable = true;
    fs::current_path(m_previousDir);
}

void TableTestDir::WriteFile(const std::string& path, const std::string& bytes)
{
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent);
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string TableTestDir::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string TableTestDir::ReadLog(const std::string& channel) { return ReadFile(LG_GetDir() + "/" + channel + ".log"); }
