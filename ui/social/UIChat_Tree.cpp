// The social window's start, its friends tree and the tree's mouse, drop
// and blink handlers.
#include "ui/social/UIChat.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLInput.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGraphItems.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CGuiTimer.h"
#include "gui/core/CMenu.h"
#include "net/ChatRequests.h"
#include "scene/CGameScene.h"
#include "tables/CChatIconSet.h"
#include "ui/CStartMgr.h"
#include "ui/social/InviteForms.h"
#include "ui/social/CCozeForm.h"
#include "ui/social/CChatSession.h"
#include "ui/social/ChatSessions.h"
#include "ui/social/GuildData.h"
#include "ui/social/UIChatForms.h"
#include "world/CCharacter.h"

#include <cstring>
#include <string>

GUI::CTreeGridNode* g_pGuildNode = nullptr;

namespace GUI {

// Filled step by step by the Bind functions during Init and emptied as a whole by _Forget, so
// users in both halves of the window test for null.
stChatForms g_stChatForms;

namespace {

constexpr uint32_t kOnlineColor = 0xfffc2f20;
constexpr uint32_t kOfflineColor = 0xff000000;
constexpr uint32_t kCaptionColor = 0xff000000;
constexpr uint32_t kBlinkCaptionColor = 0xff00ff00;
// The toggles flip once per tick, so a full blink, on and off, takes 600 ms.
constexpr uint32_t kBlinkMs = 300;
constexpr int kSmallHead = 16;
constexpr int kLargeHead = 32;
constexpr int kCellHeight = 19;
constexpr int kCellMargin = 28;
constexpr int kButtonBlinkFrame = 3;
constexpr const char* kHeadFolder = "texture/ui/HEAD/";
constexpr const char* kUnknownHit = "Unknow Hit! File: UIChat   Class: CChat   Code: Vimst";
constexpr int kTextSelfInSession = 488;

// The rest of the window-wide values: the sessions node, the blink timer
// and its two toggles.
struct stChatWindow {
    CTreeGridNode* pSessionNode = nullptr;
    CGuiTimer* pBlinkTimer = nullptr;
    bool bButtonFrame = false;
    bool bCaptionGreen = false;
};
stChatWindow g_stChatWindow;

// Compares addresses and does not look into the item, so an item that belongs to no member of the
// list simply gives null. A null list gives null too.
CMember* MemberOfItem(CTeam* team, const CItemObj* item)
{
    for (int i = 0; team && i < team->GetCount(); ++i)
        if (CMember* member = team->GetMember(i); member->GetTextGraph() == item)
            return member;
    return nullptr;
}

// The list whose tree node it is; null for the sessions and guild nodes.
CTeam* TeamOfNode(const CTreeNodeObj* node)
{
    CTeamMgr* teams = CChat::GetTeamMgr();
    // The test for a null node matters: _BindTree gives nodes to the friends and team lists but
    // not to the nearby list, so a null node would otherwise match that one.
    if (!teams || !node)
        return nullptr;
    for (int kind : {CTeamMgr::kFriends, CTeamMgr::kTeam, CTeamMgr::kNearby})
        if (CTeam* team = teams->GetTeam(kind); team->GetTreeNode() == node)
            return team;
    return nullptr;
}

// Any kind besides friends and team gets the menu for nearby players.
CMenu* MenuOfTeam(const CTeam* team)
{
    switch (team->GetKind()) {
    case CTeamMgr::kFriends:
        return g_stChatForms.mnuFriend;
    case CTeamMgr::kTeam:
        return g_stChatForms.mnuGroup;
    default:
        return g_stChatForms.mnuRoad;
    }
}

// A refresh of the tree when the node can be seen opened.
void RefreshTreeOf(CTreeGridNode* node)
{
    if (node->GetIsExpand())
        if (CTreeView* tree = CChat::GetTreeView())
            tree->Refresh();
}

void OnMemberItemMouse(CTeam* team, CItemObj* item, int x, int y, uint32_t key)
{
    CMember* member = MemberOfItem(team, item);
    if (!member)
        return;
    // Set for any click on a member, before the menu opens, because OnMemberMenu takes its target
    // from here.
    g_pMenuMember = member;
    if (key & Vexlor::VL_MOUSE_LDBCLICK) {
        CMember* members[] = {member};
        StartChatSession(members, 1);
    } else if (key & Vexlor::VL_MOUSE_RDOWN) {
        PopMenuInside(MenuOfTeam(team), x, y);
    }
}

void OnSessionItemMouse(CItemObj* item, int x, int y, uint32_t key)
{
    // The plain cast holds because OnTreeMouse has already checked that the item is a CTextGraph.
    auto* graph = static_cast<CTextGraph*>(item);
    if (key & Vexlor::VL_MOUSE_LDBCLICK) {
        OpenChatSessionByItem(graph);
    } else if (key & Vexlor::VL_MOUSE_RDOWN) {
        auto* session = static_cast<CChatSession*>(graph->GetPointer());
        if (!session || !g_stChatForms.mnuSession)
            return;
        // Hands the session to OnSessionMenu, which reads it back from the menu. An item without a
        // session opens no menu.
        g_stChatForms.mnuSession->SetPointer(session);
        PopMenuInside(g_stChatForms.mnuSession, x, y);
    }
}

void OnGuildItemMouse(CItemObj* item, uint32_t key)
{
    if (!(key & Vexlor::VL_MOUSE_LDBCLICK))
        return;
    auto* member = static_cast<stGuildMember*>(static_cast<CTextGraph*>(item)->GetPointer());
    if (!member)
        return;
    const std::string names[] = {member->GetName()};
    // The global count goes with the names array and has to say 1 before the call.
    g_byChatNameCount = 1;
    StartChatSessionByNames(names);
}

// The tree calls it for a click and for a double click on an item.
void OnTreeMouse(CGuiData* sender, int x, int y, uint32_t key)
{
    auto* tree = dynamic_cast<CTreeView*>(sender);
    if (!tree)
        return;
    // The item comes from the mouse position, while the group it is in comes from the tree's
    // selected node. Both are needed: the node decides what kind of object the item's pointer
    // leads to.
    CItemObj* item = tree->GetRootNode()->GetHitItem(x, y);
    auto* node = dynamic_cast<CTreeGridNode*>(tree->GetSelectNode());
    // This check allows the handlers below to cast the item without testing it again.
    if (!dynamic_cast<CTextGraph*>(item) || !node)
        return;
    if (CTeam* team = TeamOfNode(node))
        OnMemberItemMouse(team, item, x, y, key);
    else if (node == g_stChatWindow.pSessionNode)
        OnSessionItemMouse(item, x, y, key);
    else if (node == g_pGuildNode)
        OnGuildItemMouse(item, key);
    else if (g_pGameApp)
        g_pGameApp->SysInfo("%s", kUnknownHit);
}

// The name of the person an item of the friends or guild node shows; empty
// for any other item.
std::string PersonOfItem(CTreeNodeObj* node, CItemObj* item)
{
    auto* graph = dynamic_cast<CTextGraph*>(item);
    if (!graph || !graph->GetPointer())
        return {};
    // The item's pointer has no type of its own, so the node must be known before the cast:
    // CMember under the lists' nodes, stGuildMember under the guild's. Items of the sessions node
    // carry a CChatSession and fall through to the empty name.
    if (TeamOfNode(node))
        return static_cast<CMember*>(graph->GetPointer())->GetName();
    if (node == g_pGuildNode)
        return static_cast<stGuildMember*>(graph->GetPointer())->GetName();
    return {};
}

// Empty for a session without members.
std::string FirstMemberName(const CChatSession* session)
{
    const stSessionMember* first = session->GetMember(0);
    return first ? first->strName : std::string();
}

// Asks for the session with its first member alone; further people wait as pending invites. The
// local string keeps the pointer in names valid during the call.
void AskForSession(const CChatSession* session)
{
    const std::string first = FirstMemberName(session);
    const char* names[] = {first.c_str()};
    CP_ChatSessionCreate(names, 1);
}

// An existing session gets the invite at once. One not yet created keeps the person as pending and
// is then asked for. Dropping the person who is already its first member brings a message and
// sends nothing.
void DropPerson(CChatSession* session, const std::string& name)
{
    if (session->IsCreated()) {
        CP_ChatSessionInvite(session->GetID(), name.c_str());
        return;
    }
    if (name == FirstMemberName(session)) {
        if (g_pGameApp)
            g_pGameApp->SysInfo("%s", Text(kTextSelfInSession));
        return;
    }
    // Stored before the request goes out, so the invite is already waiting when the session comes
    // into being.
    session->AddPendingInvite(name.c_str());
    AskForSession(session);
}

// Everyone of the group not yet in the session, at once or kept until the
// session exists.
void DropGroup(CChatSession* session, CTreeGridNode* node)
{
    bool taken = false;
    for (int i = 0; i < node->GetItemCount(); ++i) {
        const std::string name = PersonOfItem(node, node->GetItemByIndex(i));
        // Skips items that stand for nobody and people already in the session.
        if (name.empty() || session->HasMemberName(name.c_str()))
            continue;
        taken = true;
        if (session->IsCreated())
            CP_ChatSessionInvite(session->GetID(), name.c_str());
        else
            session->AddPendingInvite(name.c_str());
    }
    // One request for the whole group, after all names are stored. If five friends are dropped and
    // two are already in a session not yet created, three invites are kept and a single request is
    // sent; if all five are in it, none is.
    if (taken && !session->IsCreated())
        AskForSession(session);
}

void OnTreeDrop(CForm* target, CTreeView* /*tree*/, CTreeNodeObj* node, CItemObj* item, int /*x*/, int /*y*/,
                uint32_t /*key*/)
{
    // Drops count only on a form that belongs to a chat session. Entries of the sessions node are
    // refused, since they are not people.
    CChatSession* session = FindChatSessionByForm(target);
    if (!session || !node || std::strcmp(node->GetCaption(), Text(ChatText::kSessionsNode)) == 0)
        return;
    // A text item means one person, and anything else under a grid node, a null item included,
    // means the whole group. A text item without a person does nothing and does not fall back to
    // the group.
    if (dynamic_cast<CTextGraph*>(item)) {
        if (const std::string name = PersonOfItem(node, item); !name.empty())
            DropPerson(session, name);
    } else if (auto* group = dynamic_cast<CTreeGridNode*>(node)) {
        DropGroup(session, group);
    }
}

void SetSessionCaptionColor(uint32_t color)
{
    if (g_stChatWindow.pSessionNode)
        if (CItemObj* caption = g_stChatWindow.pSessionNode->GetItem())
            caption->SetColor(color);
}

// Each tick sets the button picture and the caption colour from scratch. The button blinks while
// an unread session exists and the window is hidden; the sessions caption blinks while its node is
// folded. Without the button nothing is done, not even the refresh of the session items.
void OnBlinkTimer(CGuiTimer* /*timer*/)
{
    CTextButton* button = CStartMgr::GetQQButton();
    if (!button)
        return;
    const bool shown = g_stChatForms.frmQQ && g_stChatForms.frmQQ->GetIsShow();
    if (HasUnreadChatSession()) {
        int frame = 0;
        if (!shown) {
            // The toggle moves just while the window is hidden, so the frames alternate 0, 3, 0,
            // 3; an open window shows frame 0.
            frame = g_stChatWindow.bButtonFrame ? kButtonBlinkFrame : 0;
            g_stChatWindow.bButtonFrame = !g_stChatWindow.bButtonFrame;
        }
        button->GetImage()->SetFrame(frame);
        uint32_t caption = kCaptionColor;
        // With the node open the caption returns to its normal colour, as the session items
        // themselves can be seen.
        if (g_stChatWindow.pSessionNode && !g_stChatWindow.pSessionNode->GetIsExpand()) {
            caption = g_stChatWindow.bCaptionGreen ? kBlinkCaptionColor : kCaptionColor;
            g_stChatWindow.bCaptionGreen = !g_stChatWindow.bCaptionGreen;
        }
        SetSessionCaptionColor(caption);
    } else {
        // Nothing unread: both marks are put back, whatever phase the blinking was in.
        button->GetImage()->SetFrame(0);
        SetSessionCaptionColor(kCaptionColor);
    }
    RefreshChatSessionItems();
}

// The name is set at each showing, because no main character may exist yet when Init runs; without
// one the label keeps its text.
void OnFriendsFormShow(CForm* form)
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!main)
        return;
    if (auto* label = dynamic_cast<CLabelEx*>(form->Find("labMineName")))
        label->SetCaption(main->GetCommName());
    else
        LogMissingControl(ChatText::kMissingControl, form->GetName().c_str(), "labMineName");
}

