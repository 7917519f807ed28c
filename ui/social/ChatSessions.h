#pragma once
// The private chat sessions of several people.
//
// FIXME: the sessions come with their own issue; until then the motto a
// social list hands over for a person is only kept.
#include <cstdint>
#include <map>
#include <string>

inline std::map<uint32_t, std::string> g_ChatMemberMottos;

// The person's motto in every open session; a null motto does nothing.
inline void SetChatMemberMotto(uint32_t commId, const char* motto)
{
    if (motto)
        g_ChatMemberMottos[commId] = motto;
}

// Ends every private chat session at once, without leave requests.
// FIXME: until the sessions exist, the mottos kept for them are dropped and
// the calls counted.
inline int g_nChatSessionClears = 0;
inline void ClearChatSessions()
{
    g_ChatMemberMottos.clear();
    ++g_nChatSessionClears;
}
