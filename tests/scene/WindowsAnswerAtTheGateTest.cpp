// The sample windows answer the mouse at the test gate. Every form of the
// sample GUI scripts answers its closing buttons: the program logs in, walks
// the login, selection, creation and world scenes, shows each form of the
// scene's template in turn and clicks every closing button it shows (named
// btnClose, btnNo or btnCancel, or captioned "x", "Close", "Cancel", "Back"
// or "No") with the mouse, as a player does; the form must be hidden
// afterwards. The copies the program makes of its templates (the boxes, the
// invitations, the private chat's windows) answer theirs too. A list longer
// than its box shows its scroll bar, whose arrow brings the rows below into
// view.
#include "LoginSceneFixture.h"

#include "base/GameConfig.h"
#include "base/TextHelpers.h"
#include "engine/VLGameApp.h"
#include "engine/VLInjectInput.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiRender.h"
#include "net/LoginRequests.h"
#include "net/NetIF.h"
#include "platform/MessageQueue.h"
#include "platform/Tick.h"
#include "scene/CCreateChaScene.h"
#include "scene/CGameScene.h"
#include "scene/CSelectChaScene.h"
#include "support/GateLink.h"
#include "support/SampleGateWorld.h"
#include "support/ShownBox.h"
#include "support/WaitFor.h"
#include "net/ChatHandlers.h"
#include "ui/CBoxMgr.h"
#include "ui/social/CChatSession.h"
#include "ui/social/InviteForms.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using GUI::CForm;
using GUI::CFormMgr;
using GUI::CTextButton;

constexpr int kLoginTemplete = 0;
constexpr int kWorldTemplete = 1;
constexpr int kSelectTemplete = 2;
constexpr int kBoxTemplete = 4;
constexpr int kCreateTemplete = 5;

// Buttons that close their form by leaving its scene (or the program);
// each scene's walk clicks them last, since the road on needs them.
const struct {
    int templete;
    const char* form;
    const char* button;
} kLeaveScene[] = {
    {kLoginTemplete, "frmArea", "btnNo"},              // quits the program
    {kSelectTemplete, "frmSelect", "btnNo"},           // back to the login
    {kSelectTemplete, "frmDoublePwdCreate", "btnNo"},  // gives up the account: back to the login
    {kCreateTemplete, "frmQuit", "btnNo"},             // back to the character selection
};

bool LeavesScene(int templete, const std::string& form, const std::string& button)
{
    return std::any_of(std::begin(kLeaveScene), std::end(kLeaveScene), [&](const auto& row) {
        return templete == row.templete && form == row.form && button == row.button;
    });
}

// Buttons that legitimately keep their form open.
const struct {
    const char* form;
    const char* button;
    const char* why;
} kKeptOpen[] = {
    {"frmKeyboard", "btnX", "the soft keyboard's letter X"},
    {"frmManage", "btnNo", "refuses the chosen applicant; the guild window stays"},
    {"frmPlayertrade", "btnNo", "asks the server to cancel the trade; its answer closes the window"},
    {"frmPlayertrade", "btnClose", "asks the server to cancel the trade; its answer closes the window"},
};

// Templates that never show: the game shows copies of them, whose buttons
// their managers wire (the invitations, the private chat's windows); the
// copies' own walk clicks those.
const char* const kCopiedOnly[] = {"frmAcceptFrnd", "frmAcceptGroup", "frmRemind", "frmChat", "frmChatMd", "frmChatMin"};

// World forms without a closing button: the parts of the screen that stay
// (the status panel, the chat bar, the window row, the fast bar, the
// minimap, the ship, pet and team panels), the answers that are their own
// way out, and small strips that other controls open and close.
const char* const kNoClosingButton[] = {
    "frmDetail", "frmMain800", "frmMainChat", "frmMainFun", "frmShipsail", "frmMainPet", "frmTeamMenber1",
    "frmTeamMenber2", "frmTeamMenber3", "frmTeamMenber4", "frmFast", "frmMinimap", "frmLoading",
    "frmRelive",  // its "Revive" is the answer
    "frmError",   // the message box: "OK" is its answer
    "frmFollow",  // one line telling whom the player follows
    "frmGM",      // the GM's say line
    "frmForbid",  // the chat filter, opened and closed by the chat bar's box
};

// Forms a button opens with the answer to their buttons, or by asking the
// server for their data; the walk opens them by those clicks.
const struct {
    const char* form;
    std::vector<std::pair<const char*, const char*>> clicks;
} kOpenedBy[] = {
    {"frmStartHelp", {{"frmMainFun", "btnHelp"}}},
    {"frmManage", {{"frmMainFun", "btnGuild"}}},
    {"frmVHelp", {{"frmMainFun", "btnHelp"}, {"frmStartHelp", "btnOpenHelp"}}},
    {"frmBigmap", {{"frmMinimap", "btnOpen"}}},  // waits for the explored area under the wait form
};