// Returns false in every case, so that a caller can log and fail in one statement.
bool MissingControl(const CForm* form, const char* control)
{
    LogMissingControl(ChatText::kNoControl, form->GetName().c_str(), control);
    return false;
}

// The pointer is assigned even on failure and is null then, also for a control of the wrong type.
template <typename Control>
bool Bind(CForm* form, const char* name, Control*& control)
{
    control = dynamic_cast<Control*>(form->Find(name));
    return control || MissingControl(form, name);
}

// Menus are found by name alone and not within a form; a missing one is logged under frmQQ. That
// form must therefore be bound before any call of this.
bool BindMenu(const char* name, CMenu*& menu, MenuMouseEvent handler)
{
    menu = CMenu::FindMenu(name);
    if (!menu)
        return MissingControl(g_stChatForms.frmQQ, name);
    menu->evtMouseDown = handler;
    return true;
}

// Caption colour, no cell pictures, one column of full-width rows.
void DressCaptionNode(CTreeView* tree, CTreeGridNode* node)
{
    if (CItemObj* caption = node->GetItem())
        caption->SetColor(kCaptionColor);
    node->GetUnitImage()->UnLoadImage(-1);
    node->GetSelectImage()->UnLoadImage(-1);
    // One column fills the tree's width less the scroll bar and the margin: a tree 200 wide with a
    // bar of 16 gives cells of 200 - 16 - 28 = 156 by 19.
    node->SetUnitSize(tree->GetWidth() - tree->GetScroll()->GetWidth() - kCellMargin, kCellHeight);
    node->SetColNum(1);
}

