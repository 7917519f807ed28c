// The program's own start path with the sample GUI scripts, then a scene of
// the probe's in the world template that opens the forms the world scene
// shows when it starts (the HUD), the bag and the attribute window, records
// a frame, saves the screen to the BMP named by the first argument and ends
// the program. It runs in a real window and headless alike.
//
// Exit codes beyond the shared ones: 7 one of the forms is missing from the
// world template, 8 the recorded frame has no picture along the bottom
// bar's foot.
#include "support/ProbeProgram.h"
#include "support/SceneRoad.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kWorldTemplate = 1;
constexpr int kBarHeight = 40;

int CheckWorldForms()
{
    GUI::CForm* main = GUI::CFormMgr::I().FindInTemplete("frmMain800", kWorldTemplate);
    const int barTop = main->GetY() + main->GetHeight() - kBarHeight;
    const auto& calls = Vexlor::g_Render.GetRecorder().GetCalls();
    const bool bar = std::any_of(calls.begin(), calls.end(), [&](const Vexlor::VLDrawCall& call) {
        return call.x1 == main->GetX() && call.y1 == barTop && call.text.find("panel.tga") != std::string::npos;
    });
    if (!bar)
        return 8;
    return Vexlor::g_Render.CaptureScreen(guitest::ShotPath()) ? 0 : 6;
}

} // namespace

int main(int argc, char** argv)
{
    return guitest::ProbeMain(argc, argv, "GixWorldFormsProbe", [] {}, [] {
        apptest::EnterScene(std::make_unique<guitest::TempleteFormsScene>(
            kWorldTemplate,
            std::initializer_list<const char*>{"frmMainChat", "frmMain800", "frmDetail", "frmMainFun", "frmMinimap",
                                               "frmFast", "frmItem", "frmState"},
            CheckWorldForms));
    });
}
