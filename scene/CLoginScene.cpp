// The login scene's life, its forms and the road from the account form to
// the login request.
#include "scene/CLoginScene.h"

#include "app/CGameApp.h"
#include "app/CommandLine.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/Utils.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGraph.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiPic.h"
#include "gui/draw/CGuiRender.h"
#include "net/CKRVLogin.h"
#include "net/ActionRequests.h"
#include "net/LoginRequests.h"
#include "net/NetIF.h"
#include "platform/Path.h"
#include "platform/Random.h"
#include "platform/Tick.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "tables/CServerSet.h"
#include "ui/CBoxMgr.h"
#include "ui/social/IsValidName.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

using namespace GUI;

namespace LoginForms {
// Found by InitForms and shared with free functions such as ShowKeyboard. The scene's destructor
// sets them to null without deleting the forms or controls.
CForm* frmServer = nullptr;
CForm* frmArea = nullptr;
CForm* frmPathLogo = nullptr;
CForm* frmAccount = nullptr;
CForm* frmKeyboard = nullptr;
CListView* lvServer0 = nullptr;
CListView* lvServer1 = nullptr;
CList* lstRegion0 = nullptr;
CList* lstRegion1 = nullptr;
CCheckBox* chkID = nullptr;
CCheckBox* chkShift = nullptr;
CEdit* edtID = nullptr;
CEdit* edtPassword = nullptr;
CImage* imgLogo1 = nullptr;
CImage* imgLogo2 = nullptr;
CEdit* keyboardTarget = nullptr;
} // namespace LoginForms

using namespace LoginForms;

namespace {

enum LoginText {
    kTextBadName = 51,
    kTextInitFailed = 168,
    kTextConnectFailed = 169,
    kTextNoAccount = 174,
    kTextShortPassword = 175,
    kTextTicketNoAnswer = 176,
    kTextPlayerMissing = 177,
    kTextPlayerFailure = 178,
    kTextConnectTo = 179,
    kTextNoGate = 180,
    kTextBadServerIndex = 387,
    kTextNoGateAddress = 388,
    kTextGatePicked = 389,
    kTextLinkClosed = 138,
    kTextNoLoginAnswer = 829,
};

constexpr int kLoginTemplate = 0;
// Compared with strlen, so it counts bytes rather than characters.
constexpr int kMinPasswordBytes = 5;
constexpr int kLoginMusic = 1;
constexpr int kDisconnectReason = 65534;
constexpr int kKrvSuccess = 10000;
constexpr int kKrvNoAnswer = 10004;
constexpr uint32_t kAppMsgDisconnect = 1027;
constexpr int kReasonTimedOut = 1000;
constexpr int kBackgroundSize[2] = {1024, 768};
constexpr size_t kMaxUserLine = 128;

const char* const kCheckIdFile = "user\\checkid.txt";
const char* const kUserNameFile = "user\\username.txt";
const char* const kBackgroundFile = "texture/ui/new_login.jpg";

// The login library's session, made on first use and kept for the run.
CKRVLogin& KrvSession()
{
    static CKRVLogin session;
    return session;
}

// The background, loaded once for the program.
CGuiPic& Background()
{
    static CGuiPic pic(nullptr, 1);
    // This static exists to run LoadImage on the first call alone; its result is dropped, so a
    // failed load is not tried again.
    static const bool loaded = pic.LoadImage(kBackgroundFile, kBackgroundSize[0], kBackgroundSize[1]);
    (void)loaded;
    return pic;
}

template <class T>
T* FindControl(CForm* form, const char* name)
{
    // A control of the right name but another type also gives null, so one test by the caller
    // covers both cases.
    return dynamic_cast<T*>(form->Find(name));
}

CForm* FindLoginForm(const char* name) { return CFormMgr::I().FindInTemplete(name, kLoginTemplate); }

// Reads the lines of a "user" file (CR LF or LF, each cut at 128 bytes); a
// file that ends in a line end has an empty last line. False when it cannot
// be opened.
template <class OnLine>
bool ReadUserLines(const char* file, OnLine onLine)
{
    // fclose is the deleter, so the file is closed on each way out; a null pointer is not passed
    // to it.
    std::unique_ptr<FILE, int (*)(FILE*)> f(platform::OpenFile(file, "rb"), &std::fclose);
    if (!f)
        return false;
    std::string bytes;
    char buffer[256];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), f.get())) > 0)
        bytes.append(buffer, got);
    // An empty file counts as opened but hands over no line, so the caller's starting values
    // stand.
    if (bytes.empty())
        return true;
    size_t start = 0;
    while (true) {
        const size_t end = bytes.find('\n', start);
        // "1\r\n" gives two lines, "1" and an empty one. The CR is taken off before the cut, so it
        // does not count towards the 128 bytes.
        std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line.resize(std::min(line.size(), kMaxUserLine));
        onLine(line);
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

void WriteUserFile(const char* file, const std::string& bytes)
{
    // Opening with "wb" empties the file even when there is nothing to write, which is how
    // SaveAccount erases a remembered name. The directory must exist by then; a failed open is
    // passed over silently.
    std::unique_ptr<FILE, int (*)(FILE*)> f(platform::OpenFile(file, "wb"), &std::fclose);
    if (f && !bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f.get());
}

void ClearListSelection(CList* list)
{
    if (list && list->GetItems())
        list->GetItems()->GetSelect()->Clear();
}

} // namespace