// Shown by Init as far as the form manager is concerned.
CForm* FindSmallForm(const char* name, int missingText)
{
    CForm* form = CFormMgr::I().Find(name);
    if (!form) {
        // The form's absence is reported with its own text, and the null makes the calling Bind
        // function fail.
        EmptyTextHook(Text(missingText));
        return nullptr;
    }
    form->SetIsShow(true);
    return form;
}

bool BindAddFriendForm()
{
    CForm* form = g_stChatForms.frmAddFriend = FindSmallForm("frmAddFriend", ChatText::kNoAddFriendForm);
    CTextButton* yes = nullptr;
    // The edit field has the same name here and in frmEdit; each is searched within its own form
    // and stored in a separate pointer.
    if (!form || !Bind(form, "btnYes", yes) || !Bind(form, "edtTradeGold", g_stChatForms.edtAddName))
        return false;
    yes->evtMouseClick = OnAddFriendYes;
    // The style menu is bound here as well, so its absence also makes the start fail.
    return BindMenu("styMenu", g_stChatForms.mnuStyle, OnStyleMenu);
}

bool BindProfileForm()
{
    CForm* form = g_stChatForms.frmEdit = FindSmallForm("frmEdit", ChatText::kNoEditForm);
    CTextButton* yes = nullptr;
    // All of these are required, which is what lets OnEditProfileClick and OnProfileYes use them
    // freely.
    if (!form || !Bind(form, "btnYes", yes) || !Bind(form, "edtTradeGold", g_stChatForms.edtMotto) ||
        !Bind(form, "labName", g_stChatForms.labName) || !Bind(form, "imgMhead", g_stChatForms.imgMhead) ||
        !Bind(form, "chkChat", g_stChatForms.chkChat))
        return false;
    yes->evtMouseClick = OnProfileYes;
    return true;
}

