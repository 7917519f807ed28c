// The program's own start path with the sample tables and scripts, a main
// character that is the player's human, and a bag window ("frmItem") of
// item commands: an apple, a forged sword with gems, prefix and bonuses, and
// a leather cap. The mouse, moved through the program's own routing, rests
// over the sword until the form manager shows its tooltip; the screen is
// saved to the BMP named by the first argument and the tooltip's box to
// kBoxFile.
//
// Exit codes beyond the shared ones: 5 the sword is not the hint item,
// 7 the tooltip's title is not the sword's, 8 the tooltip leaves the screen.
#include "ItemHintProbe.h"
#include "support/ProbeProgram.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CScroll.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiRender.h"
#include "gui/draw/CHintBox.h"
#include "scene/CGameScene.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "tables/CChaRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/CCharacter.h"

#include <fstream>
#include <string>

namespace {

using guitest::ColourFile;
using guitest::EndProbe;
using namespace guitest::itemhint;

constexpr int kSword = 1;
constexpr int kApple = 2;
constexpr int kCap = 3400;
// The sample forge script's number: 2 holes, stone 1 at level 2, stone 2 at level 3.
constexpr int32_t kTwoGems = 2012023000;

GUI::CForm* g_form = nullptr;
GUI::CGoodsGrid* g_bag = nullptr;
GUI::CItemCommand* g_sword = nullptr;

GUI::CItemCommand* Put(int cell, int id)
{
    auto* item = new GUI::CItemCommand(GetItemRecordInfo(id));
    item->GetData().sNum = 1;
    g_bag->SetItem(cell, item);
    return item;
}

// Forge level 3 with two gems, quality 5 with prefix 23 ("Sturdy"), the
// attack in the instance and two bonuses.
void ForgeSword()
{
    stItemInstance data = g_sword->GetData();
    data.chForgeLv = 3;
    data.sEndure[0] = 2000;
    data.sEndure[1] = 2500;
    data.sEnergy[1] = 5234;
    data.SetParam(0, kTwoGems);
    const int16_t attrs[][2] = {{34, 120}, {35, 150}, {5, 15}, {26, 3}};
    for (int i = 0; i < 4; ++i) {
        data.sInstAttr[i][0] = attrs[i][0];
        data.sInstAttr[i][1] = attrs[i][1];
    }
    g_sword->SetData(data);
}

bool BuildForm(GUI::CFormMgr*)
{
    g_form = new GUI::CForm("frmItem");
    g_form->SetPos(kFormX, kFormY);
    g_form->SetSize(kFormW, kFormH);
    if (!g_form->GetFrameImage()->LoadImage(ColourFile(kForm).c_str(), 8, 8, 0, 0, nullptr, 0, 0))
        return false;
    g_bag = new GUI::CGoodsGrid(*g_form);
    g_bag->SetName("grdItem");
    g_bag->SetPos(kBagX - kFormX, kBagY - kFormY);
    g_bag->SetSize(kColumns * kPitch + 16, 3 * kPitch);
    g_bag->GetScroll()->SetSize(16, 0);
    g_bag->GetUnitImage()->LoadImage(ColourFile(kCellFrame).c_str(), 8, 8, 0, 0, 0, 0.0f, 0.0f);
    g_bag->SetContent(3, kColumns);
    g_bag->AddToForm();
    Put(0, kApple);
    g_sword = Put(kSwordCell, kSword);
    ForgeSword();
    Put(2, kCap);
    g_form->Init();
    g_form->Refresh();
    return true;
}

// The main character is the player's human: a deckhand of level 1 whose job
// (2) the sword does not list.
void MakeHuman()
{
    CCharacter* human = CGameScene::GetMainCha();
    human->SetValid(true);
    human->SetDefaultChaInfo(GetChaRecordInfo(1));
    human->GetChaAttr().Set(0, 1);
    human->GetChaAttr().Set(4, 2);
    g_stBoatMgr.SetHuman(human);
    g_stEquipMgr.SetGoodsGrid(g_bag);
}

class ItemHintScene : public CGameScene {
public:
    ItemHintScene() : CGameScene(guitest::OneCharacterDesc()) {}
    void FrameMove(uint32_t) override
    {
        switch (++m_frames) {
        case 1:
            MakeHuman();
            guitest::ShowProbeForm(g_form);
            break;
        case 3: m_hand.Move(CellX(0) + 16, CellY(0) + 16); break;
        case 5: m_hand.Move(kRestX, kRestY); break;
        case 20: _Look(); break;
        default: break;
        }
    }
    void Render() override {}

private:
    static void _Look()
    {
        const GUI::CHintBox& box = GUI::GetHintBox();
        std::ofstream(kBoxFile) << box.GetX() << ' ' << box.GetY() << ' ' << box.GetWidth() << ' '
                                << box.GetTotalHeight() << '\n';
        if (GUI::CItemObj::GetHintItem() != g_sword)
            EndProbe(5);
        else if (box.GetLine(0).text != kTitle || box.GetLine(0).color != kTitleColor)
            EndProbe(7);
        else if (box.GetX() + box.GetWidth() + 10 > GUI::CGuiRender::I().GetScreenWidth() ||
                 box.GetY() + box.GetTotalHeight() + 10 > GUI::CGuiRender::I().GetScreenHeight())
            EndProbe(8);
        else if (!Vexlor::g_Render.CaptureScreen(guitest::ShotPath()))
            EndProbe(6);
        else
            EndProbe(0);
    }
    int m_frames = 0;
    guitest::ProbeHand m_hand;
};

void MakeScene() { guitest::StartMainChaScene(std::make_unique<ItemHintScene>()); }

} // namespace

int main(int argc, char** argv) { return guitest::ProbeFormMain(argc, argv, "GixItemHintProbe", BuildForm, MakeScene); }
