/*
 * Stores a map's scene objects by section in one file: a header, an index with an offset and count
 * per section, then record blocks of one fixed size. Open checks header and index and must succeed
 * before ReadSection or WriteSection does anything; both share the update stream and the cached
 * index, and new blocks go through a second, appending stream. Positions are section-relative on
 * disk and absolute for callers. An old-version file passes through Repack first, on disk in
 * editor mode, in memory otherwise. ConvertFrom500, Compact and TrimObjFiles work on paths instead
 * and swap in a rewritten copy.
 */
#include "world/CSceneObjFile.h"

#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <ctime>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

CSceneObjFile g_ObjFile;

// Headers, index entries and records are copied between memory and file as raw structs with no
// byte swapping, so their layout in memory is the file format.
static_assert(std::endian::native == std::endian::little, "the file is little-endian, as the host must be");

namespace {

constexpr int kTextCaption = 25;
constexpr int kTextUpdateStream = 339;
constexpr int kTextBadVersion = 340;
constexpr int kTextCannotCreate = 355;
constexpr int kTextCannotCreateEnd = 356;
constexpr int kTextBadSize = 357;
constexpr int kTextConvertedUnreadable = 358;
constexpr int kTextAppendStream = 359;
constexpr int kTextConverting = 360;
constexpr int kTextConvertCaption = 361;
constexpr int kTextConvertedTo = 362;
constexpr int kTextConvertedCaption = 363;
constexpr int kTextNoTypeId = 364;
constexpr int kTextSizeMismatch = 365;
constexpr int kTextTrimBackup = 366;
constexpr int kTextTrimNoBackup = 367;
constexpr int kTextTrimRecord = 368;
// Indexed by the negated result code of Compact, entry 0 being success; the order must follow
// those codes.
constexpr int kTextTrimResults[] = {369, 370, 371, 372, 373, 374};
constexpr int kTextTrimOther = 375;

// A map made by Open when the file is missing: 512 x 512 sections of 8 m, which is 4096 m along a
// side.
constexpr int kDefaultSections = 512;
constexpr int kDefaultSectionSize = 8;
constexpr int kHeaderSize = static_cast<int>(sizeof(SceneObjFileHeader));
constexpr int kEntrySize = static_cast<int>(sizeof(SceneObjSectionEntry));
constexpr int kRecordSize = static_cast<int>(sizeof(SceneObjInfo));
constexpr size_t kMaxNameLength = 256;

bool IsEditor() { return g_Config.m_bEditor != 0; }

// Outside editor mode a request to write becomes a plain read, so opening can neither create,
// truncate nor change a file, and a later fwrite on that stream fails.
const char* WriteMode(const char* editorMode) { return IsEditor() ? editorMode : "rb"; }

// Leaves the stream at its end, so a caller that goes on to read must seek first. Returns -1 on
// failure.
long FileLength(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(file);
}

// An empty file succeeds with an empty vector, so callers check the size before they copy a header
// out of it.
bool ReadWhole(const std::string& path, std::vector<char>& out)
{
    FILE* file = platform::OpenFile(path, "rb");
    if (!file)
        return false;
    const long length = FileLength(file);
    bool ok = length >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(length));
        ok = std::fread(out.data(), 1, out.size(), file) == out.size();
    }
    std::fclose(file);
    return ok;
}