bool BindDetailsForm()
{
    CForm* form = g_stChatForms.frmDetails = FindSmallForm("frmdetails", ChatText::kNoDetailsForm);
    if (!form)
        return false;
    // The button is the one control checked at the start. The labels and the head are looked up by
    // ShowMemberInfo each time, so a missing one does not make Init fail.
    auto* refurbish = dynamic_cast<CTextButton*>(form->Find("btnRefurbish"));
    if (!refurbish) {
        LogMissingControl(ChatText::kMissingControl, form->GetName().c_str(), "btnRefurbish");
        return false;
    }
    refurbish->evtMouseClick = OnRefurbishClick;
    return true;
}

} // namespace

// "abc" with the motto "hi" becomes "abc(hi)"; with an empty motto it stays "abc".
std::string NameWithMotto(const std::string& name, const std::string& motto)
{
    return motto.empty() ? name : name + "(" + motto + ")";
}

bool LoadSmallHead(CGuiPic* pic, uint32_t icon, bool online)
{
    const CChatIconInfo* info = GetChatIconInfo(static_cast<int>(icon));
    // Tested before the picture is touched, so that a failure leaves the old head in place.
    if (!info || !pic)
        return false;
    const std::string file = std::string(kHeadFolder) + (online ? info->szSmall : info->szSmallOff);
    pic->LoadImage(file.c_str(), kSmallHead, kSmallHead, 0, info->nSmallX, info->nSmallY);
    return true;
}

