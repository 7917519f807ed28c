#pragma once
// The parsers of the server's messages. Each reads its fields in wire order
// (a short packet reads its missing fields as 0 or the empty text), calls
// its handler and returns 1. NetIF::DispatchPacket finds them by command id.
#include "jzr/Packet.h"

// 940: the login challenge.
int SC_Challenge(RPacket& packet);
// The login road: the login reply (931), begin and end of play (933, 934),
// a new and a deleted character (935, 936), the second password (941, 942).
int SC_Login(RPacket& packet);
int SC_BeginPlay(RPacket& packet);
int SC_EndPlay(RPacket& packet);
int SC_NewCha(RPacket& packet);
int SC_DelCha(RPacket& packet);
int SC_DoublePwdCreate(RPacket& packet);
int SC_DoublePwdAlter(RPacket& packet);
// One character's updates: attributes (509), skill bag (510), skill states
// (511), the default skill (531) and the team id (524).
int SC_SynAttr(RPacket& packet);
int SC_SynSkillBag(RPacket& packet);
int SC_SynSkillState(RPacket& packet);
int SC_SkillNotice(RPacket& packet);
int SC_ChaValue(RPacket& packet);
// Entering a map (516) with the player's own characters; a character comes
// into sight (504); one of the player's boats is made again (532).
int SC_EnterMap(RPacket& packet);
int SC_ActorCreate(RPacket& packet);
int SC_ActorRefresh(RPacket& packet);
// A character leaves sight (505: hide flag, world id) or is removed (533).
int SC_ActorDestroy(RPacket& packet);
int SC_ActorRemove(RPacket& packet);
// The local say (501), the system line (517) and the team member refresh
// (519); the group service's team and friend messages (5001-5017) and its
// chat lines and private chat sessions (5400-5409).
int SC_Say(RPacket& packet);
int SC_SystemText(RPacket& packet);
int SC_TeamMemberState(RPacket& packet);
int PC_TeamInvite(RPacket& packet);
int PC_Team(RPacket& packet);
int PC_TeamCancel(RPacket& packet);
int PC_FriendInvite(RPacket& packet);
int PC_Friend(RPacket& packet);
int PC_FriendCancel(RPacket& packet);
int PC_FriendUnused(RPacket& packet);
int PC_FriendInfo(RPacket& packet);
int PC_PersonalInfo(RPacket& packet);
int PC_GmSay(RPacket& packet);
int PC_TradeSay(RPacket& packet);
int PC_WorldSay(RPacket& packet);
int PC_PrivateSay(RPacket& packet);
int PC_TeamSay(RPacket& packet);
int PC_GuildSay(RPacket& packet);
int PC_ChatSessionCreate(RPacket& packet);
int PC_ChatSessionSay(RPacket& packet);
int PC_ChatSessionInvite(RPacket& packet);
int PC_ChatSessionLeave(RPacket& packet);
// 544: the server asks a yes/no question; the answer goes back as 24.
int SC_ConfirmQuestion(RPacket& packet);
// The guild messages (901-913), the group service's guild roster (5030)
// and the player trade (811).
int SC_GuildCreateForm(RPacket& packet);
int SC_GuildList(RPacket& packet);
int SC_GuildApplyAnswer(RPacket& packet);
int SC_GuildInfo(RPacket& packet);
int SC_GuildChallengeList(RPacket& packet);
int SC_GuildMotto(RPacket& packet);
// 911 and 912 carry nothing and change nothing.
int SC_GuildEmpty(RPacket& packet);
int SC_GuildChaInfo(RPacket& packet);
int PC_RefreshLists(RPacket& packet);
int SC_Trade(RPacket& packet);