// The configured ticket is the starting value; a direct login or RequestTicket can replace it
// before the login is sent.
CLoginScene::CLoginScene(const SceneDesc& desc) : CGameScene(desc), m_strTicket(g_Config.m_szLoginTicket)
{
    LG("scene memory", "CLoginScene Create\n");
}

CLoginScene::~CLoginScene()
{
    LG("scene memory", "CLoginScene Destroy\n");
    _WipePassword();
    // These globals outlive the scene. Once they are null, functions that test them, such as
    // ShowKeyboard and CloseForms, do nothing instead of reaching for a form of a scene that has
    // ended.
    frmServer = frmArea = frmPathLogo = frmAccount = frmKeyboard = nullptr;
    lvServer0 = lvServer1 = nullptr;
    lstRegion0 = lstRegion1 = nullptr;
    chkID = chkShift = nullptr;
    edtID = edtPassword = keyboardTarget = nullptr;
    imgLogo1 = imgLogo2 = nullptr;
}

// Null when the current scene is of another kind or there is none.
CLoginScene* CLoginScene::_Current() { return dynamic_cast<CLoginScene*>(CGameApp::GetCurScene()); }

bool CLoginScene::_Init()
{
    m_nConnectState = kIdle;
    (void)CGameScene::_Init();
    if (g_pGameApp) {
        platform::SetFocus(g_pGameApp->GetHWND());
        platform::SetFocus(g_pGameApp->GetHWND());
    }
    m_strAccount = "player";
    _WipePassword();
    if (!InitForms()) {
        LG("login_ini", "%s", Text(kTextInitFailed));
        return false;
    }
    CFormMgr::I().SetEnabled(true);
    SetMainCha(-1);
    if (g_pGameApp)
        g_pGameApp->PlayBkgMusic(kLoginMusic);
    (void)platform::RemoveFile("_Update.exe");
    // The flag is static and cleared before connecting, so coming back to this scene later in the
    // run does not log in by itself again. The login data is copied into the members because
    // SendLogin reads it from there once the link is up; the account form and its checks are
    // bypassed.
    if (DirectLoginInfo.given && s_bAutoLoginOnce) {
        s_bAutoLoginOnce = false;
        m_strAccount = DirectLoginInfo.account;
        m_strPassword = DirectLoginInfo.password;
        m_strTicket = DirectLoginInfo.ticket;
        ConnectGate();
    }
    return true;
}

bool CLoginScene::_Clear() { return CGameScene::_Clear(); }

bool CLoginScene::InitForms()
{
    // The order matters: the keyboard form hooks into the account form and its fields, which
    // _InitAccountForm must have found. The first failure stops the rest.
    return _InitServerForm() && _InitAreaForm() && _InitAccountForm() && _InitKeyboardForm();
}