bool LoadLargeHead(CGuiPic* pic, uint32_t icon)
{
    const CChatIconInfo* info = GetChatIconInfo(static_cast<int>(icon));
    if (!info || !pic)
        return false;
    const std::string file = std::string(kHeadFolder) + info->szBig;
    pic->LoadImage(file.c_str(), kLargeHead, kLargeHead, 0, info->nBigX, info->nBigY);
    return true;
}

void LogMissingControl(int textId, const char* form, const char* control)
{
    // The finished text goes through "%s", so a percent sign in a form or control name is not
    // taken as a format.
    LG("gui", "%s\n", FormatMessageText(Text(textId), form, control).c_str());
}

namespace {

// Head and colour of the online or offline state, frame 0 shown; nothing
// when the icon has no record.
void PaintHead(CTextGraph* item, uint32_t icon, bool online)
{
    if (!LoadSmallHead(item->GetImage(), icon, online))
        return;
    item->SetColor(online ? kOnlineColor : kOfflineColor);
    item->GetImage()->SetFrame(0);
}

} // namespace

void PaintMemberItem(CTextGraph* item, CMember* member)
{
    PaintHead(item, member->GetIcon(), member->IsOnline());
    // Name and hint are set even when the icon has no record and the head stays as it was. The row
    // shows the shortened name, the hint the full one.
    item->SetString(member->GetShowName().c_str());
    item->SetHint(NameWithMotto(member->GetName(), member->GetMotto()).c_str());
}

void PopMenuInside(CMenu* menu, int x, int y)
{
    CForm* qq = g_stChatForms.frmQQ;
    if (!menu || !qq)
        return;
    qq->PopMenu(menu, x, y);
}

CTeamMgr* CChat::GetTeamMgr() { return g_stChat.m_pTeamMgr.get(); }

CTreeView* CChat::GetTreeView() { return g_stChat.m_pTreeView; }

CTreeGridNode* CChat::GetSessionNode() { return g_stChatWindow.pSessionNode; }

