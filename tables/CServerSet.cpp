/*
 * Reads the region list when the set is created and files each server under its region as the
 * table loads. _ReadServerList fills the region names first; _AfterReadRawDataInfo later compares
 * each record's region text with them and appends the ID to the matching region. The lookups by
 * region and position work on those ID lists. A server whose region is not in the list still has
 * its record but appears under no region.
 */
#include "tables/CServerSet.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/Utils.h"
#include "platform/GbkText.h"
#include "platform/Path.h"
#include "tables/ServerGroup.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr size_t kMaxListLine = 255;
// The message-table text that logs each region read, with its name and text.
constexpr int kRegionLogText = 386;

} // namespace

void CServerInfo::RepairImage()
{
    for (char(&address)[kTextSize] : szGateIP)
        address[kTextSize - 1] = '\0';
    szRegion[kTextSize - 1] = '\0';
    // Keeps loops over the gates within the five entries of szGateIP, whatever count the file
    // held.
    btGateNum = std::min<uint8_t>(btGateNum, kMaxGates);
}

CServerSet::CServerSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt)
{
    _ReadServerList(GetServerListPath());
}

void CServerSet::_ReadServerList(const char* pszPath)
{
    platform::FilePtr file(platform::OpenFile(pszPath, "r"));
    if (!file) {
        LG("region", "server list [%s] cannot be opened; no region is shown\n", pszPath);
        return;
    }
    platform::TextLine line;
    std::vector<std::string> fields;
    while (m_nRegionCnt < kMaxRegions && platform::ReadTextLine(file.get(), kMaxListLine, line)) {
        // An empty line ends the list, so regions after it are not read.
        if (line.text.empty())
            break;
        SplitString(line.text.c_str(), fields, 2, ',', '\t');
        CopyFixedText(m_szRegionName[m_nRegionCnt], ListPart(fields, 0));
        CopyFixedText(m_szRegionText[m_nRegionCnt], ListPart(fields, 1));
        LG("region", "%s",
           FormatMessageText(g_StringSet.GetString(kRegionLogText), m_szRegionName[m_nRegionCnt],
                             m_szRegionText[m_nRegionCnt])
               .c_str());
        ++m_nRegionCnt;
        // A line longer than the limit is cut there and is the last one read.
        if (line.bCut)
            break;
    }
}

const char* CServerSet::GetRegionName(int nRegion) const
{
    return nRegion >= 0 && nRegion < m_nRegionCnt ? m_szRegionName[nRegion] : nullptr;
}

int CServerSet::GetRegionServerCnt(int nRegion) const
{
    // The bound is the array size, not the number of regions read; unused regions have a count of
    // 0.
    return _IsRegionIndex(nRegion) ? m_nRegionServerCnt[nRegion] : 0;
}

const char* CServerSet::GetRegionServerName(int nRegion, int nIndex)
{
    if (!_IsRegionIndex(nRegion) || nIndex < 0 || nIndex >= m_nRegionServerCnt[nRegion])
        return nullptr;
    // Only the ID is stored, so the record is looked up on each call and the name returned belongs
    // to that record.
    const CRawDataInfo* pInfo = GetRawDataInfo(m_nRegionServer[nRegion][nIndex]);
    return pInfo ? pInfo->szDataName : nullptr;
}

int CServerSet::GetRegionServerID(int nRegion, int nIndex) const
{
    if (!_IsRegionIndex(nRegion) || nIndex < 0 || nIndex >= m_nRegionServerCnt[nRegion])
        return -1;
    return m_nRegionServer[nRegion][nIndex];
}

bool CServerSet::_ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols)
{
    auto* pServer = static_cast<CServerInfo*>(pInfo);
    cols.CopyText(2, pServer->szRegion);
    pServer->btGateNum = 0;
    // The addresses stand in columns 3 to 7. Cells A, B, 0 give a count of 2 with "0" left in
    // entry 2, and the columns after it are not read. Five addresses need no closing "0".
    for (int i = 0; i < CServerInfo::kMaxGates; ++i) {
        cols.CopyText(3 + i, pServer->szGateIP[i]);
        // "0" ends the list and is stored as the last address text.
        if (std::strcmp(pServer->szGateIP[i], "0") == 0)
            break;
        ++pServer->btGateNum;
    }
    return true;
}

void CServerSet::_AfterReadRawDataInfo(CRawDataInfo* pInfo)
{
    const auto* pServer = static_cast<const CServerInfo*>(pInfo);
    for (int r = 0; r < m_nRegionCnt; ++r) {
        // The match is exact, byte for byte. szRegion has room for 15 bytes and an end, so a
        // longer region name in the list finds no servers.
        if (std::strcmp(m_szRegionName[r], pServer->szRegion) != 0)
            continue;
        if (m_nRegionServerCnt[r] >= kMaxRegionServers) {
            LG("error", "region [%s] already lists %d servers; server %d [%s] is left out\n", m_szRegionName[r],
               kMaxRegionServers, pInfo->nID, pInfo->szDataName);
            continue;
        }
        // The loop goes on after a match, so a name listed twice gets the server in both regions.
        // Servers keep the order in which their records were read.
        m_nRegionServer[r][m_nRegionServerCnt[r]++] = pInfo->nID;
    }
}
