#pragma once
// The test gate's group service: the playing character and one scripted
// second player, the mate (the person of that role, GatePeople.h), who is
// online, on the player's friend list and answers on every channel. The
// people's ids are the group service's CommIDs.
namespace gixgate {

// The mate's answer to a private line, in front of the line.
constexpr const char* kGroupMateReply = "Aye: ";

} // namespace gixgate
