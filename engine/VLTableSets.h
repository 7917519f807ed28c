#pragma once
// The engine's two tables that the program loads at start: the terrain kinds
// ("scripts/table/TerrainInfo") and the resource list
// ("scripts/table/ResourceInfo"). Both are read from "<base>.txt" in the game
// tables' text form: TAB-separated columns (runs of TABs count as one), "//"
// starts a comment, column 0 is the ID (a whole number) and column 1 the
// name; a line with fewer columns is skipped. A row with a bad ID, too few
// columns or a NUL byte is logged on the "engine" channel and skipped; the
// other rows still load. These are the only readers of the two tables.
//
// TerrainInfo: ID, name, texture file, colour "r,g,b" (the colour terrain of
// this kind is drawn with), and an optional kind number (0 when missing) by
// which the game tells the ground apart (1: soft ground that keeps
// footprints).
// ResourceInfo: ID, file name, type number.
#include <cstdint>
#include <map>
#include <string>

namespace Vexlor {

struct VLTerrainInfo {
    int32_t nID = 0;
    std::string szName;
    std::string szTexture;
    uint32_t dwColor = 0xff000000;
    uint8_t btKind = 0;
    // The level of detail of the kind's texture; kept, as this engine
    // draws every terrain texture at its one size.
    int nTextureLod = 0;
};

struct VLResourceInfo {
    int32_t nID = 0;
    std::string szName;
    int32_t nType = 0;
};

// The colour of an "r,g,b" cell as 0xffRRGGBB: each part is clamped to
// 0..255 and a missing part reads as 0.
uint32_t ParseRgbCell(const std::string& text);

class VLTerrainSet {
public:
    static constexpr int kCapacity = 100;

    VLTerrainSet();
    ~VLTerrainSet();
    VLTerrainSet(const VLTerrainSet&) = delete;
    VLTerrainSet& operator=(const VLTerrainSet&) = delete;

    // The set made last, or null when none lives.
    static VLTerrainSet* I();

    // False, with a log line, when the file cannot be read.
    bool Load(const char* basePath);
    const VLTerrainInfo* GetInfo(int id) const;
    size_t GetCount() const { return m_records.size(); }
    // The IDs span from the lowest to the highest record (0 and 0 when the
    // set is empty); IDs in between may have no record.
    int GetIDStart() const;
    int GetIDCnt() const;
    // The texture detail of the kind's record; nothing for an ID without one.
    void SetTextureLOD(int id, int level);

private:
    std::map<int, VLTerrainInfo> m_records;
};

class VLResourceSet {
public:
    explicit VLResourceSet(int capacity);

    bool Load(const char* basePath);
    const VLResourceInfo* GetInfo(int id) const;
    const VLResourceInfo* Find(const std::string& name) const;
    // Every record in the order of its ID.
    template <typename Visit>
    void ForEach(Visit visit) const
    {
        for (const auto& [id, info] : m_records)
            visit(info);
    }
    int GetCapacity() const { return m_capacity; }
    size_t GetCount() const { return m_records.size(); }

private:
    int m_capacity;
    std::map<int, VLResourceInfo> m_records;
    std::map<std::string, int> m_byName;
};

} // namespace Vexlor
