/*
 * Holds the ground data of a map tile and settles which texture shows at each corner. Layer masks
 * are cut to the four corner bits on the way in, and a slot with mask 0 counts as unused. Slots
 * run from bottom to top, which is why GetCornerTexture searches from the last one down and falls
 * back to the base texture. The setters ignore an index out of range.
 */
#include "engine/VLTile.h"

#include <algorithm>
#include <iterator>

namespace Vexlor {

const int VLTile::Offset[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

VLTile::VLTile(const VLTileData& data)
    : dwColor(data.colour), fHeight(data.height), m_regions(data.regions), m_texture(data.texture),
      m_island(data.island), m_blocks(data.blocks & kFullMask), m_isDefault(data.isDefault)
{
    std::copy(std::begin(data.layers), std::end(data.layers), m_layers);
    for (VLTexLayer& layer : m_layers)
        layer.mask &= kFullMask;
    std::copy(std::begin(data.objHeight), std::end(data.objHeight), m_objHeight);
    _DropEmptyLayers();
}

// The temporary colour is not part of the data, so a tile rebuilt from it starts without one.
VLTileData VLTile::GetData() const
{
    VLTileData data;
    data.height = fHeight;
    data.regions = m_regions;
    data.texture = m_texture;
    data.island = m_island;
    data.blocks = m_blocks;
    data.isDefault = m_isDefault;
    data.colour = dwColor;
    std::copy(std::begin(m_layers), std::end(m_layers), data.layers);
    std::copy(std::begin(m_objHeight), std::end(m_objHeight), data.objHeight);
    return data;
}

void VLTile::setRegion(int index, int on)
{
    if (index < 1 || index > kRegions)
        return;
    // Region 1 is bit 0 and region 16 is bit 15; region 3, for example, gives 0x4.
    const uint16_t bit = uint16_t(1u << (index - 1));
    m_regions = on ? uint16_t(m_regions | bit) : uint16_t(m_regions & ~bit);
}

void VLTile::setBlock(int cell, int flag)
{
    if (cell < 0 || cell > 3)
        return;
    const uint8_t bit = uint8_t(1u << cell);
    m_blocks = flag ? uint8_t(m_blocks | bit) : uint8_t(m_blocks & ~bit);
}

void VLTile::setObjHeight(int cell, float height)
{
    if (cell >= 0 && cell < 4)
        m_objHeight[cell] = height;
}

void VLTile::AddTexLayer(uint8_t texture, uint8_t mask)
{
    mask &= kFullMask;
    if (mask == 0)
        return;
    // Nothing under a full cover can show, so it becomes the base texture and frees the layer
    // slots.
    if (mask == kFullMask) {
        m_texture = texture;
        std::fill(std::begin(m_layers), std::end(m_layers), VLTexLayer{});
        return;
    }
    // The corners change hands: the layers below lose them.
    VLTexLayer* own = nullptr;
    // Adding mask 6 turns another layer's mask 3 into 1. A layer that already has this texture is
    // left alone here and grows below.
    for (VLTexLayer& layer : m_layers) {
        if (layer.mask != 0 && layer.texture == texture)
            own = &layer;
        else
            layer.mask &= uint8_t(~mask);
    }
    // The layer can keep its place in the order, since no other layer claims the new corners any
    // more. Masks 5 and 10 join to 15, and the second call then turns the layer into the base
    // texture.
    if (own) {
        own->mask |= mask;
        if (own->mask == kFullMask)
            AddTexLayer(texture, kFullMask);
        return;
    }
    // The loop above may have emptied a layer between two used ones; once they close up, a free
    // slot lies above every used one.
    _DropEmptyLayers();
    if (m_layers[VLTileData::kLayers - 1].mask != 0)
        std::move(m_layers + 1, m_layers + VLTileData::kLayers, m_layers);
    for (VLTexLayer& layer : m_layers) {
        if (layer.mask == 0) {
            layer = VLTexLayer{texture, mask};
            break;
        }
    }
}

uint8_t VLTile::GetCornerTexture(int bit) const
{
    for (int i = VLTileData::kLayers - 1; i >= 0; --i)
        if (m_layers[i].mask >> bit & 1)
            return m_layers[i].texture;
    return m_texture;
}

// Layers keep their order and close up; unused slots are left at the end.
void VLTile::_DropEmptyLayers()
{
    // remove_if only moves the kept layers forward; the slots behind them hold leftovers until the
    // fill resets them.
    VLTexLayer* end = std::remove_if(std::begin(m_layers), std::end(m_layers),
                                     [](const VLTexLayer& layer) { return layer.mask == 0; });
    std::fill(end, std::end(m_layers), VLTexLayer{});
}

} // namespace Vexlor
