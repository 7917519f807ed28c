/*
 * Runs the console command "autotest" over small tables with known broken references and compares
 * the lines it leaves in its log and among the system notices. SetUp writes and loads the tables,
 * each test then gives the command itself, and only after that are the lines read. Expected lines
 * are built from the same text numbers and arguments as the program's, so the tests depend on the
 * order and arguments of reports, not on their wording. TearDown leaves the scene before the
 * tables go.
 */
#include "ConsoleFixture.h"
#include "support/SceneRoad.h"

#include "base/MessageFormat.h"
#include "scene/CGameScene.h"
#include "support/TextLines.h"
#include "tables/CHairRecordSet.h"
#include "tables/CItemRefineSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The records as a binary table of the test's folder, loaded into a new set.
template <typename Set, typename... SetArgs>
std::unique_ptr<Set> LoadRecords(const std::string& base, std::vector<typename Set::Record> records,
                                 SetArgs... setArgs)
{
    // A binary table starts with the size of one record as four bytes, followed by the records
    // themselves.
    const uint32_t head = sizeof(typename Set::Record);
    std::string bytes(reinterpret_cast<const char*>(&head), sizeof(head));
    // Each record is marked as existing so that the loaded set offers it. The vector was passed by
    // value, so the caller's records keep their own mark.
    for (auto& record : records)
        record.bExist = 1;
    // The records are written as they lie in memory, so this works only for record types that hold
    // their data directly, without pointers or strings that own memory.
    bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(records[0]));
    WriteText(base + ".bin", bytes);
    auto set = std::make_unique<Set>(0, setArgs...);
    // The flag picks the binary form, so the set reads the ".bin" file just written; the effect
    // table in SetUp passes false and is read from text. EXPECT is used because ASSERT cannot
    // leave a function that returns a value.
    EXPECT_TRUE(set->LoadRawDataInfo(base.c_str(), true));
    return set;
}

// An item without models, icon or effects.
CItemRecord Item(int id, const char* name)
{
    CItemRecord item;
    item.nID = id;
    item.lID = id;
    std::snprintf(item.szName, sizeof(item.szName), "%s", name);
    // A name of "0" stands for no file. The item test relies on this: "Plain" keeps these values
    // and must give no report of a missing model or icon.
    std::snprintf(item.szIcon, sizeof(item.szIcon), "0");
    for (auto& model : item.szModel)
        std::snprintf(model, sizeof(model), "0");
    return item;
}

