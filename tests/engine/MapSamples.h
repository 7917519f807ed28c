#pragma once
// Small maps built in the tests.
#include "engine/VLMapFile.h"

#include <functional>

namespace enginetest {

// A map of width x height tiles whose tile (x, y) is made by fill.
Vexlor::VLMapData MakeMap(uint32_t width, uint32_t height,
                          const std::function<Vexlor::VLTileData(int x, int y)>& fill);

// A land tile of terrain kind 1 on island 1, and a sea tile of kind 0 on the
// open sea, at these heights.
Vexlor::VLTileData Land(float height);
Vexlor::VLTileData Sea(float height);

} // namespace enginetest
