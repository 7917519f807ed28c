// The two table forms: the tab-separated text a designer edits and the binary
// memory image a normal run reads.
#include "tables/CRawDataSet.h"

#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/Utils.h"
#include "platform/GbkText.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include <unistd.h>

// ImageField and _TakeImage copy file bytes straight into integer fields without swapping them. A
// record size of 112 lies in the file as the bytes 112, 0, 0, 0, which only a little-endian
// machine reads back as 112.
static_assert(std::endian::native == std::endian::little, "binary tables are little-endian memory images");

namespace {

// The head is one integer, the record size in bytes, and the records follow it without gaps. Two
// records of 112 bytes therefore make a file of 4 + 224 = 228 bytes.
constexpr size_t kHeadSize = sizeof(uint32_t);
constexpr size_t kReadSliceBytes = 1024 * 1024;

int32_t ImageField(const char* image, size_t offset)
{
    // Copied out rather than read through a cast pointer, because the bytes sit in a plain char
    // buffer that holds no int32_t object.
    int32_t value;
    std::memcpy(&value, image + offset, sizeof(value));
    return value;
}

void ClearImageField(char* image, size_t offset) { std::memset(image + offset, 0, sizeof(int32_t)); }

// The ID cell holds a whole number and nothing else; blanks around it pass.
bool ReadRowID(const std::string& cell, int& nID) { return platform::ReadWholeNumber(platform::TrimBlanks(cell), nID); }

} // namespace

// Loads one form of the table, chosen by bBinary unless g_bBinaryTable forces the binary one. A
// text load also writes the .bin file, so true means that both the reading and the writing worked.
// After a false result the set may still hold the records taken before the failure.
bool CRawDataSet::LoadRawDataInfo(const char* pszBaseName, bool bBinary)
{
    if (g_bBinaryTable)
        bBinary = true;
    m_bBinary = bBinary;
    m_bFileMissing = false;
    const std::string base = pszBaseName ? pszBaseName : "";
    bool result;
    if (bBinary) {
        result = _LoadRawDataInfo_Bin((base + ".bin").c_str());
    } else {
        result = _LoadRawDataInfo_Txt((base + ".txt").c_str(), '\t');
        // Only a text table read without any error replaces the .bin file; a damaged one leaves
        // the earlier file as it was.
        if (result)
            result = _WriteRawDataInfo_Bin((base + ".bin").c_str());
    }
    try {
        // Runs after a failed load too, so an override has to cope with a set that is empty or
        // partly filled. An exception from it is logged and does not change the result.
        _AfterLoad();
    } catch (const std::exception& e) {
        LG("error", "%s: the step after loading failed (%s); the table stays as read\n", base.c_str(), e.what());
    } catch (...) {
        LG("error", "%s: the step after loading failed; the table stays as read\n", base.c_str());
    }
    return result;
}

bool CRawDataSet::_FailLoad(const char* format, ...)
{
    // A longer message is cut to 511 characters. Each call replaces the text of the one before, so
    // m_strLoadError tells of the last failure. The constant false lets callers report and return
    // in one statement.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    m_strLoadError = text;
    return false;
}

