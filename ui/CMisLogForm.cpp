/*
 * Keeps the player's mission log twice, as an array of entries and as rows of a tree, and shows
 * one mission's page in a memo. The list, add, delete and state methods change both, so an entry
 * and its row must stay in step; the mission id links them. The script function GetMisData
 * supplies a mission's name and kind, and the kind picks one of four group rows. Pages come on
 * request: _Request asks for one, and SetMisInfo later fills the memo and records which mission is
 * shown. Breaking a mission only sends a request after a confirmed question, and the entry stays
 * until DelMisLog is called.
 */
#include "ui/CMisLogForm.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CColorItem.h"
#include "gui/controls/CMemoEx.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeNodeObj.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GameRequests.h"
#include "platform/Gbk.h"
#include "platform/Tick.h"
#include "tulua/TuLua.h"
#include "ui/CBoxMgr.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace GUI {

namespace {

constexpr const char* kFormName = "frmMission";
constexpr int kTextNoForm = 721;
constexpr int kTextNoControl = 473;
constexpr int kTextDefaultName = 722;
constexpr int kTextBreakAsk = 723;
// First of four consecutive texts, 724 to 727. The state is added to it, with 3 standing for every
// state above 2.
constexpr int kTextState = 724;
// First of four group captions, 728 to 731, in the order of _GroupOf.
constexpr int kTextGroup = 728;
constexpr int kTextNoEntry = 732;
constexpr int kTextNoChild = 733;
constexpr int kTextNoStateChild = 734;
constexpr int kTextNoStateEntry = 735;
// First of four notes, 736 to 739, chosen like the state texts and appended to a row when its
// state changes.
constexpr int kTextStateNote = 736;
constexpr uint32_t kSelectColor = 0xff00ffff;
constexpr uint32_t kGroupColor = 0xff000000;
constexpr int kTreeMargin = 1;
// The shown name takes this many bytes at most; dots fill the line to 18.
constexpr size_t kNameCut = 14;
constexpr size_t kLineWidth = 18;

// The record GetMisData answers with: whether the mission is known, its
// kind and its name.
struct MisData {
    uint8_t byOk;
    uint8_t byKind;
    const char* szName;
};
// The script call fills the record as uchar, uchar, char*. Two bytes and six of padding put the
// pointer at 8 on a 64-bit build; with another layout the build stops here instead of reading a
// wrong address.
static_assert(offsetof(MisData, szName) == 8);

std::string DefaultName(uint16_t id) { return FormatMessageText(g_StringSet.GetString(kTextDefaultName), int{id}); }

// The finished text goes through "%s", so a percent sign in it is not taken for a format.
template <typename... Args>
void ShowMessage(int textId, Args... args)
{
    CGameApp::MsgBox("%s", FormatMessageText(g_StringSet.GetString(textId), args...).c_str());
}

} // namespace

bool CMisLogForm::Init()
{
    // Nothing of an earlier GUI stays bound when this one lacks a control.
    End();
    m_pForm = CFormMgr::I().Find(kFormName);
    if (!m_pForm) {
        LG("gui", "%s\n", g_StringSet.GetString(kTextNoForm));
        return false;
    }
    m_pForm->evtEntrustMouseEvent = _OnButton;
    m_pForm->evtShow = _OnShow;
    m_pTree = dynamic_cast<CTreeView*>(m_pForm->Find("trvMission"));
    if (!m_pTree)
        return Error(g_StringSet.GetString(kTextNoControl), kFormName, "trvMission");
    m_pMemo = dynamic_cast<CMemoEx*>(m_pForm->Find("memMiss"));
    if (!m_pMemo)
        return Error(g_StringSet.GetString(kTextNoControl), kFormName, "memMiss");
    m_pTree->evtMouseDown = _OnNodeClick;
    m_pTree->SetSelectColor(kSelectColor);
    m_pTree->SetMargin(kTreeMargin);
    m_pMemo->Refresh();
    // The break button is optional, unlike the tree and the memo. It stays disabled until
    // _OnNodeClick sees a click on a mission row.
    m_pBreak = dynamic_cast<CTextButton*>(m_pForm->Find("btnBreak"));
    if (m_pBreak)
        m_pBreak->SetIsEnabled(false);
    return true;
}

// Only the bindings go. The entries, their count and the shown id are kept, and the group pointers
// are cleared because they point at rows of the tree.
void CMisLogForm::End()
{
    m_pForm = nullptr;
    m_pTree = nullptr;
    m_pMemo = nullptr;
    m_pBreak = nullptr;
    m_pGroup.fill(nullptr);
}

