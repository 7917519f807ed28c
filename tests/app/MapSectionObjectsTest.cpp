// The objects of map sections appear and vanish with the sections the
// engine loads, the scene objects' models are registered, log files open
// only inside the log folder, and the developer captures write their files.
#include "support/AppFixture.h"

#include "app/Angles.h"
#include "app/MapSectionObjects.h"
#include "app/WinMain.h"
#include "base/CPackFile.h"
#include "base/LG.h"
#include "engine/CVLResManger.h"
#include "engine/VLMap.h"
#include "engine/VLPicture.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "scene/CGameScene.h"
#include "support/GameForms.h"
#include "support/ScopedWorkDir.h"
#include "support/WaitFor.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneObj.h"
#include "world/CSceneObjFile.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testsupport::ReadFile;

namespace {

constexpr int kPalm = 1;
// The scene object and effect tables number their entries separately, so a record needs its kind
// besides this id to be resolved.
constexpr int kMist = 3;  // an effect of the sample effect table
// An id the tests use for an object or effect that cannot be made.
constexpr int kMissing = 999;
// Section (27, 22) of the harbour: x 216..224 m, y 176..184 m.
constexpr int kSectionX = 27;
constexpr int kSectionY = 22;

// Builds a section record at a position in centimetres: 21700, 17700 is 217 m, 177 m, inside
// section (27, 22). Height and yaw are fixed at 20 and 90, the values the loading test expects
// back on the object.
SceneObjInfo Record(int kind, int typeId, int x, int y)
{
    SceneObjInfo record;
    // The kind goes above the low 14 bits and the table id into them, so kind 1 with id 3 gives
    // 16384 + 3 = 16387. The id must stay below 16384 or it would spill into the kind.
    record.sTypeID = static_cast<int16_t>(kind << 14 | typeId);
    record.nX = x;
    record.nY = y;
    record.sHeightOff = 20;
    record.sYawAngle = 90;
    return record;
}

// The application on the sample harbour in editor mode (the map can be
// edited, so unloaded sections are stored), with the sample tables,
// models and effects; boxes are answered by the test.
class MapSectionObjectsTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        const fs::path data = fs::path(GIX_SOURCE_DIR) / "gamedata";
        for (const char* folder : {"map", "model", "effect", "scripts/table"})
            fs::copy(data / folder, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Each test that needs an object file writes its own; removing one that is absent is no
        // error.
        fs::remove("map/harbor.obj");
        // Ids past 500 have models too; one model file is missing.
        std::ofstream("scripts/table/sceneobjinfo.txt", std::ios::app)
            << "600\tlamp01.lgo\tFar lamp\t0\t0\t0\t0\t0\t0\t1\t0\t0\t0\n"
            << "601\tgone.lgo\tGone\t0\t0\t0\t0\t0\t0\t1\t0\t0\t0\n";
        g_Config.m_bEditor = 1;
        testsupport::WriteEditorPanel();
        // The presenter captures this fixture, so TearDown has to take it out again. It keeps each
        // box's text for counting, gives a Yes/No question the answer the test chose and any other
        // box OK.
        platform::SetMessageBoxPresenter([this](const char* text, const char*, uint32_t style) {
            m_Boxes.push_back(text);
            return style == platform::MB_YESNO ? m_nAnswer : int(platform::IDOK);
        });
        g_pGameApp = &m_app;
        // Init stays last: the models are already registered when SetUp returns, so the copied
        // folders and the rows appended to the object table must be on disk by now.
        ASSERT_TRUE(m_app.Init(nullptr, "Gix", 320, 240, 32, 0));
    }
    void TearDown() override
    {
        // The object file is a global that outlives the fixture, so it is closed here. The
        // presenter goes after End, so a box raised while the application shuts down is still
        // answered by the test.
        g_ObjFile.Close();
        m_app.End();
        platform::SetMessageBoxPresenter(nullptr);
        AppFixture::TearDown();
    }

    // The section's index in the object file, counted across the map.
    static int SectionIndex()
    {
        // Sections are numbered row by row: on a map 64 sections wide this one is 27 + 22 * 64 =
        // 1435. The width comes from a map loaded just for this, so the helper works before a
        // scene is open; a map that fails to load gives -1.
        Vexlor::VLMap map;
        return map.Load("map/harbor.map", 0) ? kSectionX + kSectionY * map.GetSectionCntX() : -1;
    }

