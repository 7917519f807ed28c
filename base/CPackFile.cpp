/*
 * Writes and reads packs: a header holding a tree of folders and files, then the files' bytes.
 * Pack scans a folder, collecting the bytes in a temporary file, and then writes the header and
 * appends those bytes. Open and Attach check a header into m_root, after which ReadEntry serves
 * the bytes from memory or from the open file. LoadMiniMap also builds a grid of pointers into
 * m_root for LoadMiniMapTile, so the grid must not outlive the tree.
 */
#include "base/CPackFile.h"

#include "base/LG.h"
#include "platform/GbkText.h"
#include "platform/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fnmatch.h>
#include <unistd.h>

namespace {

// Both records begin with a length byte and end in two 32-bit words.
constexpr uint64_t kRecordFixedBytes = 9;
constexpr size_t kCopyChunk = 64 * 1024;

// The stream's size, read from its end; the position goes back to the start.
uint64_t FileSizeOf(FILE* file)
{
    // A stream that cannot seek counts as empty.
    if (::fseeko(file, 0, SEEK_END) != 0)
        return 0;
    const off_t size = ::ftello(file);
    std::rewind(file);
    return size > 0 ? static_cast<uint64_t>(size) : 0;
}

bool WriteU32(FILE* out, uint32_t value)
{
    // Low byte first on any machine: 0x01020304 is written as 04 03 02 01.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return std::fwrite(bytes, 1, 4, out) == 4;
}

bool WriteName(FILE* out, const std::string& name)
{
    // One byte holds the length; Scan reports longer names as an error, so Pack never gets here
    // with one.
    const uint8_t length = static_cast<uint8_t>(name.size());
    return std::fwrite(&length, 1, 1, out) == 1 && std::fwrite(name.data(), 1, name.size(), out) == name.size();
}

// Must count exactly what WriteHeader writes, since the file offsets are moved by this sum. A
// folder "a" holding one file "b.tx" takes 9 + 1 + 9 + 4 = 23 bytes.
uint64_t HeaderSize(const CPackDir& dir)
{
    uint64_t size = kRecordFixedBytes + dir.name.size();
    for (const CPackEntry& file : dir.files)
        size += kRecordFixedBytes + file.name.size();
    for (const CPackDir& sub : dir.dirs)
        size += HeaderSize(sub);
    return size;
}

// Writes a folder's own files before its subfolders, the order in which ReadDir reads them.
bool WriteHeader(FILE* out, CPackDir& dir, uint32_t headerSize)
{
    if (!WriteName(out, dir.name) || !WriteU32(out, dir.nFileCount) || !WriteU32(out, dir.nDirCount))
        return false;
    for (CPackEntry& file : dir.files) {
        // Scan counted from the start of the data; with a header of 23 bytes the first file moves
        // from 0 to 23. The tree itself is changed, so a scanned tree can be written only once.
        file.offset += headerSize;
        if (!WriteName(out, file.name) || !WriteU32(out, file.offset) || !WriteU32(out, file.size))
            return false;
    }
    for (CPackDir& sub : dir.dirs)
        if (!WriteHeader(out, sub, headerSize))
            return false;
    return true;
}

// The whole of one stream appended to another; false on a short read or write.
bool CopyStream(FILE* from, FILE* to)
{
    std::vector<char> chunk(kCopyChunk);
    size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), from)) > 0)
        if (std::fwrite(chunk.data(), 1, got, to) != got)
            return false;
    // fread returns 0 both at the end and on an error; only this tells them apart.
    return !std::ferror(from);
}

// Reads a decimal number and the character that must follow it, and leaves p behind that
// character: "12_" with the end '_' gives 12. On failure value keeps what it had, but p may have
// moved.
bool ReadDigits(const char*& p, char end, int& value)
{
    const char* start = p;
    int64_t number = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        number = number * 10 + (*p - '0');
        // Tested after each digit, so the 64-bit number cannot overflow however many digits
        // follow.
        if (number > INT32_MAX)
            return false;
    }
    if (p == start || *p != end)
        return false;
    ++p;
    value = static_cast<int>(number);
    return true;
}

} // namespace

