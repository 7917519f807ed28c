/*
 * Implements what a table does regardless of its record type: lookup by ID and name, records
 * handed out by name, and data loaded on demand and released after disuse. The records lie in one
 * block created by the derived set, and the pointers to loaded data lie in a parallel vector
 * indexed by nIndex, so _InitRawDataArray must run before a record is fetched. Names from a binary
 * load wait in m_PendingNames until the name map is first needed.
 */
#include "tables/CRawDataSet.h"

#include "base/LG.h"
#include "platform/Tick.h"

#include <cstring>

CRawDataInfo::CRawDataInfo()
    : bExist(0), nIndex(0), szDataName{}, dwLastUseTick(0), bEnable(1), dwLoadedDataSlot(0), nPackOffset(0),
      nDataSize(0), nLoadCnt(0)
{
}

CRawDataSet::CRawDataSet(int nIDStart, int nIDCnt, int nMaxCol)
    : m_nIDStart(nIDStart), m_nIDCnt(nIDCnt), m_nLastID(nIDCnt),
      m_nMaxCol(nMaxCol < kMinMaxColumns ? kMinMaxColumns : nMaxCol)
{
    // With a count of 0 IsValidID refuses every ID, so lookups return null instead of reaching the
    // array.
    if (m_nIDCnt < 0) {
        LG("error", "RawDataSet ID count %d is negative; the set stays empty\n", nIDCnt);
        m_nIDCnt = 0;
    }
}

CRawDataSet::~CRawDataSet() = default;

void CRawDataSet::_InitRawDataArray()
{
    _DeleteRawDataArray();
    // The size must be known before the numbering loop below, because _GetRawDataInfo steps by it.
    m_nRecordSize = static_cast<size_t>(_GetRawDataSize());
    m_pRawDataArray = _CreateRawDataArray(m_nIDCnt);
    if (!m_pRawDataArray) {
        LG("error", "RawDataSet could not allocate %d records of %zu bytes; the set stays empty\n", m_nIDCnt,
           m_nRecordSize);
        m_nIDCnt = 0;
    }
    m_LoadedData.assign(static_cast<size_t>(m_nIDCnt), nullptr);
    for (int i = 0; i < m_nIDCnt; ++i) {
        CRawDataInfo* pInfo = _GetRawDataInfo(m_nIDStart + i);
        pInfo->nIndex = i;
        pInfo->nID = m_nIDStart + i;
    }
}

CRawDataInfo* CRawDataSet::_GetRawDataInfo(int nID)
{
    char* base = reinterpret_cast<char*>(m_pRawDataArray);
    // Steps in bytes because derived records are longer than the header: with 112-byte records and
    // a start ID of 1, ID 3 lies at byte 224.
    return reinterpret_cast<CRawDataInfo*>(base + m_nRecordSize * static_cast<size_t>(nID - m_nIDStart));
}

CRawDataInfo* CRawDataSet::GetRawDataInfo(int nID)
{
    if (!IsValidID(nID))
        return nullptr;
    CRawDataInfo* pInfo = _GetRawDataInfo(nID);
    return pInfo->bExist ? pInfo : nullptr;
}

CRawDataInfo* CRawDataSet::GetRawDataInfoByName(std::string_view name)
{
    _SyncNameMap();
    const auto it = m_NameMap.find(name);
    return it == m_NameMap.end() ? nullptr : it->second;
}

void CRawDataSet::_EnterName(CRawDataInfo* pInfo)
{
    // Pending names go in first; entered later, an older record of the same name would replace
    // this one.
    _SyncNameMap();
    m_NameMap.insert_or_assign(pInfo->szDataName, pInfo);
}