    // Writes the section's records into a new object file of the harbour.
    static void WriteSection(const std::vector<SceneObjInfo>& records, int sectionObjNum = 25)
    {
        ASSERT_TRUE(CSceneObjFile::CreateFile("map/harbor.obj", 512, 512, 8, 8, sectionObjNum));
        CSceneObjFile file;
        ASSERT_TRUE(file.Open("map/harbor.obj", true));
        ASSERT_TRUE(file.WriteSection(SectionIndex(), records.data(), int(records.size())));
    }

    // The harbour scene made current; its terrain shows nothing yet.
    CGameScene* OpenHarbour()
    {
        SceneDesc desc;
        // The object limit must hold the fullest case here, 24 loaded objects and 2 added ones.
        desc.nMaxCha = 4;
        desc.nMaxObj = 40;
        desc.nMaxEff = 8;
        CGameScene* scene = OpenHarbourScene(desc);
        // ASSERT cannot be used in a function that returns a value, so a null scene is reported
        // here and still handed to the caller.
        EXPECT_NE(scene, nullptr);
        return scene;
    }

    // Shows the tiles round (x, y) metres, loading and unloading sections.
    static void ShowAt(CGameScene& scene, float x, float y)
    {
        scene.GetTerrain()->SetShowSize(5, 5);
        scene.GetTerrain()->SetShowCenter(x, y);
        // The loading works from the size and centre set above, so it comes last. A centre of (20,
        // 20) lies in section (2, 2), far enough from (27, 22) to unload it.
        scene.GetTerrain()->DynamicLoading(0);
    }

    static std::vector<CSceneObj*> ValidObjects(CGameScene& scene)
    {
        // The scene's slots are scanned in order and the free ones skipped; the pointers still
        // belong to the scene.
        std::vector<CSceneObj*> found;
        for (int i = 0; i < scene.GetSceneObjCnt(); ++i)
            if (scene.GetSceneObj(i)->IsValid())
                found.push_back(scene.GetSceneObj(i));
        return found;
    }

    static std::vector<CEffectObj*> ValidEffects(CGameScene& scene)
    {
        std::vector<CEffectObj*> found;
        for (int i = 0; i < scene.GetEffectCnt(); ++i)
            if (scene.GetEffect(i)->IsValid())
                found.push_back(scene.GetEffect(i));
        return found;
    }

    static std::vector<SceneObjInfo> StoredSection()
    {
        // Reads the file through its own handle, apart from the application's. A failed read gives
        // an empty list, just as an empty section does, so the tests check the size first.
        CSceneObjFile file;
        SceneObjInfo records[CSceneObjFile::kMaxSectionObjs];
        int count = 0;
        if (!file.Open("map/harbor.obj", true) || !file.ReadSection(SectionIndex(), records, &count))
            return {};
        return std::vector<SceneObjInfo>(records, records + count);
    }

    // SetUp appends its rows to the text form of the object table. Being declared before m_app,
    // this member is built before the application and destroyed after it.
    testsupport::SavedValue<bool> m_binaryTables{g_bBinaryTable, false};
    CGameApp m_app;
    std::vector<std::string> m_Boxes;
    int m_nAnswer = platform::IDYES;
};