// Walks a source folder, appending every packed file's bytes to the
// temporary file and recording where they went.
class CPackFile::PackWriter {
public:
    PackWriter(FILE* temp, std::string pattern, std::vector<std::string> skip)
        : m_temp(temp), m_pattern(std::move(pattern)), m_skip(std::move(skip))
    {
    }

    // False when nothing in the folder matches.
    bool Scan(CPackDir& node, const std::string& folder)
    {
        node.nFileCount = 0;
        node.nDirCount = 0;
        node.name = folder;
        _CheckName(folder);
        const std::vector<platform::DirEntry> entries = _MatchingEntries(folder);
        if (entries.empty())
            return false;
        for (const platform::DirEntry& entry : entries) {
            const std::string path = folder + "\\" + entry.name;
            if (entry.isDirectory) {
                // The reference to the new node stays good during the recursion, which adds only
                // to that node's own lists. The result is ignored, so a subfolder without matches
                // keeps a record with zero counts.
                node.dirs.emplace_back();
                (void)Scan(node.dirs.back(), path);
                ++node.nDirCount;
            } else {
                _CheckName(entry.name);
                // Braced values are evaluated from left to right, so the offset is taken before
                // _AppendFile moves m_dataSize on.
                node.files.push_back({entry.name, static_cast<uint32_t>(m_dataSize), _AppendFile(path)});
                ++node.nFileCount;
            }
        }
        return true;
    }

    // The reason the pack cannot be written, or empty.
    const std::string& Error() const { return m_error; }

private:
    std::vector<platform::DirEntry> _MatchingEntries(const std::string& folder) const
    {
        std::vector<platform::DirEntry> entries = platform::ListDirectory(folder);
        const std::string resolved = platform::ResolvePath(folder);
        // The pattern is applied to folder names too, so "*.bmp" leaves out a subfolder "ui". The
        // skip list keeps the pack and its temporary file out when they lie in the scanned folder.
        std::erase_if(entries, [&](const platform::DirEntry& e) {
            const std::string full = resolved + "/" + e.name;
            return ::fnmatch(m_pattern.c_str(), e.name.c_str(), FNM_CASEFOLD) != 0 ||
                   std::find(m_skip.begin(), m_skip.end(), full) != m_skip.end();
        });
        // Sorting makes the pack independent of the order the directory gives; names equal but for
        // case, such as "A.txt" and "a.txt", are settled by the exact comparison.
        std::sort(entries.begin(), entries.end(), [](const platform::DirEntry& a, const platform::DirEntry& b) {
            const int caseless = platform::CompareNoCase(a.name, b.name);
            return caseless != 0 ? caseless < 0 : a.name < b.name;
        });
        return entries;
    }

    void _CheckName(const std::string& name)
    {
        // Only the first error is kept. The scan runs on, and Pack looks at the error afterwards.
        if (name.size() > kMaxNameLength && m_error.empty())
            m_error = "name longer than 255 bytes: " + name;
    }

    // The file's size as packed: 0 when it cannot be read.
    uint32_t _AppendFile(const std::string& path)
    {
        FILE* in = platform::OpenFile(path, "rb");
        // An unreadable file does not stop the pack: its record stays, with size 0.
        if (!in)
            return 0;
        const platform::FilePtr closer(in);
        const uint64_t size = FileSizeOf(in);
        std::vector<char> bytes(size);
        if (std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size())
            return 0;
        // Offsets and sizes are stored in 32 bits. With 4294967000 bytes collected, a file of 1000
        // more would pass the largest value, 4294967295.
        if (m_dataSize + size > UINT32_MAX) {
            if (m_error.empty())
                m_error = "packed bytes pass 4 GiB at " + path;
            return 0;
        }
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_temp) != bytes.size()) {
            if (m_error.empty())
                m_error = "temporary file not written: " + std::string(std::strerror(errno));
            return 0;
        }
        m_dataSize += size;
        return static_cast<uint32_t>(size);
    }

    FILE* m_temp;
    std::string m_pattern;
    std::vector<std::string> m_skip;
    // The bytes collected so far, which is also the next file's offset within the data.
    uint64_t m_dataSize = 0;
    std::string m_error;
};

