/*
 * Checks the target mark, which shows either a marker with a circle on a character or a marker on
 * a point of the ground. The fixture copies sample models and a shade table, builds a small scene
 * and hands it to the mark through Init, which has to come before any marking. The tests then
 * switch between the two kinds, move the marked character and step the mark with FrameMove. The
 * last test makes Init fail in three ways and checks that the mark can still be called.
 */
#include "support/SceneSamples.h"
#include "support/SceneTestDir.h"

#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "scene/CTargetMark.h"
#include "support/SavedValue.h"
#include "support/SourceTree.h"
#include "tables/CShadeSet.h"
#include "world/CCharacter.h"
#include "world/CSceneItem.h"
#include "world/CShadeEff.h"

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// The test map (tile (6, 1) stands 2 m high), the sample marker models and
// shade table, and a scene with room for two characters and four items.
class CTargetMarkTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        g_StringSet.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str());
        const fs::path sample = fs::path(GIX_SOURCE_DIR) / "gamedata";
        fs::create_directories("scripts/table");
        fs::create_directories("texture/effect");
        fs::create_directories("model");
        fs::copy_file(sample / "scripts/table/shadeinfo.txt", "scripts/table/shadeinfo.txt");
        fs::copy_file(sample / "texture/effect/ring.tga", "texture/effect/ring.tga");
        for (const char* model : {"targeta.lgo", "target.lgo"})
            fs::copy_file(sample / "model" / model, fs::path("model") / model);
        // The shade table is made and filled before the scene, so it is ready when Init asks the
        // scene for the circle.
        m_pShades = std::make_unique<CShadeSet>(0, 100);
        ASSERT_TRUE(m_pShades->LoadRawDataInfo("scripts/table/shadeinfo", false));
        scenetest::WriteTestMap("t");
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("t", 2, 0, 4, 0));
        m_pCha = m_scene->GetCha(0);
        m_pCha->Reset();
        m_pCha->SetValid(true);
        // Positions are in hundredths of a tile: 650, 150 lies in the middle of tile (6, 1), the
        // raised one.
        m_pCha->SetPos(650, 150);
    }
    void TearDown() override
    {
        // Takes down in the reverse order of SetUp: the scene first, then the shade table made
        // ahead of it.
        m_scene.reset();
        m_pShades.reset();
        SceneTestDir::TearDown();
    }

    // A null node counts as not shown, so a missing marker does not crash a check.
    static bool Shown(const CSceneNode* node) { return node && !node->IsHide(); }

    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};
    std::unique_ptr<CShadeSet> m_pShades;
    std::unique_ptr<CGameScene> m_scene;
    // Belongs to m_scene. When the scene is replaced this pointer must be fetched again.
    CCharacter* m_pCha = nullptr;
    CTargetMark m_Mark;
};

} // namespace

TEST_F(CTargetMarkTest, MarkingAPointHidesTheCharacterMarkAndMarkingACharacterTheGroundMark)
{
    ASSERT_TRUE(m_Mark.Init(m_scene.get()));
    ASSERT_NE(m_Mark.GetChaMarker(), nullptr);
    ASSERT_NE(m_Mark.GetCircle(), nullptr);
    ASSERT_NE(m_Mark.GetPosMarker(), nullptr);
    EXPECT_FALSE(Shown(m_Mark.GetChaMarker()) || Shown(m_Mark.GetCircle()) || Shown(m_Mark.GetPosMarker()))
        << "nothing marked yet";
    EXPECT_TRUE(m_Mark.GetCircle()->IsValid());

    m_Mark.SetTargetCha(m_pCha);
    EXPECT_EQ(m_Mark.GetMode(), CTargetMark::kModeCha);
    EXPECT_TRUE(Shown(m_Mark.GetChaMarker()));
    EXPECT_TRUE(Shown(m_Mark.GetCircle()));
    EXPECT_FALSE(Shown(m_Mark.GetPosMarker()));
    EXPECT_EQ(m_Mark.GetChaMarker()->GetCurX(), 650);
    // The circle is placed in world units, a hundredth of the character's: 650 becomes 6.5. Its
    // height comes from the grid below that point.
    EXPECT_FLOAT_EQ(m_Mark.GetCircle()->GetPos().x, 6.5f);
    EXPECT_FLOAT_EQ(m_Mark.GetCircle()->GetPos().z, m_scene->GetGridHeight(6.5f, 1.5f));
    EXPECT_GT(m_Mark.GetCircle()->GetPos().z, 0.0f) << "tile (6, 1) stands high";

    m_Mark.SetTargetPos(300, 400, 80);
    EXPECT_TRUE(m_Mark.IsPosMark());
    EXPECT_FALSE(Shown(m_Mark.GetChaMarker()));
    EXPECT_FALSE(Shown(m_Mark.GetCircle()));
    EXPECT_TRUE(Shown(m_Mark.GetPosMarker()));
    EXPECT_EQ(m_Mark.GetPosMarker()->GetCurX(), 300);
    EXPECT_EQ(m_Mark.GetPosMarker()->GetHeightOff(), 80);

    m_Mark.SetTargetCha(m_pCha);
    EXPECT_FALSE(Shown(m_Mark.GetPosMarker()));
    // HideIfCha acts only if the given character is the marked one.
    m_Mark.HideIfCha(m_scene->GetCha(1));
    EXPECT_TRUE(Shown(m_Mark.GetChaMarker())) << "another character leaves the mark alone";
    m_Mark.HideIfCha(m_pCha);
    EXPECT_EQ(m_Mark.GetMode(), CTargetMark::kModeNone);
    EXPECT_FALSE(Shown(m_Mark.GetChaMarker()) || Shown(m_Mark.GetCircle()));
}