void CMisLogForm::SetMisLogList(const stMisLogList& list)
{
    _Reset();
    int count = list.byNum;
    if (count > kMaxMisLog) {
        LG("protocol", "mission log list of %d entries; the entries past the %dth are dropped\n", count,
           kMaxMisLog);
        count = kMaxMisLog;
    }
    for (int i = 0; i < count; ++i) {
        stMisLogInfo& entry = m_MisLog[static_cast<size_t>(i)];
        entry = list.MisLog[i];
        // The kind is passed by reference: whatever the list carried in byType is replaced by the
        // script's kind, which DelMisLog and SetMisLogState later need to find the row's group.
        _AddMisNode(entry.wMisID, entry.byState, entry.byType);
    }
    m_byCount = static_cast<uint8_t>(count);
    // The first mission's page is requested so that the memo has something to show.
    if (m_byCount > 0)
        _Request(m_MisLog[0].wMisID);
}

void CMisLogForm::AddMisLog(uint16_t id, uint8_t state)
{
    if (m_byCount >= kMaxMisLog) {
        LG("protocol", "mission %d added to a full mission log of %d; dropped\n", id, kMaxMisLog);
        return;
    }
    stMisLogInfo& entry = m_MisLog[m_byCount];
    entry = {0, state, id};
    _AddMisNode(id, state, entry.byType);
    ++m_byCount;
    // Nothing is shown yet, so a page is requested. It is that of the first entry, which is the
    // new one only when the log was empty.
    if (m_wShowID == kNoMission)
        _Request(m_MisLog[0].wMisID);
}

void CMisLogForm::DelMisLog(uint16_t id)
{
    const int at = _Find(id);
    if (at < 0) {
        ShowMessage(kTextNoEntry, int{id});
        return;
    }
    // Rows are searched in one group only, so the stored kind must still be the one the row was
    // added with.
    const int group = _GroupOf(m_MisLog[static_cast<size_t>(at)].byType);
    if (CTreeNode* parent = m_pGroup[static_cast<size_t>(group)]) {
        for (int i = 0; i < parent->GetChildCount(); ++i) {
            CTreeNodeObj* child = parent->GetChild(i);
            if (!child) {
                ShowMessage(kTextNoChild, int{id}, i);
                break;
            }
            if (child->GetUserID() == id) {
                parent->DelNode(child);
                if (m_pTree)
                    m_pTree->Refresh();
                break;
            }
        }
        // A group without missions disappears from the tree. Its pointer must be cleared with it,
        // since _AddMisNode creates a new group row only when the pointer is null.
        if (parent->GetChildCount() == 0) {
            m_pTree->GetRootNode()->DelNode(parent);
            m_pGroup[static_cast<size_t>(group)] = nullptr;
            m_pTree->Refresh();
        }
    }
    // The later entries move down one place, which keeps their order: deleting 7 from 5, 7, 9
    // leaves 5, 9. The slot behind the new count keeps old data and is not read.
    for (int i = at; i + 1 < m_byCount; ++i)
        m_MisLog[static_cast<size_t>(i)] = m_MisLog[static_cast<size_t>(i + 1)];
    --m_byCount;
    if (id != m_wShowID)
        return;
    // Cleared before the next request, so that opening the window meanwhile does not ask for the
    // deleted mission again.
    m_wShowID = kNoMission;
    if (m_pMemo)
        m_pMemo->Init();
    if (m_byCount > 0)
        _Request(m_MisLog[0].wMisID);
}

void CMisLogForm::SetMisLogState(uint16_t id, uint8_t state)
{
    const int at = _Find(id);
    if (at < 0) {
        ShowMessage(kTextNoStateEntry, int{id});
        return;
    }
    stMisLogInfo& entry = m_MisLog[static_cast<size_t>(at)];
    if (entry.byState == state)
        return;
    // The entry is updated before its row is looked up, so the array holds the new state even when
    // the row is missing and a message appears.
    entry.byState = state;
    CTreeNode* node = nullptr;
    if (CTreeNode* parent = m_pGroup[static_cast<size_t>(_GroupOf(entry.byType))]) {
        for (int i = 0; i < parent->GetChildCount() && !node; ++i) {
            CTreeNodeObj* child = parent->GetChild(i);
            if (!child) {
                ShowMessage(kTextNoStateChild, int{id}, i);
                break;
            }
            if (child->GetUserID() == id)
                node = dynamic_cast<CTreeNode*>(child);
        }
    }
    if (!node) {
        ShowMessage(kTextNoStateEntry, int{id});
        return;
    }
    uint8_t kind = 0;
    char name[kNameSize];
    std::snprintf(name, sizeof(name), "%s", DefaultName(id).c_str());
    GetMisData(id, kind, name, kNameSize);
    const int note = kTextStateNote + (state < 3 ? state : 3);
    node->SetCaption((_Line(name, state) + g_StringSet.GetString(note)).c_str());
}