bool CLoginScene::_InitServerForm()
{
    frmServer = FindLoginForm("frmServer");
    if (!frmServer)
        return false;
    frmServer->evtEntrustMouseEvent = OnServerForm;
    lvServer0 = FindControl<CListView>(frmServer, "lvServer0");
    lvServer1 = FindControl<CListView>(frmServer, "lvServer1");
    m_pServerIcon = FindControl<CImage>(frmServer, "imgServerIcon0");
    if (!lvServer0 || !lvServer1 || !m_pServerIcon)
        return false;
    lvServer0->GetList()->evtMouseDown = OnServerListClick;
    lvServer1->GetList()->evtMouseDown = OnServerListClick;
    // The icon is only a pattern: it stays hidden and FillServerList copies its picture into each
    // server's row.
    m_pServerIcon->SetIsShow(false);
    return true;
}

bool CLoginScene::_InitAreaForm()
{
    frmArea = FindLoginForm("frmArea");
    if (!frmArea)
        return false;
    frmArea->evtEntrustMouseEvent = OnAreaForm;
    lstRegion0 = FindControl<CList>(frmArea, "lstRegion0");
    lstRegion1 = FindControl<CList>(frmArea, "lstRegion1");
    if (!lstRegion0 || !lstRegion1)
        return false;
    lstRegion0->evtMouseDown = OnRegionListClick;
    lstRegion1->evtMouseDown = OnRegionListClick;
    // Must follow the test above, as RefreshRegionList uses both lists without checking them.
    RefreshRegionList();
    // A direct login brings its own host and port, so no region has to be chosen.
    if (!DirectLoginInfo.given)
        frmArea->Show();
    frmPathLogo = FindLoginForm("frmPathLogo");
    if (!frmPathLogo)
        return false;
    frmPathLogo->Show();
    return true;
}

bool CLoginScene::_InitAccountForm()
{
    frmAccount = FindLoginForm("frmAccount");
    if (!frmAccount)
        return false;
    frmAccount->evtEntrustMouseEvent = OnAccountForm;
    chkID = FindControl<CCheckBox>(frmAccount, "chkID");
    if (!chkID)
        return false;
    _LoadRememberFlag();
    edtID = FindControl<CEdit>(frmAccount, "edtID");
    if (!edtID)
        return false;
    _LoadRememberedAccount();
    edtID->SetCaption(m_strRememberedAccount.c_str());
    edtID->evtEnter = OnLoginEditEnter;
    edtID->SetIsAutoScroll(true);
    edtPassword = FindControl<CEdit>(frmAccount, "edtPassword");
    // The password field may be missing without failing the start, so later code tests it before
    // use. CheckInput then sees an empty password and refuses it.
    if (edtPassword) {
        edtPassword->SetCaption("");
        edtPassword->SetIsPassword(true);
        edtPassword->SetIsAutoScroll(true);
        edtPassword->evtEnter = OnLoginEditEnter;
    }
    return true;
}

bool CLoginScene::_InitKeyboardForm()
{
    frmKeyboard = FindLoginForm("frmKeyboard");
    if (!frmKeyboard)
        return false;
    chkShift = FindControl<CCheckBox>(frmKeyboard, "chkShift");
    if (!chkShift)
        return false;
    frmKeyboard->evtEntrustMouseEvent = OnKeyboardEvent;
    frmKeyboard->evtKeyChar = OnKeyboardKeyChar;
    // Safe to use without a test only because _InitAccountForm has already refused a missing
    // edtID.
    edtID->evtActive = OnLoginEditActive;
    if (edtPassword)
        edtPassword->evtActive = OnLoginEditActive;
    imgLogo1 = FindControl<CImage>(frmAccount, "imgLogo1");
    imgLogo2 = FindControl<CImage>(frmAccount, "imgLogo2");
    return imgLogo1 && imgLogo2;
}

void CLoginScene::_LoadRememberFlag()
{
    // Switched off first, because an empty file reports no line and would leave the old value. A
    // file that cannot be opened switches it on; otherwise the last line decides, 1 meaning on.
    // SaveAccount writes the digit without a line end, so there is just one line.
    m_bRemember = false;
    chkID->SetIsChecked(false);
    const bool opened = ReadUserLines(kCheckIdFile, [this](const std::string& line) {
        m_bRemember = Str2Int(line) == 1;
        chkID->SetIsChecked(m_bRemember);
    });
    if (!opened) {
        m_bRemember = true;
        chkID->SetIsChecked(true);
    }
}

