/*
 * Keeps the guild records in file-wide lists and mirrors the members as items in the friends tree.
 * The lists own their records and hand out raw pointers, which end when the record is deleted or
 * its list cleared. A member and its tree item point at each other, so the item has to leave the
 * node while the record still exists. The guild list is sorted in place; the column toggles only
 * store directions and sort nothing themselves.
 */
#include "ui/social/GuildData.h"

#include "base/TextHelpers.h"
#include "gui/controls/CGraphItems.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeView.h"
#include "scene/CGameScene.h"
#include "ui/social/UIChat.h"
#include "ui/social/UIChatForms.h"
#include "world/CCharacter.h"

#include <algorithm>

namespace {

constexpr uint32_t kOnlineColor = 0xFFFC2F20;
constexpr uint32_t kOfflineColor = 0xFF000000;
constexpr int kSortColumns = 3;

struct stOwnGuild {
    stGuildInfo info;
    bool bValid = false;
};

// A default record has kind 0, so the state without a guild needs a value of its own, with kind 1.
stGuildInfo NoGuild()
{
    stGuildInfo info;
    info.chKind = 1;
    return info;
}

stOwnGuild g_OwnGuild = {NoGuild(), false};
std::vector<std::unique_ptr<stGuildMember>> g_GuildMembers;
std::vector<std::unique_ptr<stGuildApplicant>> g_GuildApplicants;
std::vector<std::unique_ptr<stGuildEntry>> g_GuildList;
uint32_t g_nGuildListMode = 1;
bool g_bGuildListSort[kSortColumns] = {true, true, true};

// The sign is tested before the cast, because -1 as size_t would be a huge index; outside the list
// the answer is null.
template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& list, int index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].get() : nullptr;
}

// One exchange sort over the guild list; equal keys never swap.
template <typename Key>
void ExchangeSort(bool ascending, Key key)
{
    // Writing i + 1 < size keeps an empty list from wrapping to a huge bound. Ascending, 3, 1, 2
    // becomes 1, 3, 2 in the first round and 1, 2, 3 in the second. Equal keys can still change
    // order when another record is swapped past them: 2a, 2b, 1 ends as 1, 2b, 2a. Only the owning
    // pointers move, so record addresses stay valid while indexes change.
    for (size_t i = 0; i + 1 < g_GuildList.size(); ++i)
        for (size_t j = i + 1; j < g_GuildList.size(); ++j) {
            const auto a = key(*g_GuildList[i]);
            const auto b = key(*g_GuildList[j]);
            if (ascending ? a > b : a < b)
                std::swap(g_GuildList[i], g_GuildList[j]);
        }
}

// Without a main character the answer is false, so AddGuildMemberItem then makes an item for
// whichever member it is given.
bool IsOwnCharacter(uint32_t commId)
{
    const CCharacter* main = CGameScene::GetMainCha();
    return main && main->GetCommID() == commId;
}

} // namespace

void SetGuildInfo(const stGuildInfo& info)
{
    g_OwnGuild.info = info;
    g_OwnGuild.bValid = true;
}

void ClearGuildInfo() { g_OwnGuild = {NoGuild(), false}; }
bool IsGuildInfoValid() { return g_OwnGuild.bValid; }
uint32_t GetGuildID() { return g_OwnGuild.info.nID; }
std::string GetGuildName() { return g_OwnGuild.info.strName; }
std::string GetGuildMotto() { return g_OwnGuild.info.strMotto; }
uint32_t GetGuildKind() { return g_OwnGuild.info.chKind; }
std::string GetGuildPeople() { return g_OwnGuild.info.strPeople; }
uint32_t GetGuildMemberNum() { return g_OwnGuild.info.sMemberNum; }
uint32_t GetGuildMemberMax() { return g_OwnGuild.info.sMemberMax; }
int64_t GetGuildMen() { return g_OwnGuild.info.llMen; }
int64_t GetGuildExp() { return g_OwnGuild.info.llExp; }
uint32_t GetGuildState() { return g_OwnGuild.info.chState; }
uint64_t GetGuildRemain() { return g_OwnGuild.info.nRemain; }
void SetGuildID(uint32_t id) { g_OwnGuild.info.nID = id; }
void SetGuildName(const char* name) { g_OwnGuild.info.strName = name ? name : ""; }
// Keeps the low 16 bits, the width of the stored field: 65537 would be stored as 1.
void SetGuildMemberNum(uint32_t count) { g_OwnGuild.info.sMemberNum = static_cast<uint16_t>(count); }
void SetGuildMotto(const char* motto) { g_OwnGuild.info.strMotto = motto ? motto : ""; }

void AddGuildMember(std::unique_ptr<stGuildMember> member) { g_GuildMembers.push_back(std::move(member)); }

stGuildMember* FindGuildMember(uint32_t commId)
{
    for (const auto& member : g_GuildMembers)
        if (member->GetCommID() == commId)
            return member.get();
    return nullptr;
}

stGuildMember* GetGuildMember(int index) { return At(g_GuildMembers, index); }
int GetGuildMemberCount() { return static_cast<int>(g_GuildMembers.size()); }

// Frees the record but leaves its tree item alone, so DelGuildMemberItem has to run first;
// afterwards the pointer that leads to the item is gone.
bool DelGuildMember(uint32_t commId)
{
    const auto found = std::find_if(g_GuildMembers.begin(), g_GuildMembers.end(),
                                    [commId](const auto& member) { return member->GetCommID() == commId; });
    if (found == g_GuildMembers.end())
        return false;
    g_GuildMembers.erase(found);
    return true;
}