// Tiny tables with broken references: scene effects 1 (splash), 5 (no
// file), 150 and 151; hair 1 with no flags, hair 2 for type 1 with parts
// that do not exist; items 10 (model only among the character models), 11
// (everything broken) and 12 (nothing named); refine 1 naming refine effect
// 7 that does not exist; refine effect 5 with base 15 for type 1 and an
// unused base 16 for type 2.
class AutoTestTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        WriteText("scripts/table/magictest.txt", "1\tsplash.par\tOne\tsplash\t0\t0\t-1\t-1\t0\t0\t0\t0\n"
                                                 "5\tnofile.par\tFive\tsplash\t0\t0\t-1\t-1\t0\t0\t0\t0\n"
                                                 "150\tmist.par\tLow\tmist\t0\t0\t-1\t-1\t0\t0\t0\t0\n"
                                                 "151\tmist.par\tHigh\tmist\t0\t0\t-1\t-1\t0\t0\t0\t0\n");
        m_pMagics = std::make_unique<CMagicSet>(0, 4000);
        ASSERT_TRUE(m_pMagics->LoadRawDataInfo("scripts/table/magictest", false));

        // The model 9990 does not exist either, but without a type flag this hair must never be
        // loaded. Its number occurs nowhere else, so a notice that contains it would give the hair
        // away.
        CHairRecord bare;
        bare.nID = 1;
        bare.nModelPart = 9990;
        CHairRecord flagged;
        flagged.nID = 2;
        flagged.nModelPart = 9991;
        flagged.nParts[0] = 9992;
        flagged.nPartCount = 1;
        // Flag index 0 belongs to character type 1, which is the type the hair reports name.
        flagged.bChaTypeFlags[0] = 1;
        m_pHairs = LoadRecords<CHairRecordSet>("hairtest", {bare, flagged}, 10, 128);

        fs::create_directories("model/character");
        // An empty file is enough for the model to count as found. It exists only in the character
        // folder, so Charm passes only if that folder is searched as well.
        WriteText("model/character/charonly.lgo", "");
        CItemRecord charm = Item(10, "Charm");
        std::snprintf(charm.szModel[0], sizeof(charm.szModel[0]), "charonly");
        CItemRecord broken = Item(11, "Broken");
        // Every broken field gets a value of its own, so each report can be traced to one field:
        // model slot 0 to "nomodel", slot 2 to "gone", the icon to "noicon", and the effects to 7,
        // 8 and 9.
        std::snprintf(broken.szModel[0], sizeof(broken.szModel[0]), "nomodel");
        std::snprintf(broken.szModel[2], sizeof(broken.szModel[2]), "gone");
        std::snprintf(broken.szIcon, sizeof(broken.szIcon), "noicon");
        broken.sEffect = 7;
        // Both list entries count. The first names effect 150, which exists, and the second names
        // 8, which does not, so only the second may be reported.
        broken.sEffectNum = 2;
        broken.sEffectList[0][0] = 150;
        broken.sEffectList[1][0] = 8;
        broken.sWearerEffect[0] = 9;
        broken.sDropEffect[0] = 1;
        m_pItems = LoadRecords<CItemRecordSet>("itemtest", {charm, broken, Item(12, "Plain")}, 20, 128);

        CItemRefineInfo refine;
        refine.nID = 1;
        std::snprintf(refine.szDataName, sizeof(refine.szDataName), "Gems");
        // Entry 0 names the refine effect created below and entry 3 names one that is absent, so
        // the table gives one report for 7 and none for 5.
        refine.sEffectID[0] = 5;
        refine.sEffectID[3] = 7;
        m_pRefines = LoadRecords<CItemRefineSet>("refinetest", {refine}, 10);
        CItemRefineEffectInfo look;
        look.nID = 5;
        std::snprintf(look.szDataName, sizeof(look.szDataName), "Glow");
        look.sEffectID[0][0] = 15;
        // Only type 1 gets a count. Base 16 is filled in for type 2 without one, so its effects
        // 160 and up must not be looked for.
        look.nEffectNum[0] = 1;
        look.sEffectID[1][0] = 16;
        m_pRefineEffects = LoadRecords<CItemRefineEffectSet>("refineeffecttest", {look}, 10);
        m_app.SetIsRun(true);
    }
    void TearDown() override
    {
        m_app.SetIsRun(false);
        // The scene goes before the tables, so that no object in it can still refer to a record
        // when its set is freed.
        apptest::LeaveScene();
        m_pRefines.reset();
        m_pItems.reset();
        m_pHairs.reset();
        ConsoleTest::TearDown();
    }

    template <typename... Args>
    static std::string Report(int textId, Args... args)
    {
        return FormatMessageText(Text(textId), args...);
    }
    // The log file is read anew on each call, so a call made before the command would miss its
    // lines.
    std::vector<std::string> AutoTestLog() const { return testsupport::Lines(ReadLogText("autotest")); }
    bool Logged(const std::string& line) const
    {
        // The whole line has to match. A report with the right text but another number or name
        // does not count.
        const std::vector<std::string> lines = AutoTestLog();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::unique_ptr<CHairRecordSet> m_pHairs;
    std::unique_ptr<CItemRecordSet> m_pItems;
    std::unique_ptr<CItemRefineSet> m_pRefines;
};

