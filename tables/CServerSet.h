#pragma once
// The game servers ("scripts/table/ServerSet", "ServerSet2" or "ServerSet3"),
// each with up to five gate addresses and the region it belongs to, and the
// regions themselves, named by the plain-text server list that the server
// group picks (tables/ServerGroup.h). The login screen shows the regions,
// then the servers of the chosen region.
//
// The list is read when the set is created, so every server record, read from
// either form, is filed under its region while the table loads.
#include "tables/CRecordSetOf.h"

struct CServerInfo : CRawDataInfo {
    static constexpr int kMaxGates = 5;
    static constexpr int kTextSize = 16;

    char szGateIP[kMaxGates][kTextSize];
    char szRegion[kTextSize];
    uint8_t btGateNum;

    CServerInfo() : szGateIP{}, szRegion{}, btGateNum(0) {}
    void RepairImage();
};
static_assert(sizeof(CServerInfo) == 208);
TABLE_RECORD_OFFSET(CServerInfo, szRegion, 188)
TABLE_RECORD_OFFSET(CServerInfo, btGateNum, 204)

class CServerSet : public CRecordSetOf<CServerSet, CServerInfo> {
public:
    static constexpr int kMaxRegions = 20;
    static constexpr int kMaxRegionServers = 20;
    static constexpr int kRegionTextSize = 32;

    // Reads the server list of the current server group.
    CServerSet(int nIDStart, int nIDCnt);

    int GetRegionCnt() const { return m_nRegionCnt; }
    // Null for an index outside 0 .. region count - 1.
    const char* GetRegionName(int nRegion) const;
    // 0 for an index outside 0 .. 19.
    int GetRegionServerCnt(int nRegion) const;
    // The name of the region's i-th server; null when there is no such server.
    const char* GetRegionServerName(int nRegion, int nIndex);
    // The id of the region's i-th server; -1 when there is no such server.
    int GetRegionServerID(int nRegion, int nIndex) const;

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
    void _AfterReadRawDataInfo(CRawDataInfo* pInfo) override;

private:
    void _ReadServerList(const char* pszPath);
    static bool _IsRegionIndex(int nRegion) { return nRegion >= 0 && nRegion < kMaxRegions; }

    int m_nRegionServer[kMaxRegions][kMaxRegionServers] = {};
    int m_nRegionServerCnt[kMaxRegions] = {};
    char m_szRegionName[kMaxRegions][kRegionTextSize] = {};
    char m_szRegionText[kMaxRegions][kRegionTextSize] = {};
    int m_nRegionCnt = 0;
};

inline CServerInfo* GetServerInfo(int nID) { return CServerSet::Find(nID); }
