#pragma once
// The scene-object file of a map, "map/<name>.obj": which static objects and
// placed effects stand on the map, section by section. A 44-byte header, an
// index of X x Y entries (block offset, records in use) and, in the order
// the sections were first written, one fixed block of block-size 20-byte
// records per section. Little-endian on disk; positions in a block are
// relative to the section's origin. Version 500 files held absolute
// positions and are converted on opening.
//
// Outside editor mode every stream that would write is opened read-only, so
// only the editors store objects; a version-500 file is then converted in
// memory and left as it is. Conversion and compaction write a temporary
// file beside the object file and put it in place only when complete,
// so a failure never loses a map's objects.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// One object of a section.
struct SceneObjInfo {
    // Bits 0-13 the type id (object type or effect id), bits 14-15 the kind.
    int16_t sTypeID = 0;
    int16_t sReserved = 0;
    int32_t nX = 0;  // centimetres
    int32_t nY = 0;
    int16_t sHeightOff = 0;  // centimetres
    int16_t sYawAngle = 0;   // degrees
    int32_t nReserved = 0;

    static constexpr int kSceneObj = 0;
    static constexpr int kEffect = 1;

    int GetKind() const { return sTypeID >> 14; }
    int GetTypeID() const { return sTypeID & 0x3FFF; }
};
static_assert(sizeof(SceneObjInfo) == 20);

struct SceneObjFileHeader {
    char szTitle[16];
    int32_t nVersion;
    int32_t nFileSize;
    int32_t nSectionCntX;
    int32_t nSectionCntY;
    int32_t nSectionWidth;   // metres
    int32_t nSectionHeight;  // metres
    int32_t nSectionObjNum;  // records per block
};
static_assert(sizeof(SceneObjFileHeader) == 44);

struct SceneObjSectionEntry {
    int32_t nOffset;  // 0: no block
    int32_t nCount;   // 0 or less: empty
};
static_assert(sizeof(SceneObjSectionEntry) == 8);

class CSceneObjFile {
public:
    static constexpr const char* kTitle = "QD Object File!";
    static constexpr int32_t kVersion = 600;
    static constexpr int32_t kOldVersion = 500;
    // What a caller's section array holds.
    static constexpr int kMaxSectionObjs = 25;

    // ConvertFrom500 results.
    static constexpr int kConverted = 2;
    static constexpr int kNotOld = 1;
    // Compact result.
    static constexpr int kCompacted = 1;
    // Failures of both: no backup name or no writable file, the move failed,
    // a file cannot be opened, not a version-600 file, out of memory.
    static constexpr int kNoBackupName = -1;
    static constexpr int kRenameFailed = -2;
    static constexpr int kCannotOpen = -3;
    static constexpr int kNotObjFile = -4;
    static constexpr int kNoMemory = -5;

    CSceneObjFile() = default;
    ~CSceneObjFile() { Close(); }
    CSceneObjFile(const CSceneObjFile&) = delete;
    CSceneObjFile& operator=(const CSceneObjFile&) = delete;

    // Opens the file, creating an empty one (512 x 512 sections of 8 m, 25
    // records each) when it cannot be read; false, with a box unless silent,
    // when it cannot be used.
    bool Open(const char* file, bool silent);
    void Close();
    bool IsOpen() const { return m_bOpen; }
    const SceneObjFileHeader& GetHeader() const { return m_Header; }

    // Writes an empty file (editor mode); outside editor mode true only
    // when the file exists.
    static bool CreateFile(const char* file, int sectionCntX, int sectionCntY, int sectionWidth, int sectionHeight,
                           int sectionObjNum);

    // The section's records with absolute positions; out must hold
    // kMaxSectionObjs records. False when closed or for an index outside.
    bool ReadSection(int section, SceneObjInfo* out, int* count);
    // The records the index lists for the section, which may be more than
    // ReadSection gives; 0 when closed or for an index outside.
    int GetListedCount(int section) const;
    // Stores count records (at most the block size) in the section's block,
    // appending a block for a section that has none; 0 empties the section.
    // False, with the index unchanged, when a write fails.
    bool WriteSection(int section, const SceneObjInfo* records, int count);

    // Converts a version-500 file in place, keeping the old one under a
    // ".bak" name when asked.
    static int ConvertFrom500(const char* file, bool keepBackup);
    // Rewrites the file with the blocks of non-empty sections only, in
    // section order.
    static int Compact(const char* file, bool keepBackup);

private:
    using FilePtr = std::unique_ptr<FILE, int (*)(FILE*)>;

    bool _Fail(bool silent, const char* file, int textId);
    bool _ReadIndex(bool silent, const char* file, long length);
    bool _OpenConverted(const char* file, bool silent);

    bool m_bOpen = false;
    FilePtr m_pUpdate{nullptr, &std::fclose};
    FilePtr m_pAppend{nullptr, &std::fclose};
    // An old file converted in memory outside editor mode.
    std::vector<char> m_Converted;
    SceneObjFileHeader m_Header{};
    std::vector<SceneObjSectionEntry> m_Index;
};

extern CSceneObjFile g_ObjFile;

// The "-objtrim" tool: after a yes/no box, compacts every "*.obj" of the
// folder and reports each result in "<folder>/TrimRecord.txt". False when the
// record file cannot be written; refused outside editor mode.
bool TrimObjFiles(const char* folder, bool keepBackup);
