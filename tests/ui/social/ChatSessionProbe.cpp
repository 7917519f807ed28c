// A private chat session with the test gate's mate, as the running program
// draws it: a double click on the mate in the friends window opens the
// session (6406, 5406, its tree item), a line with a face typed in the chat
// window comes back into the conversation with the mate's answer, the
// window is closed and the mate's line (a chat trigger) slides the reminder
// in, which turns into the blinking bar; the bar's button opens the window
// again, the save button writes the transcript and the chat box says where,
// and the leave entry of the item's menu ends the session (6409). The bar goes to
// "<shot>_bar.bmp" and the chat window to the BMP named by the first
// argument.
//
// Exit codes beyond the shared ones: 7 a form is missing, 8 a step's
// control or item is missing, 9 the gate or a step never answered (the
// transcript's notice and the leave request included), 10 the reminder or
// the friends button never blinked.
#include "app/CGameApp.h"
#include "support/ProbeProgram.h"

#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "engine/VLInput.h"
#include "engine/VLRender.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGraphItems.h"
#include "gui/controls/CRichMemo.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "gui/core/CMenuItem.h"
#include "net/ActionRequests.h"
#include "net/NetIF.h"
#include "support/GateLink.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateGroup.h"
#include "ui/CStartMgr.h"
#include "ui/social/CChatSession.h"
#include "ui/social/ChatChannels.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"

#include <SDL/SDL.h>

#include <deque>
#include <memory>
#include <string>

namespace {

constexpr int kWorldTemplate = 1;
constexpr int kTextLeave = 485;
constexpr int kFramesToWait = 1500;
constexpr int kFramesToDraw = 4;
constexpr const char* kTrigger = "psst";
constexpr const char* kMateLine = "Are you there?";

GUI::CForm* Form(const char* name) { return GUI::CFormMgr::I().FindInTemplete(name, kWorldTemplate); }

GUI::CTeam* Friends() { return GUI::CChat::GetTeamMgr()->GetTeam(GUI::CTeamMgr::kFriends); }

// A point of the tree over the item, with every group open.
bool PointOf(const GUI::CItemObj* item, int& x, int& y)
{
    GUI::CTreeView* tree = GUI::CChat::GetTreeView();
    for (int i = 0; i < tree->GetRootNode()->GetChildCount(); ++i)
        tree->GetRootNode()->GetChild(i)->SetIsExpand(true);
    tree->Refresh();
    for (y = tree->GetY(); y < tree->GetY2(); ++y)
        for (x = tree->GetX(); x < tree->GetX2(); x += 8)
            if (tree->GetRootNode()->GetHitItem(x, y) == item)
                return true;
    return false;
}

gixgate::GateOptions Options()
{
    gixgate::GateOptions options = testsupport::SampleGateOptions();
    options.chatTriggers[kTrigger] = {{5407, "", kMateLine, 0, {}}};
    return options;
}

class ChatSessionScene : public CGameScene {
public:
    ChatSessionScene() : CGameScene(Desc()) {}

    void FrameMove(uint32_t tick) override
    {
        CGameScene::FrameMove(tick);
        ++m_frames;
        if (m_frames > kFramesToWait) {
            guitest::EndProbe(9);
            return;
        }
        if (!m_mouse.empty()) {
            const Mouse& next = m_mouse.front();
            guitest::PushMouse(next.x, next.y, next.type);
            m_mouse.pop_front();
            return;
        }
        _Step();
    }
    void Render() override {}

private:
    struct Mouse {
        int x, y;
        uint8_t type;
    };

    static SceneDesc Desc()
    {
        SceneDesc desc = guitest::OneCharacterDesc();
        desc.strName = "chat session";
        desc.nUITemplete = kWorldTemplate;
        return desc;
    }

