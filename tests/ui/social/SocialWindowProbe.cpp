// The friends window of the sample GUI scripts at the test gate, as the
// running program draws it: the gate's friend list arrives (two friends on
// shore offline, the mate online), the friends window opens on it, the
// mate's menu opens his details, which the gate's answer fills, and a friend
// added by name enters the tree. A few frames later the screen goes to the
// BMP named by the first argument.
//
// Exit codes beyond the shared ones: 7 a social form is missing, 8 the
// drawn frame lacks a friend or the details, 9 the gate never answered,
// 10 the online friend is not on top.
#include "support/ProbeProgram.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "engine/VLInput.h"
#include "engine/VLRender.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGraphItems.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "net/ActionRequests.h"
#include "net/NetIF.h"
#include "support/GateLink.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateGroup.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kWorldTemplate = 1;
constexpr int kTextDetails = 477;
constexpr int kFramesToWait = 600;
constexpr int kFramesToDraw = 4;

GUI::CForm* Form(const char* name) { return GUI::CFormMgr::I().FindInTemplete(name, kWorldTemplate); }

GUI::CTeam* Friends() { return GUI::CChat::GetTeamMgr()->GetTeam(GUI::CTeamMgr::kFriends); }

bool Drawn(const std::string& text)
{
    const auto& calls = Vexlor::g_Render.GetRecorder().GetCalls();
    return std::any_of(calls.begin(), calls.end(), [&](const Vexlor::VLDrawCall& call) {
        return call.kind == Vexlor::VLDrawKind::Text && call.text.find(text) != std::string::npos;
    });
}

// The player opens the friends group and presses the right button on the
// item, as the mouse would.
bool RightClick(const GUI::CItemObj* item)
{
    GUI::CTreeView* tree = GUI::CChat::GetTreeView();
    Friends()->GetTreeNode()->SetIsExpand(true);
    tree->Refresh();
    for (int y = tree->GetY(); y < tree->GetY2(); ++y)
        for (int x = tree->GetX(); x < tree->GetX2(); x += 8)
            if (tree->GetRootNode()->GetHitItem(x, y) == item) {
                tree->MouseRun(x, y, Vexlor::VL_MOUSE_DOWN | Vexlor::VL_MOUSE_RDOWN);
                return true;
            }
    return false;
}

// The player picks the entry of that text in the open menu.
bool Choose(GUI::CMenu* menu, int text)
{
    int top = menu->GetItemsTop();
    for (int i = 0; i < menu->GetItemCount(); ++i) {
        GUI::CMenuItem* item = menu->GetMenuItem(i);
        if (std::string(item->GetString()) == Text(text)) {
            menu->MouseRun(menu->GetX() + 4, top + 1, 0);
            menu->MouseRun(menu->GetX() + 4, top + 1, Vexlor::VL_MOUSE_LDOWN);
            return true;
        }
        top += item->GetHeight() + menu->GetSpacing();
    }
    return false;
}

class SocialWindowScene : public CGameScene {
public:
    SocialWindowScene() : CGameScene(Desc()) {}

    void FrameMove(uint32_t tick) override
    {
        CGameScene::FrameMove(tick);
        ++m_frames;
        if (m_frames > kFramesToWait) {
            guitest::EndProbe(9);
            return;
        }
        switch (m_step) {
        case 0:
            _Start();
            break;
        case 1:
            if (g_pNetIF->IsConnected() && m_gate.WaitForSession(0) && m_gate.SendFriendList(testsupport::SampleOwnCharacter()))
                m_step = 2;
            break;
        case 2:
            if (Friends()->GetCount() == 3)
                _OpenDetails();
            break;
        case 3:
            if (std::string(m_pJob->GetCaption()) == "Sailor")
                _AddFriend();
            break;
        case 4:
            if (Friends()->GetCount() == 4) {
                Vexlor::g_Render.GetRecorder().Enable(true);
                m_nShotFrame = m_frames + kFramesToDraw;
                m_step = 5;
            }
            break;
        default:
            if (m_frames == m_nShotFrame)
                _Shoot();
            break;
        }
    }
    void Render() override {}

private:
    static SceneDesc Desc()
    {
        SceneDesc desc = guitest::OneCharacterDesc();
        desc.strName = "friends window";
        desc.nUITemplete = kWorldTemplate;
        return desc;
    }

    void _Start()
    {
        GUI::CForm* qq = Form("frmQQ");
        GUI::CForm* details = Form("frmdetails");
        m_pJob = details ? dynamic_cast<GUI::CLabelEx*>(details->Find("labJob")) : nullptr;
        if (!qq || !m_pJob || !Form("frmAddFriend")) {
            guitest::EndProbe(7);
            return;
        }
        for (const char* name : {"frmAddFriend", "frmEdit", "frmdetails"})
            Form(name)->Close();
        CCharacter* me = GetMainCha();
        me->SetCommName(testsupport::SampleOwnCharacter().c_str());
        me->SetCommID(gixgate::kGatePlayerWorldId);
        qq->SetPos(560, 120);
        qq->Refresh();
        guitest::ShowProbeForm(qq);
        if (!testsupport::LogInAtGate(m_gate.Port())) {
            guitest::EndProbe(9);
            return;
        }
        m_step = 1;
    }
    void _OpenDetails()
    {
        GUI::CMember* top = Friends()->GetTreeNode()->GetItemCount() > 0
                                ? static_cast<GUI::CMember*>(
                                      static_cast<GUI::CTextGraph*>(Friends()->GetTreeNode()->GetItemByIndex(0))
                                          ->GetPointer())
                                : nullptr;
        if (!top || top->GetName() != testsupport::SampleMate().name) {
            guitest::EndProbe(10);
            return;
        }
        if (!RightClick(top->GetTextGraph()) || !Choose(GUI::CMenu::FindMenu("frndMouseRight"), kTextDetails)) {
            guitest::EndProbe(8);
            return;
        }
        Form("frmdetails")->SetPos(300, 120);
        Form("frmdetails")->Refresh();
        m_step = 3;
    }
    void _AddFriend()
    {
        GUI::CForm* add = Form("frmAddFriend");
        dynamic_cast<GUI::CTextButton*>(Form("frmQQ")->Find("btnAdd"))->DoClick();
        dynamic_cast<GUI::CEdit*>(add->Find("edtTradeGold"))->SetCaption("Tern");
        dynamic_cast<GUI::CTextButton*>(add->Find("btnYes"))->DoClick();
        m_step = 4;
    }
    void _Shoot()
    {
        const bool drawn = Drawn(testsupport::SampleMate().name) && Drawn("Gull") && Drawn("Tern") && Drawn("Sailor");
        guitest::EndProbe(!drawn ? 8 : Vexlor::g_Render.CaptureScreen(guitest::ShotPath()) ? 0 : 6);
    }

    gixgate::Gate m_gate{testsupport::WithGateAccount()};
    GUI::CLabelEx* m_pJob = nullptr;
    int m_frames = 0;
    int m_step = 0;
    int m_nShotFrame = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // The heads come from the chat icon table in its text form.
    return guitest::ProbeMain(argc, argv, "GixSocialWindowProbe", [] { g_bBinaryTable = false; }, [] {
        guitest::StartMainChaScene(std::make_unique<SocialWindowScene>());
    });
}
