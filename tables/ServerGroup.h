#pragma once
// The server group given on the command line ("/login:" followed by the
// group number) picks the server list the login screen shows and the server
// table a normal run loads: group 1001 the second ones, 1002 the third ones,
// any other group the first ones. The entry function sets the group after it
// has read the command line; until then it is 0.

void SetServerGroup(int nGroup);
int GetServerGroup();
#include <cstdint>

// "scripts/txt/server2.tx" for group 1001, "server3.tx" for 1002, else "server.tx".
const char* ServerListPathForGroup(int32_t group);
// The list of the current group.
const char* GetServerListPath();
// "scripts/table/ServerSet", "scripts/table/ServerSet2" or "scripts/table/ServerSet3".
const char* GetServerTableName();
