/*
 * Carries incoming chat lines to the chat box or to the private chat sessions. A channel line goes
 * straight to the one CCozeForm instance, while a session line is matched to its session by id. A
 * session's creation splits on who made it, so the player's own request and an invitation take
 * different paths. A local say is first resolved from a world id to a character, and without one
 * it is only logged.
 */
#include "net/ChatHandlers.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "net/NetChaSync.h"
#include "tables/WordFilter.h"
#include "ui/social/CChatSession.h"
#include "ui/social/CCozeForm.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kTextNpcSay = 272;
constexpr int kPlayerCtrlType = 1;

// The pointer is dereferenced at once, so the form must exist before a handler that uses it runs.
GUI::CCozeForm& ChatBox() { return *GUI::CCozeForm::GetInstance(); }

} // namespace

void NetPCGmSay(const char* name, const char* text) { ChatBox().OnSystemSay(name, text); }
void NetPCTradeSay(const char* name, const char* text) { ChatBox().OnTradeSay(name, text); }
void NetPCWorldSay(const char* name, const char* text) { ChatBox().OnWorldSay(name, text); }
void NetPCPrivateSay(const char* from, const char* to, const char* text) { ChatBox().OnPersonalSay(from, to, text); }
void NetPCTeamSay(uint32_t speakerId, const char* text) { ChatBox().OnTeamSay(speakerId, text); }
void NetPCGuildSay(const char* name, const char* text) { ChatBox().OnGuildSay(name, text); }

void NetPCChatSessionFail(const char* name)
{
    // The index n walks the sessions found for the name, 0, 1, 2 and so on, until null ends the
    // loop. It goes up after ClearPending too, which relies on that call leaving the session
    // findable.
    for (int n = 0;; ++n) {
        CChatSession* session = FindSingleChatSession(name, n);
        if (!session)
            break;
        // A session that already exists on the server is untouched by the failure of another
        // request for the same name.
        if (!session->IsCreated())
            session->ClearPending();
    }
}

// The first entry names who made the session: the player himself answers
// his own request. A list without the player's entry is taken as a session
// that others made, every entry kept.
void NetPCChatSessionCreate(uint32_t sessionId, const std::vector<stNetSessionMember>& members)
{
    if (members.empty())
        return;
    // Read from the full list, before the player's entry is filtered out. With own id 7, the list
    // 7, 12, 15 is an own request with 12 and 15 left over; the list 12, 7 is an invitation with
    // 12 left.
    const bool ownRequest = members.front().ulCommID == g_nOwnCommID;
    std::vector<stNetSessionMember> others;
    std::copy_if(members.begin(), members.end(), std::back_inserter(others),
                 [](const stNetSessionMember& m) { return m.ulCommID != g_nOwnCommID; });
    if (others.empty()) {
        LG("protocol", "chat session %u lists only the player; ignored\n", sessionId);
        return;
    }
    const int count = static_cast<int>(others.size());
    if (ownRequest)
        CreateChatSession(sessionId, others.data(), count);
    else
        CreateInvitedChatSession(sessionId, others.data(), count);
}

void NetPCChatSessionSay(uint32_t sessionId, uint32_t speakerId, const char* text)
{
    CChatSession* session = FindChatSession(sessionId);
    if (!session)
        return;
    // Every state but kOpen, kHidden included, marks the session unread.
    if (session->GetState() != CChatSession::kOpen)
        session->SetUnread(true);
    // FilterText changes the string in place, so it gets a copy; null text becomes an empty line.
    std::string said = text ? text : "";
    FilterText(kDialogFilterList, said);
    OnChatSessionSay(sessionId, speakerId, said.c_str());
}

void NetPCChatSessionInvite(uint32_t sessionId, const stNetSessionMember& member)
{
    ChatSessionAddMember(sessionId, member);
}

void NetPCChatSessionLeave(uint32_t sessionId, uint32_t memberId)
{
    CChatSession* session = FindChatSession(sessionId);
    if (memberId == g_nOwnCommID || !session)
        return;
    // The count is taken before the member is removed, so 1 means the last one is leaving. A
    // hidden session then goes away entirely; in another state it stays and records the departure.
    if (session->GetMemberCount() == 1 && session->GetState() == CChatSession::kHidden)
        DestroyChatSession(sessionId);
    else
        ChatSessionMemberLeft(sessionId, memberId);
}

void NetSay(uint32_t worldId, const char* text)
{
    const char* said = text ? text : "";
    CCharacter* speaker = FindCharacter(worldId, "NetSay");
    if (!speaker) {
        LG("roadsay", "not find, ID:[%d], say:%s\n", static_cast<int>(worldId), said);
        return;
    }
    // Speakers that are not player-controlled are logged as well, and their line still reaches the
    // chat box below.
    if (speaker->GetChaCtrlType() != kPlayerCtrlType)
        LG("roadsay", "%s",
           FormatMessageText(Text(kTextNpcSay), worldId, speaker->GetName(), speaker->GetLogName(), said).c_str());
    ChatBox().OnRoadSay(speaker, said);
}

void NetSysInfo(const char* text) { ChatBox().AddSysInfo(text); }