TEST_F(AutoTestTest, ReportsEachStepInOrderBetweenTheConsolesOwnLines)
{
    // The console is opened first so that finding it hidden afterwards shows that the command
    // closed it.
    m_app.GetConsole()->Show(true);
    EXPECT_EQ(Command("autotest"), Text(120));
    EXPECT_FALSE(m_app.GetConsole()->IsVisible());
    // Only the step lines are picked out, in log order, and the reports between them are passed
    // over. Text 132 takes arguments, so its line is matched in formatted form with 0, 5000 and 1.
    // Number 80 is expected twice because that line comes both before and after 82 and 84.
    std::vector<std::string> steps;
    for (const std::string& line : AutoTestLog())
        for (int id : {80, 82, 84, 87, 96, 98, 100, 130, 131, 132})
            if (line == Text(id) || (id == 132 && line == Report(132, 0, 5000, 1)))
                steps.push_back(std::to_string(id));
    EXPECT_EQ(steps, (std::vector<std::string>{"130", "132", "80", "82", "84", "80", "87", "96", "98", "100", "131"}));
    EXPECT_TRUE(Logged(Report(81, 5))) << "an effect without its file";
    EXPECT_EQ(ValidChaCount(), 1) << "every test character is out of use again";
}

TEST_F(AutoTestTest, ItemsAreCheckedForModelsIconsAndEffectRecords)
{
    Command("autotest");
    for (const std::string& line :
         {Report(88, 11, "Broken", "nomodel"), Report(89, 11, "Broken", 2, "gone"), Report(90, 11, "Broken", "noicon"),
          Report(91, 11, "Broken", 7), Report(92, 11, "Broken", 8), Report(93, 11, "Broken", 9)})
        EXPECT_TRUE(Logged(line)) << line;
    // The test folder's items have no model the scene could show: each
    // ends with its creation report and gives no other.
    for (const std::string& line : AutoTestLog()) {
        if (line.find("Charm") != std::string::npos) {
            EXPECT_EQ(line, Report(95, 10, "Charm")) << "a model among the character models is found";
        }
        if (line.find("Plain") != std::string::npos) {
            EXPECT_EQ(line, Report(95, 12, "Plain")) << "names of \"0\" are no files";
        }
    }
    // Effects 150 and 1 are in the effect table, so the list entry and the drop effect that name
    // them give no report.
    EXPECT_FALSE(Logged(Report(92, 11, "Broken", 150)));
    EXPECT_FALSE(Logged(Report(94, 11, "Broken", 1)));
}

TEST_F(AutoTestTest, RefineTablesReportOnlyMissingRecordsOfUsedBases)
{
    Command("autotest");
    EXPECT_TRUE(Logged(Report(97, 1, "Gems", 7)));
    EXPECT_FALSE(Logged(Report(97, 1, "Gems", 5)));
    std::vector<std::string> missing;
    for (const std::string& line : AutoTestLog())
        for (int effect : {150, 151, 152, 153, 160, 161})
            if (line == Report(99, 5, "Glow", effect))
                missing.push_back(std::to_string(effect));
    // Base 15 covers the effects 150 to 153, that is 15 * 10 plus 0 to 3. The table holds 150 and
    // 151, which leaves 152 and 153. The numbers 160 and 161 are watched to show that the unused
    // base 16 stays out.
    EXPECT_EQ(missing, (std::vector<std::string>{"152", "153"}));
}

TEST_F(AutoTestTest, OnlyFlaggedHairsAreLoadedAndTheirFailuresAreSystemLines)
{
    Command("autotest");
    // These failures are looked for among the system notices, not in the autotest log that the
    // other tests read.
    const std::vector<std::string> lines = NoticeLines();
    const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has(Report(85, 2, 1, 9991)));
    EXPECT_TRUE(has(Report(86, 2, 1, 9992)));
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("9990"), std::string::npos) << "hair 1 has no type flag: " << line;
}

TEST_F(AutoTestTest, WithoutASceneOnlyTheEffectLinesRun)
{
    // The scene is left before the command, so just the two framing lines remain. TearDown calls
    // LeaveScene again, which therefore has to accept that no scene is there.
    apptest::LeaveScene();
    Command("autotest");
    const std::vector<std::string> lines = AutoTestLog();
    EXPECT_EQ(lines, (std::vector<std::string>{Text(130), Text(131)}));
}

} // namespace
