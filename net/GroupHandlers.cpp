/*
 * Applies decoded team and friend messages to the chat window's team and friends lists, the
 * invitation forms, the own-profile globals and the system lines. A team message takes three
 * steps: NetPCTeam sets the leader id and clears the own entry's id, AdjustTeamKind turns a small
 * or own change into one of the whole team, and ApplyTeamKind edits the list. Friend messages go
 * to the friends list or to the member FindFriend returns. Either list can be missing, so its uses
 * are guarded, while the friend log lines are written regardless.
 */
#include "net/GroupHandlers.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "scene/CGameScene.h"
#include "ui/CBoatMgr.h"
#include "ui/social/InviteForms.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"

namespace {

// Value 3 has no name here and ends in the default branch of ApplyTeamKind, which only logs it.
// Kinds 4 and 5 can come from the message or from AdjustTeamKind.
enum TeamKind : uint8_t {
    kMemberJoined = 1,
    kMemberLeft = 2,
    kNewTeam = 4,
    kTeamDissolved = 5,
    kMemberRemoved = 6,
};

// The world's form template, which holds the social window's forms.
constexpr int kWorldTemplete = 1;

// Ids for Text(). The string behind each is the pattern for the arguments its SysLine or LogText
// call passes, so the two must be changed together.
constexpr int kTextMemberRemoved = 218;
constexpr int kTextNewTeam = 219;
constexpr int kTextTeamDissolved = 220;
constexpr int kTextMemberJoined = 221;
constexpr int kTextMemberLeft = 222;
constexpr int kTextTeamInviteLog = 223;
constexpr int kTextTeamCancelLog = 224;
constexpr int kTextFriendInviteLog = 230;
constexpr int kTextFriendCancelLog = 231;
constexpr int kTextFriendOnlineLog = 236;
constexpr int kTextFriendOnline = 237;
constexpr int kTextFriendOfflineLog = 238;
constexpr int kTextFriendOffline = 239;
constexpr int kTextFriendDelLog = 240;
constexpr int kTextFriendAddLog = 241;
constexpr int kTextFriendListLog = 242;
constexpr int kTextFriendInfoLog = 243;

// The system lines of the invitation results, by result kind from 1.
constexpr int kTeamCancelTexts[] = {225, 226, 227, 228, 229};
// Kinds 2 and 3 share their lines with the team table; the others differ, and kind 6 exists only
// here.
constexpr int kFriendCancelTexts[] = {232, 226, 227, 233, 234, 235};

// NetTeamRefresh hands the look to SetLook by address, so both sides must agree on its size.
static_assert(sizeof(stCompactLook) == GUI::stTeamState::kLookBytes);

// The finished text goes through "%s", so a percent sign in a player's name is not taken as a
// format. Before the application object exists the line is dropped.
template <typename... Args>
void SysLine(int textId, const Args&... args)
{
    if (g_pGameApp)
        g_pGameApp->SysInfo("%s", FormatMessageText(Text(textId), args...).c_str());
}

template <typename... Args>
void LogText(const char* channel, int textId, const Args&... args)
{
    LG(channel, "%s", FormatMessageText(Text(textId), args...).c_str());
}

// N comes from the array, so a longer table needs no other change. Kind 3 reads index 2, which is
// 227 in both tables; kind 6 gives 235 for friends and nothing for teams. Kind 0 shows nothing.
template <size_t N>
void ShowResultText(const int (&texts)[N], uint8_t kind)
{
    if (kind >= 1 && kind <= N)
        SysLine(texts[kind - 1]);
}

// Null while there is no team manager, so callers test the result before using it.
GUI::CTeam* SocialList(int kind)
{
    GUI::CTeamMgr* teams = GUI::CChat::GetTeamMgr();
    return teams ? teams->GetTeam(kind) : nullptr;
}

// Null both for an unknown friend and for a missing list; callers treat the two alike.
GUI::CMember* FindFriend(uint32_t friendId)
{
    GUI::CTeam* friends = SocialList(GUI::CTeamMgr::kFriends);
    return friends ? friends->Find(friendId) : nullptr;
}

// The details form shows that friend now.
bool DetailsShowFriend(uint32_t friendId)
{
    const GUI::CForm* details = GUI::CFormMgr::I().FindInTemplete("frmdetails", kWorldTemplete);
    return details && details->GetIsShow() && static_cast<uint32_t>(details->nTag) == friendId;
}

// Kinds 1, 2 and 6 of a small team, or of a change of the player himself,
// make or end the whole team.
uint8_t AdjustTeamKind(uint8_t kind, int count, bool lastIsOwn)
{
    // The count includes the member who joins or leaves, so 2 means a pair: a join with 2 entries
    // becomes kNewTeam, and a leave with 2 becomes kTeamDissolved. With 3 entries the kind stays,
    // unless the last one is the player.
    const bool whole = count <= 2 || lastIsOwn;
    if (kind == kMemberJoined && whole)
        return kNewTeam;
    if ((kind == kMemberLeft || kind == kMemberRemoved) && whole)
        return kTeamDissolved;
    return kind;
}

void ApplyTeamKind(uint8_t kind, const stNetPCTeam& team, const stNetPCTeam::Member& last)
{
    GUI::CTeamMgr* teams = GUI::CChat::GetTeamMgr();
    GUI::CTeam* list = teams ? teams->GetTeam(GUI::CTeamMgr::kTeam) : nullptr;
    switch (kind) {
    case kMemberJoined:
        if (list)
            list->Add(last.ulID, last.szName, last.szMotto, last.sIconID);
        SysLine(kTextMemberJoined, last.szName);
        break;
    case kMemberLeft:
        SysLine(kTextMemberLeft, last.szName);
        if (list)
            list->Del(last.ulID);
        break;
    case kNewTeam:
        // The first entry is the leader, whose name the line gets; an empty record gives an empty
        // name.
        SysLine(kTextNewTeam, team.chCount ? team.SMember[0].szName : "");
        // The list is refilled from the whole record. The own entry is passed on too, with the id
        // 0 that NetPCTeam gave it.
        if (teams && (list = teams->ResetTeam(GUI::CTeamMgr::kTeam)))
            for (int i = 0; i < team.chCount; ++i)
                list->Add(team.SMember[i].ulID, team.SMember[i].szName, team.SMember[i].szMotto,
                          team.SMember[i].sIconID);
        break;
    case kTeamDissolved:
        if (teams)
            teams->ClearTeam(GUI::CTeamMgr::kTeam);
        // NetPCTeam has already set a leader id from this same message, so it has to be taken back
        // here.
        SetTeamLeaderID(0);
        SysLine(kTextTeamDissolved);
        break;
    // No system line here: NetPCTeam has shown it before the kind could change.
    case kMemberRemoved:
        if (list)
            list->Del(last.ulID);
        break;
    default:
        LG("protocol", "msgNetPCTeam unknown kind:%d", kind);
        break;
    }
}

} // namespace

