#pragma once
// The sample world of gamedata/: the maps "harbor", "reef" and "testsea"
// that the map table names, made by rule so that the files can be made
// again byte for byte (scripts/make-sample-maps.sh).
//
// harbor (256 x 256): an island round (196, 180) with a flat town up to
//   25 m from its centre, a hill rising to 6.4 m at (210, 170), a blocked
//   rock at tiles 214..215 x 185..186, a sand beach down to the water and a
//   belt of shallow sea; the start point (220, 180) lies in the town.
// reef (128 x 128): a sand islet at (100, 100) (the start point) inside a
//   lagoon, a ring of shallow reef with five blocked rocks, open sea round it.
// testsea (64 x 64): open sea only.
// Scene objects: palms, a rock, two lamps and a glow round the harbour town,
// and a mist effect on its square; the ground under the boxes of the palms
// and the rock is blocked.
#include "engine/VLMapFile.h"

#include <string>
#include <vector>

namespace gixtools {

struct SampleMap {
    const char* name;
    Vexlor::VLMapData data;
};

// Terrain kinds of gamedata's TerrainInfo table.
enum SampleTerrain : uint8_t { kSea = 0, kSand = 1, kGrass = 2, kRock = 3, kShallow = 5 };

std::vector<SampleMap> MakeSampleMaps();

// Writes "<folder>/<name>.map" and its scene-object file "<name>.obj" for
// each sample map (the folder must exist); false, with a line on standard
// error, when a file cannot be written.
bool WriteSampleMaps(const std::string& folder);

} // namespace gixtools
