// The program's own start path (its entry function, "startgame") in whatever
// display the environment names, with a form of two edit boxes and a combo
// box. SDL key events with their characters go through the engine, the
// window procedure, the application's routing, the GUI and then the shared
// text field: a press on the name edit, "Kip" and two Chinese characters,
// Tab to the password edit, "abc" there, then a press that opens the combo's
// list. The screen is saved to the BMP named by the first argument.
//
// Exit codes tell the window test what failed: 0 all well, 2 no file
// argument, 3 only the dummy video driver was there, 4 the start path failed
// or never showed the scene, 5 the name edit does not hold what was typed,
// 6 the screenshot failed, 7 Tab did not reach the password edit or it does
// not hold its text, 8 the combo's list did not open.
#include "GuiEditProbe.h"
#include "support/ProbeProgram.h"
#include "support/SceneRoad.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "engine/VLRender.h"
#include "gui/controls/CCombo.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CList.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "scene/CGameScene.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

#include <SDL.h>

#include <cstring>

namespace {

using namespace guitest::edits;

GUI::CForm* g_form = nullptr;
GUI::CEdit* g_name = nullptr;
GUI::CEdit* g_password = nullptr;
GUI::CCombo* g_combo = nullptr;

void WriteColour(const char* file, uint32_t argb)
{
    testsupport::WriteFile(file, testsupport::MakeTga(8, 8, argb));
}

GUI::CEdit* MakeEdit(const char* name, int y)
{
    auto* edit = new GUI::CEdit(*g_form);
    edit->SetName(name);
    edit->SetPos(20, y);
    edit->SetSize(300, 24);
    edit->GetImage()->LoadImage("texture/probe/edit.tga", 8, 8, 0, 0, 0, 0.0f, 0.0f);
    edit->SetCursorColor(0xff0000c0);
    edit->AddToForm();
    return edit;
}

void MakeCombo()
{
    g_combo = new GUI::CCombo(*g_form);
    g_combo->SetName("cboProbe");
    g_combo->SetPos(20, 110);
    g_combo->SetSize(200, 28);
    g_combo->GetEdit()->GetImage()->LoadImage("texture/probe/edit.tga", 8, 8, 0, 0, 0, 0.0f, 0.0f);
    g_combo->GetButton()->SetPos(176, 4);
    g_combo->GetButton()->SetSize(20, 20);
    g_combo->GetButton()->LoadImage("texture/probe/button.tga", 8, 8, 0, 0, true);
    GUI::CList* list = g_combo->GetList();
    list->SetSize(200, 90);
    list->GetScroll()->SetSize(16, 90);
    list->SetFontColor(0xffe0e0e0);
    list->GetImage()->LoadImage("texture/probe/list.tga", 8, 8, 0, 0, 0, 0.0f, 0.0f);
    for (const char* text : {"Harbour", "Open sea", "Island"})
        list->Add(text);
    g_combo->AddToForm();
}

bool BuildForm(GUI::CFormMgr*)
{
    WriteColour("texture/probe/form.tga", kForm);
    WriteColour("texture/probe/edit.tga", kEditBack);
    WriteColour("texture/probe/list.tga", kComboList);
    testsupport::WriteFile("texture/probe/button.tga", testsupport::MakeTga(32, 8, 0xff6080a0));
    g_form = new GUI::CForm("frmEditProbe");
    g_form->SetPos(kFormX, kFormY);
    g_form->SetSize(500, 300);
    if (!g_form->GetFrameImage()->LoadImage("texture/probe/form.tga", 8, 8, 0, 0, nullptr, 0, 0))
        return false;
    g_name = MakeEdit("edtName", 20);
    g_password = MakeEdit("edtPassword", 60);
    g_password->SetIsPassword(true);
    MakeCombo();
    g_form->Init();
    g_form->Refresh();
    return true;
}

class EditScene : public CGameScene {
public:
    EditScene() : CGameScene(SceneDesc{}) {}
    void FrameMove(uint32_t) override
    {
        switch (++m_frames) {
        case 1: guitest::ShowProbeForm(g_form); break;
        case 2: m_hand.Press(kNameX + 50, kNameY + 10); break;
        case 5:
            guitest::PushKey(SDLK_k, 'K');
            guitest::PushKey(SDLK_i, 'i');
            guitest::PushKey(SDLK_p, 'p');
            guitest::PushKey(SDLK_UNKNOWN, 0x4E2D);
            guitest::PushKey(SDLK_UNKNOWN, 0x6587);
            break;
        case 7: guitest::PushKey(SDLK_TAB, '\t'); break;
        case 9:
            for (char c : {'a', 'b', 'c'})
                guitest::PushKey(c, static_cast<uint16_t>(c));
            break;
        case 11: m_hand.Press(kComboX + 60, kComboY + 14); break;
        case 15: _Look(); break;
        default: m_hand.Release(); break;
        }
    }
    void Render() override {}

private:
    void _Look()
    {
        if (std::strcmp(g_name->GetCaption(), "Kip中文") != 0)
            guitest::EndProbe(5);
        else if (std::strcmp(g_password->GetCaption(), "abc") != 0)
            guitest::EndProbe(7);
        else if (!g_combo->GetList()->GetIsShow())
            guitest::EndProbe(8);
        else if (!Vexlor::g_Render.CaptureScreen(guitest::ShotPath()))
            guitest::EndProbe(6);
        else
            guitest::EndProbe(0);
    }
    int m_frames = 0;
    guitest::ProbeHand m_hand;
};

} // namespace

int main(int argc, char** argv)
{
    return guitest::ProbeMain(
        argc, argv, "GixEditProbe",
        [] {
            g_bBinaryTable = false;
            GUI::CFormMgr::I().AddFormInit(BuildForm);
        },
        [] { apptest::EnterScene(std::make_unique<EditScene>()); });
}
