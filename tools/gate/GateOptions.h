#pragma once
// The gate's side of the attribute window: the gate keeps the player's five
// base attributes and free points and answers a point request (8) with the
// raised attributes and the points left (509). The game-options request
// (34, the lock option) is only recorded, as every request is.
#include "tools/gate/GateMessage.h"
#include "tools/gate/GateWire.h"

#include <cstdint>

namespace gixgate {

class Gate;

// The player's attributes as the gate keeps them, from these start values.
struct GateAttrPoints {
    static constexpr int kFirst = kAttrFirstBase;
    static constexpr int kCount = 5;
    int32_t base[kCount] = {5, 5, 5, 5, 5};  // attributes 25 to 29
    int32_t freePoints = 3;                  // attribute 6
};

// The five attributes and the free points, as one update of kind 1; a test
// sends it with the start values to give the player its points.
GateMessage AttrPointsMessage(uint32_t worldId, const GateAttrPoints& points);

// The answer to 8 for the character playing (Gate::Player).
void InstallOptionsHandlers(Gate& gate);

} // namespace gixgate