TEST_F(CTargetMarkTest, TheMarkAndItsCircleFollowTheCharacterAtGridHeight)
{
    ASSERT_TRUE(m_Mark.Init(m_scene.get()));
    m_pCha->SetPos(150, 150);
    m_Mark.SetTargetCha(m_pCha);
    EXPECT_FLOAT_EQ(m_Mark.GetCircle()->GetPos().z, 0.0f);
    // Still inside the raised tile but off its middle. FrameMove has to read both the position and
    // the grid height again, since the mark was set on flat ground.
    m_pCha->SetPos(660, 170);
    m_Mark.FrameMove(100);
    EXPECT_EQ(m_Mark.GetChaMarker()->GetCurX(), 660);
    EXPECT_EQ(m_Mark.GetChaMarker()->GetCurY(), 170);
    EXPECT_FLOAT_EQ(m_Mark.GetCircle()->GetPos().x, 6.6f);
    EXPECT_FLOAT_EQ(m_Mark.GetCircle()->GetPos().z, m_scene->GetGridHeight(6.6f, 1.7f));
    EXPECT_GT(m_Mark.GetCircle()->GetPos().z, 0.0f);

    m_Mark.SetTargetPos(100, 100, 0);
    // The character moves on while a point is marked, so a marker still at 660 proves that
    // FrameMove did not follow it.
    m_pCha->SetPos(900, 900);
    m_Mark.FrameMove(200);
    EXPECT_EQ(m_Mark.GetChaMarker()->GetCurX(), 660) << "a ground mark leaves the character marker alone";
}

TEST_F(CTargetMarkTest, AMissingModelOrShadeIsLoggedAndLeavesTheOtherOperationsHarmless)
{
    // Each case takes away one thing Init needs: a model file to remove, or all shades occupied so
    // that none is left for the circle. The last field is the text expected in the log.
    const struct {
        const char* name;
        const char* remove;
        bool fillShades;
        const char* log;
    } kCases[] = {{"character marker", "model/targeta.lgo", false, "(377)"},
                  {"circle", nullptr, true, "the target circle cannot be shown"},
                  {"ground marker", "model/target.lgo", false, "Ground target mark model not found"}};
    const fs::path sample = fs::path(GIX_SOURCE_DIR) / "gamedata/model";
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Brings back the model removed by the case before; the other file is still there, hence
        // the overwriting.
        for (const char* model : {"targeta.lgo", "target.lgo"})
            fs::copy_file(sample / model, fs::path("model") / model, fs::copy_options::overwrite_existing);
        // A new scene also frees the shades that an earlier case filled.
        m_scene = scenetest::MakeScene(scenetest::MakeDesc("t", 2, 0, 4, 0));
        m_pCha = m_scene->GetCha(0);
        if (c.remove)
            fs::remove(c.remove);
        if (c.fillShades)
            for (int i = 0; i < m_scene->GetShadeCnt(); ++i)
                m_scene->GetShadeEff(i)->SetValid(true);
        CTargetMark mark;
        EXPECT_FALSE(mark.Init(m_scene.get()));
        // Each case looks for its own text, so a line left in the log by an earlier case cannot
        // satisfy it.
        EXPECT_NE(ReadLogText("init").find(c.log), std::string::npos);
        // After a failed Init one part is missing, yet marking, stepping and hiding must all get
        // through, and Hide must end in the mode for no mark.
        mark.SetTargetCha(m_pCha);
        mark.FrameMove(10);
        mark.SetTargetPos(100, 100, 0);
        mark.Hide();
        EXPECT_EQ(mark.GetMode(), CTargetMark::kModeNone);
    }
}