// A start that fails keeps no form or control: the GUI's release deletes
// them without ending the managers. For the same reason a new start first
// forgets what an earlier one found.
bool CChat::Init()
{
    _Forget();
    CFormMgr::I().AddHotKeyEvent(_OnChatHotKey);
    // The model must exist before _BindTree, which hands the tree nodes to its lists. An earlier
    // model is deleted by this assignment, and as _Forget has dropped the tree, its clean-up
    // reaches no node.
    m_pTeamMgr = std::make_unique<CTeamMgr>();
    // The order matters: _BindTree uses the tree view found by _BindFriendsForm, and
    // BindAddFriendForm logs a missing menu under frmQQ, also found there. The chain stops at the
    // first failure.
    if (!_BindTeamFrames() || !_BindFriendsForm() || !_BindTree() || !BindAddFriendForm() || !BindProfileForm() ||
        !BindDetailsForm()) {
        // Drops the controls and the timer but keeps the model. With m_pTreeView null,
        // OnMemberChange answers -1, so later changes to the lists touch no control.
        _Forget();
        return false;
    }
    return true;
}

// The tree goes first, so the model's clean-up changes nothing.
void CChat::End()
{
    m_pTreeView = nullptr;
    // A unique_ptr empties itself before it deletes, so GetTeamMgr already returns null while the
    // lists are being torn down.
    m_pTeamMgr.reset();
    // While the model was deleted, OnMemberChange returned before its removal case, so
    // g_pMenuMember is still set and has to be cleared here.
    _Forget();
}

CChat::~CChat()
{
    // Done in the body, since the model's clean-up calls back into this object and must find the
    // tree pointer already null.
    m_pTreeView = nullptr;
    m_pTeamMgr.reset();
}

// Can run at any time and more than once: before a start, after a failed one and at the end. Forms
// and controls are forgotten, not deleted, as they belong to the GUI.
void CChat::_Forget()
{
    m_pTreeView = nullptr;
    ForgetGuildMemberItems();
    m_pFriendNode = m_pTeamNode = g_pGuildNode = nullptr;
    // Released before the struct is emptied, which would lose the pointer to it.
    if (g_stChatWindow.pBlinkTimer)
        g_stChatWindow.pBlinkTimer->Release();
    g_stChatWindow = {};
    g_stChatForms = {};
    g_pMenuMember = nullptr;
    ForgetChatSessionForms();
    ForgetInviteForms();
    _ForgetTeamFrames();
}

bool CChat::_BindFriendsForm()
{
    CForm* qq = g_stChatForms.frmQQ = CFormMgr::I().Find("frmQQ");
    if (!qq)
        return EmptyTextHook(Text(ChatText::kNoFriendsForm));
    qq->SetIsShow(true);
    qq->evtShow = OnFriendsFormShow;
    // Created before the controls are checked; if one of them is missing, Init's call of _Forget
    // releases the timer again.
    g_stChatWindow.pBlinkTimer = CGuiTimer::Create(kBlinkMs, OnBlinkTimer);

    CTextButton* add = nullptr;
    CTextButton* edit = nullptr;
    CLabelEx* mineName = nullptr;
    // labMineName is bound merely to make sure it exists; OnFriendsFormShow and RefreshMineInfo
    // look it up again.
    if (!Bind(qq, "btnAdd", add) || !Bind(qq, "btnEdit", edit) || !Bind(qq, "trvEditor", m_pTreeView) ||
        !Bind(qq, "labMineName", mineName))
        return false;
    add->evtMouseClick = OnAddFriendClick;
    edit->evtMouseClick = OnEditProfileClick;
    // The three member menus share one handler, which tells them apart by these stored pointers.
    return BindMenu("frndMouseRight", g_stChatForms.mnuFriend, OnMemberMenu) &&
           BindMenu("groupMouseRight", g_stChatForms.mnuGroup, OnMemberMenu) &&
           BindMenu("roadMouseRight", g_stChatForms.mnuRoad, OnMemberMenu) &&
           BindMenu("ChatMouseRight", g_stChatForms.mnuSession, OnSessionMenu);
}