// While the node still has member items, run ClearGuildNode first, since they point at these
// records.
void ClearGuildMembers() { g_GuildMembers.clear(); }

stGuildMember* GetMyGuildMember()
{
    const CCharacter* main = CGameScene::GetMainCha();
    return main ? FindGuildMember(main->GetCommID()) : nullptr;
}

void AddGuildApplicant(std::unique_ptr<stGuildApplicant> applicant)
{
    g_GuildApplicants.push_back(std::move(applicant));
}

stGuildApplicant* GetGuildApplicant(int index) { return At(g_GuildApplicants, index); }
int GetGuildApplicantCount() { return static_cast<int>(g_GuildApplicants.size()); }

bool DelGuildApplicant(const stGuildApplicant* applicant)
{
    // Matches the address and reads nothing through the argument, which dangles once this returns
    // true.
    const auto found = std::find_if(g_GuildApplicants.begin(), g_GuildApplicants.end(),
                                    [applicant](const auto& listed) { return listed.get() == applicant; });
    if (found == g_GuildApplicants.end())
        return false;
    g_GuildApplicants.erase(found);
    return true;
}

void ClearGuildApplicants() { g_GuildApplicants.clear(); }

void AddGuildEntry(std::unique_ptr<stGuildEntry> entry) { g_GuildList.push_back(std::move(entry)); }
stGuildEntry* GetGuildEntry(int index) { return At(g_GuildList, index); }
int GetGuildEntryCount() { return static_cast<int>(g_GuildList.size()); }
// The mode and the column toggles outlive the list and apply to the next one.
void ClearGuildList() { g_GuildList.clear(); }
void SetGuildListMode(uint32_t mode) { g_nGuildListMode = mode; }
uint32_t GetGuildListMode() { return g_nGuildListMode; }
void ResetGuildListSort() { std::fill(std::begin(g_bGuildListSort), std::end(g_bGuildListSort), true); }
bool GetGuildListSort(int column) { return column >= 0 && column < kSortColumns && g_bGuildListSort[column]; }

// False can mean two things: the toggle now stands at false, or the column is outside 0 to 2.
// After a reset the first flip of a column gives false and the second true.
bool FlipGuildListSort(int column)
{
    if (column < 0 || column >= kSortColumns)
        return false;
    g_bGuildListSort[column] = !g_bGuildListSort[column];
    return g_bGuildListSort[column];
}

// Names compare byte by byte as unsigned values, so capitals come before small letters and GBK
// characters after both.
void SortGuildList(bool ascending)
{
    if (g_nGuildListMode != 0)
        ExchangeSort(ascending, [](const stGuildEntry& e) -> const std::string& { return e.strName; });
    else
        ExchangeSort(ascending, [](const stGuildEntry& e) { return e.nID; });
}

// In any mode but 0 the call leaves the order as it is.
void SortGuildListByNum(bool ascending)
{
    if (g_nGuildListMode == 0)
        ExchangeSort(ascending, [](const stGuildEntry& e) { return e.nNum; });
}

void SortGuildListByExp(bool ascending)
{
    if (g_nGuildListMode == 0)
        ExchangeSort(ascending, [](const stGuildEntry& e) { return e.llExp; });
}

void AddGuildMemberItem(stGuildMember* member)
{
    if (!member || !g_pGuildNode || IsOwnCharacter(member->GetCommID()))
        return;
    auto* item = new GUI::CTextGraph(2);
    const std::string text = GUI::NameWithMotto(member->GetName(), member->GetMotto());
    item->SetString(ClipTextWithDots(text, GUI::kShowNameBytes).c_str());
    item->SetHint(text.c_str());
    item->SetPointer(member);
    // Has to come before the repaint, which finds the item through the member. The repaint's
    // result is not needed: without an icon record the item is still added.
    member->SetTextGraph(item);
    RepaintGuildMemberItem(member);
    g_pGuildNode->AddItem(item);
}

bool RepaintGuildMemberItem(stGuildMember* member)
{
    GUI::CTextGraph* item = member ? member->GetTextGraph() : nullptr;
    // The head is loaded last of the three tests, and a failure returns before the colour is set,
    // so the colour changes only together with a loaded head.
    if (!item || !GUI::LoadSmallHead(item->GetImage(), member->GetIcon(), member->IsOnline()))
        return false;
    item->GetImage()->SetFrame(0);
    item->SetColor(member->IsOnline() ? kOnlineColor : kOfflineColor);
    return true;
}

void DelGuildMemberItem(stGuildMember* member)
{
    if (!member || !member->GetTextGraph())
        return;
    if (g_pGuildNode)
        g_pGuildNode->DelItem(member->GetTextGraph());
    // The pointer is dropped even when the node is gone, so a second call does nothing.
    member->SetTextGraph(nullptr);
}

void ForgetGuildMemberItems()
{
    for (const auto& member : g_GuildMembers)
        member->SetTextGraph(nullptr);
}

void ClearGuildNode()
{
    // The members let go first, so none of them still holds an item when the node drops them.
    ForgetGuildMemberItems();
    if (g_pGuildNode)
        g_pGuildNode->Clear();
}

void RefreshGuildTree()
{
    if (GUI::CTreeView* tree = GUI::CChat::GetTreeView())
        tree->Refresh();
}