bool WriteWhole(const std::string& path, const std::vector<char>& bytes)
{
    FILE* file = platform::OpenFile(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose flushes what is still buffered and can fail where fwrite did not, so its result
    // counts too. It stands first in the expression so that the file is closed even after a short
    // write.
    return std::fclose(file) == 0 && written;
}

// The header's sizes are usable: positive counts and sizes whose index and
// positions stay within 32 bits.
bool IsHeaderSound(const SceneObjFileHeader& header)
{
    // The limits are tested by dividing the maximum, or in 64 bits, so the test itself cannot
    // overflow. With 512 columns a section may be at most 21474836 / 512 = 41943 m wide; the shift
    // of the last column, in hundredths of a metre, then still fits a 32-bit position.
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (header.nSectionCntX <= 0 || header.nSectionCntY <= 0 || header.nSectionWidth <= 0 ||
        header.nSectionHeight <= 0 || header.nSectionObjNum <= 0)
        return false;
    const int64_t sections = int64_t(header.nSectionCntX) * header.nSectionCntY;
    return sections <= (kMax - kHeaderSize) / kEntrySize && int64_t(header.nSectionObjNum) * kRecordSize <= kMax &&
           header.nSectionWidth <= kMax / 100 / header.nSectionCntX &&
           header.nSectionHeight <= kMax / 100 / header.nSectionCntY;
}

// The first byte after the index and the lowest offset a block can have. An offset of 0 can
// therefore stand for a section without a block.
int64_t IndexEnd(const SceneObjFileHeader& header)
{
    return kHeaderSize + int64_t(header.nSectionCntX) * header.nSectionCntY * kEntrySize;
}

// A block takes the room of nSectionObjNum records however few are used, which is what lets
// WriteSection overwrite a section in place when its count changes.
int64_t BlockBytes(const SceneObjFileHeader& header) { return int64_t(header.nSectionObjNum) * kRecordSize; }

// Moves a record between absolute and section-relative positions.
void Shift(SceneObjInfo& record, const SceneObjFileHeader& header, int section, int sign)
{
    // Sections are numbered row by row. With 512 columns of 8 m, section 513 is column 1, row 1,
    // so sign 1 adds 800 to both coordinates and sign -1 takes 800 away.
    const int column = section % header.nSectionCntX, row = section / header.nSectionCntX;
    record.nX = static_cast<int32_t>(record.nX + int64_t(sign) * column * header.nSectionWidth * 100);
    record.nY = static_cast<int32_t>(record.nY + int64_t(sign) * row * header.nSectionHeight * 100);
}

// The file rewritten with the blocks of its non-empty sections in section
// order; an old file's positions become section-relative. False for a file
// whose header or index cannot be read; a block outside the file ends the
// sections read.
bool Repack(const std::vector<char>& in, bool fromOld, std::vector<char>& out)
{
    // The input is checked before anything is sized from it: first room for the header, then sound
    // counts, then an index that lies wholly inside the bytes.
    if (in.size() < sizeof(SceneObjFileHeader))
        return false;
    SceneObjFileHeader header;
    std::memcpy(&header, in.data(), sizeof(header));
    if (!IsHeaderSound(header) || IndexEnd(header) > int64_t(in.size()))
        return false;
    const size_t sections = size_t(header.nSectionCntX) * size_t(header.nSectionCntY);
    std::vector<SceneObjSectionEntry> index(sections);
    std::memcpy(index.data(), in.data() + kHeaderSize, sections * sizeof(SceneObjSectionEntry));
    const int64_t block = BlockBytes(header);
    // Reserves header and index as zeros; they are filled in at the end, when the new offsets and
    // the total size are known.
    out.assign(size_t(IndexEnd(header)), '\0');
    bool ended = false;
    for (size_t n = 0; n < sections; ++n) {
        SceneObjSectionEntry& entry = index[n];
        const int64_t at = entry.nOffset;
        // A block must lie wholly between the index and the end of the input. An empty section is
        // just cleared, whatever its offset says, while a listed block that does not fit also sets
        // ended, which clears the sections after it.
        if (ended || entry.nCount <= 0 || at < IndexEnd(header) || at + block > int64_t(in.size())) {
            if (!ended && entry.nCount > 0)
                LG("error", "scene-object file: section %zu's block at %d lies outside the file; sections from here on "
                            "are left empty\n", n, entry.nOffset);
            ended = ended || entry.nCount > 0;
            entry = SceneObjSectionEntry{0, 0};
            continue;
        }
        // Offsets and the file size are stored in 32 bits, so an output that would outgrow them is
        // refused as a whole.
        if (int64_t(out.size()) + block > std::numeric_limits<int32_t>::max())
            return false;
        const size_t start = out.size();
        // Copies the full block, unused records included. Blocks that no index entry refers to are
        // not copied, and this is how the file shrinks. The insert may move the buffer, so the
        // records below are addressed by start and not by a kept pointer.
        out.insert(out.end(), in.begin() + at, in.begin() + at + block);
        if (fromOld) {
            // The index may list more records than a block holds; without the limit the shift
            // would run past this block.
            const int count = std::min(entry.nCount, header.nSectionObjNum);
            for (int i = 0; i < count; ++i) {
                SceneObjInfo record;
                std::memcpy(&record, &out[start + size_t(i) * kRecordSize], sizeof(record));
                Shift(record, header, int(n), -1);
                std::memcpy(&out[start + size_t(i) * kRecordSize], &record, sizeof(record));
            }
        }
        entry.nOffset = static_cast<int32_t>(start);
    }
    header.nVersion = CSceneObjFile::kVersion;
    // Open rejects a file whose length differs from this field, so it is taken from the finished
    // output.
    header.nFileSize = static_cast<int32_t>(out.size());
    std::memcpy(out.data(), &header, sizeof(header));
    std::memcpy(out.data() + kHeaderSize, index.data(), sections * sizeof(SceneObjSectionEntry));
    return true;
}

// The file name with ".bak" appended until no file has it; empty when the
// name grows too long.
std::string BackupName(const std::string& file)
{
    // For a.obj this tries a.obj.bak, then a.obj.bak.bak, and so on, so an earlier backup is not
    // overwritten.
    std::string name = file + ".bak";
    while (platform::PathExists(name)) {
        name += ".bak";
        if (name.size() >= kMaxNameLength)
            return std::string();
    }
    return name.size() < kMaxNameLength ? name : std::string();
}

// Puts the new bytes in the file's place, the old file under the backup
// name (dropped unless kept). The map file stays as it was on a failure.
int Replace(const std::string& file, const std::vector<char>& bytes, bool keepBackup, std::string* backupOut)
{
    // The order protects the map: the new bytes are written completely to a temporary file before
    // the old file is touched, and then two renames swap them. Callers take a negative result as
    // failure.
    const std::string backup = BackupName(file);
    if (backup.empty())
        return CSceneObjFile::kNoBackupName;
    const std::string temporary = file + ".tmp";
    if (!WriteWhole(temporary, bytes)) {
        LG("error", "scene-object file %s: %s cannot be written; the file stays as it was\n", file.c_str(),
           temporary.c_str());
        platform::RemoveFile(temporary);
        return CSceneObjFile::kNoBackupName;
    }
    // std::rename takes the resolved path, while the platform calls are given the path as it came.
    const std::string resolvedFile = platform::ResolvePath(file);
    if (std::rename(resolvedFile.c_str(), platform::ResolvePath(backup).c_str()) != 0) {
        platform::RemoveFile(temporary);
        return CSceneObjFile::kRenameFailed;
    }
    if (std::rename(platform::ResolvePath(temporary).c_str(), resolvedFile.c_str()) != 0) {
        // The old file has already been moved away at this point, so it is moved back under its
        // own name before the failure is reported.
        std::rename(platform::ResolvePath(backup).c_str(), resolvedFile.c_str());
        platform::RemoveFile(temporary);
        return CSceneObjFile::kRenameFailed;
    }
    // The backup is made even when it is not wanted, because it is what the step above restores
    // from; it goes once the new file is in place.
    if (!keepBackup)
        platform::RemoveFile(backup);
    if (backupOut)
        *backupOut = backup;
    return 0;
}

void ShowBox(const std::string& text, int captionId)
{
    platform::MessageBox(text.c_str(), Text(captionId), platform::MB_OK);
}

} // namespace

