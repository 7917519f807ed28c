// The program's own start path (its entry function, "startgame") in whatever
// display the environment names, with a scene that shows the GUI's drawing:
// a tiled nine-piece frame, a four-frame picture, fills (one translucent over
// another), outlines, a tinted picture, shadowed Chinese and ASCII text, tips
// and a sprite cut by the clip rectangle. Below it stand forms declared here
// before the program starts (their pictures loaded by a form manager init
// hook): a rear and a front form overlapping, one with the hot key H, and a
// modal one shown later over both. Mouse and key events pushed into the
// engine go through the program's own routing: a press on the rear form
// brings it to the front, Alt+H hides the hot-key form. Then the scene saves
// the screen to the BMP named by the first argument, asks the colour dialog
// for a colour (answered by keys pushed beforehand) and ends the program.
//
// Exit codes tell the window test what failed: 0 all well, 2 no file
// argument, 3 only the dummy video driver was there, 4 the start path failed
// or never showed the scene, 5 the colour dialog gave the wrong answer, 6 the
// screenshot failed, 7 the press left the rear form behind, 8 Alt+H did not
// hide the hot-key form, 9 the modal form is not on top.
#include "GuiShowcase.h"
#include "support/ProbeProgram.h"
#include "support/SceneRoad.h"

#include "app/CGameApp.h"
#include "engine/VLColorChooser.h"
#include "engine/VLRender.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/TexturesAndColors.h"
#include "scene/CGameScene.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace {

struct ProbeForm {
    const char* name;
    int x, y, w, h;
    uint32_t argb;
};
// Apart from the showcase's drawing, on an 800 x 600 screen.
constexpr ProbeForm kForms[] = {{"frmProbeRear", 40, 300, 200, 150, guitest::kRearForm},
                                {"frmProbeFront", 140, 360, 200, 150, guitest::kFrontForm},
                                {"frmProbeHot", 420, 300, 120, 100, guitest::kHotForm},
                                {"frmProbeModal", 200, 420, 200, 100, guitest::kModalForm}};
enum { kRear, kFront, kHot, kModal };
GUI::CForm* g_forms[4] = {};

std::string PictureOf(const ProbeForm& f) { return std::string("texture/probe/") + f.name + ".tga"; }

void DeclareForms()
{
    for (int i = 0; i < 4; ++i) {
        const ProbeForm& f = kForms[i];
        testsupport::WriteFile(PictureOf(f), testsupport::MakeTga(8, 8, f.argb));
        g_forms[i] = new GUI::CForm(f.name);
        g_forms[i]->SetPos(f.x, f.y);
        g_forms[i]->SetSize(f.w, f.h);
    }
    g_forms[kHot]->SetHotKey('H');
    // The device is up once the form manager starts: the pictures load there.
    // The sample's templates are set by then, and the forms join them all, so
    // they stay with whichever template the program's first scene chooses.
    GUI::CFormMgr::I().AddFormInit([](GUI::CFormMgr* gui) {
        for (int i = 0; i < 4; ++i) {
            if (!g_forms[i]->GetFrameImage()->LoadImage(PictureOf(kForms[i]).c_str(), 8, 8, 0, 0, nullptr, 0, 0))
                return false;
            for (int t = 0; t < gui->GetTempleteMax(); ++t)
                (void)gui->AddFormToTemplete(g_forms[i], t);
        }
        return true;
    });
}

void PushAltKey(SDLKey key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&event);
}

bool IsFront(GUI::CForm* form)
{
    const auto& shown = GUI::CFormMgr::I().GetShowForms();
    return !shown.empty() && shown.back() == form;
}

// The chooser opens on a colour of none of its own cells, so only the first
// custom cell holds it; Up moves to the darkest red of the grid above it.
int AskColour()
{
    uint32_t colour = 0x7F123456;
    guitest::PushKey(SDLK_UP);
    guitest::PushKey(SDLK_RETURN);
    const uint32_t expected = 0x7F000000u | platform::ColorRefToRgb(Vexlor::ChooserBasicColour(5, 0));
    return GUI::SelectColor(colour) && colour == expected ? 0 : 5;
}

class ShowcaseScene : public CGameScene {
public:
    ShowcaseScene() : CGameScene(SceneDesc{}) {}
    void FrameMove(uint32_t) override
    {
        ++m_frames;
        if (m_frames == 1)
            _Start();
        if (m_frames == 2)
            _Press();
        if (m_frames == 4)
            _AltH();
        if (m_frames == 6)
            _ShowModal();
        if (m_frames == 8)
            _Finish();
    }
    void Render() override
    {
        if (m_showcase)
            m_showcase->Draw();
    }

private:
    void _Start()
    {
        if (guitest::IsDummyVideo()) {
            guitest::EndProbe(3);
            return;
        }
        m_showcase = std::make_unique<guitest::Showcase>(Vexlor::g_Render.GetScrWidth(),
                                                         Vexlor::g_Render.GetScrHeight());
        for (int i : {kRear, kFront, kHot})
            g_forms[i]->Show();
    }
    // Where only the rear form lies.
    void _Press()
    {
        guitest::PushMouse(60, 320, SDL_MOUSEMOTION);
        guitest::PushMouse(60, 320, SDL_MOUSEBUTTONDOWN);
        guitest::PushMouse(60, 320, SDL_MOUSEBUTTONUP);
    }
    void _AltH()
    {
        PushAltKey(SDLK_LALT, true);
        PushAltKey(SDLK_h, true);
        PushAltKey(SDLK_h, false);
        PushAltKey(SDLK_LALT, false);
    }
    void _ShowModal()
    {
        g_forms[kModal]->ShowModal();
        // The mouse cursor leaves the points the window test looks at.
        guitest::PushMouse(790, 590, SDL_MOUSEMOTION);
    }
    void _Finish() { guitest::EndProbe(_Check()); }
    int _Check()
    {
        if (!g_forms[kRear]->GetIsShow() || IsFront(g_forms[kFront]))
            return 7;
        if (g_forms[kHot]->GetIsShow())
            return 8;
        if (GUI::CFormMgr::I().GetModals() != GUI::CFormMgr::FormList{g_forms[kModal]})
            return 9;
        return Vexlor::g_Render.CaptureScreen(guitest::ShotPath()) ? AskColour() : 6;
    }

    int m_frames = 0;
    std::unique_ptr<guitest::Showcase> m_showcase;
};

} // namespace

int main(int argc, char** argv)
{
    return guitest::ProbeMain(argc, argv, "GixGuiProbe", DeclareForms,
                              [] { apptest::EnterScene(std::make_unique<ShowcaseScene>()); });
}
