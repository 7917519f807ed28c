#pragma once
// The guild records the server sends and several windows show: the own
// guild's information, its members, the players who applied to join it and
// the list of guilds that can be applied to. The network client's guild
// handlers fill them; the guild windows and the guild node of the friends
// tree read them. Main thread only, nothing locked.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GUI {
class CTextGraph;
}

// What the 904 message tells of the own guild, stored whole by SetGuildInfo.
struct stGuildInfo {
    uint32_t nID = 0;
    std::string strName;
    std::string strMotto;
    // 1 when the wire byte is not 0.
    uint8_t chKind = 0;
    std::string strPeople;
    int64_t llMen = 0;
    int64_t llExp = 0;
    uint16_t sMemberNum = 0;
    uint16_t sMemberMax = 0;
    uint8_t chState = 0;
    uint32_t nRemain = 0;
};

struct stGuildMember {
    uint32_t nCommID = 0;
    std::string strName;
    std::string strMotto;
    std::string strJob;
    int32_t nLevel = 0;
    uint8_t chOnline = 0;
    uint8_t chLeader = 0;
    uint32_t nIcon = 0;
    GUI::CTextGraph* pTextGraph = nullptr;

    uint32_t GetCommID() const { return nCommID; }
    const std::string& GetName() const { return strName; }
    const std::string& GetMotto() const { return strMotto; }
    void SetMotto(const char* motto) { strMotto = motto ? motto : ""; }
    const std::string& GetJob() const { return strJob; }
    int32_t GetLevel() const { return nLevel; }
    bool IsOnline() const { return chOnline != 0; }
    void SetOnline(bool online) { chOnline = online ? 1 : 0; }
    bool IsLeader() const { return chLeader != 0; }
    uint32_t GetIcon() const { return nIcon; }
    // The member's item in the guild node of the friends tree; null for the
    // player himself.
    GUI::CTextGraph* GetTextGraph() const { return pTextGraph; }
    void SetTextGraph(GUI::CTextGraph* item) { pTextGraph = item; }
};

struct stGuildApplicant {
    uint32_t nCommID = 0;
    std::string strName;
    std::string strJob;
    int32_t nLevel = 0;

    uint32_t GetCommID() const { return nCommID; }
    const std::string& GetName() const { return strName; }
    const std::string& GetJob() const { return strJob; }
    int32_t GetLevel() const { return nLevel; }
};

// One guild of the apply list.
struct stGuildEntry {
    uint32_t nID = 0;
    std::string strName;
    std::string strText2;
    std::string strText3;
    uint32_t nNum = 0;
    int64_t llExp = 0;

    uint32_t GetID() const { return nID; }
    const std::string& GetName() const { return strName; }
    const std::string& GetText2() const { return strText2; }
    const std::string& GetText3() const { return strText3; }
    uint32_t GetNum() const { return nNum; }
    int64_t GetExp() const { return llExp; }
};

// ---- the own guild ----
void SetGuildInfo(const stGuildInfo& info);
void ClearGuildInfo();
bool IsGuildInfoValid();
uint32_t GetGuildID();
std::string GetGuildName();
std::string GetGuildMotto();
uint32_t GetGuildKind();
std::string GetGuildPeople();
uint32_t GetGuildMemberNum();
uint32_t GetGuildMemberMax();
int64_t GetGuildMen();
int64_t GetGuildExp();
uint32_t GetGuildState();
uint64_t GetGuildRemain();
// The single writers leave the valid flag alone.
void SetGuildID(uint32_t id);
void SetGuildName(const char* name);
void SetGuildMemberNum(uint32_t count);
void SetGuildMotto(const char* motto);

// ---- members ----
void AddGuildMember(std::unique_ptr<stGuildMember> member);
// The first member with that id; null for none.
stGuildMember* FindGuildMember(uint32_t commId);
stGuildMember* GetGuildMember(int index);
int GetGuildMemberCount();
// Deletes the first member with that id; false for none.
bool DelGuildMember(uint32_t commId);
void ClearGuildMembers();
// The main character's own member record; null without either.
stGuildMember* GetMyGuildMember();

// ---- applicants ----
void AddGuildApplicant(std::unique_ptr<stGuildApplicant> applicant);
stGuildApplicant* GetGuildApplicant(int index);
int GetGuildApplicantCount();
// Deletes that very record; false when it is not listed.
bool DelGuildApplicant(const stGuildApplicant* applicant);
void ClearGuildApplicants();

// ---- the guild list ----
void AddGuildEntry(std::unique_ptr<stGuildEntry> entry);
stGuildEntry* GetGuildEntry(int index);
int GetGuildEntryCount();
void ClearGuildList();
// Not 0: the list sorts by name; 0: by guild id, and Num and Exp sort too.
void SetGuildListMode(uint32_t mode);
uint32_t GetGuildListMode();
// The three column toggles (name, Num, Exp) back to 1.
void ResetGuildListSort();
// Columns 0 name, 1 Num, 2 Exp; false for any other column.
bool GetGuildListSort(int column);
// Flips the column's toggle and returns its new value.
bool FlipGuildListSort(int column);
void SortGuildList(bool ascending);
void SortGuildListByNum(bool ascending);
void SortGuildListByExp(bool ascending);

// ---- the guild node of the friends tree ----
// Makes the tree item of a member who is not the player himself and
// appends it to the guild node: the name with "(motto)", cut with dots, the
// whole text as its hint, and the head and colour of the online state when
// the chat icon has a record. Nothing without a guild node.
void AddGuildMemberItem(stGuildMember* member);
// Head and colour for the member's online state again; false, and the
// item unchanged, without an item or an icon record.
bool RepaintGuildMemberItem(stGuildMember* member);
// Removes the member's item from the guild node.
void DelGuildMemberItem(stGuildMember* member);
// Empties the guild node; the members lose their items.
void ClearGuildNode();
// The members lose their items, which stay in the node: the friends tree
// goes away with its window.
void ForgetGuildMemberItems();
// A refresh of the friends tree.
void RefreshGuildTree();