// Closes first, so a failed Open leaves no stream or index behind. The message is logged in either
// case; silent only suppresses the box. The false result lets callers return the call directly.
bool CSceneObjFile::_Fail(bool silent, const char* file, int textId)
{
    Close();
    const std::string text = std::string(file) + " " + Text(textId);
    LG("error", "%s\n", text.c_str());
    if (!silent)
        ShowBox(text, kTextCaption);
    return false;
}

void CSceneObjFile::Close()
{
    // The header keeps its last values, so the other methods must go by m_bOpen. The streams are
    // released before m_Converted is cleared because they may be reading from that buffer.
    m_bOpen = false;
    m_pUpdate.reset();
    m_pAppend.reset();
    m_Converted.clear();
    m_Index.clear();
}

bool CSceneObjFile::CreateFile(const char* file, int sectionCntX, int sectionCntY, int sectionWidth,
                               int sectionHeight, int sectionObjNum)
{
    if (!file)
        return false;
    SceneObjFileHeader header{};
    std::memcpy(header.szTitle, kTitle, std::strlen(kTitle) + 1);
    header.nVersion = kVersion;
    header.nSectionCntX = sectionCntX;
    header.nSectionCntY = sectionCntY;
    header.nSectionWidth = sectionWidth;
    header.nSectionHeight = sectionHeight;
    header.nSectionObjNum = sectionObjNum;
    if (!IsHeaderSound(header)) {
        LG("error", "scene-object file %s: %d x %d sections of %d x %d m, %d records, cannot be made\n", file,
           sectionCntX, sectionCntY, sectionWidth, sectionHeight, sectionObjNum);
        return false;
    }
    // A new file is header and index alone. The zeroed index means empty sections, and blocks are
    // appended when WriteSection first fills one.
    header.nFileSize = static_cast<int32_t>(IndexEnd(header));
    FILE* out = platform::OpenFile(file, WriteMode("wb"));
    if (!out)
        return false;
    // Here the open above was a plain read, so success means that the file already exists; nothing
    // is written.
    if (!IsEditor()) {
        std::fclose(out);
        return true;
    }
    std::vector<char> bytes(size_t(header.nFileSize), '\0');
    std::memcpy(bytes.data(), &header, sizeof(header));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

bool CSceneObjFile::Open(const char* file, bool silent)
{
    Close();
    if (!file)
        return false;
    // Makes the file writable for its owner, since the update and append streams opened below need
    // that in editor mode.
    if (IsEditor())
        ::chmod(platform::ResolvePath(file).c_str(), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    FILE* probe = platform::OpenFile(file, "rb");
    // Outside editor mode CreateFile cannot make the file, so a missing one ends here with the
    // message.
    if (!probe && !CreateFile(file, kDefaultSections, kDefaultSections, kDefaultSectionSize, kDefaultSectionSize,
                              kMaxSectionObjs)) {
        const std::string text = std::string(Text(kTextCannotCreate)) + " " + file + " " + Text(kTextCannotCreateEnd);
        LG("error", "%s\n", text.c_str());
        if (!silent)
            ShowBox(text, kTextCaption);
        return false;
    }
    if (probe)
        std::fclose(probe);
    // The checks run on a read-only stream; the writable ones replace it after header and index
    // have passed.
    m_pUpdate.reset(platform::OpenFile(file, "rb"));
    if (!m_pUpdate)
        return _Fail(silent, file, kTextConvertedUnreadable);
    const long length = FileLength(m_pUpdate.get());
    // The length must equal the header's nFileSize exactly: WriteSection uses that field as the
    // offset of the next appended block.
    if (length < kHeaderSize || std::fseek(m_pUpdate.get(), 0, SEEK_SET) != 0 ||
        std::fread(&m_Header, sizeof(m_Header), 1, m_pUpdate.get()) != 1 || m_Header.nFileSize != length)
        return _Fail(silent, file, kTextBadSize);
    // Tested before the header's sizes, which Repack checks itself for an old file.
    if (m_Header.nVersion == kOldVersion)
        return _OpenConverted(file, silent);
    if (m_Header.nVersion != kVersion || !IsHeaderSound(m_Header))
        return _Fail(silent, file, kTextBadVersion);
    if (!_ReadIndex(silent, file, length))
        return false;
    m_pUpdate.reset(platform::OpenFile(file, WriteMode("r+b")));
    if (!m_pUpdate)
        return _Fail(silent, file, kTextUpdateStream);
    m_pAppend.reset(platform::OpenFile(file, WriteMode("a+b")));
    if (!m_pAppend)
        return _Fail(silent, file, kTextAppendStream);
    m_bOpen = true;
    return true;
}

bool CSceneObjFile::_ReadIndex(bool silent, const char* file, long length)
{
    // Checked before the index is allocated, so that its size is bounded by the real length of the
    // file.
    if (IndexEnd(m_Header) > length)
        return _Fail(silent, file, kTextBadSize);
    const size_t sections = size_t(m_Header.nSectionCntX) * size_t(m_Header.nSectionCntY);
    m_Index.resize(sections);
    if (std::fseek(m_pUpdate.get(), kHeaderSize, SEEK_SET) != 0 ||
        std::fread(m_Index.data(), sizeof(SceneObjSectionEntry), sections, m_pUpdate.get()) != sections)
        return _Fail(silent, file, kTextBadSize);
    // Tests room for a whole block, not just for the listed records, because WriteSection rewrites
    // whole blocks. Entries with no records are not checked.
    for (const SceneObjSectionEntry& entry : m_Index)
        if (entry.nCount > 0 &&
            (entry.nOffset < IndexEnd(m_Header) || entry.nOffset + BlockBytes(m_Header) > int64_t(length)))
            return _Fail(silent, file, kTextBadSize);
    return true;
}

// Editor mode converts the file on disk and opens it again; otherwise the
// converted bytes are read from memory and the file stays as it is.
bool CSceneObjFile::_OpenConverted(const char* file, bool silent)
{
    // Closes the file before the conversion renames it.
    m_pUpdate.reset();
    if (IsEditor()) {
        if (ConvertFrom500(file, true) < kNotOld)
            return _Fail(true, file, kTextBadVersion);
        // The file on disk now carries the current version, so this second Open takes the normal
        // path and does not come back here.
        return Open(file, silent);
    }
    std::vector<char> old;
    if (!ReadWhole(file, old) || !Repack(old, true, m_Converted))
        return _Fail(silent, file, kTextConvertedUnreadable);
    std::memcpy(&m_Header, m_Converted.data(), sizeof(m_Header));
    // The stream reads m_Converted in place, so the vector must not be resized or cleared while a
    // stream is open on it. Both memory streams are read-only, so WriteSection fails on them.
    m_pUpdate.reset(fmemopen(m_Converted.data(), m_Converted.size(), "rb"));
    if (!m_pUpdate || !_ReadIndex(silent, file, long(m_Converted.size())))
        return _Fail(silent, file, kTextConvertedUnreadable);
    m_pAppend.reset(fmemopen(m_Converted.data(), m_Converted.size(), "rb"));
    m_bOpen = m_pAppend != nullptr;
    return m_bOpen;
}

bool CSceneObjFile::ReadSection(int section, SceneObjInfo* out, int* count)
{
    // The caller's array must have room for the smaller of nSectionObjNum and kMaxSectionObjs
    // records. A closed file or a section out of range leaves the count untouched; a later failure
    // leaves it at 0.
    if (!m_bOpen || !out || !count || section < 0 || size_t(section) >= m_Index.size())
        return false;
    const SceneObjSectionEntry& entry = m_Index[size_t(section)];
    *count = 0;
    // An empty section is a success with a count of 0.
    if (entry.nCount <= 0)
        return true;
    const int wanted = std::min({entry.nCount, m_Header.nSectionObjNum, kMaxSectionObjs});
    const int column = section % m_Header.nSectionCntX, row = section / m_Header.nSectionCntX;
    if (wanted < entry.nCount)
        LG("error", "scene-object file: section %d lists %d records; the first %d are read\n", section, entry.nCount,
           wanted);
    // Seeks on each call, because the stream is shared with WriteSection, and C requires a seek or
    // flush when an update stream turns from writing to reading.
    if (std::fseek(m_pUpdate.get(), entry.nOffset, SEEK_SET) != 0)
        return false;
    LG("readmap", "Seek Offset [%d %d] = %d\n", column, row, entry.nOffset);
    if (std::fread(out, sizeof(SceneObjInfo), size_t(wanted), m_pUpdate.get()) != size_t(wanted)) {
        LG("error", "scene-object file: section %d cannot be read at %d; the section shows nothing\n", section,
           entry.nOffset);
        return false;
    }
    // Turns the stored positions back into absolute ones: with 512 columns of 8 m, a stored nX of
    // 50 in section 513 becomes 850. A record without a type id is logged but still handed out.
    for (int i = 0; i < wanted; ++i) {
        Shift(out[i], m_Header, section, 1);
        if (out[i].GetTypeID() == 0)
            LG("error", "%s\n", Text(kTextNoTypeId));
    }
    *count = wanted;
    return true;
}

// The count as the index lists it, which may be higher than what ReadSection delivers after its
// limits. A closed file or a bad section gives 0.
int CSceneObjFile::GetListedCount(int section) const
{
    if (!m_bOpen || section < 0 || size_t(section) >= m_Index.size())
        return 0;
    return std::max(m_Index[size_t(section)].nCount, 0);
}

bool CSceneObjFile::WriteSection(int section, const SceneObjInfo* records, int count)
{
    if (!m_bOpen || section < 0 || size_t(section) >= m_Index.size() || (count > 0 && !records))
        return false;
    // A block cannot grow, since another one may follow it directly, so too many records are
    // refused instead of cut.
    if (count > m_Header.nSectionObjNum) {
        LG("error", "scene-object file: %d records for section %d, the block holds %d; nothing written\n", count,
           section, m_Header.nSectionObjNum);
        return false;
    }
    FILE* update = m_pUpdate.get();
    // The new entry and header are built as copies; the cached ones change after the disk writes
    // have succeeded, so a failure leaves the object's view as it was. A count of 0 writes offset
    // 0, and the old block stays in the file unreferenced until Compact drops it.
    SceneObjSectionEntry entry{0, count};
    SceneObjFileHeader header = m_Header;
    const int64_t entryAt = kHeaderSize + int64_t(section) * kEntrySize;
    if (count > 0) {
        // The block is filled up to its full size with default records, so that an appended one
        // takes exactly BlockBytes. Working on a copy also leaves the caller's absolute positions
        // alone.
        std::vector<SceneObjInfo> block(size_t(m_Header.nSectionObjNum));
        std::copy(records, records + count, block.begin());
        for (int i = 0; i < count; ++i)
            Shift(block[size_t(i)], m_Header, section, -1);
        const int32_t old = m_Index[size_t(section)].nOffset;
        // Offset 0 means that the section has no block yet. Otherwise its block is reused, and the
        // file keeps its size.
        const bool append = old == 0;
        if (append && int64_t(header.nFileSize) + BlockBytes(header) > std::numeric_limits<int32_t>::max())
            return false;
        // The append stream writes at the end of the file, and Open made sure that this end equals
        // nFileSize, so the offset is known before the write.
        entry.nOffset = append ? header.nFileSize : old;
        FILE* out = append ? m_pAppend.get() : update;
        bool ok = append || std::fseek(update, old, SEEK_SET) == 0;
        // Flushed at once because the two streams have separate buffers: the block has to be in
        // the file before the other stream writes a header that counts it.
        ok = ok && std::fwrite(block.data(), sizeof(SceneObjInfo), block.size(), out) == block.size() &&
             std::fflush(out) == 0;
        if (ok && append) {
            header.nFileSize = static_cast<int32_t>(header.nFileSize + BlockBytes(header));
            ok = std::fseek(update, 0, SEEK_SET) == 0 && std::fwrite(&header, sizeof(header), 1, update) == 1 &&
                 std::fflush(update) == 0;
        }
        if (!ok) {
            // A block appended without its header would make the file's
            // length disagree with the header; it is cut off again.
            if (append && IsEditor())
                (void)::ftruncate(::fileno(update), m_Header.nFileSize);
            LG("error", "scene-object file: section %d cannot be written; its objects stay as they were\n", section);
            return false;
        }
    }
    // The index entry goes last, so it does not point to a new block before that block and the
    // header's size are written.
    if (std::fseek(update, long(entryAt), SEEK_SET) != 0 || std::fwrite(&entry, sizeof(entry), 1, update) != 1 ||
        std::fflush(update) != 0) {
        LG("error", "scene-object file: the index of section %d cannot be written; its objects stay as they were\n",
           section);
        return false;
    }
    m_Header = header;
    m_Index[size_t(section)] = entry;
    // Compares the real length with the header, since a mismatch would make the next Open refuse
    // the file. The user is told, but the section has been written and the result stays true.
    if (FileLength(update) != m_Header.nFileSize)
        ShowBox(Text(kTextSizeMismatch), kTextCaption);
    return true;
}

int CSceneObjFile::ConvertFrom500(const char* file, bool keepBackup)
{
    std::vector<char> old;
    if (!file || !ReadWhole(file, old))
        return kCannotOpen;
    SceneObjFileHeader header{};
    // A file shorter than a header keeps the zeroed one; its version 0 is not the old version, so
    // the result is kNotOld.
    if (old.size() >= sizeof(header))
        std::memcpy(&header, old.data(), sizeof(header));
    if (header.nVersion != kOldVersion)
        return kNotOld;
    // Comes after the version test, so kNotOld is reported in either mode, while an old file is
    // left unchanged here outside editor mode.
    if (!IsEditor()) {
        LG("error", "scene-object file %s: version 500 is converted on disk only in editor mode\n", file);
        return kNoBackupName;
    }
    platform::MessageBox(FormatMessageText(Text(kTextConverting), file).c_str(), Text(kTextConvertCaption),
                         platform::MB_OK);
    std::vector<char> converted;
    if (!Repack(old, true, converted))
        return kCannotOpen;
    std::string backup;
    if (const int result = Replace(file, converted, keepBackup, &backup); result < 0)
        return result;
    platform::MessageBox(FormatMessageText(Text(kTextConvertedTo), file, backup).c_str(),
                         Text(kTextConvertedCaption), platform::MB_OK);
    return kConverted;
}

int CSceneObjFile::Compact(const char* file, bool keepBackup)
{
    std::vector<char> bytes;
    if (!file || !ReadWhole(file, bytes))
        return kCannotOpen;
    SceneObjFileHeader header{};
    if (bytes.size() >= sizeof(header))
        std::memcpy(&header, bytes.data(), sizeof(header));
    // The comparison includes the terminating zero, so a longer title that merely begins with
    // kTitle does not pass.
    if (std::memcmp(header.szTitle, kTitle, std::strlen(kTitle) + 1) != 0 || header.nVersion != kVersion)
        return kNotObjFile;
    if (!IsEditor()) {
        LG("error", "scene-object file %s: compacted only in editor mode\n", file);
        return kCannotOpen;
    }
    std::vector<char> packed;
    // Positions are already section-relative in this version, so Repack moves the blocks without
    // shifting records. A file with ten blocks of which seven are still listed comes out as
    // header, index and seven blocks.
    if (!Repack(bytes, false, packed))
        return kNotObjFile;
    const int result = Replace(file, packed, keepBackup, nullptr);
    return result < 0 ? result : kCompacted;
}

namespace {

const char* TrimResultText(int result)
{
    if (result == CSceneObjFile::kCompacted)
        return Text(kTextTrimResults[0]);
    // The range test keeps the index inside the table: -3 gives entry 3, text 372, and a code
    // outside -5 to -1 that is not kCompacted gets the general text.
    if (result <= -1 && result >= -5)
        return Text(kTextTrimResults[-result]);
    return Text(kTextTrimOther);
}

bool HasObjExtension(const std::string& name)
{
    // Case does not matter, and a bare ".obj" does not count. Names ending in .bak or .tmp fail
    // the test, so the backups made by Compact are not compacted in turn.
    return name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".obj") == 0;
}

} // namespace

bool TrimObjFiles(const char* folder, bool keepBackup)
{
    const std::string dir = folder ? folder : "";
    const std::string question = FormatMessageText(Text(keepBackup ? kTextTrimBackup : kTextTrimNoBackup), dir);
    // Declining is not an error, so it returns true with nothing changed.
    if (platform::MessageBox(question.c_str(), Text(kTextConvertCaption), platform::MB_YESNO) != platform::IDYES)
        return true;
    if (!IsEditor()) {
        LG("error", "objtrim: the scene-object files of [%s] are compacted only in editor mode; nothing changed\n",
           dir.c_str());
        return false;
    }
    // An empty folder stays empty, which makes the file names relative to the current directory;
    // the listing below then uses ".".
    const std::string path = dir.empty() || platform::EndsInSeparator(dir) ? dir : dir + "/";
    // The record is opened before any map file is touched, so without it nothing is compacted.
    FILE* record = platform::OpenFile(path + "TrimRecord.txt", "w");
    if (!record) {
        LG("error", "objtrim: %sTrimRecord.txt cannot be written; nothing changed\n", path.c_str());
        return false;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32] = {};
    std::strftime(date, sizeof(date), "%a %b %e %H:%M:%S %Y", &local);
    std::fprintf(record, "%s\n", FormatMessageText(Text(kTextTrimRecord), date).c_str());
    std::vector<platform::DirEntry> entries = platform::ListDirectory(path.empty() ? "." : path);
    // Sorted by name so that the record's order does not depend on how the directory is listed.
    std::sort(entries.begin(), entries.end(),
              [](const platform::DirEntry& a, const platform::DirEntry& b) {
                  return CompareText(a.name.c_str(), b.name.c_str()) < 0;
              });
    for (const platform::DirEntry& entry : entries) {
        if (entry.isDirectory || !HasObjExtension(entry.name))
            continue;
        const std::string file = path + entry.name;
        ::chmod(platform::ResolvePath(file).c_str(), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
        std::fprintf(record, "%s:\n", file.c_str());
        // A file that cannot be compacted gets its reason in the record and the loop goes on; the
        // function still returns true.
        std::fprintf(record, "%s\n", TrimResultText(CSceneObjFile::Compact(file.c_str(), keepBackup)));
    }
    std::fclose(record);
    return true;
}
