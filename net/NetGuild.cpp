/*
 * Carries guild messages into the guild records, the friends tree, the guild windows and the
 * labels on characters. The guild list, the guild info and the roster each arrive as a sequence:
 * the opening call clears old records, the middle calls add one record each, and the closing call
 * refreshes or shows the result. Later roster changes find a member by its comm id and update
 * record, tree and window together.
 */
#include "net/NetGuild.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "net/CChaLogTable.h"
#include "scene/CGameScene.h"
#include "ui/CBoatMgr.h"
#include "ui/social/CUIGuildApply.h"
#include "ui/social/CUIGuildList.h"
#include "ui/social/CUIGuildMgr.h"
#include "world/CCharacter.h"

#include <memory>

namespace {

constexpr int kTextNoScene = 244;
constexpr int kTextNoMainCha = 245;
constexpr int kTextNoCharacter = 246;
constexpr int kShipRooms = 3;

// False while there is no main character.
bool IsMainCharacter(uint32_t commId)
{
    const CCharacter* main = CGameScene::GetMainCha();
    return main && main->GetCommID() == commId;
}

void SetGuildLabels(CCharacter* cha, uint32_t guildId, const char* name, const char* motto)
{
    cha->SetGuildID(static_cast<int>(guildId));
    cha->SetGuildName(name);
    cha->SetGuildMotto(motto);
}

// The player's own characters: the boats of the ship rooms, then the human.
void SetOwnGuildLabels(const CCharacter* main, uint32_t guildId, const char* name, const char* motto)
{
    LG(g_ChaLogTable.GetMain(), "Guild - Main Cha:%u, %s\n", main->GetWorldID(), main->GetLogName());
    // Slots 0 to 2 take the boats and slot 3 the human. A missing room or boat leaves its slot
    // null, and the loop below skips it.
    CCharacter* own[kShipRooms + 1] = {};
    for (int i = 0; i < kShipRooms; ++i)
        if (GUI::CShipRoom* room = g_stBoatMgr.GetShipRoom(i))
            own[i] = room->GetBoat();
    own[kShipRooms] = g_stBoatMgr.GetHuman();
    for (CCharacter* cha : own) {
        if (!cha)
            continue;
        LG(g_ChaLogTable.GetMain(), "Guild:%u, %s\n", cha->GetWorldID(), cha->GetLogName());
        SetGuildLabels(cha, guildId, name, motto);
    }
}

// Stores a copy, so the caller keeps its own record. The record is added before its tree item,
// which is built from the stored member.
void AppendMember(const stGuildMember& member)
{
    auto record = std::make_unique<stGuildMember>(member);
    // The copy must not carry over the text graph of the record it was made from.
    record->SetTextGraph(nullptr);
    // Taken before the move, which leaves the unique_ptr null.
    stGuildMember* added = record.get();
    AddGuildMember(std::move(record));
    AddGuildMemberItem(added);
}

// An unknown member is ignored. The whole tree is refreshed only when repainting the member's item
// reports true.
void SetMemberOnline(uint32_t commId, bool online)
{
    stGuildMember* member = FindGuildMember(commId);
    if (!member)
        return;
    member->SetOnline(online);
    if (RepaintGuildMemberItem(member))
        RefreshGuildTree();
}

} // namespace

void NetGuildCreateForm(uint8_t nameFlag) { g_stUIGuildApply.ShowForm(nameFlag); }

void NetGuildListBegin(uint8_t mode)
{
    ClearGuildList();
    SetGuildListMode(mode);
}

void NetGuildListEntry(const stGuildEntry& entry) { AddGuildEntry(std::make_unique<stGuildEntry>(entry)); }

void NetGuildListEnd()
{
    // The sort state is reset before sorting, so an order left from an earlier list does not
    // affect this one.
    ResetGuildListSort();
    SortGuildList(true);
    g_stUIGuildList.Refresh();
}

void NetGuildApplyAnswer(const char* text) { g_stUIGuildList.AskReplace(text); }

