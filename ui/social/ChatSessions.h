#pragma once
// What the rest of the program asks of every private chat session at once
// (CChatSession.h holds the sessions themselves).
#include <cstdint>

// The person's motto in every session he is in, each of which refreshes; a
// null motto does nothing.
void SetChatMemberMotto(uint32_t commId, const char* motto);

// Ends every private chat session at once, without leave requests.
void ClearChatSessions();

// The social window's start and end: the sessions go, and the session forms'
// templates are looked up again by the next session.
void ForgetChatSessionForms();