// Reads the header of a pack, checking every count, name, offset and size
// against the bytes the file holds.
class CPackFile::HeaderReader {
public:
    // Reads from the pack's bytes in memory when it holds them, else from the file.
    HeaderReader(FILE* file, uint64_t fileSize, const uint8_t* bytes)
        : m_file(file), m_fileSize(fileSize), m_bytes(bytes)
    {
    }

    bool ReadDir(CPackDir& dir, int depth)
    {
        // Bounds the recursion, whose depth is otherwise set by the pack's contents.
        if (depth > kMaxDepth)
            return _Fail("folders nest deeper than the limit");
        uint32_t files = 0;
        uint32_t dirs = 0;
        if (!_Name(dir.name) || !_U32(files) || !_U32(dirs))
            return false;
        // Each record takes at least 9 bytes, so 1000 records need 9000 bytes still unread. The
        // test comes before the resizes, so a false count cannot ask for a huge amount of memory.
        if ((uint64_t{files} + dirs) * kRecordFixedBytes > m_fileSize - m_pos)
            return _Fail("more records than the file can hold");
        dir.nFileCount = files;
        dir.nDirCount = dirs;
        dir.files.resize(files);
        dir.dirs.resize(dirs);
        for (CPackEntry& entry : dir.files) {
            if (!_Name(entry.name) || !_U32(entry.offset) || !_U32(entry.size))
                return false;
            // Added in 64 bits: in 32 bits, offset 4294967295 with size 2 would wrap to 1 and
            // pass.
            if (uint64_t{entry.offset} + entry.size > m_fileSize)
                return _Fail("file bytes beyond the end of the pack");
        }
        for (CPackDir& sub : dir.dirs)
            if (!ReadDir(sub, depth + 1))
                return false;
        return true;
    }

    uint64_t Position() const { return m_pos; }

private:
    bool _Bytes(void* out, size_t count)
    {
        // Keeps m_pos within the file size, so this subtraction and the one in ReadDir cannot
        // wrap.
        if (count > m_fileSize - m_pos)
            return _Fail("header cut short");
        if (m_bytes)
            std::memcpy(out, m_bytes + m_pos, count);
        else if (std::fread(out, 1, count, m_file) != count)
            return _Fail("header cut short");
        m_pos += count;
        return true;
    }

    bool _U32(uint32_t& value)
    {
        uint8_t b[4];
        if (!_Bytes(b, 4))
            return false;
        value = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
        return true;
    }

    bool _Name(std::string& name)
    {
        uint8_t length = 0;
        if (!_Bytes(&length, 1))
            return false;
        name.resize(length);
        return _Bytes(name.data(), length);
    }

    // Returns false in every case, so a caller can log and leave in one statement.
    bool _Fail(const char* what)
    {
        LG("pack", "pack header at offset %llu: %s; the pack is not used\n", static_cast<unsigned long long>(m_pos),
           what);
        return false;
    }

    FILE* m_file;
    uint64_t m_fileSize;
    const uint8_t* m_bytes;
    uint64_t m_pos = 0;
};

CPackFile::~CPackFile() = default;

