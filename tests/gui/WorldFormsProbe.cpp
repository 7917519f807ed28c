// The program's own start path with the sample GUI scripts, then a scene of
// the probe's in the world template that opens the forms the world scene
// shows when it starts (the HUD), the bag and the attribute window, records
// a frame, saves the screen to the BMP named by the first argument and ends
// the program. It runs in a real window and headless alike.
//
// Exit codes beyond the shared ones: 7 a HUD form is missing from the world
// template, 8 the recorded frame has no picture at the bottom bar's corner.
#include "ProbeProgram.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "scene/CGameScene.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kWorldTemplate = 1;
constexpr int kShotFrame = 4;
const char* const kForms[] = {"frmMainChat", "frmMain800", "frmDetail", "frmMainFun", "frmMinimap",
                              "frmFast",     "frmItem",    "frmState"};

class WorldCheckScene : public CGameScene {
public:
    WorldCheckScene() : CGameScene(Desc()) {}
    void FrameMove(uint32_t) override
    {
        ++m_frames;
        if (m_frames == 1)
            m_bAllFound = _Open();
        // The recorder holds the frame drawn before this one.
        if (m_frames == kShotFrame)
            guitest::EndProbe(_Check());
    }
    void Render() override {}

private:
    static SceneDesc Desc()
    {
        SceneDesc desc;
        desc.strName = "world forms check";
        desc.nUITemplete = kWorldTemplate;
        return desc;
    }
    static bool _Open()
    {
        bool all = true;
        for (const char* name : kForms) {
            GUI::CForm* form = GUI::CFormMgr::I().FindInTemplete(name, kWorldTemplate);
            all = all && form;
            if (form)
                form->Show();
        }
        Vexlor::g_Render.GetRecorder().Enable(true);
        return all;
    }
    int _Check() const
    {
        GUI::CForm* bar = GUI::CFormMgr::I().FindInTemplete("frmMain800", kWorldTemplate);
        if (!m_bAllFound || !bar)
            return 7;
        // The bar's picture lies along the form's bottom edge.
        const int barTop = bar->GetY() + bar->GetHeight() - 40;
        const auto& calls = Vexlor::g_Render.GetRecorder().GetCalls();
        const bool drawn = std::any_of(calls.begin(), calls.end(), [&](const Vexlor::VLDrawCall& call) {
            return call.x1 == bar->GetX() && call.y1 == barTop && call.text.find("panel.tga") != std::string::npos;
        });
        if (!drawn)
            return 8;
        return Vexlor::g_Render.CaptureScreen(guitest::ShotPath()) ? 0 : 6;
    }

    int m_frames = 0;
    bool m_bAllFound = false;
};

} // namespace

int main(int argc, char** argv)
{
    return guitest::ProbeMain(
        argc, argv, "GixWorldFormsProbe", [] {}, [] { CGameApp::SetCurScene(std::make_unique<WorldCheckScene>()); });
}
