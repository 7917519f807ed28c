/*
 * Checks the models that MakeSampleModels builds in memory from the script tables, a map from
 * relative file name to file text. The first test compares that map with the files under
 * gamedata/model and parses each text with the engine's own reader. The others build the map
 * afresh through GamedataModels, so no test depends on another, and look at the shapes: PartExtent
 * turns a part's text into a box for the figure rules, and the last test follows item ids through
 * iteminfo.txt to model texts.
 */
#include "tools/SampleModels.h"

#include "engine/VLModelFile.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <cmath>
#include <set>
#include <sstream>
#include <vector>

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
        // Map keys are paths relative to the model folder with forward slashes, so a file in a
        // subfolder is looked up under its generic form.
        ASSERT_TRUE(models.count(fs::relative(entry.path(), gamedata / "model").generic_string())) << entry.path();
    }
    // Every shipped file was found in the map above, so equal counts mean that both sides hold the
    // same names.
    EXPECT_EQ(shipped, models.size());
    for (const auto& [name, text] : models) {
        EXPECT_EQ(testsupport::ReadFile(gamedata / "model" / name), text) << name;
        bool read = false;
        // The skeleton is told by its name, the other kinds by the first letters of their text,
        // and what is left must read as a part. The length test comes first because size() - 4
        // would wrap round on a shorter name and compare would throw.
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
    // Named models must be there, since an empty folder and an empty map would agree with each
    // other.
    EXPECT_TRUE(models.count("0001.lab"));
    EXPECT_TRUE(models.count("sword01.lgo"));
    EXPECT_TRUE(models.count("tree01.lgo"));
    EXPECT_TRUE(models.count("rot.lgo"));
}

namespace {

struct Extent {
    D3DXVECTOR3 lo, hi;
};

// The box spans half the size to either side of the offset: offset 1.5 with size 0.2 gives 1.4 to
// 1.6. A missing or unreadable part is recorded as a failure without ending the test, as a fatal
// assertion cannot be used in a function that returns a value.
Extent PartExtent(const std::map<std::string, std::string>& models, const std::string& name)
{
    VLPartFile part;
    const auto found = models.find(name);
    if (found == models.end() || !ReadPartText(found->second.data(), found->second.size(), name.c_str(), &part))
        ADD_FAILURE() << name << " is no part model";
    const D3DXVECTOR3 half = part.size * 0.5f;
    return {part.offset - half, part.offset + half};
}

std::map<std::string, std::string> GamedataModels()
{
    std::map<std::string, std::string> models;
    EXPECT_TRUE(gixtools::MakeSampleModels(std::string(GIX_SOURCE_DIR) + "/gamedata/scripts/table", &models));
    return models;
}

} // namespace

// The engine draws a skeleton's box and only those parts that stand out of
// it: a body's look parts must stand out of its core, each in its place on
// a figure, so that the hair and clothes chosen show.
TEST(SampleModels, ABodysLookPartsStandOutOfItsCoreInTheirPlaces)
{
    const auto models = GamedataModels();
    VLSkeletonFile bone;
    const std::string& boneText = models.at("0000.lab");
    ASSERT_TRUE(ReadSkeletonText(boneText.data(), boneText.size(), "0000.lab", &bone));
    const Extent hair = PartExtent(models, "hair01.lgo"), coat = PartExtent(models, "shirt01.lgo"),
                 hands = PartExtent(models, "glove01.lgo"), boots = PartExtent(models, "boot01.lgo"),
                 head = PartExtent(models, "face01.lgo");
    // Heights run along z from the ground at 0, the front is towards +y and the sides lie along x.
    // The core's box counts as full sizes, its z being the height of its top. Conditions are
    // evaluated as the table is filled, so one run reports each broken rule by name.
    const struct {
        const char* rule;
        bool holds;
    } kRules[] = {
        {"the core ends below the head", bone.box.z <= head.lo.z},
        {"the core hides inside the coat", bone.box.x < coat.hi.x - coat.lo.x && bone.box.y < coat.hi.y - coat.lo.y},
        {"the boots stand on the ground", boots.lo.z == 0.0f},
        {"the coat begins where the boots end", coat.lo.z <= boots.hi.z && coat.lo.z > boots.lo.z},
        {"the head sits on the coat", std::fabs(head.lo.z - coat.hi.z) < 0.05f},
        {"the head is narrower than the coat", head.hi.x < coat.hi.x},
        {"the hair tops the head", hair.hi.z > head.hi.z && hair.lo.z < head.hi.z},
        {"the face shows before the hair", head.hi.y > hair.hi.y},
        {"the hands stand out of the coat's sides", hands.lo.x < coat.lo.x && hands.hi.x > coat.hi.x},
        {"the hands hang between hip and shoulder", hands.lo.z > coat.lo.z && hands.hi.z < coat.hi.z},
    };
    for (const auto& rule : kRules)
        EXPECT_TRUE(rule.holds) << rule.rule;
    // The names over heads stand on the record's height, 1.8 m; seen from
    // above, the far edge of the hair rises towards them, so the hair ends
    // a fifth of a metre below.
    for (const auto& [name, text] : models) {
        // Covers each hair model, not just the hair01 measured above.
        if (name.rfind("hair", 0) == 0) {
            EXPECT_LE(PartExtent(models, name).hi.z, 1.6f) << name << " reaches into the name over the head";
        }
    }
}

// Every hair and clothes the creation offers (item ids from the bodies'
// bases) looks different, so a player sees what he picks.
TEST(SampleModels, EachHairAndClothesOfTheCreationHasALookOfItsOwn)
{
    const auto models = GamedataModels();
    std::ifstream table(std::string(GIX_SOURCE_DIR) + "/gamedata/scripts/table/iteminfo.txt", std::ios::binary);
    std::map<int, std::string> bodyModel;
    for (std::string line; std::getline(table, line);) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, '\t');)
            fields.push_back(field);
        // Rows without a leading digit, such as headings, are passed over, and the size test keeps
        // empty or short rows from being indexed. An empty first field is harmless, as its [0] is
        // the terminating null.
        if (fields.size() > 4 && std::isdigit(static_cast<unsigned char>(fields[0][0])))
            bodyModel[std::stoi(fields[0])] = fields[4];
    }
    // Each choice is a run of consecutive ids: 2000 with count 8 covers 2000 to 2007.
    const struct {
        const char* what;
        int first, count;
    } kChoices[] = {{"first body's hair", 2000, 8}, {"second body's hair", 2062, 8}, {"third body's hair", 2124, 8},
                    {"fourth body's hair", 2291, 4}, {"clothes", 2554, 8}};
    for (const auto& choice : kChoices) {
        SCOPED_TRACE(choice.what);
        std::set<std::string> looks;
        for (int id = choice.first; id < choice.first + choice.count; ++id) {
            // An id missing from the table yields an empty model name, so the search is for ".lgo"
            // and the assertion names the id.
            const auto model = models.find(bodyModel[id] + ".lgo");
            ASSERT_NE(model, models.end()) << id;
            // The set keeps whole model texts, so two ids with the same text count once: 8 ids
            // with one repeat give 7 and fail.
            looks.insert(model->second);
        }
        EXPECT_EQ(looks.size(), size_t(choice.count));
    }
}