bool CPackFile::Pack(const char* source, const char* output, const char* pattern)
{
    // Resolved, because the skip list is compared with resolved paths.
    const std::string outPath = platform::ResolvePath(output);
    std::string tempPath = outPath + ".XXXXXX";
    // mkstemp puts the real name into tempPath, which the skip list and the removal both need.
    const int fd = ::mkstemp(tempPath.data());
    if (fd < 0) {
        LG("pack", "pack %s: temporary file beside it not created: %s\n", output, std::strerror(errno));
        return false;
    }
    // The stream owns the descriptor only if fdopen succeeds; otherwise it is closed by hand
    // below.
    platform::FilePtr temp(::fdopen(fd, "w+b"));
    if (!temp) {
        ::close(fd);
        platform::RemoveFile(tempPath);
        LG("pack", "pack %s: temporary file not opened\n", output);
        return false;
    }
    m_strPattern = pattern;
    m_root = CPackDir{};
    PackWriter writer(temp.get(), m_strPattern, {outPath, tempPath});
    const bool matched = writer.Scan(m_root, source);
    bool ok = writer.Error().empty();
    if (!ok)
        LG("pack", "pack %s: %s; nothing written\n", output, writer.Error().c_str());
    const uint64_t headerSize = HeaderSize(m_root);
    if (ok && matched && headerSize > UINT32_MAX) {
        LG("pack", "pack %s: header too large; nothing written\n", output);
        ok = false;
    }
    // When nothing matches and no error arose, no pack is written and the result is still true.
    if (ok && matched) {
        platform::FilePtr out(platform::OpenFile(outPath, "wb"));
        // The seek takes the temporary file back to its start; C also requires one between writing
        // to a stream and reading from it.
        ok = out && WriteHeader(out.get(), m_root, static_cast<uint32_t>(headerSize)) &&
             std::fseek(temp.get(), 0, SEEK_SET) == 0 && CopyStream(temp.get(), out.get());
        // Closing flushes the last bytes and can itself fail, so its result counts. It stands on
        // the left so that it runs even after an earlier failure, and release() prevents a second
        // close.
        ok = (out && std::fclose(out.release()) == 0) && ok;
        if (!ok) {
            LG("pack", "pack %s: not written: %s; removed\n", output, std::strerror(errno));
            platform::RemoveFile(outPath);
        }
    }
    // Reached with or without success, so no temporary file is left by a failed pack.
    temp.reset();
    platform::RemoveFile(tempPath);
    return ok;
}

bool CPackFile::Open(const char* path)
{
    Close();
    FILE* file = platform::OpenFile(path, "rb");
    if (!file) {
        LG("pack", "pack %s not opened\n", path);
        return false;
    }
    return Attach(file);
}

// Takes over the stream, which is closed on failure as well as by Close.
bool CPackFile::Attach(FILE* stream)
{
    Close();
    m_file.reset(stream);
    if (!m_file)
        return false;
    const uint64_t size = FileSizeOf(m_file.get());
    // A pack up to this size is held whole in memory. The file stays open all the same, since
    // ReadEntry takes m_file as the sign of an open pack.
    if (size <= kMaxInMemory) {
        m_bytes = std::make_unique_for_overwrite<uint8_t[]>(size);
        m_nBytes = size;
        if (std::fread(m_bytes.get(), 1, m_nBytes, m_file.get()) != m_nBytes) {
            LG("pack", "pack of %llu bytes not read\n", static_cast<unsigned long long>(size));
            Close();
            return false;
        }
    }
    // Without bytes in memory the reader uses the stream, which FileSizeOf left at its start.
    HeaderReader reader(m_file.get(), size, m_bytes.get());
    if (!reader.ReadDir(m_root, 0)) {
        Close();
        return false;
    }
    return true;
}

// Ends the life of all pointers from GetGridEntry and of spans into the bytes held in memory.
void CPackFile::Close()
{
    m_file.reset();
    m_bytes.reset();
    m_nBytes = 0;
    m_root = CPackDir{};
    m_grid.clear();
    m_nGridWidth = 0;
    m_nGridHeight = 0;
}

bool CPackFile::LoadMiniMap(const char* map)
{
    const std::string name = map ? map : "";
    if (!Open(("texture\\minimap\\" + name + "\\" + name + ".pk").c_str()))
        return false;
    BuildTileGrid();
    return true;
}

