// The program's own start path with the sample GUI scripts, then a scene in
// the world template with the chat box: lines of every channel reach it
// through its receivers, a player's local say and a server system line
// among them; a few frames later the screen goes to the BMP named by the
// first argument. It runs in a real window and headless alike.
//
// Exit codes beyond the shared ones: 7 the chat box's form is missing, 8 the
// recorded frame lacks a row of the main list or of the notice list.
#include "support/ProbeProgram.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "ui/social/CCozeForm.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kWorldTemplate = 1;
constexpr int kCheckFrame = 4;

bool Drawn(const std::string& text)
{
    const auto& calls = Vexlor::g_Render.GetRecorder().GetCalls();
    return std::any_of(calls.begin(), calls.end(), [&](const Vexlor::VLDrawCall& call) {
        return call.kind == Vexlor::VLDrawKind::Text && call.text.find(text) != std::string::npos;
    });
}

void FeedLines(CCharacter* speaker)
{
    GUI::CCozeForm& coze = *GUI::CCozeForm::GetInstance();
    coze.OnWorldSay("Bob", "fair winds to all in the harbour");
    coze.OnTradeSay("Cid", "selling rum, forty crates, cheap");
    coze.OnGuildSay("Ann", "guild meeting at the lighthouse tonight, bring maps and a lantern");
    coze.OnRoadSay(speaker, "ahoy there, sailor");
    coze.OnPersonalSay("Me", "Bob", "see you at the docks");
    coze.AddSysInfo("The harbour master greets you");
    coze.OnSystemSay("gm", "A storm is coming from the east");
}

class ChatBoxScene : public CGameScene {
public:
    ChatBoxScene() : CGameScene(Desc()) {}

    void FrameMove(uint32_t tick) override
    {
        CGameScene::FrameMove(tick);
        if (++m_frames == 1) {
            GUI::CForm* form = GUI::CFormMgr::I().FindInTemplete("frmMain800", kWorldTemplate);
            if (!form) {
                guitest::EndProbe(7);
                return;
            }
            form->Show();
            CCharacter* me = GetMainCha();
            me->SetCommName("Me");
            FeedLines(me);
            Vexlor::g_Render.GetRecorder().Enable(true);
        }
        if (m_frames == kCheckFrame) {
            const bool rows = Drawn("[") && Drawn("harbour master");
            guitest::EndProbe(!rows ? 8 : Vexlor::g_Render.CaptureScreen(guitest::ShotPath()) ? 0 : 6);
        }
    }
    void Render() override {}

private:
    static SceneDesc Desc()
    {
        SceneDesc desc = guitest::OneCharacterDesc();
        desc.strName = "chat box";
        desc.nUITemplete = kWorldTemplate;
        return desc;
    }

    int m_frames = 0;
};

} // namespace

int main(int argc, char** argv)
{
    return guitest::ProbeMain(argc, argv, "GixChatBoxProbe", [] {}, [] {
        guitest::StartMainChaScene(std::make_unique<ChatBoxScene>());
    });
}
