#pragma once
// The queue of server results held back until the attacker's animation
// reaches them. One for the process, reached through GetSynchroManage.
class CSynchroManage {
public:
    // Drops every held result without applying it.
    void Clear() {}
};

CSynchroManage& GetSynchroManage();
