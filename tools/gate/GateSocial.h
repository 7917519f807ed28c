#pragma once
// The test gate's friends on shore, beside the mate of the group service
// (GateGroup.h): players who are offline. Gull and Wren are on the
// player's friend list at entry; Tern is not and becomes a friend when the
// player asks. Their details answer a query like the mate's.
#include <cstdint>

namespace gixgate {

struct GateShoreFriend {
    uint32_t id;
    const char* name;
    const char* motto;
    uint16_t icon;
    // On the friend list at entry.
    bool listed;
};

inline constexpr GateShoreFriend kGateShoreFriends[] = {
    {9011, "Gull", "Gone fishing", 3, true},
    {9012, "Wren", "", 4, true},
    {9013, "Tern", "New in port", 3, false},
};

} // namespace gixgate
