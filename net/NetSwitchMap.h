#pragma once
// Entering a map: the world scene is made, or its map switched, for the
// map the server put the player in.
#include <cstdint>
#include <string>

// What 516 says about the map.
struct stNetSwitchMapInfo {
    // 0 success, 8 the map cannot be entered now; other codes go back to
    // the login with the server's error text.
    int16_t sErrorNo = 0;
    std::string strMapName;
    // 1: the loading screen covers the switch and the log files close.
    uint8_t chLoading = 0;
    bool bShowHelp = false;
    bool bCanTeam = false;
};

// Clears the pending leave request, then either reports the failure or
// makes the world scene of the map (a new one when the current scene is
// not the world; the current one switches its map otherwise).
void NetSwitchMap(const stNetSwitchMapInfo& info);
