#pragma once
// The developer console over the sample world: an application object
// without a window, a current scene on a small test map with a deckhand as
// the main character holding the short sword in the right hand, the sample
// effects, and refine effect records of the test's own (see the source).
// Editor mode is off unless a test turns it on; the settings, the terrain
// editor's brush value and the console's switches a test changes come back.
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "devtools/CTerrainEditor.h"
#include "tables/CItemRefineEffectSet.h"
#include "world/CCharacter.h"

#include "support/SavedValue.h"

#include <memory>
#include <string>
#include <vector>

class ConsoleApp : public CGameApp {
public:
    using CGameApp::HandleKeyDown;
};

class ConsoleTest : public WorldSampleTest {
protected:
    static constexpr int kDeckhand = 1;
    static constexpr int kSword = 1;
    // Refine ids of the fixture's records.
    static constexpr int kSparkleRefine = 1;    // effect base 13 at dummy 3: level 2 gives the sample effect 132
    static constexpr int kMissingRefine = 2;    // effect base 150 at dummy 1: no effect file for any level
    static constexpr int kGlowOnlyRefine = 3;   // a glow and no effects

    void SetUp() override;
    void TearDown() override;

    // The line's reply as a text.
    static std::string Command(const std::string& line);
    // Whether the line ran a command of the table that replies with the
    // console's reply text (outside editor mode every other line replies
    // with an empty text).
    static bool Matches(const std::string& line);
    static std::vector<std::string> NoticeLines();
    CSceneItem* Sword() const { return m_pHero->GetSlotItem(CCharacter::kRightHand); }
    int ValidChaCount() const;
    // Ctrl+F1 flips the application's statistics flag.
    void PressCtrlF1();

    ConsoleApp m_app;
    testsupport::SavedValue<CGameApp*> m_savedApp{g_pGameApp, &m_app};
    testsupport::SavedValue<GameConfig> m_config{g_Config};
    testsupport::SavedValue<int> m_brush{g_TerrainEditor.m_nBrushValue};
    std::unique_ptr<TestGameClock> m_pClock;
    std::unique_ptr<CItemRefineEffectSet> m_pRefineEffects;
    CCharacter* m_pHero = nullptr;
};
