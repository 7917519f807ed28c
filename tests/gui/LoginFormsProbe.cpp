// The program's own start path with the sample GUI scripts: the login
// scene's script switches to the login template. A scene of the probe takes
// over from the login scene without leaving its template and shows the two
// forms a login scene opens with ("frmArea" and "frmPathLogo"; the switch
// hid every form), records a frame, saves the screen to the BMP named by the
// first argument and ends the program. It runs in a real window and
// headless alike.
//
// Exit codes beyond the shared ones: 7 the login template is not current or
// "frmArea" is not among the shown forms, 8 the recorded frame has no frame
// picture at "frmArea"'s corner.
#include "support/ProbeProgram.h"
#include "support/SceneRoad.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kLoginTemplate = 0;

int CheckLoginForms()
{
    GUI::CFormMgr& gui = GUI::CFormMgr::I();
    GUI::CForm* area = gui.FindInTemplete("frmArea", kLoginTemplate);
    const auto& shown = gui.GetShowForms();
    if (gui.GetTempleteIndex() != kLoginTemplate || !area ||
        std::find(shown.begin(), shown.end(), area) == shown.end())
        return 7;
    const auto& calls = Vexlor::g_Render.GetRecorder().GetCalls();
    const bool framed = std::any_of(calls.begin(), calls.end(), [area](const Vexlor::VLDrawCall& call) {
        return call.x1 == area->GetX() && call.y1 == area->GetY() && call.text.find("panel.tga") != std::string::npos;
    });
    if (!framed)
        return 8;
    return Vexlor::g_Render.CaptureScreen(guitest::ShotPath()) ? 0 : 6;
}

} // namespace

int main(int argc, char** argv)
{
    return guitest::ProbeMain(argc, argv, "GixLoginFormsProbe", [] {}, [] {
        apptest::EnterScene(std::make_unique<guitest::TempleteFormsScene>(
            kLoginTemplate, std::initializer_list<const char*>{"frmArea", "frmPathLogo"}, CheckLoginForms));
    });
}