bool CRawDataSet::_LoadRawDataInfo_Txt(const char* pszPath, char chSeparator)
{
    platform::FilePtr file(platform::OpenFile(pszPath, "r"));
    if (!file) {
        LG("error", "msgLoad Raw Data Info Txt File [%s] Fail!\n", pszPath);
        // Lets a caller tell a file that could not be opened from one that was opened but is
        // damaged; both give false.
        m_bFileMissing = true;
        return _FailLoad("%s cannot be opened", pszPath);
    }
    platform::TextLine text;
    std::vector<std::string> columns;
    int nFixedCols = 0;
    bool result = true;
    for (int nLine = 1; platform::ReadTextLine(file.get(), platform::kMaxTableLineLength, text); ++nLine) {
        // Has to come before the split, which gets the line as a C string and would see only the
        // part in front of the NUL. Reading goes on so that later rows still load, but result
        // stays false.
        if (text.bHasZero) {
            LG("error", "%s line %d: a NUL byte inside the line; the row is skipped and the table reported damaged\n",
               pszPath, nLine);
            result = _FailLoad("%s line %d holds a NUL byte", pszPath, nLine);
            continue;
        }
        if (text.bCut)
            LG("error", "%s line %d: a line longer than %zu characters is cut there\n", pszPath, nLine,
               platform::kMaxTableLineLength);
        std::string& line = text.text;
        // Lines ending in CR LF would otherwise keep the CR as part of their last cell.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The marker counts anywhere in the line, even inside a cell, so no cell can contain two
        // slashes in a row.
        const size_t comment = line.find("//");
        if (comment != std::string::npos)
            line.resize(comment);
        // One part more than m_nMaxCol is asked for, so that _ParseTextRow can tell a row that is
        // too wide from one that just fits.
        SplitString(line.c_str(), columns, m_nMaxCol + 1, chSeparator, chSeparator);
        // Lines with fewer than two columns are passed over without an error. _ParseTextRow relies
        // on this when it uses columns[1].
        if (columns.size() <= 1)
            continue;
        if (!_ParseTextRow(columns, pszPath, nLine, nFixedCols))
            return false;
    }
    return result;
}

// One data row: checks its shape and ID, then hands it to the set's reader.
bool CRawDataSet::_ParseTextRow(std::vector<std::string>& columns, const char* pszPath, int nLine,
                                 int& nFixedCols)
{
    const int nCols = static_cast<int>(columns.size());
    if (nCols > m_nMaxCol) {
        LG("error", "msg resource file [%s], word size exceeded limit\n", pszPath);
        return _FailLoad("%s line %d has %d columns, at most %d are read", pszPath, nLine, nCols, m_nMaxCol);
    }
    // The first data row sets the width for the whole file, and 0 means that no row has come yet.
    // If that row has 9 columns, a later one with 8 ends the load.
    if (nFixedCols == 0)
        nFixedCols = nCols;
    if (nCols != nFixedCols) {
        LG("error", "msg parse resource file [%s] failed, ID [%s], please check format and version!\n", pszPath,
           columns[0].c_str());
        return _FailLoad("%s line %d (ID [%s]) has %d columns, the rows before it %d", pszPath, nLine,
                         columns[0].c_str(), nCols, nFixedCols);
    }
    int nID = 0;
    if (!ReadRowID(columns[0], nID)) {
        LG("error", "%s line %d: the ID [%s] is not a whole number; the table stops there\n", pszPath, nLine,
           columns[0].c_str());
        return _FailLoad("%s line %d: the ID [%s] is not a whole number", pszPath, nLine, columns[0].c_str());
    }
    // Must pass before the record is fetched, as the ID picks the slot. A set starting at 100 with
    // 50 IDs takes 100 to 149.
    if (!IsValidID(nID)) {
        LG("error", "msgindex [%d] exceeded fixed limit, please check resource file [%s]\n", nID, pszPath);
        return _FailLoad("%s line %d: the ID %d is outside %d..%d", pszPath, nLine, nID, m_nIDStart,
                         m_nIDStart + m_nIDCnt - 1);
    }
    // The ID of the row read last, which need not be the highest, since rows may come in any
    // order.
    m_nLastID = nID;
    CRawDataInfo* pInfo = _GetRawDataInfo(nID);
    pInfo->bExist = 1;
    RemoveTabs(columns[1]);
    if (!CopyFixedText(pInfo->szDataName, columns[1]))
        LG("table", "%s ID [%d]: the name holds %zu bytes, a record keeps %d; name cut\n", pszPath, nID,
           columns[1].size(), CRawDataInfo::kNameSize - 1);
    // Comes after the copy, so the name is entered as the record keeps it, possibly cut.
    _EnterName(pInfo);

    m_Columns.Assign(columns, pszPath);
    bool ok = _ReadRawDataInfo(pInfo, m_Columns);
    // Runs before the checks below, so a set's override also sees records whose row is then
    // refused.
    _AfterReadRawDataInfo(pInfo);
    // A reader may ask for columns the row lacks; m_Columns notes this and the row is refused
    // here. Columns count from 0, so a reader that takes column 12 needs a row of 13. This is
    // checked before ok so that the message names the missing column.
    if (m_Columns.Overrun()) {
        LG("error", "%s ID [%d]: the reader takes column %d, the row has %d; row refused\n", pszPath, nID,
           m_Columns.OverrunColumn(), nCols);
        LG("error", "msg parse resource file [%s] failed, ID [%s], please check format and version!\n", pszPath,
           m_Columns.Text(0).c_str());
        return _FailLoad("%s line %d (ID %d) has %d columns, the table needs %d", pszPath, nLine, nID, nCols,
                         m_Columns.OverrunColumn() + 1);
    }
    if (!ok) {
        LG("error", "msg parse resource file [%s] failed, ID [%s], please check format and version!\n", pszPath,
           m_Columns.Text(0).c_str());
        return _FailLoad("%s line %d (ID %d): a cell holds a value this table does not take", pszPath, nLine, nID);
    }
    return true;
}