void CMisLogForm::SetMisInfo(uint16_t id, const stNetMisPage& page)
{
    if (m_pMemo) {
        m_pMemo->Init();
        m_pMemo->SetMisPage(page);
        m_pMemo->SetIsShow(true);
    }
    // Recorded even without a memo: this id decides which page _RequestShown asks for and whether
    // a click on a row needs a new request.
    m_wShowID = id;
}

// With no record, or one whose byOk is not 1, kind and name keep the caller's values. That is why
// the callers set kind to 0 and write the default name before calling.
void CMisLogForm::GetMisData(uint16_t id, uint8_t& kind, char* name, int size)
{
    void* record = TLU_CallScriptFunction("GetMisData", "uchar,uchar,char*", "ushort", static_cast<unsigned short>(id));
    if (!record)
        return;
    const auto* data = static_cast<const MisData*>(record);
    if (data->byOk == 1) {
        kind = data->byKind;
        if (data->szName && name && size > 0) {
            // The copy is bounded by the caller's size and by kNameSize, each less one for the
            // closing zero.
            const size_t limit = std::min<size_t>(static_cast<size_t>(size) - 1, kNameSize - 1);
            const size_t length = strnlen(data->szName, limit);
            std::memcpy(name, data->szName, length);
            name[length] = '\0';
        }
    }
    // The name is read through the record, so the record is freed only after the copy.
    TLU_DllFree(record);
}

std::string CMisLogForm::CutName(const std::string& name)
{
    size_t length = 0;
    while (length < name.size()) {
        // A lead byte counts as half of a wide character only when a trail byte follows; otherwise
        // it is taken as a single byte. The pair is kept or dropped whole: after 13 single bytes a
        // wide character would reach 15, above 14, so the cut falls at 13.
        const bool wide = platform::IsLeadByte(name[length]) && length + 1 < name.size() &&
                          platform::IsTrailByte(name[length + 1]);
        if (wide) {
            if (length + 2 > kNameCut)
                break;
            length += 2;
        } else {
            if (length > kNameCut)
                break;
            ++length;
        }
    }
    return name.substr(0, length);
}

CTreeNode* CMisLogForm::FindMisNode(uint16_t id) const
{
    for (CTreeNode* group : m_pGroup) {
        if (!group)
            continue;
        for (int i = 0; i < group->GetChildCount(); ++i) {
            CTreeNodeObj* child = group->GetChild(i);
            if (child && child->GetUserID() == id)
                return dynamic_cast<CTreeNode*>(child);
        }
    }
    return nullptr;
}

// Kinds 1, 2 and 3 give groups 0, 1 and 2. Any other kind, including the 0 of a mission the script
// does not know, falls into group 3.
int CMisLogForm::_GroupOf(uint8_t kind) { return kind >= 1 && kind <= 3 ? kind - 1 : 3; }

std::string CMisLogForm::_StateText(uint8_t state) { return g_StringSet.GetString(kTextState + (state < 3 ? state : 3)); }

// Builds the row's markup: the name, the dots in a part of their own, then the state text. Lengths
// are in bytes: a name of 10 gets 8 dots, and one of 18 or more gets none.
std::string CMisLogForm::_Line(const std::string& name, uint8_t state)
{
    const size_t dots = name.size() < kLineWidth ? kLineWidth - name.size() : 0;
    return "<p" + name + "><r" + std::string(dots, '.') + ">" + _StateText(state);
}

void CMisLogForm::_Reset()
{
    if (m_pTree) {
        m_pTree->GetRootNode()->Clear();
        m_pTree->Refresh();
    }
    // The group rows went with the root's children, so these pointers must not be used again. The
    // entry count is left to the caller.
    m_pGroup.fill(nullptr);
    if (m_pMemo)
        m_pMemo->Init();
}

void CMisLogForm::_AddMisNode(uint16_t id, uint8_t state, uint8_t& kind)
{
    kind = 0;
    char name[kNameSize];
    std::snprintf(name, sizeof(name), "%s", DefaultName(id).c_str());
    GetMisData(id, kind, name, kNameSize);
    // Without a tree there is no row, but the kind has been written by now and the entry is
    // complete.
    if (!m_pTree)
        return;
    auto* item = new CColorItem;
    item->SetString(_Line(CutName(name), state).c_str());
    auto* node = new CTreeNode(m_pTree, item);
    node->SetUserID(id);

    const int group = _GroupOf(kind);
    // A reference into m_pGroup: the assignment below also stores the new group row for the
    // missions that follow.
    CTreeNode*& parent = m_pGroup[static_cast<size_t>(group)];
    if (!parent) {
        parent = new CTreeNode(m_pTree, new CItem(g_StringSet.GetString(kTextGroup + group), kGroupColor));
        // The id marks the row as a group; clicks and the break question skip rows that carry it.
        parent->SetUserID(kGroupID);
        m_pTree->GetRootNode()->AddNode(parent);
    }
    parent->AddNode(node);
    m_pTree->Refresh();
}

