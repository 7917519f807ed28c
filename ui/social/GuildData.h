#pragma once
// The own guild's records: its members as the server lists them.
//
// FIXME: the guild records come with their own issue; until then only the
// member record the social model reads and the lookup by CommID exist, over
// a list that keeps what it is given.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GUI {
class CTextGraph;
}

struct stGuildMember {
    uint32_t nCommID = 0;
    std::string strName;
    std::string strMotto;
    GUI::CTextGraph* pTextGraph = nullptr;

    uint32_t GetCommID() const { return nCommID; }
    const std::string& GetName() const { return strName; }
    const std::string& GetMotto() const { return strMotto; }
    void SetMotto(const char* motto) { strMotto = motto ? motto : ""; }
    // The member's item in the guild node of the friends tree; null for the
    // player himself.
    GUI::CTextGraph* GetTextGraph() const { return pTextGraph; }
};

inline std::vector<std::unique_ptr<stGuildMember>> g_GuildMembers;

inline void AddGuildMember(std::unique_ptr<stGuildMember> member) { g_GuildMembers.push_back(std::move(member)); }

// The first member with that id; null for none.
inline stGuildMember* FindGuildMember(uint32_t commId)
{
    for (const auto& member : g_GuildMembers)
        if (member->GetCommID() == commId)
            return member.get();
    return nullptr;
}