// Takes two passes, because the index of a tile depends on the grid's width, which is known only
// after all names are read. Only files directly in the root folder are considered.
void CPackFile::BuildTileGrid()
{
    struct Tile {
        int x, y;
        const CPackEntry* entry;
    };
    std::vector<Tile> tiles;
    int width = 0;
    int height = 0;
    for (const CPackEntry& entry : m_root.files) {
        int x = 0;
        int y = 0;
        if (!ParseTileName(entry.name.c_str(), x, y)) {
            LG("pack", "pack tile [%s]: no tile numbers in the name; left out\n", entry.name.c_str());
            continue;
        }
        if (x >= kMaxGridSide || y >= kMaxGridSide) {
            LG("pack", "pack tile [%s]: beyond the %d x %d grid; left out\n", entry.name.c_str(), kMaxGridSide,
               kMaxGridSide);
            continue;
        }
        width = std::max(width, x);
        height = std::max(height, y);
        tiles.push_back({x, y, &entry});
    }
    // width and height are the highest numbers seen, so tiles (0, 0) and (3, 1) make a grid of 4
    // by 2. Without usable tiles it is 1 by 1 and holds null.
    m_nGridWidth = width + 1;
    m_nGridHeight = height + 1;
    m_grid.assign(static_cast<size_t>(m_nGridWidth) * m_nGridHeight, nullptr);
    // Stored row by row: (3, 1) in a grid 4 wide goes to 1 * 4 + 3 = 7. Of two tiles with the same
    // numbers, the later one stays.
    for (const Tile& t : tiles)
        m_grid[static_cast<size_t>(t.y) * m_nGridWidth + t.x] = t.entry;
}

bool CPackFile::ParseTileName(const char* name, int& x, int& y)
{
    if (!name || std::strlen(name) < 4)
        return false;
    // The first three characters may be anything: "abc12_7.bmp" gives x = 12 and y = 7. Signs are
    // not digits, so neither number can be negative.
    const char* p = name + 3;
    return ReadDigits(p, '_', x) && ReadDigits(p, '.', y);
}

// Null means either a place outside the grid or one for which the pack has no tile.
const CPackEntry* CPackFile::GetGridEntry(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nGridWidth || y >= m_nGridHeight)
        return nullptr;
    return m_grid[static_cast<size_t>(y) * m_nGridWidth + x];
}

void CPackFile::LoadMiniMapTile(Vexlor::lwTexPtr* texture, int x, int y)
{
    // Emptied first, so a missing or unreadable tile does not leave the previous picture in place.
    texture->reset();
    const CPackEntry* entry = GetGridEntry(x, y);
    if (!entry)
        return;
    const std::optional<std::span<const uint8_t>> bytes = ReadEntry(*entry);
    if (!bytes)
        return;
    // These pointers are borrowed from the pack or its buffer and from the entry, so m_TexInfo
    // must not be relied on after a later read or Close.
    m_TexInfo.data = bytes->data();
    m_TexInfo.size = static_cast<uint32_t>(bytes->size());
    m_TexInfo.name = entry->name.c_str();
    Vexlor::lwLoadTex(texture, nullptr, &m_TexInfo);
}

// The caller gets a view, not a copy. Bytes from m_tileBuffer last only until the next entry is
// read from the file, so they must be used or copied before that.
std::optional<std::span<const uint8_t>> CPackFile::ReadEntry(const CPackEntry& entry)
{
    if (!m_file) {
        LG("pack", "pack entry [%s] not read: no pack is open\n", entry.name.c_str());
        return std::nullopt;
    }
    if (m_bytes && uint64_t{entry.offset} + entry.size <= m_nBytes)
        return std::span<const uint8_t>(m_bytes.get() + entry.offset, entry.size);
    // One buffer serves all file reads and is refilled only when the size changes, since the read
    // overwrites it anyway.
    if (m_tileBuffer.size() != entry.size)
        m_tileBuffer.assign(entry.size, 0);
    // Seeks for each entry, as entries may be asked for in any order.
    if (::fseeko(m_file.get(), static_cast<off_t>(entry.offset), SEEK_SET) != 0 ||
        std::fread(m_tileBuffer.data(), 1, entry.size, m_file.get()) != entry.size) {
        LG("pack", "pack entry [%s]: %u bytes at offset %u not read\n", entry.name.c_str(), entry.size, entry.offset);
        return std::nullopt;
    }
    return std::span<const uint8_t>(m_tileBuffer);
}
