#pragma once
// CRawDataSet: one game table in memory.
//
// A set owns a flat array of records addressed by ID (start ID .. start ID +
// ID count - 1), a map from record name to record, and reads its table from
// the tab-separated text form ("<base>.txt") or the binary form ("<base>.bin",
// the records' memory image). The shared readers live here; a derived set
// only says how one text row fills one record.
//
// How a table class is written (see tests/tables/TestRecordSet.h for a
// complete one):
//
//   struct CMusicInfo : CRawDataInfo {        // fixed-width fields only
//       int32_t nType;
//   };
//   static_assert(sizeof(CMusicInfo) == 112);          // the file format
//   TABLE_RECORD_OFFSET(CMusicInfo, nType, 108);
//
//   class CMusicSet : public CRecordSetOf<CMusicSet, CMusicInfo> {
//   public:
//       CMusicSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}
//   protected:
//       bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
//   };
//
// CRecordSetOf (tables/CRecordSetOf.h) supplies the record array, the record
// size, the singleton `I()` and the typed lookup `Find(id)`. The reader reads
// cells by their column number in the table (cols.Int(2), cols.CopyText(3,
// rec->szText), cols.IntList(4, rec->nList, 8)); it never indexes past the
// row. Default values belong in the record's constructor. Text fields that a
// binary image could leave unterminated, and counts that index the record's
// own arrays, are made safe in an optional `void RepairImage()` member of the
// record, which the binary reader calls on every loaded image.
//
// A new set joins the game's load order with one line in the table list of
// tables/GameTables.cpp.
#include "tables/CRawColumns.h"
#include "tables/CRawDataInfo.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CRawDataSet {
public:
    static constexpr int kMinMaxColumns = 80;
    static constexpr uint32_t kReleaseInterval = 60000;
    static constexpr int kLoadedLimit = 50;
    // The process ends with this code when a binary table was written by a
    // build with another record layout.
    static constexpr int kVersionMismatchExitCode = 3;

    virtual ~CRawDataSet();
    CRawDataSet(const CRawDataSet&) = delete;
    CRawDataSet& operator=(const CRawDataSet&) = delete;

    // Reads "<base>.bin" when bBinary is set or the process reads tables in
    // binary form; otherwise reads "<base>.txt" and, when that succeeds,
    // writes "<base>.bin" from it.
    bool LoadRawDataInfo(const char* pszBaseName, bool bBinary);

    bool IsValidID(int nID) const { return nID >= m_nIDStart && nID - m_nIDStart < m_nIDCnt; }
    // The record of a valid ID whose row exists, else null.
    CRawDataInfo* GetRawDataInfo(int nID);
    CRawDataInfo* GetRawDataInfoByName(std::string_view name);
    // The ID of the last text row read; the ID count after a binary load.
    int GetLastID() const { return m_nLastID; }
    // The ID of the record of that name; a new name takes the next free
    // record. -1 when the set is full.
    int GetDynamicID(const char* pszName);
    // Releases every record's loaded data (bAll), or, when more than
    // kLoadedLimit records hold data, the data unused for kReleaseInterval ms.
    void ReleaseLoadedData(bool bAll);
    // The loaded data of an existing record, created on request when it is
    // missing; every attempt counts in the record's load count, and a failed
    // one is logged. No set defers loading, so bAsync (a request that may be
    // served later) is loaded at once like any other.
    void* GetRawData(int nID, bool bAsync);

    int GetIDStart() const { return m_nIDStart; }
    int GetIDCnt() const { return m_nIDCnt; }
    int GetLoadedCnt() const { return m_nLoadedCnt; }
    bool IsBinary() const { return m_bBinary; }
    int GetMaxColumns() const { return m_nMaxCol; }
    // Why the last failed load of this set failed, in words for the user: the
    // file, the line or record and what is wrong there. Empty until a load fails.
    const std::string& GetLoadError() const { return m_strLoadError; }
    // Whether the last failed load found no file to open at all, as opposed
    // to a file that is there but damaged.
    bool IsFileMissing() const { return m_bFileMissing; }

protected:
    // A max column count below kMinMaxColumns is raised to it.
    CRawDataSet(int nIDStart, int nIDCnt, int nMaxCol = kMinMaxColumns);

    // Creates the record array and numbers the records; derived constructors
    // call it once the set's own operations exist.
    void _InitRawDataArray();
    // The slot of an ID without any check: only after IsValidID.
    CRawDataInfo* _GetRawDataInfo(int nID);

    bool _LoadRawDataInfo_Txt(const char* pszPath, char chSeparator);
    bool _LoadRawDataInfo_Bin(const char* pszPath);
    // False when the file could not be written whole; the old file then stays.
    bool _WriteRawDataInfo_Bin(const char* pszPath);

    virtual CRawDataInfo* _CreateRawDataArray(int nCount) = 0;
    virtual void _DeleteRawDataArray() = 0;
    virtual int _GetRawDataSize() const = 0;
    virtual void* _CreateNewRawData(CRawDataInfo* pInfo) = 0;
    // Fills one record from one text row; false refuses the row.
    virtual bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) = 0;
    // Runs after every record read, from either form.
    virtual void _AfterReadRawDataInfo(CRawDataInfo* /*pInfo*/) {}
    virtual void _DeleteRawDataInfo(CRawDataInfo* pInfo) = 0;
    virtual bool _IsOverLimit() const { return m_nLoadedCnt > kLoadedLimit; }
    // Runs when GetDynamicID gives a name a new record.
    virtual void _AfterDynamicID(CRawDataInfo* /*pInfo*/) {}
    virtual void _AfterLoad() {}
    // Makes a record image taken from a binary file safe to use.
    virtual void _RepairImage(CRawDataInfo* /*pInfo*/) {}

    // The data a record loaded on demand, or null.
    void* _GetLoadedData(const CRawDataInfo* pInfo) const;

private:
    void _EnterName(CRawDataInfo* pInfo);
    void _SyncNameMap();
    bool _ParseTextRow(std::vector<std::string>& columns, const char* pszPath, int nLine, int& nFixedCols);
    // Keeps the reason of a failed load for GetLoadError; returns false.
    bool _FailLoad(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void _TakeImage(const char* image);
    void _ReleaseRecordData(CRawDataInfo* pInfo);
    [[noreturn]] void _ExitOnVersionMismatch(const char* pszPath);

    int m_nIDStart;
    int m_nIDCnt;
    int m_nDynamicIndex = 0;
    int m_nLoadedCnt = 0;
    bool m_bBinary = false;
    CRawDataInfo* m_pRawDataArray = nullptr;
    size_t m_nRecordSize = 0;
    // Keys are the stored (possibly cut) names, so a binary reload builds the same map.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, CRawDataInfo*, NameHash, std::equal_to<>> m_NameMap;
    // IDs of the records a binary load filled, in load order, whose names are
    // not in the map yet. A normal start loads every table in binary form and
    // looks few of them up by name, so the map is completed on the first
    // lookup by name rather than record by record during the load.
    std::vector<int> m_PendingNames;
    int m_nLastID;
    int m_nMaxCol;
    // The loaded data of each record by index; the image's slot stays 0.
    std::vector<void*> m_LoadedData;
    CRawColumns m_Columns;
    std::string m_strLoadError;
    bool m_bFileMissing = false;
};

// The dynamic ID of a texture file name in the engine's texture set, or 0
// while no texture set is installed.
int GetTextureID(const char* pszName);
// LoadGameTables installs the texture set's ID lookup here (VLTexSet).
using TextureIdProvider = int (*)(const char* pszName);
void SetTextureIdProvider(TextureIdProvider provider);