// The caption of the label on the control's line, at its left.
std::string TitleBeside(const CForm& form, const GUI::CCompent& value)
{
    for (const GUI::CCompent* control : form.GetCompents()) {
        const auto* label = dynamic_cast<const GUI::CLabel*>(control);
        if (label && label->GetTop() == value.GetTop() && label->GetLeft() + label->GetWidth() <= value.GetLeft())
            return label->GetCaption();
    }
    return {};
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsClosing(const CTextButton& button)
{
    static const std::set<std::string> kNames = {"btnclose", "btnno", "btncancel"};
    static const std::set<std::string> kCaptions = {"x", "close", "cancel", "back", "no"};
    return kNames.count(Lower(button.GetName())) || kCaptions.count(Lower(button.GetCaption()));
}

template <class Table>
bool Listed(const Table& table, const std::string& form, const std::string& button)
{
    return std::any_of(std::begin(table), std::end(table),
                       [&](const auto& row) { return form == row.form && button == row.button; });
}

// Input and posted messages taken as the main loop takes them, one frame at
// the clock's tick, which also ends a loading screen as the loop ends it.
void Frame()
{
    CGameApp::SetCurTick(platform::GetTickCount());
    static_cast<Vexlor::VLGameApp*>(g_pGameApp)->VLGameApp::FrameMove(platform::GetTickCount());
    if (g_pGameApp->GetLoadingCount() > 0)
        g_pGameApp->CountLoading();
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
        platform::TranslateMessage(&msg);
        platform::DispatchMessage(&msg);
    }
}

// The window takes the keyboard and the mouse, as when the player brings it
// to the front, and the scene's loading screen ends.
void FocusWindow()
{
    SDL_Event event{};
    event.type = SDL_ACTIVEEVENT;
    event.active.type = SDL_ACTIVEEVENT;
    event.active.gain = 1;
    event.active.state = SDL_APPINPUTFOCUS | SDL_APPACTIVE;
    SDL_PushEvent(&event);
    Frame();
    for (int frame = 0; frame < 200 && g_pGameApp->GetLoadingCount() > 0; ++frame)
        Frame();
}

// A left click at the point of the GUI: the press in one frame, the release
// in the next, where the window shows that point.
void ClickAt(int guiX, int guiY)
{
    const GUI::CGuiRender& render = GUI::CGuiRender::I();
    const int x = static_cast<int>(render.ToDrawX(static_cast<float>(guiX)));
    const int y = static_cast<int>(render.ToDrawY(static_cast<float>(guiY)));
    Vexlor::InjectMouseMove(x, y);
    Vexlor::InjectMouseButton(x, y, false, true);
    Frame();
    Vexlor::InjectMouseButton(x, y, false, false);
    Frame();
}

// A click inside the control, alternately left and right of its middle, so
// that two windows' buttons at one place never make a double click.
void ClickControl(const GUI::CGuiData& control)
{
    static int side = 1;
    side = -side;
    ClickAt(control.GetX() + control.GetWidth() / 2 + side * 3, control.GetY() + control.GetHeight() / 2);
}

void ClickButton(CForm* form, const char* name)
{
    ASSERT_NE(form, nullptr);
    auto* button = dynamic_cast<CTextButton*>(form->Find(name));
    ASSERT_NE(button, nullptr) << name;
    ClickControl(*button);
}

class WindowsAnswerAtTheGateTest : public GateWorldFixture {
protected:
    void SetUp() override
    {
        GateWorldFixture::SetUp();
        m_gate = std::make_unique<gixgate::Gate>(SampleWorldWithoutSchedule());
    }

    // The forms of the template that no earlier walk showed.
    std::vector<CForm*> FormsOf(int templete)
    {
        std::vector<CForm*> forms;
        for (CForm* form : CFormMgr::I().GetAllForms())
            if (CFormMgr::I().FindInTemplete(form->GetName().c_str(), templete) == form && !m_walked.count(form))
                forms.push_back(form);
        return forms;
    }

    // Closes what a click opened besides the forms shown when the walk began.
    static void CloseAllBut(const std::set<CForm*>& kept)
    {
        GUI::CBoxMgr::CloseAllBox();
        for (int round = 0; round < 8; ++round) {
            std::vector<CForm*> extra(CFormMgr::I().GetModals());
            for (CForm* form : CFormMgr::I().GetAllForms())
                if (form->GetIsShow() && !kept.count(form))
                    extra.push_back(form);
            if (extra.empty())
                return;
            for (CForm* form : extra)
                form->Dismiss();
        }
    }