void CLoginScene::_LoadRememberedAccount()
{
    // Each line replaces the one before, so the last one is kept; an empty file leaves no name.
    m_strRememberedAccount.clear();
    (void)ReadUserLines(kUserNameFile, [this](const std::string& line) { m_strRememberedAccount = line; });
}

void CLoginScene::RefreshRegionList()
{
    lstRegion0->GetItems()->Clear();
    lstRegion1->GetItems()->Clear();
    CServerSet* servers = CServerSet::I();
    const int count = servers ? servers->GetRegionCnt() : 0;
    for (int i = 0; i < count; ++i) {
        const char* name = servers->GetRegionName(i);
        (i % 2 == 0 ? lstRegion0 : lstRegion1)->Add(name ? name : "");
    }
    // The stored index returns to 0 together with the selection, so the two agree after a refill.
    m_nRegionIndex = 0;
    lstRegion0->GetItems()->Select(0);
}

void CLoginScene::FillServerList(int region)
{
    // Servers alternate between the views as regions do between their lists: server 4 is row 2 of
    // lvServer0.
    CListItems* rows[2] = {lvServer0->GetList()->GetItems(), lvServer1->GetList()->GetItems()};
    rows[0]->Clear();
    rows[1]->Clear();
    CServerSet* servers = CServerSet::I();
    const int count = servers ? servers->GetRegionServerCnt(region) : 0;
    // The colour of lvServer1 is used for the rows of both views.
    const uint32_t color = lvServer1->GetList()->GetFontColor();
    for (int i = 0; i < count; ++i) {
        const char* name = servers->GetRegionServerName(region, i);
        CItemRow* row = rows[i % 2]->NewItem();
        auto* icon = new CGraph(1);
        icon->GetImage()->Copy(*m_pServerIcon->GetImage());
        // Column 0 takes the icon and column 1 the name. Both objects are handed to the row, and
        // nothing here deletes them.
        row->SetIndex(0, icon);
        row->SetIndex(1, new CItem(name ? name : "", color));
    }
    m_nServerIndex = 0;
    rows[0]->Select(0);
    lvServer0->Refresh();
    lvServer1->Refresh();
}

void CLoginScene::ShowAccountForm()
{
    chkID->SetIsChecked(m_bRemember);
    edtID->SetCaption(m_strRememberedAccount.c_str());
    // The password is emptied each time the form shows, so it has to be typed again after a
    // refused try.
    if (edtPassword)
        edtPassword->SetCaption("");
    frmAccount->Show();
    ShowKeyboard(true);
    // With a remembered account only the password is left to type, so the focus goes there;
    // otherwise, or without a password field, it goes to the account.
    CEdit* focus = m_strRememberedAccount.empty() || !edtPassword ? edtID : edtPassword;
    // A box in front (the refusal of the last try) keeps the keys; the field
    // takes the focus when the box closes.
    frmAccount->SetActiveIndex(focus);
    if (CFormMgr::I().GetModalCount() == 0)
        CCompent::SetActive(focus);
}

bool CheckAccountName(const char* name)
{
    const size_t length = std::strlen(name);
    // The length is tested before the cast, which would otherwise turn 65537 into 1 and have only
    // the first byte of the name checked.
    if (length <= UINT16_MAX && IsValidName(name, static_cast<uint16_t>(length)))
        return true;
    CGameApp::MsgBox("%s", Text(kTextBadName));
    return false;
}

bool CLoginScene::CheckInput()
{
    const char* account = edtID->GetCaption();
    const char* password = edtPassword ? edtPassword->GetCaption() : "";
    if (!*account) {
        CGameApp::MsgBox("%s", Text(kTextNoAccount));
        return false;
    }
    if (!CheckAccountName(account))
        return false;
    if (std::strlen(password) < kMinPasswordBytes) {
        CGameApp::MsgBox("%s", Text(kTextShortPassword));
        return false;
    }
    // Saving waits until all the checks have passed, so a refused name does not replace the
    // remembered one.
    SaveAccount();
    m_strAccount = account;
    m_strPassword = password;
    return true;
}

