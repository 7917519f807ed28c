// The program's own start path in whatever display the environment names,
// with one form of the passive controls declared before the program starts:
// a label, a shadowed centred label, a picture with a hint, a frame picture,
// and a title banner shown on the first frame. A mouse motion pushed into
// the engine over the picture, then quiet frames, show the picture's hint
// through the program's own routing; the sample cursor files give the normal
// cursor at the mouse. Then the scene saves the screen to the BMP named by
// the first argument and ends the program.
//
// Exit codes tell the window test what failed: 0 all well, 2 no file
// argument, 3 only the dummy video driver was there, 4 the start path failed
// or never showed the scene, 6 the screenshot failed, 7 the hint did not come
// up on the picture, 8 the normal cursor was not applied.
#include "GuiControlsProbe.h"
#include "support/ProbeProgram.h"
#include "support/SceneRoad.h"

#include "app/CGameApp.h"
#include "engine/VLCursor.h"
#include "engine/VLRender.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CTitle.h"
#include "gui/core/CCursor.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "scene/CGameScene.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

#include <SDL.h>

#include <memory>
#include <string>

using namespace guitest;

namespace {

struct Controls {
    GUI::CForm* form = nullptr;
    GUI::CImage* picture = nullptr;
    GUI::CFrameImage* frame = nullptr;
    GUI::CTitle* title = nullptr;
};
Controls g_controls;

template <typename T>
T* Place(GUI::CForm& form, const ProbeRect& r)
{
    auto* control = new T(form);
    control->SetPos(r.x - kControlsForm.x, r.y - kControlsForm.y);
    control->SetSize(r.w, r.h);
    return control;
}

void WritePictures()
{
    testsupport::WriteFile("texture/probe/form.tga", testsupport::MakeTga(8, 8, kFormColor));
    testsupport::WriteFile("texture/probe/picture.tga", testsupport::MakeTga(8, 8, kPictureColor));
    testsupport::WriteFile("texture/probe/frame.tga", testsupport::MakeTga(8, 8, kFramePictureColor));
    testsupport::WriteFile("texture/probe/banner.tga", testsupport::MakeTga(30, 24, kBannerColor));
}

void DeclareControls()
{
    WritePictures();
    auto* form = new GUI::CForm("frmControlsProbe");
    form->SetPos(kControlsForm.x, kControlsForm.y);
    form->SetSize(kControlsForm.w, kControlsForm.h);
    g_controls.form = form;

    auto* label = Place<GUI::CLabel>(*form, kLabel);
    label->SetCaption("Label: the harbour of Argent");
    label->SetTextColor(kLabelColor);
    auto* centred = Place<GUI::CLabelEx>(*form, kCentredLabel);
    centred->SetCaption("\xBE\xD3\xD6\xD0\xB5\xC4\xD2\xF5\xD3\xB0\xB1\xEA\xC7\xA9 centred shadow");
    centred->SetTextColor(0xFFFFE060);
    centred->SetShadowColor(0xFF000000);
    centred->SetIsCenter(true);
    g_controls.picture = Place<GUI::CImage>(*form, kPicture);
    g_controls.picture->SetHint(kPictureHint);
    g_controls.frame = Place<GUI::CFrameImage>(*form, kFramePicture);
    g_controls.title = Place<GUI::CTitle>(*form, ProbeRect{kControlsForm.x, kControlsForm.y, 1, 1});

    // The device is up once the form manager starts: the pictures load there.
    GUI::CFormMgr::I().AddFormInit([](GUI::CFormMgr*) {
        Controls& c = g_controls;
        bool ok = c.form->GetFrameImage()->LoadImage("texture/probe/form.tga", 8, 8, 0, 0, nullptr, 0, 0);
        ok = c.picture->GetImage()->LoadImage("texture/probe/picture.tga", 8, 8, 0, 0, 0, 0.0f) && ok;
        ok = c.frame->GetFrameImage()->LoadImage("texture/probe/frame.tga", 8, 8, 0, 0, nullptr, 0, 0) && ok;
        for (int i = 0; i < GUI::CTitle::tfCount; ++i)
            ok = c.title->GetImage()->LoadImage("texture/probe/banner.tga", 10, 24, i, i * 10) && ok;
        c.form->Refresh();
        return ok;
    });
}

class ControlsScene : public CGameScene {
public:
    ControlsScene() : CGameScene(SceneDesc{}) {}
    void FrameMove(uint32_t) override
    {
        ++m_frames;
        if (m_frames == 1)
            _Start();
        if (m_frames == kRestFrames + 3)
            _Finish();
    }
    void Render() override {}

private:
    void _Start()
    {
        if (IsDummyVideo()) {
            EndProbe(3);
            return;
        }
        g_controls.form->Show();
        g_controls.title->SetCaption(kTitleText);
        PushMouse(kMouse.x, kMouse.y, SDL_MOUSEMOTION);
    }
    void _Finish() { EndProbe(_Check()); }
    int _Check()
    {
        GUI::CCursor& cursor = GUI::CCursor::I();
        if (GUI::CFormMgr::I().GetHintObject() != g_controls.picture)
            return 7;
        if (cursor.GetAppliedCursor() != GUI::CCursor::kNormal ||
            Vexlor::GetShownCursor() != cursor.GetHandle(GUI::CCursor::kNormal) || !Vexlor::GetShownCursor())
            return 8;
        return Vexlor::g_Render.CaptureScreen(ShotPath()) ? 0 : 6;
    }

    int m_frames = 0;
};

} // namespace

int main(int argc, char** argv)
{
    return ProbeMain(argc, argv, "GixControlsProbe", DeclareControls,
                     [] { apptest::EnterScene(std::make_unique<ControlsScene>()); });
}