    // Shows the form and clicks the button; false when either stays hidden.
    bool ShowAndClick(CForm* form, CTextButton* button)
    {
        form->Close();
        const auto road = std::find_if(std::begin(kOpenedBy), std::end(kOpenedBy),
                                       [&](const auto& row) { return form->GetName() == row.form; });
        if (road == std::end(kOpenedBy))
            form->Show();
        else {
            for (const auto& [opener, control] : road->clicks)
                ClickButton(CFormMgr::I().Find(opener), control);
            EXPECT_TRUE(RunUntil([&] {
                const auto& modals = CFormMgr::I().GetModals();
                return form->GetIsShow() && (modals.empty() || modals.back() == form);
            })) << "the road opens the form, and what it waits for comes";
        }
        EXPECT_TRUE(form->GetIsShow()) << "the form shows";
        if (!form->GetIsShow() || !button->GetIsShow())
            return false;
        m_clicked.push_back(form->GetName() + "." + button->GetName());
        ClickControl(*button);
        EXPECT_FALSE(form->GetIsShow()) << "the click left the form shown";
        return true;
    }

    // Every closing button of the template's forms that stays in the scene.
    void WalkTemplete(int templete)
    {
        std::set<CForm*> kept;
        for (CForm* form : CFormMgr::I().GetAllForms())
            if (form->GetIsShow())
                kept.insert(form);
        for (CForm* form : FormsOf(templete)) {
            m_walked.insert(form);
            if (std::any_of(std::begin(kCopiedOnly), std::end(kCopiedOnly),
                            [&](const char* name) { return form->GetName() == name; }))
                continue;
            const std::vector<GUI::CCompent*> controls = form->GetAllCompents();
            if (std::none_of(controls.begin(), controls.end(), [](GUI::CCompent* control) {
                    auto* button = dynamic_cast<CTextButton*>(control);
                    return button && IsClosing(*button);
                }) &&
                (templete == kWorldTemplete || templete == kBoxTemplete) &&
                std::none_of(std::begin(kNoClosingButton), std::end(kNoClosingButton),
                             [&](const char* name) { return form->GetName() == name; }))
                m_unclosable.push_back(form->GetName());
            for (GUI::CCompent* control : controls) {
                auto* button = dynamic_cast<CTextButton*>(control);
                if (!button || !IsClosing(*button) || Listed(kKeptOpen, form->GetName(), button->GetName()) ||
                    LeavesScene(templete, form->GetName(), button->GetName()))
                    continue;
                SCOPED_TRACE(form->GetName() + "." + button->GetName() + " \"" + button->GetCaption() + "\"");
                CloseAllBut(kept);
                ShowAndClick(form, button);
            }
        }
        CloseAllBut(kept);
    }

    // The first button of the template that leaves the scene and was not
    // clicked yet; false when none is left.
    bool LeaveScene(int templete)
    {
        for (const auto& row : kLeaveScene) {
            CForm* form = row.templete == templete ? CFormMgr::I().FindInTemplete(row.form, templete) : nullptr;
            auto* button = form ? dynamic_cast<CTextButton*>(form->Find(row.button)) : nullptr;
            if (!button || !m_left.insert(std::string(row.form) + "." + row.button).second)
                continue;
            SCOPED_TRACE(std::string(row.form) + "." + row.button);
            CloseAllBut({});
            return ShowAndClick(form, button);
        }
        return false;
    }

    // The selection scene after a login of the sample account.
    void Select()
    {
        ASSERT_TRUE(SelectAtGate(m_gate->Port(), "sailor", "sailor"));
        FocusWindow();
    }

    // The creation scene, by the selection's "Create".
    void Create()
    {
        ClickButton(CFormMgr::I().FindInTemplete("frmSelect", kSelectTemplete), "btnCreate");
        ASSERT_NE(CCreateChaScene::GetCurrScene(), nullptr);
        FocusWindow();
    }

    std::unique_ptr<gixgate::Gate> m_gate;
    std::set<CForm*> m_walked;
    std::set<std::string> m_left;
    std::vector<std::string> m_clicked;
    std::vector<std::string> m_unclosable;  // forms without a closing button, in the walk's order
};

} // namespace

