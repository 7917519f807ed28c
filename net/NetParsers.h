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
// Items on the ground: one appears (506) or goes (507); the bag's size
// (551), the durability and energy of some cells (552) and its lock (553).
int SC_ItemCreate(RPacket& packet);
int SC_ItemDestroy(RPacket& packet);
int SC_KitbagCapacity(RPacket& packet);
int SC_ItemUpdate(RPacket& packet);
int SC_KitbagLockState(RPacket& packet);
// NPC talk (801-804), the NPC's goods, sea trade and the trade result
// (805-808), the unused NPC message (822), the NPC marks (825), mission
// notices and pages (826, 827) and the mission log (828-832).
int SC_NpcTalk(RPacket& packet);
int SC_NpcFunctions(RPacket& packet);
int SC_NpcClose(RPacket& packet);
int SC_NpcText(RPacket& packet);
int SC_NpcTradePage(RPacket& packet);
int SC_NpcTradeResult(RPacket& packet);
int SC_NpcTradeItemUpdate(RPacket& packet);
int SC_NpcTradePageUpdate(RPacket& packet);
int SC_NpcUnused(RPacket& packet);
int SC_NpcStateChange(RPacket& packet);
int SC_MissionTrigger(RPacket& packet);
int SC_MissionPage(RPacket& packet);
int SC_MisLogList(RPacket& packet);
int SC_MisLogInfo(RPacket& packet);
int SC_MisLogState(RPacket& packet);
int SC_MisLogClear(RPacket& packet);
int SC_MisLogAdd(RPacket& packet);
// The forge's and make-equip's question and result (548, 549) and their
// openings (833-837, 847); the shipyard's forms (838, 839, 845, 840) and
// NPC ship list (841); another player's booth (854, 856), the own booth's
// notices (857, 858) and a booth's name (859); the leave countdown (937,
// 938).
int SC_ForgeResult(RPacket& packet);
int SC_ForgeUpdate(RPacket& packet);
int SC_MakeEquipOpenKind4(RPacket& packet);
int SC_MakeEquipOpenKind5(RPacket& packet);
int SC_ForgeOpen(RPacket& packet);
int SC_MakeEquipOpenKind2(RPacket& packet);
int SC_MillingOpen(RPacket& packet);
int SC_ShipFormOpen(RPacket& packet);
int SC_ShipFormRefresh(RPacket& packet);
int SC_ShipUnused(RPacket& packet);
int SC_NpcShipList(RPacket& packet);
int SC_ShipFormOpenMode1(RPacket& packet);
int SC_MakeEquipOpenKind6(RPacket& packet);
int SC_BoothInfo(RPacket& packet);
int SC_BoothUpdate(RPacket& packet);
int SC_BoothNoticeA(RPacket& packet);
int SC_BoothNoticeB(RPacket& packet);
int SC_BoothName(RPacket& packet);
int SC_ExitCountdown(RPacket& packet);
int SC_ExitCancelled(RPacket& packet);
// The server's texts: a message box (503), a numbered notice (521), the
// two template notices (526, 534), the HUD's question (535), the ping value
// (536), the explored-area mask (538), the centre-screen text (860) and a
// message read and dropped (4004).
int SC_Message(RPacket& packet);
int SC_Notify(RPacket& packet);
int SC_NoticeFormatA(RPacket& packet);
int SC_NoticeFormatB(RPacket& packet);
int SC_HudNotice(RPacket& packet);
int SC_PingStat(RPacket& packet);
int SC_MapMask(RPacket& packet);
int SC_ScreenText(RPacket& packet);
int SC_Ignored(RPacket& packet);
// One character's or map cell's visible state: the cell effects (522,
// 523), an expression (525), the barber (539) and its result (540), an
// event's name (541), a side (542), the team PK invitation (543), the
// repair mode (546), an appended look (547) and an item effect (550).
int SC_TileObjects(RPacket& packet);
int SC_TileObjectsClear(RPacket& packet);
int SC_ChaEmotion(RPacket& packet);
int SC_OpenBarber(RPacket& packet);
int SC_UpdateHairResult(RPacket& packet);
int SC_EventEntity(RPacket& packet);
int SC_ChaSideInfo(RPacket& packet);
int SC_TeamPKInvite(RPacket& packet);
int SC_BeginRepair(RPacket& packet);
int SC_AppendLook(RPacket& packet);
int SC_ItemEffect(RPacket& packet);
// The results of the characters' actions in sight (508); the refusal of the
// player's own action (520).
int SC_CharacterAction(RPacket& packet);
int SC_FailedAction(RPacket& packet);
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