// Checks the head against the record size, then reads the records in slices and hands each image
// to _TakeImage. Records taken before a short read or a cut end stay in the set although the
// result is false.
bool CRawDataSet::_LoadRawDataInfo_Bin(const char* pszPath)
{
    platform::FilePtr file(platform::OpenFile(pszPath, "rb"));
    if (!file) {
        LG("error", "Load Raw Data Info Bin File [%s] Failed!\n", pszPath);
        m_bFileMissing = true;
        return _FailLoad("%s cannot be opened", pszPath);
    }
    const int fileSize = GetOpenFileSize(file.get());
    uint32_t head = 0;
    // The cast keeps the comparison signed, so a negative size would also count as too short.
    if (fileSize < static_cast<int>(kHeadSize) || std::fread(&head, kHeadSize, 1, file.get()) != 1) {
        LG("error", "Load Raw Data Info Bin File [%s]: %d bytes hold no record size; table not loaded\n", pszPath,
           fileSize);
        return _FailLoad("%s is cut short (%d bytes)", pszPath, fileSize);
    }
    // Any change to the size of a record type makes its older .bin files end the program here. The
    // file is closed first because std::exit does not destroy local objects.
    if (head != m_nRecordSize) {
        file.reset();
        _ExitOnVersionMismatch(pszPath);
    }

    // With records of 112 bytes, a file of 390 bytes has a body of 386: three whole records and 50
    // bytes left over, which are reported and not read.
    const size_t body = static_cast<size_t>(fileSize) - kHeadSize;
    const size_t count = body / m_nRecordSize;
    // A binary form holds whole records only: a part of one means the file
    // was cut, and the records after the cut are missing.
    bool whole = true;
    if (body % m_nRecordSize != 0) {
        LG("table", "%s: the last %zu bytes are no whole record of %zu bytes and are ignored\n", pszPath,
           body % m_nRecordSize, m_nRecordSize);
        whole = _FailLoad("%s is cut short after record %zu", pszPath, count);
    }

    // Reading in slices that stay in the cache costs less than one buffer of
    // the whole file, which is written once by the read and again by the copy.
    const size_t slice = std::max<size_t>(kReadSliceBytes / m_nRecordSize, 1);
    // Left uncleared: only the images a read filled are taken from it.
    const auto buffer = std::make_unique_for_overwrite<char[]>(std::min(slice, count) * m_nRecordSize);
    m_PendingNames.reserve(m_PendingNames.size() + count);
    size_t done = 0;
    while (done < count) {
        // The last slice is usually shorter. Records of 268 bytes give slices of 3912, so 5000 of
        // them are read as 3912 and then 1088.
        const size_t wanted = std::min(slice, count - done);
        const size_t got = std::fread(buffer.get(), m_nRecordSize, wanted, file.get());
        for (size_t i = 0; i < got; ++i)
            _TakeImage(buffer.get() + i * m_nRecordSize);
        done += got;
        if (got < wanted) {
            LG("error", "%s: read %zu of %zu records; the rest is not loaded\n", pszPath, done, count);
            return _FailLoad("%s could be read only up to record %zu", pszPath, done);
        }
    }
    return whole;
}