TEST_F(MapSectionObjectsTest, ASectionsObjectsAndEffectsAppearWhenItLoadsAndAreStoredWhenItUnloads)
{
    WriteSection({Record(0, kPalm, 21700, 17700), Record(1, kMist, 21800, 17900)});
    CGameScene* scene = OpenHarbour();
    // OpenHarbour reports a null scene without stopping the test, so this check must come before
    // the scene is used.
    ASSERT_TRUE(scene && scene->GetTerrain());
    ShowAt(*scene, 220.0f, 180.0f);

    const std::vector<CSceneObj*> objects = ValidObjects(*scene);
    const std::vector<CEffectObj*> effects = ValidEffects(*scene);
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(objects[0]->GetTypeID(), kPalm);
    EXPECT_EQ(objects[0]->GetCurX(), 21700);
    EXPECT_EQ(objects[0]->GetYaw(), 90);
    EXPECT_EQ(objects[0]->GetHeightOff(), 20);
    // An effect carries its table id as its tag, where a scene object has it as its type id.
    EXPECT_EQ(effects[0]->GetTag(), kMist);
    EXPECT_EQ(effects[0]->GetCurY(), 17900);
    // The total counts both records, the scene figure the palm alone.
    EXPECT_NE(ReadLog("load").find("Total: 2, Scene: 1"), std::string::npos);

    // Still inside the section, at 216.5 m and 176.5 m, so the object is stored with the same
    // section when that unloads.
    objects[0]->SetPos(21650, 17650);
    ShowAt(*scene, 20.0f, 20.0f);
    EXPECT_TRUE(ValidObjects(*scene).empty());
    EXPECT_TRUE(ValidEffects(*scene).empty());
    const std::vector<SceneObjInfo> stored = StoredSection();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].GetTypeID(), kPalm);
    EXPECT_EQ(stored[0].nX, 21650) << "the edited position is stored";
    EXPECT_EQ(stored[1].GetKind(), SceneObjInfo::kEffect);
    EXPECT_EQ(stored[1].GetTypeID(), kMist);
}

TEST_F(MapSectionObjectsTest, WithNoObjNothingAppearsAndNothingIsStored)
{
    WriteSection({Record(0, kPalm, 21700, 17700)});
    // The whole file is compared later, so even a rewrite with equal records in another layout
    // would show.
    const std::string before = ReadFile("map/harbor.obj");
    g_Config.m_bNoObj = 1;
    CGameScene* scene = OpenHarbour();
    ShowAt(*scene, 220.0f, 180.0f);
    EXPECT_TRUE(ValidObjects(*scene).empty());
    // An object placed by hand gives the unloading something it could remove or store.
    CSceneObj* placed = scene->AddSceneObj(kPalm);
    ASSERT_NE(placed, nullptr);
    placed->SetPos(21700, 17700);
    ShowAt(*scene, 20.0f, 20.0f);
    EXPECT_TRUE(placed->IsValid()) << "unloading removes nothing either";
    // Closed before the comparison, so that anything still held back for writing would reach the
    // file first.
    g_ObjFile.Close();
    EXPECT_EQ(ReadFile("map/harbor.obj"), before);
}

TEST_F(MapSectionObjectsTest, ObjectsThatCannotBeMadeAreDroppedFromTheFileOnYesAndKeptOnNo)
{
    g_Config.m_bEnableLGMsg = 1;
    for (int answer : {int(platform::IDNO), int(platform::IDYES)}) {
        SCOPED_TRACE(answer == platform::IDYES ? "yes" : "no");
        m_Boxes.clear();
        m_nAnswer = answer;
        // Two failing records in a row: the second moves into the first's
        // place and is asked about too.
        WriteSection({Record(0, kMissing, 21700, 17700), Record(1, kMissing, 21710, 17710),
                      Record(0, kPalm, 21720, 17720)});
        // Every pass opens the scene anew on a freshly written file; closing the global object
        // file below lets the next pass start from its own.
        CGameScene* scene = OpenHarbour();
        ShowAt(*scene, 220.0f, 180.0f);
        EXPECT_EQ(m_Boxes.size(), 2u);
        EXPECT_EQ(ValidObjects(*scene).size(), 1u);
        g_ObjFile.Close();
        const std::vector<SceneObjInfo> stored = StoredSection();
        // Yes drops both failing records and leaves the palm alone; No keeps all three. The palm
        // was written last, so it is at the back either way.
        ASSERT_EQ(stored.size(), answer == platform::IDYES ? 1u : 3u);
        EXPECT_EQ(stored.back().GetTypeID(), kPalm);
    }
}