void CLoginScene::SaveAccount()
{
    (void)platform::MakeDirectory("user");
    m_bRemember = chkID->GetIsChecked();
    // The name is kept in memory even when the box is not ticked, so ShowAccountForm can fill it
    // in again during this run; only the file is left empty.
    m_strRememberedAccount = edtID->GetCaption();
    WriteUserFile(kCheckIdFile, m_bRemember ? "1" : "0");
    WriteUserFile(kUserNameFile, m_bRemember ? m_strRememberedAccount : std::string());
}

bool CLoginScene::RequestTicket()
{
    // Without billing the configured ticket is used and the login library is not asked.
    if (!g_Config.m_btBill) {
        m_strTicket = g_Config.m_szLoginTicket;
        return true;
    }
    CKRVLogin& krv = KrvSession();
    const int result = krv.Login(edtID->GetCaption(), edtPassword ? edtPassword->GetCaption() : "");
    if (result == kKrvSuccess) {
        m_strTicket = krv.GetPassport();
        return true;
    }
    if (result == kKrvNoAnswer) {
        CBoxMgr::ShowMsgBox(nullptr, Text(kTextTicketNoAnswer), true);
        return false;
    }
    // For the remaining results the reply's text picks the message. m_strTicket keeps its old
    // value, and the false return stops StartLogin before it connects.
    const std::string reply = krv.GetReply();
    if (reply == "[Player_Missing]")
        CGameApp::MsgBox("%s", Text(kTextPlayerMissing));
    else if (reply == "[Player_Failure]")
        CGameApp::MsgBox("%s", Text(kTextPlayerFailure));
    else
        CGameApp::MsgBox("%s", "KRV: Unknown Error. !");
    return false;
}

const char* PickGateAddress(int region, int server)
{
    LG("connect", "Select Region %d Group %d\n", region, server);
    CServerSet* servers = CServerSet::I();
    // A missing server set counts as no servers, so the range test below refuses any index and
    // also protects the use of servers after it.
    const int count = servers ? servers->GetRegionServerCnt(region) : 0;
    if (server < 0 || server >= count) {
        LG("connect", "%s", FormatMessageText(Text(kTextBadServerIndex), count, server).c_str());
        return nullptr;
    }
    CServerInfo* info = GetServerInfo(servers->GetRegionServerID(region, server));
    if (!info) {
        LG("connect", "Group Not Found!\n");
        return nullptr;
    }
    // The count is read as a signed byte, so 200 becomes -56 and is treated as no gates. The upper
    // limit keeps the index inside szGateIP.
    const int gates = std::min<int>(static_cast<int8_t>(info->btGateNum), CServerInfo::kMaxGates);
    if (gates <= 0) {
        LG("connect", "%s", Text(kTextNoGateAddress));
        return nullptr;
    }
    platform::SRand(platform::GetTickCount());
    // With three gates this picks 0, 1 or 2, so logins spread over the group's gates.
    const int i = platform::Rand() % gates;
    LG("connect", "%s",
       FormatMessageText(Text(kTextGatePicked), info->szDataName, i, info->szGateIP[i], gates).c_str());
    // The address points into the server's record and is not a copy, so it is good only as long as
    // that record is.
    return info->szGateIP[i];
}

void CLoginScene::ConnectGate()
{
    if (g_pGameApp)
        g_pGameApp->ShowConnecting(true);
    // Set before the connect starts, because FrameMove polls the link only in this state. The
    // result of CS_Connect is ignored for the same reason: success and failure both show up in the
    // poll.
    m_nConnectState = kConnecting;
    const auto timeOut = static_cast<uint32_t>(g_Config.m_nConnectTimeOut);
    if (DirectLoginInfo.given) {
        (void)CS_Connect(DirectLoginInfo.host.c_str(), static_cast<uint16_t>(DirectLoginInfo.port), timeOut);
        return;
    }
    LG("connect", "%s", FormatMessageText(Text(kTextConnectTo), m_nRegionIndex, m_nServerIndex).c_str());
    // When no gate can be picked nothing is started, but the state stays kConnecting;
    // _PollConnection then finds the link idle and reports the failure.
    if (const char* address = PickGateAddress(m_nRegionIndex, m_nServerIndex))
        (void)CS_Connect(address, static_cast<uint16_t>(g_Config.m_nGatePort), timeOut);
    else
        LG("connect", "%s", FormatMessageText(Text(kTextNoGate), m_nRegionIndex, m_nServerIndex).c_str());
}

