#pragma once
// The item appearance table (".\scripts\txt\item.lit"): the glow layers a
// forged item can show. Each info holds layers; a layer names an extra
// texture for the item's second texture stage, the stage's two values and
// how the texture moves.
//
// The file is binary, little-endian: a 24-byte header, the info count, then
// each info (index, name, second name, layer count) followed by its
// 144-byte layer records. The indexes in the file are replaced by each
// record's position.
#include <cstddef>
#include <cstdint>
#include <vector>

struct ItemLitLayer {
    static constexpr int kFileSize = 128;

    int32_t nIndex;
    // Empty keeps the present texture.
    char szFile[kFileSize];
    // 0..8: which texture-transform animation plays.
    int32_t nAnimType;
    int32_t nStageValue1;
    int32_t nStageValue2;
};
static_assert(sizeof(ItemLitLayer) == 144);

struct ItemLitInfo {
    static constexpr int kNameSize = 64;
    static constexpr int kName2Size = 128;

    int nIndex = 0;
    char szName[kNameSize] = {};
    char szName2[kName2Size] = {};
    std::vector<ItemLitLayer> Layers;

    // The layer of that index, or Layers.end().
    std::vector<ItemLitLayer>::const_iterator FindLayer(int index) const;
};

class ItemLitTable {
public:
    void Clear() { m_Infos.clear(); }
    // 0 and the info when found, -1 otherwise.
    int Find(int index, const ItemLitInfo** out) const;
    size_t GetCount() const { return m_Infos.size(); }
    void Add(ItemLitInfo info) { m_Infos.push_back(std::move(info)); }

private:
    std::vector<ItemLitInfo> m_Infos;
};

ItemLitTable& GetItemLitTable();

// Replaces the table with the file's. A missing or damaged file keeps what
// was read before the fault and gives false with a log line.
bool LoadItemLitTable(const char* file);
