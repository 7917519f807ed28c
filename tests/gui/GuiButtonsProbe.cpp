// The program's own start path (its entry function, "startgame") in whatever
// display the environment names, with a modal form of buttons and check
// boxes, built by a form manager init hook as a game window's manager would
// build it: a check group of three captioned boxes, a progress bar, a page
// control with two pages, a vertical scroll bar, and the OK (modal result 2)
// and Cancel (modal result 1) buttons, whose clicks the form hands to its
// evtEntrustMouseEvent. Mouse events pushed into the engine, a press and a
// release in separate frames as a hand makes them, go through the program's
// own routing: they check the third box, step the scroll bar, save the
// screen to the BMP named by the first argument, then close the form with
// OK, show it again and close it with Cancel.
//
// Exit codes tell the window test what failed: 0 all well, 2 no file
// argument, 3 only the dummy video driver was there, 4 the start path failed
// or never showed the scene, 5 the third box did not become the checked one,
// 6 the screenshot failed, 7 OK did not close the form with result 2, 8
// Cancel did not close it with result 1, 9 the scroll bar did not step.
#include "GuiButtonsProbe.h"
#include "support/ProbeProgram.h"
#include "support/SceneRoad.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CCheckGroup.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CPage.h"
#include "gui/controls/CPageItem.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "scene/CGameScene.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace guitest;

GUI::CForm* g_form = nullptr;
GUI::CCheckGroup* g_group = nullptr;
GUI::CScroll* g_scroll = nullptr;
std::vector<int> g_results;
// Every control made for the form, entered in its lists once all are made.
std::vector<GUI::CCompent*> g_controls;

// One picture file per part: frames side by side, each w x h texels of one colour.
void WriteStrip(const char* file, int w, int h, const std::vector<uint32_t>& frames)
{
    std::vector<uint32_t> texels;
    for (int y = 0; y < h; ++y)
        for (size_t f = 0; f < frames.size(); ++f)
            for (int x = 0; x < w; ++x)
                texels.push_back(frames[f]);
    testsupport::WriteFile(file, testsupport::MakeTga(w * static_cast<int>(frames.size()), h, texels));
}

// A 16 x 16 box with a light rim, empty (frame 0) or with a green mark (frame 1).
void WriteCheckBox(const char* file)
{
    std::vector<uint32_t> texels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const int bx = x % 16;
            const bool rim = bx < 2 || bx > 13 || y < 2 || y > 13;
            const bool mark = x >= 16 && bx >= 4 && bx <= 11 && y >= 4 && y <= 11;
            texels.push_back(rim ? 0xffd0d0d0 : mark ? kCheckMark : 0xff303030);
        }
    testsupport::WriteFile(file, testsupport::MakeTga(32, 16, texels));
}

void WritePictures()
{
    WriteStrip("texture/probe/form.tga", 8, 8, {kButtonsForm});
    WriteStrip("texture/probe/button.tga", 32, 16, {kButtonNormal, kButtonOver, kButtonPress, 0xff606060});
    WriteStrip("texture/probe/step.tga", 16, 16, {0xff4060a0, 0xff5070c0, 0xff3050e0, 0xff606060});
    WriteStrip("texture/probe/thumb.tga", 16, 16, {kThumb});
    WriteStrip("texture/probe/track.tga", 8, 8, {kTrack});
    WriteStrip("texture/probe/bar.tga", 64, 8, {0xff401010, kBar});
    WriteStrip("texture/probe/tab.tga", 32, 16, {0xff707070, 0xffd0a040});
    WriteStrip("texture/probe/page0.tga", 8, 8, {kPageOne});
    WriteStrip("texture/probe/page1.tga", 8, 8, {0xff2a5a30});
    WriteCheckBox("texture/probe/check.tga");
}

template <typename T>
T* Place(const char* name, int x, int y, int w, int h)
{
    auto* control = new T(*g_form);
    control->SetName(name);
    control->SetPos(x, y);
    control->SetSize(w, h);
    g_controls.push_back(control);
    return control;
}

void OnButton(GUI::CCompent*, int nModalResult, int, int, uint32_t) { g_results.push_back(nModalResult); }

GUI::CTextButton* MakeButton(const char* name, int x, const char* caption, int modalResult)
{
    auto* button = Place<GUI::CTextButton>(name, x, 260, 120, 40);
    button->LoadImage("texture/probe/button.tga", 32, 16, 0, 0, true);
    button->SetCaption(caption);
    button->SetTextColor(0xffffffff);
    button->SetModalResult(modalResult);
    return button;
}

void MakeChecks()
{
    g_group = Place<GUI::CCheckGroup>("chgProbe", 20, 20, 200, 90);
    const char* kCaptions[] = {"Low", "Medium", "High"};
    for (int i = 0; i < 3; ++i) {
        auto* box = Place<GUI::CCheckBox>("chkProbe", 0, 30 * i, 16, 16);
        box->GetImage()->LoadImage("texture/probe/check.tga", 16, 16, 0, 0, 0);
        box->GetImage()->LoadImage("texture/probe/check.tga", 16, 16, 1, 16, 0);
        box->SetCaption(kCaptions[i]);
        box->SetTextColor(0xffffffff);
        g_group->AddCheckBox(box);
    }
}

