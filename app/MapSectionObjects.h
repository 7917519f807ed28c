#pragma once
// The map-section callback the scene installs on its terrain: when the
// engine loads a map section, the section's records of the scene-object
// file become scene objects and effects of the current scene; when it
// unloads one, the nodes standing in it end (and, on an editable map, are
// stored back in the file first).
#include <cstdint>

namespace Vexlor {
class VLMap;
}

// Action 0 the section was loaded, 1 it is being unloaded. 0 when the
// callback is switched off or an unloaded section cannot be stored, else 1.
int OnMapSectionObjects(int action, int sectionX, int sectionY, uint32_t value, Vexlor::VLMap* map);
