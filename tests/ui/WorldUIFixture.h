#pragma once
// The sample program headless on the world's forms, in a small test scene
// whose main character is the player's human, with the bag laid out as a
// whole bag update lays it out, the sample tables read as texts, and a test
// gate for the client to connect to.
#include "support/GameUIFixture.h"

#include "base/GameConfig.h"
#include "tools/gate/Gate.h"

#include "support/GateLink.h"
#include "support/SavedValue.h"

#include <cstdint>

class CCharacter;

namespace GUI {
class CGoodsGrid;
class CItemCommand;
} // namespace GUI

class WorldUIFixture : public GameUIFixture {
protected:
    static constexpr uint32_t kHeroID = 7001;
    static constexpr int kWorldTemplete = 1;

    // Writes the scene's map under that name, starts the program and puts
    // the hero into the scene.
    void StartWorld(const char* map);
    void TearDown() override;
    // Connects the client to the gate and waits until it is connected.
    void ConnectGate();
    // A new item of the sample table in the grid's cell.
    static GUI::CItemCommand* Put(GUI::CGoodsGrid* grid, int cell, int id, int count = 1);

    testsupport::SavedValue<bool> m_binary{g_bBinaryTable, false};
    CCharacter* m_hero = nullptr;
    gixgate::Gate m_gate{testsupport::WithGateAccount()};
};