// Copies one record image over the slot of its ID; an image that does not
// exist or names an ID outside the set is passed over.
void CRawDataSet::_TakeImage(const char* image)
{
    const int nID = ImageField(image, offsetof(CRawDataInfo, nID));
    if (!ImageField(image, offsetof(CRawDataInfo, bExist)) || !IsValidID(nID))
        return;
    CRawDataInfo* pInfo = _GetRawDataInfo(nID);
    // Replaces the whole record, nID and bExist included, so what belongs to this run has to be
    // set again below. The index comes from the ID: 105 in a set starting at 100 gets 5.
    std::memcpy(static_cast<void*>(pInfo), image, m_nRecordSize);
    pInfo->nIndex = nID - m_nIDStart;
    pInfo->dwLastUseTick = 0;
    pInfo->dwLoadedDataSlot = 0;
    pInfo->nLoadCnt = 0;
    pInfo->szDataName[CRawDataInfo::kNameSize - 1] = '\0';
    // The text ends and the set's own limits are restored before _AfterReadRawDataInfo and the log
    // use the fields.
    _RepairImage(pInfo);
    // Unlike the text loader, which enters each name at once, this one only queues the ID.
    m_PendingNames.push_back(nID);
    _AfterReadRawDataInfo(pInfo);
    LG("debug", "Load Bin RawData [%s] = %d\n", pInfo->szDataName, nID);
}

// Must not return: the caller has already closed the file and would go on reading from it.
void CRawDataSet::_ExitOnVersionMismatch(const char* pszPath)
{
    LG("table", "msgread form file [%s], version not matched!\n", pszPath);
    platform::MessageBox("read from form file error, program exit!\n", "Error", platform::MB_OK);
    std::exit(kVersionMismatchExitCode);
}

bool CRawDataSet::_WriteRawDataInfo_Bin(const char* pszPath)
{
    std::vector<char> image(kHeadSize);
    const uint32_t head = static_cast<uint32_t>(m_nRecordSize);
    std::memcpy(image.data(), &head, kHeadSize);
    // Records are written in order of ID, whatever the order of the text rows, and IDs without a
    // row take no space.
    for (int i = 0; i < m_nIDCnt; ++i) {
        const CRawDataInfo* pInfo = _GetRawDataInfo(m_nIDStart + i);
        if (!pInfo->bExist)
            continue;
        // Kept as an offset because resize may move the buffer; the pointer is taken only
        // afterwards.
        const size_t at = image.size();
        image.resize(at + m_nRecordSize);
        char* written = image.data() + at;
        std::memcpy(written, pInfo, m_nRecordSize);
        // What a record loaded at run time is no part of the table.
        ClearImageField(written, offsetof(CRawDataInfo, dwLastUseTick));
        ClearImageField(written, offsetof(CRawDataInfo, dwLoadedDataSlot));
        ClearImageField(written, offsetof(CRawDataInfo, nLoadCnt));
    }
    // Written beside it and renamed over it when whole, so a reader (another
    // copy of the program starting) never finds a half-written table.
    const std::string path = platform::ResolvePath(pszPath);
    // The process ID keeps two running copies from writing to the same partial file. It lies in
    // the same directory, so the rename stays within one file system.
    const std::string partial = path + ".part" + std::to_string(::getpid());
    platform::FilePtr file(std::fopen(partial.c_str(), "wb"));
    if (!file) {
        LG("table", "Write Raw Data Info Bin File [%s] failed: it cannot be created\n", pszPath);
        return _FailLoad("%s cannot be created beside the old one", pszPath);
    }
    // fwrite may leave data in the stream's buffer, so the flush is what brings out an error such
    // as a full disk. Closing through file.reset() reports nothing.
    const bool whole = std::fwrite(image.data(), 1, image.size(), file.get()) == image.size() &&
                       std::fflush(file.get()) == 0;
    file.reset();
    if (!whole || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        LG("error", "Write Raw Data Info Bin File [%s] failed while writing; the old file is kept\n", pszPath);
        return _FailLoad("%s could not be written whole", pszPath);
    }
    return true;
}
