#pragma once
// What the chat session files share among themselves; only they include it.
#include <string>

class CChatSession;
namespace GUI {
class CTextGraph;
} // namespace GUI

// Member 0's name and "(count)".
std::string SessionItemText(const CChatSession& session);
// The session's item while the sessions node of the friends tree holds it.
GUI::CTextGraph* TreeItemInNode(const CChatSession& session);
// The member menu of the chat windows goes away with a change of members.
void HideMemberMenu();
// Deletes that very session: several sessions may wait without an id.
void RemoveChatSession(CChatSession* session);