void NetPCTeamInvite(const char* inviterName, uint32_t inviterId)
{
    LogText("test_group", kTextTeamInviteLog, inviterName, inviterId);
    ShowTeamInviteForm(inviterId, inviterName);
}

void NetPCTeam(stNetPCTeam& team)
{
    // Taken before the loop below clears the own id; otherwise a player who leads the team would
    // be recorded as leader 0.
    const uint32_t leaderId = team.chCount ? team.SMember[0].ulID : 0;
    SetTeamLeaderID(leaderId);
    LG("teamleader", "TeamID: %u\n", leaderId);

    // Stands in for the last entry when the record is empty, so that `last` can be used without a
    // check.
    const stNetPCTeam::Member none{};
    const stNetPCTeam::Member& last = team.chCount ? team.SMember[team.chCount - 1] : none;
    bool lastIsOwn = false;
    if (const CCharacter* human = g_stBoatMgr.GetHuman()) {
        // `last` refers into the record, so its id may turn 0 in the loop below. The comparison
        // must come first, and lastIsOwn keeps its answer.
        lastIsOwn = team.chCount && last.ulID == human->GetCommID();
        for (int i = 0; i < team.chCount; ++i)
            if (team.SMember[i].ulID == human->GetCommID())
                team.SMember[i].ulID = 0;
    }
    // Tests the kind as received. A removal with 2 entries becomes kTeamDissolved below, and this
    // way both lines appear.
    if (team.chType == kMemberRemoved)
        SysLine(kTextMemberRemoved, last.szName);
    const uint8_t kind = AdjustTeamKind(team.chType, team.chCount, lastIsOwn);
    LG("Team", "Kind:[%u], LeaderID:%u\n\n", kind, leaderId);
    ApplyTeamKind(kind, team, last);
}

void NetPCTeamCancel(uint8_t kind, uint32_t inviterId)
{
    LogText("test_group", kTextTeamCancelLog, inviterId, int(kind));
    ShowResultText(kTeamCancelTexts, kind);
    CloseTeamInviteForm(inviterId);
}

void NetPCFriendInvite(const char* inviterName, uint32_t inviterId)
{
    LogText("test_frnd", kTextFriendInviteLog, inviterName, inviterId);
    ShowFriendInviteForm(inviterId, inviterName);
}

