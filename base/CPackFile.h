#pragma once
// A pack (".pk") holds a folder tree of files in one file: a header listing
// every folder and file with the offset and size of the file's bytes, then all
// the bytes back to back. The minimap keeps a map's tiles, named sm_<x>_<y>.bmp,
// in one pack per map and reads them one at a time.
//
// On disk every number is an unsigned 32-bit little-endian word and every name
// is a length byte followed by that many bytes:
//   folder record: name, file count F, folder count D, F file records,
//                  D folder records (the header is the root folder record)
//   file record:   name, absolute offset of its bytes, size
// A folder's name is the path the writer walked (the source folder for the
// root, parent + "\" + name below it); a file's name has no folder.
//
// Folder listings are sorted without letter case and the pattern matches
// without letter case, so the same folder always gives the same bytes.
#include "engine/lwTexture.h"
#include "platform/Path.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct CPackEntry {
    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;
};

struct CPackDir {
    std::string name;
    uint32_t nDirCount = 0;
    uint32_t nFileCount = 0;
    std::vector<CPackDir> dirs;
    std::vector<CPackEntry> files;
};

class CPackFile {
public:
    static constexpr size_t kMaxNameLength = 255;
    // The tile grid never grows past this many columns or rows; a tile named
    // beyond it is left out with a log line.
    static constexpr int kMaxGridSide = 1024;
    // Folder records nest at most this deep in a pack that is read.
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxInMemory = 8 * 1024 * 1024;

    CPackFile() = default;
    ~CPackFile();
    CPackFile(const CPackFile&) = delete;
    CPackFile& operator=(const CPackFile&) = delete;

    // Packs every entry of the source folder that matches the pattern (a
    // folder only when its own name matches too) into the output file. True
    // when the pack was written, or when nothing matched (no output then).
    // False, with a log line and no output left behind, when the output or
    // its temporary file beside it cannot be written or a name is longer than
    // kMaxNameLength bytes. A file that cannot be read is packed empty.
    [[nodiscard]] bool Pack(const char* source, const char* output, const char* pattern);

    // Opens a pack and reads its header; the file stays open for ReadEntry.
    // False, with a log line, when the file is missing or its header does not
    // fit the file (a count, name, offset or size beyond its end).
    [[nodiscard]] bool Open(const char* path);
    // The same for a stream opened already ("rb"); the pack owns it from now on.
    [[nodiscard]] bool Attach(FILE* stream);
    void Close();

    // Opens "texture\minimap\<map>\<map>.pk" and arranges the root folder's
    // tiles in the grid.
    [[nodiscard]] bool LoadMiniMap(const char* map);
    // Arranges the root folder's files in the grid by the numbers in their
    // names; names that give no tile numbers are left out. An empty root
    // gives a 1 x 1 grid with no tile.
    void BuildTileGrid();

    // "sm_12_7.bmp" gives x 12 and y 7: the decimal number from the fourth
    // character to the next "_", then the one up to the next ".". False when
    // either is missing, not all digits or too large.
    [[nodiscard]] static bool ParseTileName(const char* name, int& x, int& y);

    int GetGridWidth() const { return m_nGridWidth; }
    int GetGridHeight() const { return m_nGridHeight; }
    // The tile at column x, row y; null outside the grid and where none exists.
    const CPackEntry* GetGridEntry(int x, int y) const;

    // Whether the grid holds a tile at column x, row y (both 0 or more).
    bool HasMiniMapTile(int x, int y) const { return GetGridEntry(x, y) != nullptr; }
    // The tile's picture as a texture, through the texture description;
    // empty outside the grid, where no tile exists, or when the tile cannot
    // be read or is not a picture.
    void LoadMiniMapTile(Vexlor::lwTexPtr* texture, int x, int y);

    // An entry's bytes in the open pack: a view of the pack in memory, or of
    // the tile buffer for a pack read per tile (kept for the next tile,
    // replaced only when the size differs). Valid until the next read or
    // Close. None, with a log line, when no pack is open or the read comes up
    // short.
    [[nodiscard]] std::optional<std::span<const uint8_t>> ReadEntry(const CPackEntry& entry);

    const CPackDir& GetRoot() const { return m_root; }
    const std::string& GetPattern() const { return m_strPattern; }
    FILE* GetFile() const { return m_file.get(); }

private:
    class HeaderReader;
    class PackWriter;

    std::string m_strPattern;
    platform::FilePtr m_file;
    // A pack up to kMaxInMemory bytes is read whole when it is opened, so its
    // header and every tile come from one read; a larger one is read per tile.
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_nBytes = 0;
    CPackDir m_root;
    // How tiles are handed to the engine: an A4R4G4B4 texture from memory.
    Vexlor::lwTexInfo m_TexInfo;
    std::vector<uint8_t> m_tileBuffer;
    std::vector<const CPackEntry*> m_grid;
    int m_nGridWidth = 0;
    int m_nGridHeight = 0;
};