TEST_F(MapSectionObjectsTest, ASectionThatWouldLoseObjectsIsNeverRewritten)
{
    g_Config.m_bEnableLGMsg = 1;
    // A block of 30 records: only 25 can be read, so dropping one must not
    // rewrite the section with the 24 others.
    std::vector<SceneObjInfo> records(30, Record(0, kPalm, 21700, 17700));
    // The first record fails and the default answer is Yes, so a rewrite is asked for. Of the 25
    // records read, 24 become objects.
    records[0] = Record(0, kMissing, 21700, 17700);
    WriteSection(records, 30);
    const std::string before = ReadFile("map/harbor.obj");
    CGameScene* scene = OpenHarbour();
    ShowAt(*scene, 220.0f, 180.0f);
    EXPECT_EQ(ValidObjects(*scene).size(), 24u);
    EXPECT_NE(ReadLog("error").find("lists 30 records; the first 25 are read"), std::string::npos);
    EXPECT_NE(ReadLog("error").find("is not rewritten"), std::string::npos);

    // Unloading 26 objects of one section cannot store them all.
    for (int i = 0; i < 2; ++i)
        scene->AddSceneObj(kPalm)->SetPos(21790, 17790);
    // Calls the unload handler directly. With the two palms added at 217.9 m, 177.9 m the section
    // has 24 + 2 = 26 objects, one more than can be stored; they still leave the scene, and the
    // file keeps its old bytes.
    EXPECT_EQ(OnMapSectionObjects(1, kSectionX, kSectionY, 0, scene->GetTerrain()), 0);
    EXPECT_TRUE(ValidObjects(*scene).empty());
    g_ObjFile.Close();
    EXPECT_EQ(ReadFile("map/harbor.obj"), before);
}

TEST_F(MapSectionObjectsTest, EveryModelOfTheObjectTableIsRegisteredAndAMissingOneLogged)
{
    ASSERT_NE(Vexlor::ResMgr.GetModelFile(kPalm), nullptr);
    EXPECT_EQ(*Vexlor::ResMgr.GetModelFile(kPalm), "model/tree01.lgo");
    ASSERT_NE(Vexlor::ResMgr.GetModelFile(600), nullptr);
    // The row for 601 is in the table but its model file is not on disk, so the id stays without a
    // model and the log names the path.
    EXPECT_EQ(Vexlor::ResMgr.GetModelFile(601), nullptr);
    EXPECT_NE(ReadLog("init").find("cannot find model file: model/gone.lgo"), std::string::npos);
}

TEST_F(MapSectionObjectsTest, LogFilesOpenOnlyInsideTheLogFolderWithTheConfiguredViewer)
{
    // Writes a line first so that init.log exists; the name "nosuchlog" below is well formed but
    // has no file.
    LG("init", "a line\n");
    for (const char* name : {"../x", "a/b", "..", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(m_app.OpenLogFile(name, false));
    }
    EXPECT_FALSE(m_app.OpenLogFile("nosuchlog", false));
    EXPECT_TRUE(m_app.OpenLogFile("init", false));

    // The viewer writes the argument it was given.
    const std::string viewer = fs::absolute("viewer.sh").string();
    // The temporary stream closes at the end of the statement, so the script is complete before it
    // is run.
    std::ofstream(viewer) << "#!/bin/sh\necho \"$1\" > " << fs::absolute("viewed.txt").string() << "\n";
    fs::permissions(viewer, fs::perms::owner_all);
    platform::SetProgramCommand("notepad", viewer);
    EXPECT_TRUE(m_app.OpenLogFile("init", true));
    // The command is set for the whole process, so it is cleared before the next test.
    platform::SetProgramCommand("notepad", "");
    // The viewer runs as its own process, and the shell creates the output file before echo fills
    // it. Waiting for the newline makes sure the whole path is there.
    ASSERT_TRUE(testsupport::WaitFor([] { return ReadFile("viewed.txt").find('\n') != std::string::npos; }));
    const std::string viewed = ReadFile("viewed.txt");
    // Compares the files the two paths lead to, so a different spelling of the same path passes.
    EXPECT_TRUE(fs::equivalent(viewed.substr(0, viewed.find('\n')), LG_GetDir() + "/init.log")) << viewed;
}

TEST(NormalizeAngle, BringsEveryAngleIntoOneTurn)
{
    // The remainder of a negative number is negative in C++: -725 % 360 is -5, which has to become
    // 355, while -360 leaves 0 and must not end up as 360.
    const struct {
        int in;
        int out;
    } kCases[] = {{0, 0}, {359, 359}, {360, 0}, {720, 0}, {-1, 359}, {-90, 270}, {-360, 0}, {-725, 355}};
    for (const auto& c : kCases)
        EXPECT_EQ(NormalizeAngle(c.in), c.out) << c.in;
}

} // namespace