    // A click of the left button on the control's centre, as the mouse gives it.
    bool _Click(GUI::CForm* form, const char* name)
    {
        GUI::CGuiData* control = form ? form->Find(name) : nullptr;
        if (!control)
            return false;
        const int x = control->GetX() + control->GetWidth() / 2;
        const int y = control->GetY() + control->GetHeight() / 2;
        for (uint8_t type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
            m_mouse.push_back({x, y, type});
        return true;
    }
    CChatSession* _Session() const { return GetChatSession(0); }

    void _Step()
    {
        CChatSession* session = _Session();
        switch (m_step) {
        case 0:
            // The world's forms come in once the loading screen has gone.
            if (g_pGameApp->IsInputReady())
                _Start();
            break;
        case 1:
            if (g_pNetIF->IsConnected() && m_gate.WaitForSession(0) && m_gate.SendFriendList(testsupport::SampleOwnCharacter()))
                m_step = 2;
            break;
        case 2:
            if (Friends()->GetCount() == 3)
                _DoubleClickMate();
            break;
        case 3:
            if (session && session->GetState() == CChatSession::kOpen && session->GetTreeItem())
                _TypeLine(session);
            break;
        case 4:
            if (session->GetLineCount() == 2)
                _HideAndCallTheMate(session);
            break;
        case 5:
            if (session->GetState() == CChatSession::kHidden) {
                CS_Say(kTrigger);
                m_step = 6;
            }
            break;
        case 6:
            m_bButtonBlinked = m_bButtonBlinked || GUI::CStartMgr::GetQQButton()->GetImage()->GetFrame() == 3;
            m_bReminded = m_bReminded || session->GetState() == CChatSession::kReminder;
            if (session->GetState() == CChatSession::kMinimised && m_bButtonBlinked) {
                m_nShotFrame = m_frames + kFramesToDraw;
                m_step = 7;
            }
            break;
        case 7:
            if (m_frames >= m_nShotFrame)
                _ShootTheBar(session);
            break;
        case 8:
            if (session->GetState() == CChatSession::kOpen && !_Click(session->GetChatForm(), "btnChat"))
                guitest::EndProbe(8);
            else if (session->GetState() == CChatSession::kOpen)
                m_step = 9;
            break;
        case 9:
            if (!g_ChatLines.empty() && g_ChatLines.back().strText.rfind("has successfully saved file:", 0) == 0) {
                m_nShotFrame = m_frames + kFramesToDraw;
                m_step = 10;
            }
            break;
        case 10:
            if (m_frames >= m_nShotFrame)
                _ShootAndLeave(session);
            break;
        default:
            if (m_gate.WaitForCommand(6409, 0) && GetChatSessionCount() == 0)
                guitest::EndProbe(m_nShotResult);
            break;
        }
    }

    void _Start()
    {
        GUI::CForm* qq = Form("frmQQ");
        if (!qq || !Form("frmChat") || !Form("frmRemind") || !Form("frmChatMin")) {
            guitest::EndProbe(7);
            return;
        }
        // As a world scene does: the session windows are found in its forms.
        GUI::CFormMgr::I().SwitchTemplete(kWorldTemplate);
        for (const char* name : {"frmAddFriend", "frmEdit", "frmdetails"})
            if (GUI::CForm* form = Form(name))
                form->Close();
        CCharacter* me = GetMainCha();
        me->SetCommName(testsupport::SampleOwnCharacter().c_str());
        me->SetCommID(gixgate::kGatePlayerWorldId);
        qq->SetPos(600, 120);
        qq->Refresh();
        guitest::ShowProbeForm(qq);
        if (!testsupport::LogInAtGate(m_gate.Port())) {
            guitest::EndProbe(9);
            return;
        }
        m_step = 1;
    }
    void _DoubleClickMate()
    {
        GUI::CMember* mate = nullptr;
        for (int i = 0; GUI::CMember* member = Friends()->GetMember(i); ++i)
            if (member->GetName() == testsupport::SampleMate().name)
                mate = member;
        int x = 0;
        int y = 0;
        if (!mate || !PointOf(mate->GetTextGraph(), x, y)) {
            guitest::EndProbe(8);
            return;
        }
        GUI::CChat::GetTreeView()->MouseRun(x, y, Vexlor::VL_MOUSE_DOWN | Vexlor::VL_MOUSE_LDOWN);
        GUI::CChat::GetTreeView()->MouseRun(x, y, Vexlor::VL_MOUSE_LDBCLICK);
        m_step = 3;
    }
    void _TypeLine(CChatSession* session)
    {
        auto* edit = dynamic_cast<GUI::CEdit*>(session->GetChatForm()->Find("edtChat"));
        if (!edit || !_Click(session->GetChatForm(), "btnSend")) {
            guitest::EndProbe(8);
            return;
        }
        edit->SetCaption("Ahoy, Marlin #05");
        m_step = 4;
    }
    void _HideAndCallTheMate(CChatSession* session)
    {
        if (!_Click(session->GetChatForm(), "btnClose")) {
            guitest::EndProbe(8);
            return;
        }
        Form("frmQQ")->Close();
        m_step = 5;
    }
    void _ShootTheBar(CChatSession* session)
    {
        if (!m_bReminded || !session->GetUnread()) {
            guitest::EndProbe(10);
            return;
        }
        std::string bar = guitest::ShotPath();
        bar.insert(bar.size() - 4, "_bar");
        Vexlor::g_Render.CaptureScreen(bar.c_str());
        if (!_Click(session->GetMinForm(), "btnMax"))
            guitest::EndProbe(8);
        m_step = 8;
    }
    void _ShootAndLeave(CChatSession* session)
    {
        m_nShotResult = Vexlor::g_Render.CaptureScreen(guitest::ShotPath()) ? 0 : 6;
        GUI::CMenu* menu = GUI::CMenu::FindMenu("ChatMouseRight");
        int x = 0;
        int y = 0;
        Form("frmQQ")->Show();
        if (!menu || !PointOf(session->GetTreeItem(), x, y)) {
            guitest::EndProbe(8);
            return;
        }
        GUI::CChat::GetTreeView()->MouseRun(x, y, Vexlor::VL_MOUSE_DOWN | Vexlor::VL_MOUSE_RDOWN);
        int top = menu->GetItemsTop();
        for (int i = 0; i < menu->GetItemCount(); ++i) {
            GUI::CMenuItem* item = menu->GetMenuItem(i);
            if (std::string(item->GetString()) == Text(kTextLeave)) {
                menu->MouseRun(menu->GetX() + 4, top + 1, 0);
                menu->MouseRun(menu->GetX() + 4, top + 1, Vexlor::VL_MOUSE_LDOWN);
            }
            top += item->GetHeight() + menu->GetSpacing();
        }
        m_step = 11;
    }

    gixgate::Gate m_gate{testsupport::WithGateAccount(Options())};
    std::deque<Mouse> m_mouse;
    bool m_bButtonBlinked = false;
    bool m_bReminded = false;
    int m_frames = 0;
    int m_step = 0;
    int m_nShotFrame = 0;
    int m_nShotResult = 6;
};

} // namespace

int main(int argc, char** argv)
{
    // The heads come from the chat icon table in its text form.
    return guitest::ProbeMain(argc, argv, "GixChatSessionProbe", [] { g_bBinaryTable = false; }, [] {
        guitest::StartMainChaScene(std::make_unique<ChatSessionScene>());
    });
}
