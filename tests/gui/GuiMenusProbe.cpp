// The program's own start path in whatever display the environment names,
// with a form built by a form manager init hook as a game window's manager
// builds it: a face grid of 70 animated faces over three pages, a check list
// of five rows, and a pop-up menu of four entries. Mouse events pushed into
// the engine, a press and a release in separate frames as a hand makes
// them, go through the program's own routing: they check row 2 of the list,
// page the grid on and rest on a face; the scene then pops the menu up on
// the form at the mouse, moves onto its entry "Team", saves the screen to
// the BMP named by the first argument, and clicks the entry, whose callback
// closes the menu as the game windows' handlers do.
//
// Exit codes tell the window test what failed: 0 all well, 2 no file
// argument, 3 only the dummy video driver was there, 4 the start path failed
// or never showed the scene, 5 the list did not select and check row 2, 6
// the screenshot failed, 7 the grid did not page on or select the face under
// the mouse, 8 the menu did not open at the mouse or select the entry under
// it, 9 the click did not reach the menu's callback or left the menu open.
#include "GuiMenusProbe.h"
#include "support/ProbeProgram.h"
#include "support/SceneRoad.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/controls/CFixList.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "scene/CGameScene.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace guitest;

constexpr int kFaces = 70;
constexpr int kRowHeight = 20;
constexpr int kRowSpace = 4;

GUI::CForm* g_form = nullptr;
GUI::CGrid* g_grid = nullptr;
GUI::CCheckFixList* g_list = nullptr;
GUI::CMenu* g_menu = nullptr;
std::vector<std::string> g_clicked;

void WriteTexels(const char* file, int w, int h, uint32_t (*texel)(int x, int y, int w, int h))
{
    std::vector<uint32_t> texels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texels.push_back(texel(x, y, w, h));
    testsupport::WriteFile(file, testsupport::MakeTga(w, h, texels));
}

// Two 16 x 16 frames of a round face; the second has a white glint.
void WriteFace(const char* file, uint32_t colour)
{
    std::vector<uint32_t> texels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const int fx = x % 16;
            const int dx = 2 * fx + 1 - 16;
            const int dy = 2 * y + 1 - 16;
            const bool glint = x >= 16 && fx >= 9 && fx <= 11 && y >= 4 && y <= 6;
            texels.push_back(glint ? 0xffffffff : dx * dx + dy * dy <= 14 * 14 ? colour : 0x00000000);
        }
    testsupport::WriteFile(file, testsupport::MakeTga(32, 16, texels));
}

void WritePictures()
{
    testsupport::WriteFile("texture/probe/form.tga", testsupport::MakeTga(8, 8, kMenusForm));
    for (int page = 0; page < 3; ++page)
        WriteFace(("texture/probe/face" + std::to_string(page) + ".tga").c_str(), kFacePage[page]);
    // A yellow rim, clear inside.
    WriteTexels("texture/probe/select.tga", 16, 16, [](int x, int y, int w, int h) {
        return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? kGridSelect : 0x00000000u;
    });
    // The list's five rows drawn on its background, 5 pixels in.
    WriteTexels("texture/probe/rows.tga", 200, 140, [](int x, int y, int w, int) {
        const int row = y - 5;
        const bool inRow = x >= 5 && x < w - 5 && row >= 0 && row < 5 * 24 && row % 24 < kRowHeight;
        return inRow ? kListRow : kListBackground;
    });
    testsupport::WriteFile("texture/probe/bar.tga", testsupport::MakeTga(8, 8, kListBar));
    WriteTexels("texture/probe/marks.tga", 24, 12, [](int x, int y, int, int) {
        const bool rim = x % 12 == 0 || x % 12 == 11 || y == 0 || y == 11;
        return rim ? 0xff202020u : x < 12 ? kChecked : kUnchecked;
    });
    testsupport::WriteFile("texture/probe/menu.tga", testsupport::MakeTga(8, 8, kMenuFace));
    testsupport::WriteFile("texture/probe/menusel.tga", testsupport::MakeTga(8, 8, kMenuSelect));
}

void MakeGrid()
{
    g_grid = new GUI::CGrid(*g_form);
    g_grid->SetName("grdFaces");
    g_grid->SetPos(kGridX - kMenusFormX, kGridY - kMenusFormY);
    g_grid->SetSize(240, 210);
    g_grid->GetSelectImage()->GetImage()->LoadImage("texture/probe/select.tga", 16, 16, 0, 0, 0, 0.0f, 0.0f);
    for (int i = 0; i < kFaces; ++i) {
        const std::string file = "texture/probe/face" + std::to_string(i / 30) + ".tga";
        auto* face = new GUI::CGraph(file.c_str(), 16, 16, 0, 0, 2);
        face->GetImage()->SetScale(g_grid->GetUnitWidth(), g_grid->GetUnitHeight());
        face->nTag = i;
        g_grid->AddItem(face);
    }
}

