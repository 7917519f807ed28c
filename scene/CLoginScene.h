#pragma once
// The first scene of every run (scene kind 0): the player picks a region and
// a server, types account and password (or uses the soft keyboard), and the
// scene connects to one gate of that server and sends the login request.
// The reply is the login handlers' business; a refusal comes back through
// ShowLoginError. A direct address ("vuk:") connects at once on the first
// entry, a web login ("/login:") logs in on a click on a server.
//
// The forms and controls are shared by the program (the form template holds
// one set); InitForms finds them, the destructor forgets them. Main thread.
#include "gui/core/CForm.h"
#include "scene/CGameScene.h"

#include <cstdint>
#include <string>

namespace GUI {
class CCheckBox;
class CEdit;
class CGuiPic;
class CImage;
class CList;
class CListView;
} // namespace GUI

class CLoginScene : public CGameScene {
public:
    // Connect states.
    static constexpr int kIdle = 0;
    static constexpr int kConnecting = 1;
    static constexpr int kLoginSent = 2;
    // How long a sent login waits for its reply at least; a longer connect
    // time-out of the configuration stands instead.
    static constexpr uint32_t kLoginReplyMs = 20000;

    explicit CLoginScene(const SceneDesc& desc);
    ~CLoginScene() override;

    void FrameMove(uint32_t tick) override;
    void Render() override;
    bool _Init() override;
    bool _Clear() override;

    bool InitForms();
    void RefreshRegionList();
    void FillServerList(int region);
    void ShowAccountForm();
    bool CheckInput();
    bool RequestTicket();
    void ConnectGate();
    bool StartLogin();
    void SendLogin();
    void SaveAccount();
    void ShowLoginError(int code, const char* handlerName);
    void CloseForms();
    void ShowRegionForm();
    // A login reply came: the scene waits no longer.
    void OnLoginAnswered();
    // The link closed: a login still waiting for its reply is given up with
    // a box that says so, and the account form is back for another try.
    void OnLinkLost();

    int GetRegionIndex() const { return m_nRegionIndex; }
    int GetServerIndex() const { return m_nServerIndex; }
    int GetConnectState() const { return m_nConnectState; }
    bool IsRememberAccount() const { return m_bRemember; }
    const std::string& GetRememberedAccount() const { return m_strRememberedAccount; }
    const std::string& GetAccount() const { return m_strAccount; }
    const std::string& GetTicket() const { return m_strTicket; }
    // Set by the login handlers: 1 after error 1002, 0 after success.
    void SetLoginFailed(uint8_t failed) { m_btFailed = failed; }
    uint8_t GetLoginFailed() const { return m_btFailed; }

    // The auto-login once flag: the direct login runs on the first entry only.
    static void ResetAutoLoginOnce() { s_bAutoLoginOnce = true; }

    // The form handlers (bound by InitForms).
    static void OnAreaForm(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);
    static void OnRegionListClick(GUI::CGuiData* sender, int x, int y, uint32_t key);
    static void OnServerForm(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);
    static void OnServerListClick(GUI::CGuiData* sender, int x, int y, uint32_t key);
    static void OnAccountForm(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);
    static void OnLoginEditEnter(GUI::CGuiData* sender);
    static void OnLoginEditActive(GUI::CCompent* sender);
    static void OnKeyboardEvent(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);
    // The soft keyboard, shown after the account form, is then the active
    // form, which has no field to Tab to: Tab there moves between the
    // account form's fields.
    static bool OnKeyboardKeyChar(GUI::CForm* form, char& ch);
    static void OnUpdateBoxAnswer(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);

private:
    bool _InitServerForm();
    bool _InitAreaForm();
    bool _InitAccountForm();
    bool _InitKeyboardForm();
    void _LoadRememberFlag();
    void _LoadRememberedAccount();
    void _PollConnection();
    // No reply within the connect time-out: the link goes and the player is told.
    void _OnLoginUnanswered();
    static uint32_t _LoginReplyWait();
    void _GiveUpLogin(int text);
    void _OnConnectFailed();
    void _ClearSelectionsOffMouse(int x, int y);
    void _WipePassword();
    // The current scene when it is the login scene, else null.
    static CLoginScene* _Current();

    GUI::CImage* m_pServerIcon = nullptr;
    int32_t m_nRegionIndex = 0;
    int32_t m_nServerIndex = 0;
    bool m_bRemember = false;
    std::string m_strRememberedAccount;
    std::string m_strTicket;
    std::string m_strAccount;
    std::string m_strPassword;
    int32_t m_nConnectState = kIdle;
    uint32_t m_dwLoginSent = 0;
    uint8_t m_btFailed = 0;

    static inline bool s_bAutoLoginOnce = true;
};

// The name rule for accounts; a refused name shows text 51.
bool CheckAccountName(const char* name);
// One gate address of the region's server, chosen at random; null (logged)
// when there is none.
const char* PickGateAddress(int region, int server);
// Shows or hides the soft keyboard; the logos take the opposite state.
void ShowKeyboard(bool show);

// The login scene's forms and controls (null while no login scene found them).
namespace LoginForms {
extern GUI::CForm* frmServer;
extern GUI::CForm* frmArea;
extern GUI::CForm* frmPathLogo;
extern GUI::CForm* frmAccount;
extern GUI::CForm* frmKeyboard;
extern GUI::CListView* lvServer0;
extern GUI::CListView* lvServer1;
extern GUI::CList* lstRegion0;
extern GUI::CList* lstRegion1;
extern GUI::CCheckBox* chkID;
extern GUI::CCheckBox* chkShift;
extern GUI::CEdit* edtID;
extern GUI::CEdit* edtPassword;
extern GUI::CImage* imgLogo1;
extern GUI::CImage* imgLogo2;
extern GUI::CEdit* keyboardTarget;
} // namespace LoginForms
