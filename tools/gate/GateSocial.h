#pragma once
// The test gate's friends on shore, beside the mate of the group service
// (GateGroup.h): players who are offline, the people of the sample
// (GatePeople.h) with a shore role. The listed ones are on the player's
// friend list at entry; an addable one is not and becomes a friend when the
// player asks. A query of the details of anyone of the world's people is
// answered with his facts.
#include "tools/gate/GatePeople.h"