TEST_F(WindowsAnswerAtTheGateTest, EveryFormOfTheSampleScriptsHidesByItsClosingButtons)
{
    ASSERT_TRUE(StartProgram());
    FocusWindow();
    WalkTemplete(kLoginTemplete);
    EXPECT_TRUE(LeaveScene(kLoginTemplete));

    ASSERT_NO_FATAL_FAILURE(Select());
    WalkTemplete(kSelectTemplete);
    ASSERT_NO_FATAL_FAILURE(Create());
    WalkTemplete(kCreateTemplete);
    EXPECT_TRUE(LeaveScene(kCreateTemplete));
    ASSERT_TRUE(RunUntil([] { return CSelectChaScene::GetCurrScene() != nullptr; })) << "back to the selection";
    FocusWindow();

    CS_BeginPlay("Marin");
    ASSERT_TRUE(RunUntil([] { return CGameScene::GetMainCha() != nullptr; }));
    FocusWindow();
    WalkTemplete(kWorldTemplete);
    WalkTemplete(kBoxTemplete);

    do
        ASSERT_NO_FATAL_FAILURE(Select());
    while (LeaveScene(kSelectTemplete));

    std::string clicked;
    for (const std::string& name : m_clicked)
        clicked += name + " ";
    EXPECT_GT(m_clicked.size(), 40u) << clicked;
    std::string unclosable;
    for (const std::string& name : m_unclosable)
        unclosable += name + " ";
    EXPECT_EQ(unclosable, "") << "forms without a closing button";
}

// The forms the program copies from a template: two copies of each kind at
// once, each of which hides by every closing button it has, the front one
// first.
TEST_F(WindowsAnswerAtTheGateTest, EveryPooledCopyHidesByItsClosingButtons)
{
    ASSERT_TRUE(EnterWorld(*m_gate, "sailor", "sailor", "Marin"));
    FocusWindow();
    static uint32_t inviter = 900;
    const struct {
        const char* kind;
        std::function<CForm*()> show;
    } kPools[] = {
        {"amount box", [] { return GUI::CBoxMgr::ShowTradeBox(nullptr, 10, 5, "Apple")->frmDialog; }},
        {"yes/no box", [] { return GUI::CBoxMgr::ShowSelectBox(nullptr, "Sail now?")->frmDialog; }},
        {"number box", [] { return GUI::CBoxMgr::ShowNumberBox(nullptr, 9)->frmDialog; }},
        {"password box", [] { return GUI::CBoxMgr::ShowPasswordBox(nullptr, "Password", nullptr)->frmDialog; }},
        {"friend invitation",
         [] { return ShowFriendInviteForm(++inviter, "Ann") ? GetFriendInvites().back().form : nullptr; }},
        {"team invitation",
         [] { return ShowTeamInviteForm(++inviter, "Ann") ? GetTeamInvites().back().form : nullptr; }},
    };
    for (const auto& pool : kPools) {
        SCOPED_TRACE(pool.kind);
        CForm* probe = pool.show();
        ASSERT_NE(probe, nullptr);
        std::vector<std::string> closing;
        for (GUI::CCompent* control : probe->GetAllCompents())
            if (auto* button = dynamic_cast<CTextButton*>(control); button && IsClosing(*button))
                closing.push_back(button->GetName());
        ClickButton(probe, closing.empty() ? "btnYes" : closing.front().c_str());
        EXPECT_FALSE(closing.empty()) << "the copy has no closing button";
        for (const std::string& name : closing) {
            SCOPED_TRACE(name);
            CForm* rear = pool.show();
            CForm* front = pool.show();
            ASSERT_NE(rear, nullptr);
            ASSERT_NE(front, nullptr);
            EXPECT_NE(rear, front);
            for (CForm* form : {front, rear}) {
                ClickButton(form, name.c_str());
                EXPECT_FALSE(form->GetIsShow());
            }
        }
    }

    // A private chat with a player who speaks in it: the reminder, the
    // chat window and its bar, each closed by its own button.
    constexpr uint32_t kSession = 700;
    constexpr uint32_t kAnn = 77;
    NetPCChatSessionCreate(kSession, {{kAnn, "Ann", "", 1}});
    CChatSession* session = FindChatSession(kSession);
    ASSERT_NE(session, nullptr);
    const struct {
        std::vector<std::pair<CForm*, const char*>> road;
        CForm* form;
        const char* button;
    } kChat[] = {
        {{{session->GetRemindForm(), "btnYes"}}, session->GetChatForm(), "btnClose"},
        {{{session->GetRemindForm(), "btnYes"}, {session->GetChatForm(), "btnMin"}}, session->GetMinForm(),
         "btnClose"},
        {{}, session->GetRemindForm(), "btnNo"},
    };
    for (const auto& row : kChat) {
        SCOPED_TRACE(row.form->GetName() + "." + row.button);
        NetPCChatSessionSay(kSession, kAnn, "Still there?");
        ASSERT_TRUE(session->GetRemindForm()->GetIsShow());
        const GUI::CGuiData* open = session->GetRemindForm()->Find("btnYes");
        ASSERT_TRUE(testsupport::WaitFor([&] {
            Frame();
            return open->GetY() >= 0;
        })) << "the reminder slides into view";
        for (const auto& [form, button] : row.road)
            ClickButton(form, button);
        ASSERT_TRUE(row.form->GetIsShow());
        ClickButton(row.form, row.button);
        EXPECT_FALSE(row.form->GetIsShow());
    }
    EXPECT_EQ(FindChatSession(kSession), nullptr) << "the reminder's Leave left the chat";
}