void MakeScroll()
{
    g_scroll = Place<GUI::CScroll>("scrProbe", 400, 20, 20, 200);
    g_scroll->GetImage()->LoadImage("texture/probe/track.tga", 8, 8, 0, 0, 0, 0.0f, 0.0f);
    for (GUI::CTextButton* step : {g_scroll->GetBackButton(), g_scroll->GetForwardButton()}) {
        step->SetSize(20, 20);
        step->LoadImage("texture/probe/step.tga", 16, 16, 0, 0, true);
    }
    g_scroll->GetThumb()->SetSize(20, 30);
    g_scroll->GetThumb()->GetImage()->LoadImage("texture/probe/thumb.tga", 16, 16, 0, 0, 0, 0.0f, 0.0f);
}

void MakeBarAndPages()
{
    auto* bar = Place<GUI::CProgressBar>("proProbe", 20, 120, 260, 14);
    for (int frame = 0; frame < 2; ++frame)
        bar->GetImage()->LoadImage("texture/probe/bar.tga", 64, 8, frame, 64 * frame, 0, 260.0f / 64.0f,
                                   14.0f / 8.0f);
    auto* pages = Place<GUI::CPage>("pgeProbe", 20, 150, 300, 80);
    pages->SetPageButton(GUI::CPage::btnFixed, 80, 20);
    const char* kBackgrounds[] = {"texture/probe/page0.tga", "texture/probe/page1.tga"};
    for (const char* background : kBackgrounds) {
        GUI::CPageItem* page = pages->NewPage();
        page->GetTitle()->GetImage()->LoadAllImage("texture/probe/tab.tga", 32, 16);
        page->GetBackground()->GetImage()->LoadImage(background, 8, 8, 0, 0, 0, 0.0f, 0.0f);
    }
}

// The form as a game window's manager builds it once the GUI has started.
bool BuildForm(GUI::CFormMgr*)
{
    WritePictures();
    g_form = new GUI::CForm("frmButtonsProbe");
    g_form->SetPos(kFormX, kFormY);
    g_form->SetSize(440, 320);
    if (!g_form->GetFrameImage()->LoadImage("texture/probe/form.tga", 8, 8, 0, 0, nullptr, 0, 0))
        return false;
    g_form->evtEntrustMouseEvent = OnButton;
    MakeChecks();
    MakeScroll();
    MakeBarAndPages();
    MakeButton("btnOk", 60, "OK", 2);
    MakeButton("btnCancel", 260, "Cancel", 1);
    for (GUI::CCompent* control : g_controls)
        control->AddToForm();
    g_form->Init();
    auto* bar = static_cast<GUI::CProgressBar*>(g_form->Find("proProbe"));
    bar->SetRange(0.0f, 100.0f);
    bar->SetPosition(60.0f);
    g_scroll->SetRange(0.0f, 10.0f);
    g_form->Refresh();
    return true;
}

class ButtonsScene : public CGameScene {
public:
    ButtonsScene() : CGameScene(SceneDesc{}) {}
    void FrameMove(uint32_t) override
    {
        switch (++m_frames) {
        case 1: ShowProbeForm(g_form, true); break;
        case 2: _Press(kHighBox); break;
        case 4: _Press(kScrollForward); break;
        // The screen holds what the frame before drew, after the release.
        case 7: _Look(); break;
        case 8: _Press(kOkButton); break;
        case 10: _AfterOk(); break;
        case 11: _Press(kCancelButton); break;
        case 13: _AfterCancel(); break;
        default: m_hand.Release(); break;
        }
    }
    void Render() override {}

private:
    void _Press(const ProbePoint& p) { m_hand.Press(p.x, p.y); }
    void _Look()
    {
        if (!g_form || !g_form->GetIsShow() || g_group->GetActiveIndex() != 2)
            EndProbe(5);
        else if (g_scroll->GetRange().GetPosition() != 1.0f)
            EndProbe(9);
        else if (!Vexlor::g_Render.CaptureScreen(ShotPath()))
            EndProbe(6);
    }
    void _AfterOk()
    {
        if (g_form->GetIsShow() || g_results != std::vector<int>{2})
            EndProbe(7);
        else
            g_form->ShowModal();
    }
    void _AfterCancel()
    {
        if (g_form->GetIsShow() || g_results != std::vector<int>{2, 1})
            EndProbe(8);
        else
            EndProbe(0);
    }
    int m_frames = 0;
    ProbeHand m_hand;
};

} // namespace

int main(int argc, char** argv)
{
    return guitest::ProbeFormMain(argc, argv, "GixButtonsProbe", BuildForm,
                                  [] { apptest::EnterScene(std::make_unique<ButtonsScene>()); });
}
