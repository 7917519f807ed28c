#include "tools/SampleModels.h"

#include "engine/VLModelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace Vexlor;

TEST(SampleModels, TheGeneratorMakesGamedataModelsAgainAndEachOneReads)
{
    const fs::path gamedata = fs::path(GIX_SOURCE_DIR) / "gamedata";
    std::map<std::string, std::string> models;
    ASSERT_TRUE(gixtools::MakeSampleModels((gamedata / "scripts/table").string(), &models));
    size_t shipped = 0;
    for (const auto& entry : fs::recursive_directory_iterator(gamedata / "model")) {
        if (!entry.is_regular_file())
            continue;
        ++shipped;
        ASSERT_TRUE(models.count(fs::relative(entry.path(), gamedata / "model").generic_string())) << entry.path();
    }
    EXPECT_EQ(shipped, models.size());
    for (const auto& [name, text] : models) {
        std::ifstream in(gamedata / "model" / name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), text) << name;
        bool read = false;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lab") == 0) {
            VLSkeletonFile file;
            read = ReadSkeletonText(text.data(), text.size(), name.c_str(), &file);
        } else if (text.rfind("lxo", 0) == 0) {
            VLSceneModelFile file;
            read = ReadSceneModelText(text.data(), text.size(), name.c_str(), &file);
        } else if (text.rfind("lmo", 0) == 0) {
            VLObjectFile file;
            read = ReadObjectText(text.data(), text.size(), name.c_str(), &file);
        } else {
            VLPartFile file;
            read = ReadPartText(text.data(), text.size(), name.c_str(), &file);
        }
        EXPECT_TRUE(read) << name;
    }
    EXPECT_TRUE(models.count("0001.lab"));
    EXPECT_TRUE(models.count("sword01.lgo"));
    EXPECT_TRUE(models.count("tree01.lgo"));
    EXPECT_TRUE(models.count("rot.lgo"));
}
