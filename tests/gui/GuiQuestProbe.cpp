// The program's own start path with a form holding a quest page built from
// a quest page record (a description with colour markup, two objectives,
// three rewards to pick from) and a chat memo holding messages with colour
// markup and faces. A press on the second reward selects it through the
// program's own routing. The screen is saved to the BMP named by the first
// argument.
//
// Exit codes beyond the shared ones: 5 the page or the chat memo lacks its
// pieces, 7 the press did not select the second reward.
#include "GuiQuestProbe.h"
#include "support/ProbeProgram.h"
#include "support/SceneRoad.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/controls/CGraph.h"
#include "gui/controls/CMemoEx.h"
#include "gui/controls/CRichMemo.h"
#include "gui/controls/CScroll.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "gui/draw/CTextParse.h"
#include "scene/CGameScene.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

using guitest::ColourFile;
using guitest::EndProbe;
using guitest::ShotPath;
using namespace guitest::quest;

GUI::CForm* g_form = nullptr;
GUI::CMemoEx* g_page = nullptr;
GUI::CRichMemo* g_chat = nullptr;
std::unique_ptr<GUI::CGraph> g_face;

GUI::stNetMisPage QuestPage()
{
    GUI::stNetMisPage page{};
    std::strcpy(page.szName, "The Apple Harvest");
    std::strcpy(page.szDesp, "The cook of the harbour needs fruit. Bring <r3 apples> to me before the "
                             "<bship> sails.<n><gThe orchard lies east of the docks.>");
    page.byNeedNum = 2;
    page.MisNeed[0].byType = GUI::stNetMisNeed::kItem;
    page.MisNeed[0].stData = {2, 3, 1};
    page.MisNeed[1].byType = GUI::stNetMisNeed::kKill;
    page.MisNeed[1].stData = {31, 10, 3};
    page.byPrizeSelType = 0;
    page.byPrizeNum = 3;
    page.MisPrize[0] = {GUI::stNetMisPrize::kMoney, 250, 0};
    page.MisPrize[1] = {GUI::stNetMisPrize::kItem, 1, 1};
    page.MisPrize[2] = {GUI::stNetMisPrize::kFame, 15, 0};
    return page;
}

bool BuildForm(GUI::CFormMgr*)
{
    // The page's titles draw in font 2, which the sample font script does not declare.
    for (int i = GUI::CGuiFont::I().GetFontCount(); i < 3; ++i)
        GUI::CGuiFont::I().AddFont("SimSun", 1, 12, 12);
    GUI::CGuiFont::I().CreateFonts(GUI::CGuiRender::I().GetScreenWidth(), GUI::CGuiRender::I().GetScreenHeight());
    g_form = new GUI::CForm("frmQuestProbe");
    g_form->SetPos(kFormX, kFormY);
    g_form->SetSize(710, 500);
    if (!g_form->GetFrameImage()->LoadImage(ColourFile(kForm).c_str(), 8, 8, 0, 0, nullptr, 0, 0))
        return false;
    g_page = new GUI::CMemoEx(*g_form);
    g_page->SetName("memQuest");
    g_page->SetPos(10, 10);
    g_page->SetSize(330, 480);
    g_page->GetScroll()->SetSize(16, 480);
    g_page->SetPageShowNum(30);
    g_page->SetIsSelectReward(1);
    g_page->AddToForm();
    g_chat = new GUI::CRichMemo(*g_form);
    g_chat->SetName("memChat");
    g_chat->SetPos(370, 10);
    g_chat->SetSize(330, 300);
    g_chat->GetScroll()->SetSize(16, 300);
    g_chat->SetClipRect({1, 1, 15, 10});
    g_chat->AddToForm();
    g_form->Init();

    g_face = std::make_unique<GUI::CGraph>(ColourFile(kFace).c_str(), 8, 8, 0, 0, 1);
    g_face->GetImage()->SetScale(18, 18);
    GUI::g_TextParse.AddFace(0, g_face.get());
    g_page->SetMisPage(QuestPage());
    g_chat->AddText("Kip", "Ahoy </0> are you coming to the <rharbour> tonight?", 1, 0);
    g_chat->AddText("Mara", "Yes! </0></0> I will bring the <bmaps>.", 4, 0);
    g_chat->AddText("Kip", "A long message wraps at the edge of the memo and keeps every word of it in view.", 1, 0);
    g_form->Refresh();
    return true;
}

// The second reward's picture on the screen, from the page's pieces.
bool SecondRewardPoint(int& x, int& y)
{
    int rewards = 0;
    for (int i = 0; i < g_page->GetPieceCount(); ++i) {
        const auto& piece = g_page->GetPiece(i);
        if (piece.byKind != GUI::CMemoEx::pieceReward || ++rewards != 2)
            continue;
        const int cw = GUI::CGuiFont::I().GetWidth("a");
        x = g_page->GetX() + cw * piece.wCol + 10;
        // Three titles (2 pixels each) and three gaps (4 each) above it push
        // its picture 18 pixels below its line: aim at the picture's middle.
        y = g_page->GetY() + 4 + piece.wLine * g_page->GetRowHeight() + 18 + 16;
        return true;
    }
    return false;
}

class QuestScene : public CGameScene {
public:
    QuestScene() : CGameScene(SceneDesc{}) {}
    void FrameMove(uint32_t) override
    {
        switch (++m_frames) {
        case 1: guitest::ShowProbeForm(g_form); break;
        case 2:
            if (!SecondRewardPoint(m_x, m_y) || g_chat->GetLines().size() < 6)
                EndProbe(5);
            else
                m_hand.Press(m_x, m_y);
            break;
        case 5: _Look(); break;
        default: m_hand.Release(); break;
        }
    }
    void Render() override {}

private:
    void _Look()
    {
        if (g_page->GetSelectReward() != 1)
            EndProbe(7);
        else if (!Vexlor::g_Render.CaptureScreen(ShotPath()))
            EndProbe(6);
        else
            EndProbe(0);
    }
    int m_frames = 0;
    int m_x = 0;
    int m_y = 0;
    guitest::ProbeHand m_hand;
};

} // namespace

int main(int argc, char** argv)
{
    return guitest::ProbeFormMain(argc, argv, "GixQuestProbe", BuildForm,
                                  [] { apptest::EnterScene(std::make_unique<QuestScene>()); });
}