void MakeList()
{
    g_list = new GUI::CCheckFixList(*g_form);
    g_list->SetName("lstOptions");
    g_list->SetPos(kListX - kMenusFormX, kListY - kMenusFormY);
    g_list->SetSize(200, 140);
    g_list->SetRowHeight(kRowHeight);
    g_list->SetRowSpace(kRowSpace);
    g_list->SetMaxNum(5);
    g_list->GetImage()->LoadImage("texture/probe/rows.tga", 200, 140, 0, 0, 0);
    g_list->GetSelectImage()->LoadImage("texture/probe/bar.tga", 8, 8);
    g_list->GetCheckImage()->LoadImage("texture/probe/marks.tga", 12, 12, 0, 0, 0);
    g_list->GetUnCheckImage()->LoadImage("texture/probe/marks.tga", 12, 12, 0, 12, 0);
    g_list->SetCheckMargin(4, 4);
}

void OnMenuClick(GUI::CMenu* menu, int, int, uint32_t)
{
    menu->SetIsShow(false);
    if (GUI::CMenuItem* item = menu->GetSelectItem())
        g_clicked.emplace_back(item->GetString());
}

void MakeMenu()
{
    g_menu = new GUI::CMenu;
    g_menu->SetName("mnuProbe");
    g_menu->SetSize(kMenuWidth, 0);
    g_menu->GetFrameImage()->LoadImage("texture/probe/menu.tga", 8, 8, 0, 0, nullptr, 0, 0);
    g_menu->GetSelectImage()->LoadImage("texture/probe/menusel.tga", 8, 8);
    for (const char* text : {"Trade", "Team", "Whisper", "Leave team"})
        g_menu->AddItem(text);
    g_menu->GetMenuItem(3)->SetIsEnabled(false);
    g_menu->evtMouseDown = OnMenuClick;
}

// The form as a game window's manager builds it once the GUI has started.
bool BuildForm(GUI::CFormMgr*)
{
    WritePictures();
    g_form = new GUI::CForm("frmMenusProbe");
    g_form->SetPos(kMenusFormX, kMenusFormY);
    g_form->SetSize(520, 380);
    if (!g_form->GetFrameImage()->LoadImage("texture/probe/form.tga", 8, 8, 0, 0, nullptr, 0, 0))
        return false;
    MakeGrid();
    MakeList();
    MakeMenu();
    g_grid->AddToForm();
    g_list->AddToForm();
    g_form->Init();
    g_form->Refresh();
    return true;
}

class MenusScene : public CGameScene {
public:
    MenusScene() : CGameScene(SceneDesc{}) {}
    void FrameMove(uint32_t) override
    {
        switch (++m_frames) {
        case 1: ShowProbeForm(g_form); break;
        case 2: m_hand.Press(kListX + 100, kListY + 5 + 2 * 24 + 10); break;
        case 4: m_hand.Press(g_grid->GetNextButton()->GetX() + 8, g_grid->GetNextButton()->GetY() + 8); break;
        case 6: m_hand.Move(kMenuX, kMenuY); break;
        case 8: _PopMenu(); break;
        case 12: _Look(); break;
        case 13: m_hand.Press(m_hand.GetX(), m_hand.GetY()); break;
        case 16: EndProbe(_AfterClick()); break;
        default: m_hand.Release(); break;
        }
    }
    void Render() override {}

private:
    // Opens the menu where the mouse is, as a game window does on a right
    // click, and moves onto its second entry.
    void _PopMenu()
    {
        if (g_list->GetSelectIndex() != 2 || !g_list->GetIsChecked(2)) {
            EndProbe(5);
            return;
        }
        if (g_grid->GetPage() != 1 || g_grid->GetSelectIndex() != 30 + 2 * 6 + 4) {
            EndProbe(7);
            return;
        }
        g_form->PopMenu(g_menu, g_pGameApp->GetMouseX(), g_pGameApp->GetMouseY());
        if (!g_menu->GetIsShow() || g_menu->GetX() != kMenuX || g_menu->GetY() != kMenuY) {
            EndProbe(8);
            return;
        }
        const int h = g_menu->GetMenuItem(1)->GetHeight();
        m_hand.Move(kMenuX + 30, g_menu->GetItemsTop() + h + g_menu->GetSpacing() + h / 2);
    }
    void _Look()
    {
        GUI::CMenuItem* item = g_menu->GetSelectItem();
        if (!item || std::string(item->GetString()) != "Team")
            EndProbe(8);
        else if (!Vexlor::g_Render.CaptureScreen(ShotPath()))
            EndProbe(6);
    }
    static int _AfterClick()
    {
        if (g_clicked != std::vector<std::string>{"Team"} || g_menu->GetIsShow() || g_form->GetPopMenu())
            return 9;
        return 0;
    }

    int m_frames = 0;
    ProbeHand m_hand;
};

} // namespace

int main(int argc, char** argv)
{
    return guitest::ProbeFormMain(argc, argv, "GixMenusProbe", BuildForm,
                                  [] { apptest::EnterScene(std::make_unique<MenusScene>()); });
}
