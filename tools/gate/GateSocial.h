#pragma once
// The test gate's friends on shore, beside the mate of the group service
// (GateGroup.h): players who are offline, the people of the sample
// (GatePeople.h) with a shore role. Gull and Wren are on the player's friend
// list at entry; Tern is not and becomes a friend when the player asks.
// Their details answer a query like the mate's.
#include "tools/gate/GatePeople.h"

namespace gixgate {

// The first of them on the friend list at entry.
inline constexpr const GatePerson& kGateFirstShoreFriend = kGatePeople[3];
static_assert(kGateFirstShoreFriend.shore == GateShoreRole::kListed);

} // namespace gixgate
