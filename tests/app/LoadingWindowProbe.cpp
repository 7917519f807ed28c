// The program's own start path in whatever display the environment names,
// with the sample's loading form: twelve picture tiles cut from the sample
// loading picture. The first scene switches to a
// world scene at its first frame, and a broadcast notice comes in at the
// same time; a few frames into the loading countdown
// the probe checks the form and its tiles, saves the screen to the BMP named
// by the first argument and ends the program.
//
// Exit codes beyond the shared ones: 7 the loading form is not up over the
// screen with the countdown running, 8 a tile is not in its place of the
// four-by-three grid, 9 the switch failed.
#include "LoadingWindowProbe.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/controls/CImage.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiRender.h"
#include "scene/CGameScene.h"

#include "support/ProbeProgram.h"
#include "support/SceneRoad.h"

#include <memory>
#include <string>

using namespace apptest;
using namespace guitest;

namespace {

constexpr int kTiles = 12;
constexpr int kColumns = 4;
constexpr int kLoadingTemplate = 4;

GUI::CForm* g_form = nullptr;
GUI::CImage* g_tiles[kTiles] = {};

// The loading form is the sample's own: twelve tiles cut from the sample
// loading picture. The probe finds it once the form manager has built it.
void DeclareLoadingForm()
{
    GUI::CFormMgr::I().AddFormInit([](GUI::CFormMgr* gui) {
        g_form = gui->FindInTemplete("frmLoading", kLoadingTemplate);
        if (!g_form)
            return false;
        for (int i = 0; i < kTiles; ++i) {
            g_tiles[i] = dynamic_cast<GUI::CImage*>(g_form->Find(("imgLoading" + std::to_string(i + 1)).c_str()));
            if (!g_tiles[i])
                return false;
        }
        return true;
    });
}

// The world scene the first scene switches to; it keeps the first scene,
// which the switch leaves to whoever holds it, and looks at the screen a
// few frames into the countdown.
class WorldScene : public CGameScene {
public:
    explicit WorldScene(CGameScene* previous) : CGameScene(Desc(1)), m_previous(previous) {}
    void FrameMove(uint32_t) override
    {
        if (++m_frames == kShotFrame)
            EndProbe(_Check());
    }
    void Render() override {}

    static SceneDesc Desc(int kind)
    {
        SceneDesc desc;
        desc.nType = kind;
        desc.strName = kind == 1 ? "world" : "login";
        return desc;
    }

private:
    int _Check()
    {
        CGameApp& app = *g_pGameApp;
        const GUI::CGuiRender& screen = GUI::CGuiRender::I();
        if (!g_form || !g_form->GetIsShow() || g_form->GetWidth() != screen.GetScreenWidth() ||
            app.GetLoadingCount() <= 0 || app.IsInputReady())
            return 7;
        for (int i = 0; i < kTiles; ++i) {
            const GUI::CImage* tile = g_tiles[i];
            if (tile->GetLeft() != i % kColumns * kTilePixels || tile->GetTop() != i / kColumns * kTilePixels ||
                tile->GetWidth() != kTilePixels || tile->GetHeight() != kTilePixels)
                return 8;
        }
        return Vexlor::g_Render.CaptureScreen(ShotPath()) ? 0 : 6;
    }

    std::unique_ptr<CGameScene> m_previous;
    int m_frames = 0;
};

class LoginScene : public CGameScene {
public:
    LoginScene() : CGameScene(WorldScene::Desc(0)) {}
    void FrameMove(uint32_t) override
    {
        if (m_switched)
            return;
        m_switched = true;
        if (IsDummyVideo()) {
            EndProbe(3);
            return;
        }
        // This scene is running: the switch must not delete it.
        if (!g_pGameApp->GotoScene(new WorldScene(this), false, true))
            EndProbe(9);
        g_pGameApp->ShowNotice(kNoticeText, kNoticeTextColor);
    }
    void Render() override {}

private:
    bool m_switched = false;
};

} // namespace

int main(int argc, char** argv)
{
    return ProbeMain(argc, argv, "GixLoadingProbe", DeclareLoadingForm,
                     [] { apptest::EnterScene(std::make_unique<LoginScene>()); });
}
