// The program's own start path with a scene that has a main character and a
// form holding a bag grid of four coloured commands and a quick bar of four
// slots that accept what is dropped on them. Events pushed into the engine
// go through the program's own routing: cell 0 dragged onto quick slot 0,
// cell 0 double clicked, cell 1 dragged onto quick slot 2, a right press on
// quick slot 0, then the mouse resting over cell 3 until its tooltip shows.
// The screen is saved to the BMP named by the first argument. The used
// command's log line would also pop up a box, so the window test turns the
// log's boxes off in the configuration.
//
// Exit codes beyond the shared ones: 5 the first drag did not link cell 0,
// 7 the double click did not use it, 8 the right press did not clear the
// slot or the second link is missing, 9 no tooltip.
#include "GuiCommandProbe.h"
#include "support/ProbeProgram.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/controls/CCommandObj.h"
#include "gui/controls/CFastCommand.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CScroll.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiPic.h"
#include "scene/CGameScene.h"
#include "support/Pictures.h"
#include "support/ScopedLogDir.h"

#include <SDL.h>

#include <string>

namespace {

using guitest::ColourFile;
using guitest::EndProbe;
using guitest::PushMouse;
using namespace guitest::command;

GUI::CForm* g_form = nullptr;
GUI::CGoodsGrid* g_bag = nullptr;
GUI::CFastCommand* g_slots[4] = {};

// A command drawn as a coloured square, named in its tooltip.
class ColourCommand : public GUI::CCommandObj {
public:
    ColourCommand(uint32_t argb, std::string name) : m_name(std::move(name))
    {
        m_Icon.LoadImage(ColourFile(argb).c_str(), 8, 8);
        m_Icon.SetScale(kCell, kCell);
    }
    void Render(int x, int y) override { m_Icon.Render(x, y); }
    const char* GetName() override { return m_name.c_str(); }
    void AddHint(int, int) override
    {
        AddHintLine(m_name.c_str(), kHintWhite, kHintSpacing, kHintTitleFont);
        AddHintLine("A probe's command", 0xffc0c0c0);
    }

private:
    GUI::CGuiPic m_Icon;
    std::string m_name;
};

void AcceptLink(GUI::CCompent*, GUI::CCommandObj*, bool& accept) { accept = true; }

void AddFrame(int x, int y)
{
    auto* frame = new GUI::CImage(*g_form);
    frame->SetPos(x, y);
    frame->SetSize(kCell, kCell);
    frame->GetImage()->LoadImage(ColourFile(kCellFrame).c_str(), 8, 8, 0, 0, 0, 0.0f, 0.0f);
    frame->AddToForm();
}

void MakeBag()
{
    g_bag = new GUI::CGoodsGrid(*g_form);
    g_bag->SetName("grdBag");
    g_bag->SetPos(kBagX - kFormX, kBagY - kFormY);
    g_bag->SetSize(kBagColumns * kPitch + 16, 3 * kPitch);
    g_bag->GetScroll()->SetSize(16, 0);
    g_bag->GetUnitImage()->LoadImage(ColourFile(kCellFrame).c_str(), 8, 8, 0, 0, 0, 0.0f, 0.0f);
    g_bag->SetContent(3, kBagColumns);
    g_bag->AddToForm();
    const char* kNames[] = {"Red apple", "Green herb", "Blue gem", "Gold coin"};
    for (int i = 0; i < 4; ++i)
        g_bag->SetItem(i, new ColourCommand(kCommands[i], kNames[i]));
}

void MakeBar()
{
    for (int i = 0; i < 4; ++i) {
        AddFrame(SlotX(i) - kFormX, kBarY - kFormY);
        g_slots[i] = new GUI::CFastCommand(*g_form);
        g_slots[i]->SetPos(SlotX(i) - kFormX, kBarY - kFormY);
        g_slots[i]->SetSize(kCell, kCell);
        g_slots[i]->nTag = i;
        g_slots[i]->evtBeforeAccept = AcceptLink;
        g_slots[i]->AddToForm();
    }
}

bool BuildForm(GUI::CFormMgr*)
{
    g_form = new GUI::CForm("frmCommandProbe");
    g_form->SetPos(kFormX, kFormY);
    g_form->SetSize(500, 300);
    if (!g_form->GetFrameImage()->LoadImage(ColourFile(kForm).c_str(), 8, 8, 0, 0, nullptr, 0, 0))
        return false;
    MakeBag();
    MakeBar();
    g_form->Init();
    g_form->Refresh();
    return true;
}

bool WasUsed()
{
    return testsupport::ReadLog("CCommandObj").find("[MSG]Test CCommandObj") != std::string::npos;
}

class CommandScene : public CGameScene {
public:
    CommandScene() : CGameScene(guitest::OneCharacterDesc()) {}
    void FrameMove(uint32_t) override
    {
        switch (++m_frames) {
        case 1: guitest::ShowProbeForm(g_form); break;
        case 2: m_hand.Press(CellX(0) + 10, CellY(0) + 10); break;
        case 4: m_hand.Move(CellX(0) + 18, CellY(0) + 18); break;
        case 6: m_hand.Move(SlotX(0) + 16, kBarY + 16); break;
        case 8: m_hand.Release(); break;
        case 10: _Check(g_slots[0]->GetCommand() == g_bag->GetItem(0) && g_bag->GetItem(0)->GetLinkCount() == 1, 5); break;
        // A double click: two presses at one point within half a second.
        case 11: m_hand.Press(CellX(0) + 16, CellY(0) + 16); break;
        case 12: m_hand.Release(); break;
        case 13: m_hand.Press(CellX(0) + 16, CellY(0) + 16); break;
        case 14: m_hand.Release(); break;
        case 16: _Check(WasUsed(), 7); break;
        case 18: m_hand.Press(CellX(1) + 10, CellY(1) + 10); break;
        case 20: m_hand.Move(CellX(1) + 18, CellY(1) + 18); break;
        case 22: m_hand.Move(SlotX(2) + 16, kBarY + 16); break;
        case 24: m_hand.Release(); break;
        case 26:
            m_hand.Move(SlotX(0) + 16, kBarY + 16);
            PushMouse(SlotX(0) + 16, kBarY + 16, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
            break;
        case 27: PushMouse(SlotX(0) + 16, kBarY + 16, SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT); break;
        case 29:
            _Check(!g_slots[0]->GetCommand() && !g_bag->GetItem(0)->IsFastLinked() &&
                       g_slots[2]->GetCommand() == g_bag->GetItem(1),
                   8);
            break;
        case 30: m_hand.Move(kRestX, kRestY); break;
        case 45: _Look(); break;
        default: break;
        }
    }
    void Render() override {}

private:
    static void _Check(bool ok, int code)
    {
        if (!ok)
            EndProbe(code);
    }
    void _Look()
    {
        if (GUI::CItemObj::GetHintItem() != g_bag->GetItem(kRestCell))
            EndProbe(9);
        else if (!Vexlor::g_Render.CaptureScreen(guitest::ShotPath()))
            EndProbe(6);
        else
            EndProbe(0);
    }
    int m_frames = 0;
    guitest::ProbeHand m_hand;
};

void MakeScene() { guitest::StartMainChaScene(std::make_unique<CommandScene>()); }

} // namespace

int main(int argc, char** argv) { return guitest::ProbeFormMain(argc, argv, "GixCommandProbe", BuildForm, MakeScene); }