// A caption node the UI script did not make counts as a missing control of
// frmQQ.
bool CChat::_BindTree()
{
    CTreeView* tree = m_pTreeView;
    tree->evtMouseDown = OnTreeMouse;
    tree->evtMouseEvent = OnTreeMouse;
    tree->evtDragEnd = OnTreeDrop;
    tree->SetSelectColor(0);

    CTreeGridNode* nodes[4] = {};
    // The same order as the assignments from nodes below. Nodes are found by caption, so the text
    // table and the UI script have to agree on the wording.
    const int captions[4] = {ChatText::kSessionsNode, ChatText::kFriendsNode, ChatText::kTeamNode,
                             ChatText::kGuildNode};
    for (int i = 0; i < 4; ++i) {
        const char* caption = Text(captions[i]);
        nodes[i] = dynamic_cast<CTreeGridNode*>(tree->GetRootNode()->FindNode(caption));
        if (!nodes[i])
            return MissingControl(g_stChatForms.frmQQ, caption);
        DressCaptionNode(tree, nodes[i]);
    }
    // Stored after all four were found, so a failed search leaves no node pointers behind.
    g_stChatWindow.pSessionNode = nodes[0];
    m_pFriendNode = nodes[1];
    m_pTeamNode = nodes[2];
    g_pGuildNode = nodes[3];
    // The nearby list gets no node here. Without one, OnMemberChange answers -1 when its members
    // are added or removed, and they have no rows in the tree.
    GetTeamMgr()->GetTeam(CTeamMgr::kFriends)->SetTreeNode(m_pFriendNode);
    GetTeamMgr()->GetTeam(CTeamMgr::kTeam)->SetTreeNode(m_pTeamNode);
    return true;
}

// The event decides the type behind subject: a CTeam for made and cleared, a CMember for added,
// removed, changed and state. For a changed count it is not read. The casts are unchecked, so the
// sender must keep to this.
int CChat::OnMemberChange(int event, void* subject, int kind)
{
    CTreeView* tree = GetTreeView();
    if (!tree)
        return -1;
    const bool teamFrames = kind == CTeamMgr::kTeam;
    switch (event) {
    case kTeamMade:
    case kTeamCleared: {
        CTreeGridNode* node = subject ? static_cast<CTeam*>(subject)->GetTreeNode() : nullptr;
        if (!node)
            return -1;
        // The rows go first, then the redraw, then the frames, so nothing is drawn for a list that
        // was emptied.
        node->Clear();
        RefreshTreeOf(node);
        if (teamFrames)
            HideTeamFrames();
        return 0;
    }
    case kMemberAdded: {
        auto* member = static_cast<CMember*>(subject);
        CTreeGridNode* node = member->GetTeam() ? member->GetTeam()->GetTreeNode() : nullptr;
        if (!node)
            return -1;
        auto* item = new CTextGraph(2);
        node->AddItem(item);
        // Item and member are linked both ways before anything else: SortFriends reads the member
        // from the item, and RefreshTeamFrames passes over members that have no item.
        item->SetPointer(member);
        member->SetTextGraph(item);
        PaintMemberItem(item, member);
        SortFriends();
        RefreshTreeOf(node);
        if (teamFrames)
            RefreshTeamFrames();
        return 0;
    }
    case kMemberRemoved: {
        auto* member = static_cast<CMember*>(subject);
        // Comes before the node check, so the menu's target is cleared for members of a list
        // without a node too.
        if (member == g_pMenuMember) {
            g_pMenuMember = nullptr;
            if (g_stChatForms.frmQQ)
                g_stChatForms.frmQQ->PopMenu(nullptr);
        }
        CTreeGridNode* node = member->GetTeam() ? member->GetTeam()->GetTreeNode() : nullptr;
        if (!node)
            return -1;
        if (CTextGraph* item = member->GetTextGraph()) {
            // Cleared before the item is deleted, so the member does not point at a dead item.
            member->SetTextGraph(nullptr);
            node->DelItem(item);
        }
        RefreshTreeOf(node);
        if (teamFrames)
            RefreshTeamFrames();
        return 0;
    }
    case kCountChanged:
        // The frames are filled by the list's count, so they are laid out again once it has
        // changed.
        if (teamFrames)
            RefreshTeamFrames();
        return 0;
    case kMemberChanged: {
        auto* member = static_cast<CMember*>(subject);
        if (CTextGraph* item = member->GetTextGraph())
            PaintMemberItem(item, member);
        // The change may have been a friend going online or offline, which moves the row.
        SortFriends();
        tree->Refresh();
        if (teamFrames)
            RefreshTeamFrames();
        return 0;
    }
    case kStateChanged:
        // Just the one member's frame is updated, without laying out the others.
        if (teamFrames)
            RefreshTeamFrame(static_cast<CMember*>(subject));
        return 0;
    default:
        return 0;
    }
}

