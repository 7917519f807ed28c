/*
 * Maps one process-wide group number to a server list path and a server table name. Both lookups
 * read the number when they are called and keep no copy, so a path fetched before SetServerGroup
 * still belongs to group 0.
 */
#include "tables/ServerGroup.h"

namespace {

constexpr int kSecondGroup = 1001;
constexpr int kThirdGroup = 1002;

int g_nServerGroup = 0;

} // namespace

void SetServerGroup(int nGroup) { g_nServerGroup = nGroup; }

int GetServerGroup() { return g_nServerGroup; }

const char* ServerListPathForGroup(int32_t group)
{
    switch (group) {
    case kSecondGroup:
        return "scripts/txt/server2.tx";
    case kThirdGroup:
        return "scripts/txt/server3.tx";
    default:
        return "scripts/txt/server.tx";
    }
}

const char* GetServerListPath() { return ServerListPathForGroup(g_nServerGroup); }

const char* GetServerTableName()
{
    switch (g_nServerGroup) {
    case kSecondGroup:
        return "scripts/table/ServerSet2";
    case kThirdGroup:
        return "scripts/table/ServerSet3";
    default:
        return "scripts/table/ServerSet";
    }
}
