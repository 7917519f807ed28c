#pragma once
// The sample harbour as the current world scene, for the map events, death
// actions and other action states: the main character (a deckhand) at
// (1000, 1000), a wolf at (1600, 1000) and the harbour keeper (an NPC) at
// (1300, 1000), all with world ids; the sample event table and effects; an
// application for the system and mid-screen lines; the test's own request
// sender. The pacer runs at 30 frames a second and the tick is the test's.
#include "support/RequestRecorder.h"
#include "support/SceneSamples.h"
#include "support/WorldSamples.h"

#include "app/CGameApp.h"
#include "support/SavedValue.h"
#include "tables/CEventRecordSet.h"
#include "ui/CBoatMgr.h"

#include <memory>
#include <string>
#include <vector>

class CWorldScene;

class ActionSampleTest : public WorldSampleTest {
protected:
    static constexpr int kDeckhand = 1;
    static constexpr int kWolf = 103;
    static constexpr int kKeeper = 201;

    void SetUp() override;
    void TearDown() override;

    static void Tick(uint32_t ms) { CGameApp::SetCurTick(CGameApp::GetCurTick() + ms); }
    // Frames of the whole scene, the tick advancing 33 ms before each.
    void Frames(int count);
    // A character of the type, valid, at the point, with the world id.
    CCharacter* AddCha(int type, int x, int y, uint32_t worldId);
    // The system lines shown since the test began.
    static std::vector<std::string> SysInfo();
    int BeginCount() const { return m_Requests.Get().nBeginCount; }
    int LastKind() const { return m_Requests.Get().nKind; }

    TestGameClock m_Clock;
    CGameApp m_App;
    CGameApp* m_pSavedApp = nullptr;
    // The boat manager stays in the walkers' list; its state is emptied.
    struct BoatsEmptied {
        ~BoatsEmptied() { g_stBoatMgr.Reset(); }
    } m_BoatsEmptied;
    std::unique_ptr<CEventRecordSet> m_pEvents;
    RequestRecorder m_Requests;
    CWorldScene* m_pScene = nullptr;
    CCharacter* m_pHero = nullptr;
    CCharacter* m_pWolf = nullptr;
    CCharacter* m_pKeeper = nullptr;
};
