#pragma once
// The sample world in a test's own folder: the sample tables, character
// action table, lit table, models, maps and textures of gamedata/, with the
// character, item and pose tables loaded and the action and lit tables
// read. Everything is put back when the test ends.
#include "support/SceneTestDir.h"

#include "base/StringSet.h"
#include "tables/CChaRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CEffParamSet.h"
#include "tables/CMagicSet.h"
#include "tables/CPoseSet.h"
#include "tables/CSkillStateRecord.h"
#include "world/CCharacter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class WorldSampleTest : public SceneTestDir {
protected:
    void SetUp() override;
    void TearDown() override;

    // The message boxes shown since the test began ("caption: text").
    const std::vector<std::string>& Boxes() const { return m_Boxes; }
    // The model files read since the last call (names as asked for).
    static std::vector<std::string> TakeModelLoads();

    std::unique_ptr<CChaRecordSet> m_pChaSet;
    std::unique_ptr<CItemRecordSet> m_pItemSet;
    std::unique_ptr<CPoseSet> m_pPoseSet;
    std::unique_ptr<CSkillStateRecordSet> m_pSkillStateSet;

    // The sample effect files, the scene-effect table and the single
    // magics, for tests that start effects; released when the test ends.
    void LoadSampleEffects();
    std::unique_ptr<CMagicSet> m_pMagics;
    std::unique_ptr<CEffParamSet> m_pSingles;

private:
    std::vector<std::string> m_Boxes;
    bool m_bSavedBinaryTable = true;
    StringSet m_SavedTexts;
};

// Writes bytes to a file of the test's folder.
void WriteText(const std::string& path, const std::string& bytes);

// For the test's life the pacer runs at 30 frames a second and the
// application's tick starts at 10000 ms; both come back afterwards.
class TestGameClock {
public:
    TestGameClock();
    ~TestGameClock();
    TestGameClock(const TestGameClock&) = delete;
    TestGameClock& operator=(const TestGameClock&) = delete;

private:
    int m_nSavedFps;
    uint32_t m_dwSavedTick;
};

// How many effect nodes of the node's scene in use show the effect bound to
// the node; with effect id -1, effects of any id.
int CountEffects(const CSceneNode* node, int effectId = -1);
// Takes every effect node of the scene out of use.
void EndEffects(CGameScene* scene);