// Looks only at the first m_byCount entries and returns the first match, or -1 when the id is not
// in the log.
int CMisLogForm::_Find(uint16_t id) const
{
    for (int i = 0; i < m_byCount; ++i)
        if (m_MisLog[static_cast<size_t>(i)].wMisID == id)
            return i;
    return -1;
}

void CMisLogForm::_Request(uint16_t id)
{
    // The cast keeps the 16 bits: id 40000 travels as -25536.
    CS_MisLogInfo(static_cast<int16_t>(id));
    m_dwLastTick = platform::GetTickCount();
}

void CMisLogForm::_RequestShown()
{
    // Reopening the window within the interval since the last request, for whichever mission,
    // sends nothing and leaves the memo as it is.
    if (platform::GetTickCount() - m_dwLastTick > kRequestInterval && m_wShowID != kNoMission)
        _Request(m_wShowID);
}

void CMisLogForm::_OnNodeClick(CGuiData* pSender, int x, int y, uint32_t /*dwKey*/)
{
    auto* tree = dynamic_cast<CTreeView*>(pSender);
    if (!tree)
        return;
    CTreeNodeObj* node = nullptr;
    // Each group row is asked for the node under the point, and the first hit ends the search. The
    // hit may be the group row itself, which the next test turns away.
    for (int i = 0; i < tree->GetRootNode()->GetChildCount() && !node; ++i)
        node = tree->GetRootNode()->GetChild(i)->GetHitNode(x, y);
    if (!node || node->GetUserID() == kGroupID)
        return;
    CMisLogForm& self = g_stMisLogForm;
    if (self.m_pBreak)
        self.m_pBreak->SetIsEnabled(true);
    const auto id = static_cast<uint16_t>(node->GetUserID());
    // A click on another mission asks at once; a click on the shown one asks again only after the
    // interval.
    if (platform::GetTickCount() - self.m_dwLastTick > kRequestInterval || id != self.m_wShowID)
        self._Request(id);
}

void CMisLogForm::_OnShow(CForm* pForm)
{
    if (pForm && strcasecmp(pForm->GetName().c_str(), kFormName) == 0)
        g_stMisLogForm._RequestShown();
}

void CMisLogForm::_OnButton(CCompent* pSender, int /*nMsgType*/, int /*x*/, int /*y*/, uint32_t /*dwKey*/)
{
    if (!pSender || !pSender->GetForm() || strcasecmp(pSender->GetForm()->GetName().c_str(), kFormName) != 0)
        return;
    const std::string& name = pSender->GetName();
    if (name == "btnNo" || name == "btnClose")
        pSender->GetForm()->Dismiss();
    else if (name == "btnBreak")
        g_stMisLogForm._AskBreak();
}

void CMisLogForm::_AskBreak()
{
    CTreeNodeObj* node = m_pTree ? m_pTree->GetSelectNode() : nullptr;
    // A group row stands for no mission.
    if (!node || node->GetUserID() == kGroupID)
        return;
    uint8_t kind = 0;
    char name[kNameSize];
    std::snprintf(name, sizeof(name), "%s", DefaultName(m_wShowID).c_str());
    GetMisData(m_wShowID, kind, name, kNameSize);
    const std::string question = FormatMessageText(g_StringSet.GetString(kTextBreakAsk), name);
    // The answer arrives later in a static handler, so the mission id travels in the box's
    // dwParam.
    if (stSelectBox* box = CBoxMgr::ShowSelectBox(_OnBreakAnswer, question.c_str(), true))
        box->dwParam = static_cast<uint32_t>(node->GetUserID());
}

void CMisLogForm::_OnBreakAnswer(CCompent* pSender, int nMsgType, int /*x*/, int /*y*/, uint32_t /*dwKey*/)
{
    if (nMsgType != kAnswerYes || !pSender || !pSender->GetForm())
        return;
    const auto* box = static_cast<const stSelectBox*>(pSender->GetForm()->GetPointer());
    // Only yes gets this far. The log itself is not changed here.
    if (box)
        CS_MisLogClear(static_cast<int16_t>(box->dwParam));
}

} // namespace GUI