void CRawDataSet::_SyncNameMap()
{
    if (m_PendingNames.empty())
        return;
    m_NameMap.reserve(m_NameMap.size() + m_PendingNames.size());
    for (const int nID : m_PendingNames) {
        CRawDataInfo* pInfo = _GetRawDataInfo(nID);
        // When two records share a name, the one loaded last wins.
        m_NameMap.insert_or_assign(pInfo->szDataName, pInfo);
    }
    m_PendingNames.clear();
    m_PendingNames.shrink_to_fit();
}

int CRawDataSet::GetDynamicID(const char* pszName)
{
    const std::string_view name = pszName ? pszName : "";
    // This lookup also empties the pending list, so no waiting name can later replace the entry
    // made below.
    if (const CRawDataInfo* pKnown = GetRawDataInfoByName(name))
        return pKnown->nIndex + m_nIDStart;
    if (m_nDynamicIndex >= m_nIDCnt) {
        LG("error", "RawDataSet OverMax Dynamic ID, MaxIDCnt = %d, Index = %d\n", m_nIDCnt, m_nDynamicIndex);
        return -1;
    }
    CRawDataInfo* pInfo = _GetRawDataInfo(m_nIDStart + m_nDynamicIndex);
    CopyFixedText(pInfo->szDataName, name);
    // A name cut to fit is entered under the full text, so asking again finds it.
    m_NameMap.insert_or_assign(std::string(name), pInfo);
    ++m_nDynamicIndex;
    _AfterDynamicID(pInfo);
    return pInfo->nIndex + m_nIDStart;
}

void* CRawDataSet::_GetLoadedData(const CRawDataInfo* pInfo) const
{
    return m_LoadedData[static_cast<size_t>(pInfo->nIndex)];
}

void* CRawDataSet::GetRawData(int nID, bool /*bAsync*/)
{
    CRawDataInfo* pInfo = GetRawDataInfo(nID);
    if (!pInfo)
        return nullptr;
    pInfo->dwLastUseTick = platform::GetTickCount();
    // A reference to the slot, so storing the new data below also records it for the next request.
    // After a failed load the slot stays null and the next request tries again.
    void*& data = m_LoadedData[static_cast<size_t>(pInfo->nIndex)];
    if (!data) {
        data = _CreateNewRawData(pInfo);
        ++pInfo->nLoadCnt;
        if (data)
            ++m_nLoadedCnt;
        else
            LG("error", "Load Raw Data [%s] Failed! (ID = %d)\n", pInfo->szDataName, nID);
    }
    return data;
}

void CRawDataSet::_ReleaseRecordData(CRawDataInfo* pInfo)
{
    // The derived set frees the data while the slot still points to it; only then is the slot
    // cleared.
    _DeleteRawDataInfo(pInfo);
    m_LoadedData[static_cast<size_t>(pInfo->nIndex)] = nullptr;
    --m_nLoadedCnt;
    if (m_nLoadedCnt < 0)
        LG("error", "LoadedRawDataCnt = %d , < 0 ?\n", m_nLoadedCnt);
}

void CRawDataSet::ReleaseLoadedData(bool bAll)
{
    if (!bAll && !_IsOverLimit())
        return;
    const uint32_t now = platform::GetTickCount();
    for (int i = 0; i < m_nIDCnt; ++i) {
        CRawDataInfo* pInfo = _GetRawDataInfo(m_nIDStart + i);
        if (!pInfo->bExist || !_GetLoadedData(pInfo))
            continue;
        // Unsigned subtraction stays right when the tick counter wraps: last use at 4294967290 and
        // now at 10 gives 16 ms.
        if (bAll || now - pInfo->dwLastUseTick > kReleaseInterval)
            _ReleaseRecordData(pInfo);
    }
}

namespace {

TextureIdProvider g_textureIdProvider = nullptr;

} // namespace

void SetTextureIdProvider(TextureIdProvider provider) { g_textureIdProvider = provider; }

// Without a provider the result is 0, so it must be installed before tables that register textures
// are loaded.
int GetTextureID(const char* pszName) { return g_textureIdProvider ? g_textureIdProvider(pszName) : 0; }
