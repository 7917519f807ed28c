/*
 * Gives world tests a copy of the sample game data and loads the record sets, texts and tables
 * from it. SetUp saves the process-wide values it replaces and TearDown puts them back; effects
 * are loaded only by tests that call LoadSampleEffects. The free functions and TestGameClock help
 * tests count or end effects and fix the game's time.
 */
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "base/FramePacer.h"
#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "engine/CVLResManger.h"
#include "engine/VLModelFile.h"
#include "platform/MessageBox.h"
#include "scene/CGameScene.h"
#include "support/ScopedWorkDir.h"
#include "world/CEffectObj.h"
#include "world/CharacterActionTable.h"
#include "world/LitTable.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

void WriteText(const std::string& path, const std::string& bytes)
{
    // A bare file name has an empty parent path, so the current folder stands in for it.
    fs::create_directories(fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path());
    testsupport::WriteFile(path, bytes);
}

void WorldSampleTest::SetUp()
{
    SceneTestDir::SetUp();
    const fs::path data = fs::path(GIX_SOURCE_DIR) / "gamedata";
    for (const char* folder : {"scripts/table", "scripts/txt", "model", "map", "texture"}) {
        fs::create_directories(folder);
        fs::copy(data / folder, folder, fs::copy_options::recursive);
    }
    // The global texts are copied before the sample texts are loaded, so TearDown can assign them
    // back.
    m_SavedTexts = g_StringSet;
    g_StringSet.LoadTxt(StringSet::kTxtPath);
    m_bSavedBinaryTable = g_bBinaryTable;
    g_bBinaryTable = false;
    m_pChaSet = std::make_unique<CChaRecordSet>(0, 1200, 128);
    m_pItemSet = std::make_unique<CItemRecordSet>(0, 6000, 128);
    m_pPoseSet = std::make_unique<CPoseSet>(0, 60);
    // When an assertion here fails, the rest of SetUp and the test body are skipped, but TearDown
    // still runs. It must therefore cope with sets that were never made.
    ASSERT_TRUE(m_pChaSet->LoadRawDataInfo("scripts/table/Characterinfo", false));
    ASSERT_TRUE(m_pItemSet->LoadRawDataInfo("scripts/table/iteminfo", false));
    ASSERT_TRUE(m_pPoseSet->LoadRawDataInfo("scripts/table/characterposeinfo", false));
    m_pSkillStateSet = std::make_unique<CSkillStateRecordSet>(0, 200, 128);
    ASSERT_TRUE(m_pSkillStateSet->LoadRawDataInfo("scripts/table/skilleff", false));
    ASSERT_TRUE(LoadChaActionTable());
    ASSERT_TRUE(GetLitTable().Load(".\\scripts\\txt\\lit.tx"));
    // Boxes are recorded as "caption: text" and given their default answer, so no test waits on
    // one. The presenter holds this fixture's pointer, so TearDown has to remove it before the
    // fixture is destroyed.
    platform::SetMessageBoxPresenter([this](const char* text, const char* caption, uint32_t style) {
        m_Boxes.push_back(std::string(caption) + ": " + text);
        return platform::DefaultMessageBoxAnswer(style);
    });
    Vexlor::ClearModelLoads();
}

void WorldSampleTest::TearDown()
{
    platform::SetMessageBoxPresenter(nullptr);
    Vexlor::ClearModelLoads();
    GetLitTable().Clear();
    GetChaActionTable().Clear();
    // Set only when LoadSampleEffects ran; the two sets go in the reverse of the order they were
    // made.
    if (m_pMagics) {
        m_pSingles.reset();
        m_pMagics.reset();
        Vexlor::ResMgr.ClearEffects();
    }
    m_pPoseSet.reset();
    m_pSkillStateSet.reset();
    m_pItemSet.reset();
    m_pChaSet.reset();
    g_bBinaryTable = m_bSavedBinaryTable;
    g_StringSet = m_SavedTexts;
    // The base goes last, because it closes the logs and clears the handle table that its SetUp
    // started before all of this.
    SceneTestDir::TearDown();
}

void WorldSampleTest::LoadSampleEffects()
{
    fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata" / "effect", "effect", fs::copy_options::recursive);
    Vexlor::ResMgr.ClearEffects();
    m_pMagics = std::make_unique<CMagicSet>(0, 4000);
    ASSERT_TRUE(m_pMagics->LoadRawDataInfo("scripts/table/sceneffectinfo", false));
    m_pSingles = std::make_unique<CEffParamSet>(0, 100);
    ASSERT_TRUE(m_pSingles->LoadRawDataInfo("scripts/table/MagicSingleinfo", false));
}

// Clears the record after copying it, so each call returns only the loads since the last clearing.
std::vector<std::string> WorldSampleTest::TakeModelLoads()
{
    std::vector<std::string> files;
    for (const Vexlor::VLModelLoad& load : Vexlor::GetModelLoads())
        files.push_back(load.file);
    Vexlor::ClearModelLoads();
    return files;
}

// The old rate and tick are read in the initialiser list, before the body replaces them with 30
// frames a second and tick 10000.
TestGameClock::TestGameClock() : m_nSavedFps(GetFramePacer().GetFPS()), m_dwSavedTick(CGameApp::GetCurTick())
{
    EXPECT_TRUE(GetFramePacer().SetFPS(30));
    CGameApp::SetCurTick(10000);
}

TestGameClock::~TestGameClock()
{
    GetFramePacer().SetFPS(m_nSavedFps);
    CGameApp::SetCurTick(m_dwSavedTick);
}

// Counts the valid effects that follow the node. A negative effectId matches every tag, and a node
// without a scene gives 0.
int CountEffects(const CSceneNode* node, int effectId)
{
    const CGameScene* scene = node->GetScene();
    int count = 0;
    for (int i = 0; scene && i < scene->GetEffectCnt(); ++i) {
        const CEffectObj* effect = scene->GetEffect(i);
        if (effect->IsValid() && effect->GetFollowNode() == node && (effectId < 0 || effect->GetTag() == effectId))
            ++count;
    }
    return count;
}

// Marks the effects invalid without removing them here; CountEffects then passes over them. The
// scene must not be null.
void EndEffects(CGameScene* scene)
{
    for (int i = 0; i < scene->GetEffectCnt(); ++i)
        if (scene->GetEffect(i)->IsValid())
            scene->GetEffect(i)->SetValid(false);
}
