// The program's own start path (its entry function, "startgame") in whatever
// display the environment names, with a form of a list box of 30 text rows
// and a list view of three columns under column titles. Events pushed into
// the engine go through the program's own routing: the wheel turned down
// a press on the list box's second row, the wheel turned down over it, a
// press on its fourth visible row, the down key to the focused list, then a
// press on the view's second row. The screen is saved
// to the BMP named by the first argument.
//
// Exit codes tell the window test what failed: 0 all well, 2 no file
// argument, 3 only the dummy video driver was there, 4 the start path failed
// or never showed the scene, 5 the list box's rows or selection are not
// where the events should have put them, 6 the screenshot failed, 7 the
// view's row was not selected.
#include "GuiListsProbe.h"
#include "support/ProbeProgram.h"
#include "support/SceneRoad.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "engine/VLRender.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "scene/CGameScene.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

#include <SDL.h>

#include <string>

namespace {

using guitest::EndProbe;
using guitest::IsDummyVideo;
using guitest::PushMouse;
using guitest::ShotPath;
using namespace guitest::lists;

GUI::CForm* g_form = nullptr;
GUI::CList* g_list = nullptr;
GUI::CListView* g_view = nullptr;

void WriteColour(const char* file, uint32_t argb)
{
    testsupport::WriteFile(file, testsupport::MakeTga(8, 8, argb));
}

void LoadColour(GUI::CGuiPic* pic, const char* file) { pic->LoadImage(file, 8, 8, 0, 0, 0, 0.0f, 0.0f); }

void DressScroll(GUI::CScroll* bar)
{
    bar->SetSize(16, bar->GetHeight());
    LoadColour(bar->GetImage(), "texture/probe/track.tga");
    for (GUI::CTextButton* step : {bar->GetBackButton(), bar->GetForwardButton()}) {
        step->SetSize(16, 16);
        step->GetImage()->LoadAllImage("texture/probe/step.tga", 8, 8);
    }
    bar->GetThumb()->SetSize(16, 24);
    LoadColour(bar->GetThumb()->GetImage(), "texture/probe/thumb.tga");
}

void MakeList()
{
    g_list = new GUI::CList(*g_form);
    g_list->SetName("lstProbe");
    g_list->SetPos(20, 20);
    g_list->SetSize(250, 225);
    g_list->SetIsKeyFocus(true);
    g_list->SetFontColor(0xffe0e0e0);
    g_list->SetSelectColor(0xffffff60);
    LoadColour(g_list->GetImage(), "texture/probe/listback.tga");
    LoadColour(g_list->GetItems()->GetSelect()->GetSelectImage(), "texture/probe/select.tga");
    g_list->GetItems()->SetItemMargin(4, 4);
    DressScroll(g_list->GetScroll());
    for (int i = 1; i <= 30; ++i)
        g_list->Add(("Harbour line " + std::to_string(i)).c_str());
    g_list->AddToForm();
}

void MakeView()
{
    g_view = new GUI::CListView(*g_form, 3, GUI::CListView::styleWindows);
    g_view->SetName("lvwProbe");
    g_view->SetPos(290, 20);
    g_view->SetSize(300, 200);
    const int kWidths[] = {100, 100, 60};
    for (int column = 0; column < 3; ++column)
        g_view->GetTitle()->SetColumnWidth(column, kWidths[column]);
    GUI::CList* list = g_view->GetList();
    list->SetFontColor(0xffe0e0e0);
    list->SetSelectColor(0xffffff60);
    LoadColour(list->GetImage(), "texture/probe/listback.tga");
    LoadColour(list->GetItems()->GetSelect()->GetSelectImage(), "texture/probe/select.tga");
    list->GetItems()->SetItemMargin(4, 4);
    DressScroll(list->GetScroll());
    const char* kNames[] = {"Kip", "Ada", "Bo", "Cy", "Dee", "Eli"};
    for (int i = 0; i < 6; ++i) {
        GUI::CItemRow* row = g_view->NewItem();
        row->SetIndex(0, new GUI::CItem(kNames[i], 0xffe0e0e0));
        row->SetIndex(1, new GUI::CItem(std::to_string(10 + i * 7).c_str(), 0xffe0e0e0));
        row->SetIndex(2, new GUI::CItem(i % 2 ? "sea" : "port", 0xffe0e0e0));
    }
    g_view->AddToForm();
}

bool BuildForm(GUI::CFormMgr*)
{
    WriteColour("texture/probe/form.tga", kForm);
    WriteColour("texture/probe/listback.tga", kListBack);
    WriteColour("texture/probe/select.tga", kSelectBar);
    WriteColour("texture/probe/track.tga", 0xff101820);
    WriteColour("texture/probe/step.tga", 0xff6080a0);
    WriteColour("texture/probe/thumb.tga", 0xffc0c0c0);
    const char* kTitleFiles[] = {"texture/probe/title0.tga", "texture/probe/title1.tga", "texture/probe/title2.tga"};
    for (int i = 0; i < 3; ++i)
        WriteColour(kTitleFiles[i], kTitles[i]);
    g_form = new GUI::CForm("frmListsProbe");
    g_form->SetPos(kFormX, kFormY);
    g_form->SetSize(600, 400);
    if (!g_form->GetFrameImage()->LoadImage("texture/probe/form.tga", 8, 8, 0, 0, nullptr, 0, 0))
        return false;
    MakeList();
    MakeView();
    g_form->Init();
    for (int i = 0; i < 3; ++i)
        LoadColour(g_view->GetTitleImage(i)->GetImage(), kTitleFiles[i]);
    g_form->Refresh();
    return true;
}

class ListsScene : public CGameScene {
public:
    ListsScene() : CGameScene(SceneDesc{}) {}
    void FrameMove(uint32_t) override
    {
        switch (++m_frames) {
        case 1: guitest::ShowProbeForm(g_form); break;
        // A press first: the wheel goes to the control the mouse last reached.
        case 2: m_hand.Press(kListX + 100, kListRowsTop + 22 + 10); break;
        case 5: PushMouse(kListX + 100, kListRowsTop + 22 + 10, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELDOWN); break;
        case 7: m_hand.Press(kListX + 100, kListRowsTop + 3 * 22 + 10); break;
        case 10: guitest::PushKey(SDLK_DOWN); break;
        case 12: m_hand.Press(kViewX + 50, kViewRowsTop + 22 + 10); break;
        case 16: _Look(); break;
        default: m_hand.Release(); break;
        }
    }
    void Render() override {}

private:
    void _Look()
    {
        GUI::CListItems* rows = g_list->GetItems();
        if (rows->GetFirstShowRow() != kListFirst || rows->GetSelect()->GetIndex() != kListSelected)
            EndProbe(5);
        else if (g_view->GetList()->GetItems()->GetSelect()->GetIndex() != kViewSelected)
            EndProbe(7);
        else if (!Vexlor::g_Render.CaptureScreen(ShotPath()))
            EndProbe(6);
        else
            EndProbe(0);
    }
    int m_frames = 0;
    guitest::ProbeHand m_hand;
};

} // namespace

int main(int argc, char** argv)
{
    return guitest::ProbeMain(
        argc, argv, "GixListsProbe",
        [] {
            g_bBinaryTable = false;
            GUI::CFormMgr::I().AddFormInit(BuildForm);
        },
        [] { apptest::EnterScene(std::make_unique<ListsScene>()); });
}