bool CLoginScene::StartLogin()
{
    // These two kinds take the account from WebLoginInfo and bypass CheckInput, so nothing is
    // checked or saved for them. On each path that returns false the player has already been shown
    // a message.
    if (WebLoginInfo.kind == 1001 || WebLoginInfo.kind == 1002) {
        m_strAccount = WebLoginInfo.account;
        m_strPassword = WebLoginInfo.password;
    } else if (!CheckInput()) {
        return false;
    }
    if (!RequestTicket())
        return false;
    ConnectGate();
    return true;
}

void CLoginScene::SendLogin()
{
    m_nConnectState = kLoginSent;
    if (m_strAccount.empty() || m_strPassword.empty()) {
        // Nothing can be sent: the link is let go and the player told, so the
        // scene does not wait for a reply that never comes.
        CS_Disconnect(kDisconnectReason);
        m_nConnectState = kIdle;
        if (g_pGameApp)
            g_pGameApp->ShowConnecting(false);
        CGameApp::MsgBox("%s", Text(m_strAccount.empty() ? kTextNoAccount : kTextShortPassword));
        return;
    }
    CS_Login(m_strAccount.c_str(), m_strPassword.c_str(), m_strTicket.c_str());
    // FrameMove measures the wait for the reply from here.
    m_dwLoginSent = platform::GetTickCount();
    // The password is dropped as soon as it has been handed over, so another try must set it again
    // before SendLogin.
    _WipePassword();
    if (g_pGameApp)
        g_pGameApp->ShowConnecting(true);
}

void CLoginScene::_WipePassword()
{
    // clear() only sets the length to 0 and can leave the characters in the buffer, so they are
    // overwritten first.
    std::fill(m_strPassword.begin(), m_strPassword.end(), '\0');
    m_strPassword.clear();
}

void CLoginScene::CloseForms()
{
    if (frmAccount)
        frmAccount->Close();
    if (frmServer)
        frmServer->Close();
    if (lvServer0)
        lvServer0->GetList()->GetItems()->Select(0);
}

void CLoginScene::ShowRegionForm()
{
    // The link is dropped before anything else, so this happens even when a form is missing and
    // the function stops early.
    CS_Disconnect(kDisconnectReason);
    ShowKeyboard(false);
    if (!frmAccount || !frmServer || !frmArea || !lstRegion0 || !lstRegion1) {
        LG("login_ini", "the login forms are not there; the region form cannot show\n");
        return;
    }
    frmAccount->SetIsShow(false);
    frmServer->SetIsShow(false);
    // This also sets the chosen region back to the first.
    RefreshRegionList();
    frmArea->Show();
}

void ShowKeyboard(bool show)
{
    if (frmKeyboard)
        frmKeyboard->SetIsShow(show);
    if (imgLogo1)
        imgLogo1->SetIsShow(!show);
    if (imgLogo2)
        imgLogo2->SetIsShow(!show);
}

void CLoginScene::FrameMove(uint32_t)
{
    if (g_pGameApp) {
        int x = g_pGameApp->GetMouseX();
        int y = g_pGameApp->GetMouseY();
        // Turns the mouse position into the forms' coordinates in place; the hit tests need those,
        // not screen pixels.
        CGuiRender::I().ScreenToUI(x, y);
        _ClearSelectionsOffMouse(x, y);
    }
    // ConnectGate sets kConnecting, SendLogin sets kLoginSent, and an answer or a failure returns
    // the state to kIdle, where nothing is polled. The unsigned tick difference stays right when
    // the counter wraps.
    if (m_nConnectState == kConnecting)
        _PollConnection();
    else if (m_nConnectState == kLoginSent && platform::GetTickCount() - m_dwLoginSent > _LoginReplyWait())
        _OnLoginUnanswered();
}

