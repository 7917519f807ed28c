/*
 * Picks the height a decal lies at: fallback, sea or terrain.
 */
#include "engine/CVLShadeMap.h"

#include "engine/VLMap.h"

#include <cmath>

namespace Vexlor {

float CVLShadeMap::GetHeight(const VLMap* map, float x, float y, float fallback) const
{
    if (!map)
        return fallback;
    if (m_upSea) {
        // Floor puts x = -0.5 in tile -1; a plain cast gives 0.
        const VLTile* tile = map->GetTile(int(std::floor(x)), int(std::floor(y)));
        if (!tile || !tile->IsLand())
            return 0.0f;
    }
    return map->GetHeight(x, y);
}

} // namespace Vexlor