// A wrong password: the refusal's box comes first and keeps the keys while
// the account form shows again behind it, so Return closes the box and
// tries no second login; then the form's field has the focus.
TEST_F(WindowsAnswerAtTheGateTest, TheRefusalsBoxKeepsTheKeysUntilItCloses)
{
    g_Config.m_nGatePort = m_gate->Port();
    ASSERT_TRUE(StartProgram());
    FocusWindow();
    Scene()->FillServerList(0);
    Scene()->ShowAccountForm();
    LoginForms::edtID->SetCaption("sailor");
    ClickControl(*LoginForms::edtPassword);
    LoginForms::edtPassword->SetCaption("wrong!");
    ASSERT_EQ(GUI::CCompent::GetActive(), LoginForms::edtPassword);
    PressKey("return");
    const auto logins = [&] {
        const std::vector<gixgate::GatePacket> received = m_gate->Received();
        return std::count_if(received.begin(), received.end(),
                             [](const gixgate::GatePacket& packet) { return packet.Cmd() == 431; });
    };
    ASSERT_TRUE(testsupport::PumpLinkUntil([&] {
        Frame();
        return testsupport::ShownMsgBox().form && LoginForms::frmAccount->GetIsShow() &&
               *LoginForms::edtPassword->GetCaption() == '\0';
    })) << "the refusal and, behind it, the account form shown again with the password emptied";
    EXPECT_EQ(logins(), 1);
    GUI::CForm* box = testsupport::ShownMsgBox().form;
    GUI::CCompent* focused = GUI::CCompent::GetActive();
    EXPECT_TRUE(!focused || focused->GetForm() != LoginForms::frmAccount) << "the box in front owns the keys";

    PressKey("return");
    EXPECT_FALSE(box->GetIsShow()) << "Return answered the box";
    EXPECT_TRUE(LoginForms::frmAccount->GetIsShow());
    ASSERT_NE(GUI::CCompent::GetActive(), nullptr);
    EXPECT_EQ(GUI::CCompent::GetActive()->GetForm(), LoginForms::frmAccount) << "the field takes the keys";
    EXPECT_EQ(logins(), 1) << "no second try";
}

// The guild window as the gate fills it: the guild's money beside its
// title, and the member list, the sample guild's seven members in a list six
// rows high.
TEST_F(WindowsAnswerAtTheGateTest, AListLongerThanItsBoxShowsAScrollBarWhoseArrowScrollsIt)
{
    ASSERT_TRUE(EnterWorld(*m_gate, "sailor", "sailor", "Marin"));
    FocusWindow();
    ClickButton(CFormMgr::I().Find("frmMainFun"), "btnGuild");
    CForm* form = CFormMgr::I().Find("frmManage");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(RunUntil([&] { return form->GetIsShow(); }));
    auto* money = dynamic_cast<GUI::CLabel*>(form->Find("labMen"));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(std::string(money->GetCaption()), GroupedAmount(static_cast<int64_t>(testsupport::SampleGuilds().money)));
    EXPECT_EQ(TitleBeside(*form, *money), "Money");
    auto* view = dynamic_cast<GUI::CListView*>(form->Find("lstNum"));
    ASSERT_NE(view, nullptr);
    GUI::CList* list = view->GetList();
    GUI::CListItems* rows = list->GetItems();
    ASSERT_GT(rows->GetCount(), rows->GetShowCount()) << "more rows than the box holds";
    GUI::CScroll* bar = list->GetScroll();
    EXPECT_TRUE(bar->GetIsShow());
    EXPECT_GT(bar->GetWidth(), 0);
    EXPECT_EQ(bar->GetX2(), list->GetX2()) << "at the list's right edge";
    EXPECT_EQ(rows->GetFirstShowRow(), 0u);
    ClickControl(*bar->GetForwardButton());
    EXPECT_EQ(rows->GetFirstShowRow(), 1u) << "the arrow brings the seventh member into view";
}