uint32_t CLoginScene::_LoginReplyWait()
{
    // At least kLoginReplyMs, or the connect timeout when that is longer. A negative setting is
    // raised to 0 before the cast, as -1 would become 4294967295 ms, about 49 days.
    return std::max(kLoginReplyMs, static_cast<uint32_t>(std::max(g_Config.m_nConnectTimeOut, 0)));
}

void CLoginScene::OnLoginAnswered() { m_nConnectState = kIdle; }

void CLoginScene::OnLinkLost()
{
    // Only a link lost while a reply is due is handled here; during connecting, _PollConnection
    // notices the failure itself.
    if (m_nConnectState != kLoginSent)
        return;
    LG("connect", "the link closed before the login reply\n");
    _GiveUpLogin(kTextLinkClosed);
}

void CLoginScene::_OnLoginUnanswered()
{
    LG("connect", "no login reply within %u ms; the link is closed\n", _LoginReplyWait());
    CS_Disconnect(kDisconnectReason);
    _GiveUpLogin(kTextNoLoginAnswer);
}

void CLoginScene::_GiveUpLogin(int text)
{
    m_nConnectState = kIdle;
    if (g_pGameApp)
        g_pGameApp->ShowConnecting(false);
    // The box opens before the account form, so ShowAccountForm can see it in front and leave the
    // keys to it.
    CGameApp::MsgBox("%s", Text(text));
    ShowAccountForm();
}

void CLoginScene::_ClearSelectionsOffMouse(int x, int y)
{
    // Only a visible form is looked at. A list loses its selection once the mouse is outside it,
    // so no row stays marked behind the pointer.
    if (frmServer && frmServer->GetIsShow())
        for (CListView* view : {lvServer0, lvServer1})
            if (!view->InRect(x, y))
                ClearListSelection(view->GetList());
    if (frmArea && frmArea->GetIsShow())
        for (CList* list : {lstRegion0, lstRegion1})
            if (!list->InRect(x, y))
                ClearListSelection(list);
}

void CLoginScene::_PollConnection()
{
    // A missing network object counts as idle and so ends in _OnConnectFailed rather than an
    // endless wait.
    const int state = g_pNetIF ? g_pNetIF->GetConnectState() : Connection::kIdle;
    switch (state) {
    case Connection::kConnected:
        if (g_pGameApp)
            g_pGameApp->ShowConnecting(false);
        // SendLogin moves the state on to kLoginSent, or to kIdle when it has nothing to send, so
        // this case runs once for each connection.
        SendLogin();
        break;
    case Connection::kTimedOut:
        m_nConnectState = kIdle;
        if (g_pGameApp)
            // The box shows the close reason of the link given up.
            (void)g_pGameApp->PostAppMessage(kAppMsgDisconnect, kReasonTimedOut, Connection::kReasonGivenUp);
        break;
    case Connection::kIdle:
    case Connection::kFailed: _OnConnectFailed(); break;
    // The attempt is still under way; the next frame asks again.
    default: break;
    }
}

void CLoginScene::_OnConnectFailed()
{
    // A direct login did not come through the server and account forms, so there is no choice to
    // go back to: the program ends after the message.
    if (DirectLoginInfo.given) {
        platform::MessageBox(Text(kTextConnectFailed), "Info", platform::MB_OK);
        if (g_pGameApp)
            g_pGameApp->SetIsRun(false);
        return;
    }
    m_nConnectState = kIdle;
    if (g_pGameApp)
        g_pGameApp->ShowConnecting(false);
    // The player returns to the server list to pick another one; the account and area forms are
    // hidden.
    frmServer->Show();
    ShowKeyboard(false);
    CGameApp::MsgBox("%s", Text(kTextConnectFailed));
    frmArea->SetIsShow(false);
    frmAccount->SetIsShow(false);
}

void CLoginScene::Render()
{
    CGuiPic& pic = Background();
    // Scaled on each draw, so the picture fills the screen after its size changes too.
    pic.SetFrameScale(0, CGuiRender::I().GetScreenWidth(), CGuiRender::I().GetScreenHeight());
    pic.Render(0, 0);
}