// One pass with two indexes: i looks for an offline friend, j for the next online one behind it,
// and the two swap. From A off, B on, C off, D on, the first swap gives B, A, C, D and the second
// B, D, C, A. Offline friends may thus change their order among themselves.
void CChat::SortFriends()
{
    CTreeGridNode* node = g_stChat.m_pFriendNode;
    if (!node)
        return;
    const int count = node->GetItemCount();
    int j = 0;
    for (int i = 0; i < count; ++i) {
        auto* offItem = dynamic_cast<CTextGraph*>(node->GetItemByIndex(i));
        auto* offMember = offItem ? static_cast<CMember*>(offItem->GetPointer()) : nullptr;
        if (!offMember || offMember->IsOnline())
            continue;
        // j does not go back: the rows between i and j were found to have no online friend. The
        // max keeps it behind i.
        for (j = std::max(j, i + 1); j < count; ++j) {
            auto* onItem = dynamic_cast<CTextGraph*>(node->GetItemByIndex(j));
            auto* onMember = onItem ? static_cast<CMember*>(onItem->GetPointer()) : nullptr;
            if (!onMember || !onMember->IsOnline())
                continue;
            // All four links change together, since an item and its member must point at each
            // other; MemberOfItem and the removal of a member rely on that.
            offItem->SetPointer(onMember);
            onMember->SetTextGraph(offItem);
            onItem->SetPointer(offMember);
            offMember->SetTextGraph(onItem);
            for (auto [item, member] : {std::pair{offItem, onMember}, std::pair{onItem, offMember}}) {
                item->SetString(member->GetShowName().c_str());
                item->SetHint(NameWithMotto(member->GetName(), member->GetMotto()).c_str());
            }
            // Heads and colours change as a pair, when both icons have a record.
            if (GetChatIconInfo(static_cast<int>(onMember->GetIcon())) &&
                GetChatIconInfo(static_cast<int>(offMember->GetIcon()))) {
                PaintHead(offItem, onMember->GetIcon(), true);
                PaintHead(onItem, offMember->GetIcon(), false);
            }
            break;
        }
    }
}

void CChat::RefreshMineInfo()
{
    // Searches the form by name and not through g_stChatForms, so it does not depend on a finished
    // Init.
    CForm* qq = CFormMgr::I().FindInTemplete("frmQQ", 1);
    if (!qq)
        return;
    // The motto is the label's hint; its caption, the own name, is set by OnFriendsFormShow. A
    // missing label is logged and the head is still loaded.
    if (auto* label = dynamic_cast<CLabelEx*>(qq->Find("labMineName")))
        label->SetHint(g_strOwnMotto.c_str());
    else
        LogMissingControl(ChatText::kMissingControl, qq->GetName().c_str(), "labMineName");
    if (auto* head = dynamic_cast<CImage*>(qq->Find("imgHead")))
        LoadLargeHead(head->GetImage(), g_nOwnIcon);
    else
        LogMissingControl(ChatText::kMissingControl, qq->GetName().c_str(), "imgHead");
}

} // namespace GUI