void NetGuildInfo(const stGuildInfo& info)
{
    // Applicants of the previous info go first; those of this guild follow one by one.
    ClearGuildApplicants();
    SetGuildInfo(info);
}

void NetGuildApplicant(const stGuildApplicant& applicant)
{
    AddGuildApplicant(std::make_unique<stGuildApplicant>(applicant));
}

void NetGuildInfoEnd() { g_stUIGuildMgr.ShowInfo(); }

void NetGuildChallengeList(const stGuildChallengeBoard& board)
{
    g_stGuildChallengeMgr.SetBoard(board);
    g_stGuildChallengeMgr.Show(true);
}

void NetGuildMotto(const char* motto)
{
    SetGuildMotto(motto);
    g_stUIGuildMgr.RefreshInfo();
}

// Without a scene or a main character only log lines result. The own character is recognised by
// comm id before the scene is searched, because its change also reaches the guild motto, the info
// window and the player's boats.
void NetGuildChaInfo(uint32_t commId, uint32_t guildId, const char* name, const char* motto)
{
    LG(g_ChaLogTable.Get(commId), "Guild Info:%u, Name:%s, Motto:%s\n", guildId, name, motto);
    CGameScene* scene = CGameApp::GetCurScene();
    if (!scene) {
        LG("error", "%s", Text(kTextNoScene));
        return;
    }
    const CCharacter* main = CGameScene::GetMainCha();
    if (!main) {
        LG("error", "%s", Text(kTextNoMainCha));
        return;
    }
    if (main->GetCommID() == commId) {
        SetGuildMotto(motto);
        g_stUIGuildMgr.RefreshInfo();
        SetOwnGuildLabels(main, guildId, name, motto);
        return;
    }
    CCharacter* cha = scene->SearchByCommID(commId);
    if (!cha) {
        LG("error", "%s", FormatMessageText(Text(kTextNoCharacter), commId).c_str());
        return;
    }
    // Another player's character gets only its labels; the own guild's record stays untouched.
    SetGuildLabels(cha, guildId, name, motto);
}

// Starts a roster from nothing. Guild id 0 means no guild, so the name is then emptied whatever
// text came with it.
void NetPCGuildListBegin(uint32_t guildId, const char* guildName)
{
    ClearGuildNode();
    ClearGuildMembers();
    SetGuildID(guildId);
    SetGuildName(guildId != 0 ? guildName : "");
}

// Has no duplicate check and no tree refresh: it relies on the list having been cleared at the
// start and refreshed at the end.
void NetPCGuildMember(const stGuildMember& member) { AppendMember(member); }

void NetPCGuildListEnd() { RefreshGuildTree(); }

void NetPCGuildAdd(const stGuildMember& member)
{
    // A member already in the roster is ignored, so a repeated message cannot add a second entry
    // or raise the count.
    if (FindGuildMember(member.GetCommID()))
        return;
    AppendMember(member);
    // The player's own entry joins the roster, but leaves the member count and the window as they
    // are.
    if (IsMainCharacter(member.GetCommID()))
        return;
    RefreshGuildTree();
    SetGuildMemberNum(GetGuildMemberNum() + 1);
    g_stUIGuildMgr.Refresh();
}

void NetPCGuildDel(uint32_t commId)
{
    stGuildMember* member = FindGuildMember(commId);
    if (!member)
        return;
    // The tree item goes while the record still exists, since it is found through the record.
    // After the next call the member pointer must not be used.
    DelGuildMemberItem(member);
    DelGuildMember(commId);
    RefreshGuildTree();
    // A count already at 0 stays there instead of wrapping round.
    const uint32_t count = GetGuildMemberNum();
    SetGuildMemberNum(count > 0 ? count - 1 : 0);
    g_stUIGuildMgr.Refresh();
}

void NetPCGuildOnline(uint32_t commId) { SetMemberOnline(commId, true); }
void NetPCGuildOffline(uint32_t commId) { SetMemberOnline(commId, false); }

void NetPCGuildClear()
{
    ClearGuildList();
    ClearGuildNode();
    ClearGuildMembers();
    g_stUIGuildMgr.Close();
    ClearGuildInfo();
}
