#pragma once
// The test gate's friends on shore, beside the mate of the group service
// (GateGroup.h): players who are offline, the people of the sample
// (GatePeople.h) with a shore role. The listed ones start the friend list
// of the characters the world names (GateOptions::shoreFriendsOf); an
// addable one becomes a friend of the character playing when it asks, and
// stays that character's (Gate::CharacterState). A query of the details of
// anyone of the world's people is answered with his facts; a private line
// or a private chat for one of them who is offline, with a system line that
// he is not online.
#include "tools/gate/GatePeople.h"