void NetPCFriendCancel(uint8_t kind, uint32_t inviterId)
{
    LogText("test_frnd", kTextFriendCancelLog, inviterId, int(kind));
    ShowResultText(kFriendCancelTexts, kind);
    CloseFriendInviteForm(inviterId);
}

void NetPCFriendList(uint32_t ownId, const char* ownMotto, uint16_t ownIcon, const std::vector<stNetFriendEntry>& friends)
{
    g_nOwnIcon = ownIcon;
    // A std::string must not be assigned from a null pointer, hence the empty text.
    g_strOwnMotto = ownMotto ? ownMotto : "";
    g_nOwnCommID = ownId;
    GUI::CTeam* list = SocialList(GUI::CTeamMgr::kFriends);
    for (size_t i = 0; i < friends.size(); ++i) {
        const stNetFriendEntry& entry = friends[i];
        LogText("test_frnd", kTextFriendListLog, int(i), entry.strName, entry.ulCommID);
        GUI::CMember* member = list ? list->Add(entry.ulCommID, entry.strName.c_str(), entry.strMotto.c_str(),
                                                entry.sIconID)
                                    : nullptr;
        // The online state can be set only on a member that Add returned.
        if (member)
            member->SetOnline(entry.chOnline != 0);
    }
    GUI::CChat::RefreshMineInfo();
}

void NetPCFriendAdd(uint32_t friendId, const char* name, const char* motto, uint16_t iconId)
{
    LogText("test_frnd", kTextFriendAddLog, name ? name : "", friendId);
    if (GUI::CTeam* list = SocialList(GUI::CTeamMgr::kFriends))
        list->Add(friendId, name, motto, iconId);
}

void NetPCFriendDel(uint32_t friendId)
{
    LogText("test_frnd", kTextFriendDelLog, friendId);
    if (GUI::CTeam* list = SocialList(GUI::CTeamMgr::kFriends))
        list->Del(friendId);
}

void NetPCFriendOnline(uint32_t friendId)
{
    LogText("test_frnd", kTextFriendOnlineLog, friendId);
    if (GUI::CMember* member = FindFriend(friendId)) {
        member->SetOnline(true);
        // The message carries only the id, so the name comes from the list; for an unknown friend
        // no line is shown.
        SysLine(kTextFriendOnline, member->GetName());
    }
}

void NetPCFriendOffline(uint32_t friendId)
{
    LogText("test_frnd", kTextFriendOfflineLog, friendId);
    if (GUI::CMember* member = FindFriend(friendId)) {
        member->SetOnline(false);
        SysLine(kTextFriendOffline, member->GetName());
    }
}

void NetPCFriendInfo(uint32_t friendId, const char* motto, uint16_t iconId, uint16_t level, const char* job,
                     const char* guildName)
{
    LogText("test_frnd", kTextFriendInfoLog, friendId, motto ? motto : "", int(iconId), int(level), job ? job : "");
    GUI::CMember* member = FindFriend(friendId);
    if (!member)
        return;
    // The member is updated before the details form is shown again, so an open form gets the new
    // values.
    member->SetInfo(motto, job, level, iconId, guildName);
    if (DetailsShowFriend(friendId))
        GUI::CChat::ShowMemberInfo(member);
}

void NetPCPersonalInfo(const char* motto, uint16_t iconId, uint8_t chatFlag)
{
    g_strOwnMotto = motto ? motto : "";
    g_nOwnIcon = iconId;
    g_bOwnChatFlag = chatFlag;
    // The globals above keep the profile even when there is no main character to update.
    if (CCharacter* self = CGameScene::GetMainCha()) {
        self->SetMottoName(g_strOwnMotto.c_str());
        self->RefreshUI();
    }
    GUI::CChat::RefreshMineInfo();
}

void NetTeamRefresh(const stNetTeamRefresh& refresh)
{
    GUI::CTeam* team = SocialList(GUI::CTeamMgr::kTeam);
    GUI::CMember* member = team ? team->Find(refresh.ulCommID) : nullptr;
    if (!member)
        return;
    // A member without a state record skips the copy but is still notified.
    if (GUI::stTeamState* state = member->GetState()) {
        state->nHP = refresh.lHP;
        state->nSP = refresh.lSP;
        state->nLevel = refresh.lLevel;
        state->nMaxHP = refresh.lMaxHP;
        state->nMaxSP = refresh.lMaxSP;
        state->SetLook(&refresh.SLook);
    }
    member->NotifyState();
}
