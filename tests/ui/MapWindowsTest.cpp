// The barber, the minimap with the big map and the map search, and the team
// PK window on the sample forms, with what reaches the test gate.
#include "support/GameUIFixture.h"
#include "support/PlaceCharacter.h"
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"

#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "engine/VLKeys.h"
#include "engine/VLRender.h"
#include "gui/controls/CCombo.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/controls/COneCommand.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/NetCommands.h"
#include "net/NetIF.h"
#include "net/ActionRequests.h"
#include "net/GameRequests.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "platform/Tick.h"
#include "scene/CWorldScene.h"
#include "tables/CChaRecordSet.h"
#include "tables/CHairRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "tools/gate/Gate.h"
#include "tools/gate/GateMapWindows.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/CHaircutMgr.h"
#include "ui/CMiniMapMgr.h"
#include "ui/CPkDialog.h"
#include "world/CCharacter.h"
#include "world/CNavArrow.h"

#include "support/ChatLines.h"
#include "support/GateLink.h"
#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/WaitFor.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

using GUI::CHaircutMgr;
using testsupport::ReadLog;

namespace {

constexpr int kWorldTemplete = 1;
constexpr uint32_t kHeroID = 7001;
constexpr int kApple = 2;
constexpr int kDeckhand = 1;
// The bank's close, sent behind the requests a test reads back.
constexpr int kMarkerAction = 27;

class MapWindowsTest : public GameUIFixture {
protected:
    void SetUp() override
    {
        GameUIFixture::SetUp();
        scenetest::WriteTestMap("barber");
        ASSERT_TRUE(Start()) << ReadLog("gui");
        GUI::CFormMgr::I().SetEnabled(true);
        apptest::EnterScene(scenetest::MakeScene(scenetest::MakeDesc("barber", 8, 4, 0, 4)));
        ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kWorldTemplete));
        PlaceHero();
        ASSERT_TRUE(Bag()->SetContent(6, 7));
        Bag()->Init();
        Bag()->Refresh();
        ASSERT_TRUE(testsupport::LogInAtGate(m_gate.Port()));
    }
    void TearDown() override
    {
        g_NavArrow.SetShow(false);
        if (g_pNetIF)
            CS_Disconnect(0);
        g_stBoatMgr.Reset();
        GameUIFixture::TearDown();
    }
    void PlaceHero()
    {
        // A deckhand of the sample table, whose type the barber serves.
        m_hero = CGameApp::GetCurScene()->AddCharacter(kDeckhand);
        ASSERT_NE(m_hero, nullptr);
        m_hero->SetPos(125, 240);
        m_hero->SetWorldID(kHeroID);
        CGameApp::GetCurScene()->SetMainCha(m_hero->GetID());
        g_stBoatMgr.SetHuman(m_hero);
    }

    static GUI::CGoodsGrid* Bag() { return g_stEquipMgr.GetGoodsGrid(); }
    template <class T>
    static T* Control(const char* form, const char* name)
    {
        return dynamic_cast<T*>(GUI::CFormMgr::I().Find(form)->Find(name));
    }
    static void Click(const char* form, const char* button) { Control<GUI::CTextButton>(form, button)->DoClick(); }
    static std::string Caption(const char* form, const char* label)
    {
        return Control<GUI::CLabel>(form, label)->GetCaption();
    }
    static std::string TopBoxText()
    {
        const auto& modals = GUI::CFormMgr::I().GetModals();
        if (modals.empty())
            return "";
        auto* label = dynamic_cast<GUI::CLabel*>(modals.back()->Find("labInfo"));
        if (!label)
            label = dynamic_cast<GUI::CLabel*>(modals.back()->Find("labError"));
        return label ? label->GetCaption() : "";
    }
    // The packets of that command the gate read, up to a marker sent last.
    std::vector<gixgate::GatePacket> Sent(uint16_t cmd)
    {
        CS_BeginAction(nullptr, kMarkerAction, nullptr, nullptr);
        std::vector<gixgate::GatePacket> packets;
        EXPECT_TRUE(m_gate.WaitForCommand(CMD_CS_BEGIN_ACTION));
        for (const gixgate::GatePacket& packet : m_gate.Received())
            if (packet.Cmd() == cmd)
                packets.push_back(packet);
        return packets;
    }
    // Style and the four cells of each haircut request.
    std::vector<std::vector<int>> Haircuts()
    {
        std::vector<std::vector<int>> requests;
        for (gixgate::GatePacket packet : Sent(CMD_CS_UPDATE_HAIR)) {
            std::vector<int> fields;
            for (int i = 0; i < 5; ++i)
                fields.push_back(static_cast<int16_t>(packet.Short()));
            requests.push_back(fields);
        }
        return requests;
    }

    testsupport::SavedValue<bool> m_binary{g_bBinaryTable, false};
    CCharacter* m_hero = nullptr;
    gixgate::Gate m_gate{testsupport::WithGateAccount()};
};

} // namespace

TEST_F(MapWindowsTest, StylesGroupByNameAndStepsWrap)
{
    GUI::CHairStyleList styles;
    EXPECT_FALSE(styles.Load(0));
    EXPECT_FALSE(styles.Load(5));
    ASSERT_TRUE(styles.Load(1));
    ASSERT_EQ(styles.GetCount(), 2) << "Short and Wave; the braid is for type 2";
    ASSERT_EQ(styles.GetStyle(0)->GetCount(), 2);
    EXPECT_STREQ(styles.GetStyle(0)->GetRecord(0)->szColumn2, "black");
    EXPECT_STREQ(styles.GetStyle(0)->GetRecord(1)->szColumn2, "brown") << "table order";

    CHaircutMgr& mgr = g_stHaircutMgr;
    mgr.ShowHaircut();
    ASSERT_NE(mgr.GetPreview(), nullptr);
    EXPECT_TRUE(mgr.GetForm()->GetIsShow());
    EXPECT_EQ(mgr.GetPreview()->GetTypeID(), m_hero->GetTypeID());
    EXPECT_EQ(Caption("frmHead", "labHair"), "Short");
    Click("frmHead", "btnLeftHair");
    EXPECT_EQ(mgr.GetStyleIndex(), 1) << "left of the first style is the last";
    EXPECT_EQ(mgr.GetColorIndex(), 0);
    EXPECT_EQ(Caption("frmHead", "labHair"), "Wave");
    EXPECT_EQ(Caption("frmHead", "labHairMoney"), "500");
    Click("frmHead", "btnRightColor");
    EXPECT_EQ(Caption("frmHead", "labHairColor"), "gold");
    Click("frmHead", "btnRightColor");
    EXPECT_EQ(mgr.GetColorIndex(), 0) << "right of the last colour is the first";

    Click("frmHead", "btnLeft3d");
    EXPECT_EQ(mgr.GetYaw(), 15);
    for (int i = 0; i < 13; ++i)
        Click("frmHead", "btnRight3d");
    EXPECT_EQ(mgr.GetYaw(), -180);
    Click("frmHead", "btnRight3d");
    EXPECT_EQ(mgr.GetYaw(), 165) << "right of -180 wraps";
    mgr.CloseForm();
}

// The barber's preview is drawn by the window alone: the world's overlay
// pass, which names the hero standing on the same spot, gives it no label.
TEST_F(MapWindowsTest, TheBarbersPreviewCarriesNoNameLabel)
{
    CHaircutMgr& mgr = g_stHaircutMgr;
    mgr.ShowHaircut();
    CCharacter* preview = mgr.GetPreview();
    ASSERT_NE(preview, nullptr);
    m_hero->SetName("Hero");
    preview->SetName("Preview");
    for (CCharacter* cha : {m_hero, preview})
        cha->GetHeadSay()->SetIsShowName(true);
    Vexlor::VLDrawRecorder& recorder = Vexlor::g_Render.GetRecorder();
    recorder.Enable(true);
    recorder.Clear();
    CGameApp::GetCurScene()->RenderOverlay();
    std::multiset<std::string> texts;
    for (const Vexlor::VLDrawCall& call : recorder.GetCalls())
        if (call.kind == Vexlor::VLDrawKind::Text)
            texts.insert(call.text);
    recorder.Enable(false);
    EXPECT_GT(texts.count("Hero"), 0u) << "the world's character keeps its label";
    EXPECT_EQ(texts.count("Preview"), 0u);

    // Drawing the preview gives the world its camera back.
    Vexlor::VLRender& render = Vexlor::g_Render;
    D3DXMATRIX sceneView;
    D3DXMatrixTranslation(&sceneView, 3.0f, -7.0f, 40.0f);
    render.SetTransformView(sceneView);
    mgr._RenderPreview(100, 100);
    const D3DXMATRIX after = render.GetWorldViewMatrix();
    EXPECT_EQ(std::memcmp(&after, &sceneView, sizeof(after)), 0);
    mgr.CloseForm();
}

TEST_F(MapWindowsTest, PaymentsComeFromTheBagAndOKAndCloseReachTheGate)
{
    auto* apple = new GUI::CItemCommand(GetItemRecordInfo(kApple));
    apple->GetData().sNum = 1;
    ASSERT_TRUE(Bag()->SetItem(4, apple));
    CHaircutMgr& mgr = g_stHaircutMgr;
    mgr.ShowHaircut();
    mgr._SelectHair(1, 0);
    EXPECT_EQ(mgr.GetPayCell(0), 4);
    EXPECT_FALSE(apple->GetIsValid()) << "earmarked in the bag";
    EXPECT_EQ(mgr.GetPayCell(1), CHaircutMgr::kNoCell) << "no sword in the bag";
    auto* sword = dynamic_cast<GUI::CItemCommand*>(Control<GUI::COneCommand>("frmHead", "cmdHead2")->GetCommand());
    ASSERT_NE(sword, nullptr);
    EXPECT_FALSE(sword->GetIsValid()) << "a missing payment shows grey";

    mgr._SelectHair(1, 1);
    EXPECT_EQ(Control<GUI::COneCommand>("frmHead", "cmdHead2")->GetCommand(), nullptr)
        << "a pair without an item record empties its slot";
    EXPECT_EQ(mgr.GetPayCell(0), CHaircutMgr::kNoCell) << "two apples are wanted, one lies in the bag";
    mgr._SelectHair(1, 0);
    const int style = mgr.GetHairID();

    Click("frmHead", "btnYes");
    EXPECT_FALSE(mgr.GetForm()->GetIsShow());
    EXPECT_EQ(mgr.GetPreview(), nullptr) << "the close takes the preview out";
    EXPECT_TRUE(apple->GetIsValid());
    EXPECT_EQ(Haircuts(), (std::vector<std::vector<int>>{{style, 4, -1, -1, -1}, {0, 0, 0, 0, 0}}));
}

TEST_F(MapWindowsTest, ThePositionHopsAmongTheFirstNineLabelsAndShowsMetres)
{
    GUI::CMiniMapMgr& mgr = g_stMiniMapMgr;
    platform::SRand(7);
    std::set<int> used;
    for (uint32_t tick = 5000; tick < 5000 + 200 * 1001; tick += 1001) {
        CGameApp::SetCurTick(tick);
        mgr.RefreshPos(123456, 7890);
        used.insert(mgr.GetPosLabel());
        const std::string name = "labMapPos" + std::to_string(mgr.GetPosLabel());
        ASSERT_EQ(Caption("frmMinimap", name.c_str()), "1234,78");
    }
    EXPECT_EQ(mgr.GetPosText(), "1234,78");
    EXPECT_EQ(used.count(9), 0u);
    EXPECT_GT(used.size(), 4u);
    mgr.SetMapName("Reef");
    EXPECT_EQ(Caption("frmMinimap", "labMapName"), "Reef");
}

// Ctrl+L writes into the say line the very position the minimap shows,
// also where rounding would give the next metre.
TEST_F(MapWindowsTest, CtrlLWritesThePositionTheMinimapShows)
{
    auto* say = Control<GUI::CEdit>("frmMain800", "edtSay");
    ASSERT_NE(say, nullptr);
    m_hero->SetPos(375, 260);
    g_stMiniMapMgr.RefreshPos(m_hero->GetCurX(), m_hero->GetCurY());
    m_app->SetInputActive(true);
    Vexlor::VLInput& input = m_app->GetInput();
    input.OnKey(Vexlor::DIK_LCONTROL, true);
    input.OnKey(Vexlor::DIK_L, true);
    m_app->VLGameApp::FrameMove(platform::GetTickCount());
    input.OnKey(Vexlor::DIK_LCONTROL, false);
    input.OnKey(Vexlor::DIK_L, false);
    EXPECT_EQ(g_stMiniMapMgr.GetPosText(), "3,2");
    EXPECT_EQ(say->GetCaption(), g_stMiniMapMgr.GetPosText());
}

TEST_F(MapWindowsTest, TheBigMapAsksForTheMaskAndHoldsTheMouseOnlyInTheWorld)
{
    Click("frmMinimap", "btnOpen");
    EXPECT_TRUE(g_stMiniMapMgr.IsBigmapShow());
    Click("frmMinimap", "btnOpen");
    EXPECT_FALSE(g_stMiniMapMgr.IsBigmapShow());
    EXPECT_TRUE(Sent(CMD_CS_MAP_MASK).empty()) << "outside the world";

    apptest::EnterScene(std::make_unique<CWorldScene>(SceneDesc{}));
    auto* world = dynamic_cast<CWorldScene*>(CGameApp::GetCurScene());
    Click("frmMinimap", "btnOpen");
    EXPECT_FALSE(world->GetMouseDownCtrl().IsEnabled());
    const auto masks = Sent(CMD_CS_MAP_MASK);
    ASSERT_EQ(masks.size(), 1u);
    EXPECT_EQ(gixgate::GatePacket(masks[0]).String(), "");
    g_stMiniMapMgr.SwitchMap();
    EXPECT_FALSE(g_stMiniMapMgr.IsBigmapShow());
    EXPECT_TRUE(world->GetMouseDownCtrl().IsEnabled());
}

// The shop opens a web page in the browser: without a web address or a
// browser set (the sample sets neither) its button is greyed and its hint
// says why; with both it opens the page, and a browser that does not start
// is told in the chat box.
TEST_F(MapWindowsTest, TheShopIsGreyedWithItsReasonUntilAPageAndABrowserAreSet)
{
    auto* shop = dynamic_cast<GUI::CCompent*>(GUI::CFormMgr::I().Find("frmMinimap")->Find("btnOpenStore"));
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->GetIsEnabled());
    EXPECT_EQ(shop->GetHint(), Text(827));

    const std::string shopBefore = g_Config.m_szWebShop;
    const std::string browserBefore = platform::GetProgramCommand(GameConfig::kBrowserProgram);
    std::snprintf(g_Config.m_szWebShop, sizeof(g_Config.m_szWebShop), "%s", "http://127.0.0.1/shop");
    platform::SetProgramCommand(GameConfig::kBrowserProgram, "/nonexistent/browser");
    ASSERT_TRUE(g_stMiniMapMgr.Init()) << "the start with both set";
    EXPECT_TRUE(shop->GetIsEnabled());
    EXPECT_EQ(shop->GetHint(), "");
    ClearChatLines();
    Click("frmMinimap", "btnOpenStore");
    EXPECT_EQ(testsupport::ChatTexts(), std::vector<std::string>{Text(828)});

    std::snprintf(g_Config.m_szWebShop, sizeof(g_Config.m_szWebShop), "%s", shopBefore.c_str());
    platform::SetProgramCommand(GameConfig::kBrowserProgram, browserBefore);
    ASSERT_TRUE(g_stMiniMapMgr.Init());
}

TEST_F(MapWindowsTest, TheSearchChecksBothNumbersAndPointsTheArrow)
{
    auto* left = Control<GUI::CEdit>("frmSearch", "edtLeft");
    auto* right = Control<GUI::CEdit>("frmSearch", "edtRight");
    auto* maps = Control<GUI::CCombo>("frmSearch", "cboMap");
    Click("frmMinimap", "btnSearch");
    GUI::CForm* search = GUI::CFormMgr::I().Find("frmSearch");
    ASSERT_TRUE(search->GetIsShow());
    EXPECT_STREQ(maps->GetText(), "Harbour") << "the test map is not listed: row 0";

    left->SetCaption("12a");
    right->SetCaption("34");
    GUI::CMiniMapMgr::Search();
    EXPECT_EQ(TopBoxText(), Text(720));
    EXPECT_STREQ(left->GetCaption(), "");
    EXPECT_STREQ(right->GetCaption(), "34");
    EXPECT_FALSE(g_NavArrow.IsShow());

    maps->GetList()->GetItems()->Select(1);
    EXPECT_STREQ(maps->GetText(), "Reef");
    left->SetCaption("56");
    ASSERT_NE(left->evtEnter, nullptr);
    left->evtEnter(left);
    EXPECT_TRUE(g_NavArrow.IsShow());
    EXPECT_EQ(g_NavArrow.GetTarget().x, 56.0f);
    EXPECT_EQ(g_NavArrow.GetTarget().y, 34.0f);
    EXPECT_FALSE(search->GetIsShow());

    g_stMiniMapMgr.CloseSearch();
    EXPECT_FALSE(g_NavArrow.IsShow());
}

TEST_F(MapWindowsTest, TheSearchOpensOnTheCurrentMap)
{
    scenetest::WriteTestMap("reef");
    apptest::EnterScene(scenetest::MakeScene(scenetest::MakeDesc("reef", 8, 4, 0, 4)));
    PlaceHero();
    Click("frmMinimap", "btnSearch");
    EXPECT_STREQ(Control<GUI::CCombo>("frmSearch", "cboMap")->GetText(), "Reef");
}

TEST_F(MapWindowsTest, TheTeamListsFillTheirRowsAndTheButtonsAnswer)
{
    GUI::stTeamPKInfo info;
    const char* names[] = {"Anna", "Bosun", "Marco", "Wolf", "Keeper"};
    for (int i = 0; i < 5; ++i)
        info.Entries[static_cast<size_t>(i)] = {names[i], "Newbie", static_cast<uint8_t>(10 + i), 3, 4};
    info.byCountA = 3;
    info.byCountB = 2;
    g_stPkDialog.SetPKResult(info);
    g_stPkDialog.ShowForm(true);
    auto cell = [](int team, int row, int column) {
        GUI::CItemRow* cells = g_stPkDialog.GetList(team)->GetList()->GetItems()->GetItem(row);
        return std::string(cells->GetIndex(column)->GetString());
    };
    EXPECT_EQ(cell(0, 2, 0), "Marco");
    EXPECT_EQ(cell(0, 2, 2), "12");
    EXPECT_EQ(cell(0, 3, 0), "");
    EXPECT_EQ(cell(1, 0, 0), "Wolf");
    EXPECT_EQ(cell(1, 1, 4), "4");
    EXPECT_EQ(cell(1, 2, 0), "");

    Click("frmTeamPK", "btnYes");
    EXPECT_FALSE(g_stPkDialog.GetForm()->GetIsShow());
    g_stPkDialog.ShowForm(true);
    Click("frmTeamPK", "btnNo");
    std::vector<int> answers;
    for (gixgate::GatePacket packet : Sent(CMD_CS_TEAM_PK_ANSWER))
        answers.push_back(packet.Byte());
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
}

TEST_F(MapWindowsTest, TheGatesBarberAndChallengeOpenTheWindowsAndTheirAnswersGoBack)
{
    ASSERT_TRUE(m_gate.Send(gixgate::OpenBarberMessage()));
    ASSERT_TRUE(testsupport::PumpLinkUntil([] {
        return g_stHaircutMgr.GetForm()->GetIsShow();
    }));
    Click("frmHead", "btnRightHair");
    const int style = g_stHaircutMgr.GetHairID();
    Click("frmHead", "btnYes");
    const auto request = m_gate.WaitForCommand(CMD_CS_UPDATE_HAIR);
    ASSERT_TRUE(request);
    EXPECT_EQ(gixgate::GatePacket(*request).Short(), style);

    gixgate::GateAccount admiral("admiral");
    admiral.characters.push_back({"Admiral", "Explorer", 30, gixgate::MakeGateLook(1, 2000)});
    admiral.characters.push_back({"Bosun", "Explorer", 12, gixgate::MakeGateLook(2, 2062)});
    ASSERT_TRUE(m_gate.Send(gixgate::TeamPkInviteMessage({{"Anna", 10, "Explorer", 1, 0}},
                                                         gixgate::TeamPkRivals({"Bosun", "Admiral"}, {{"admiral", admiral}}, "Anna"))));
    ASSERT_TRUE(testsupport::PumpLinkUntil([] {
        return g_stPkDialog.GetForm()->GetIsShow();
    }));
    GUI::CItemRow* row = g_stPkDialog.GetList(1)->GetList()->GetItems()->GetItem(1);
    EXPECT_STREQ(row->GetIndex(0)->GetString(), "Admiral");
    EXPECT_STREQ(row->GetIndex(2)->GetString(), "30");
    Click("frmTeamPK", "btnYes");
    auto answer = m_gate.WaitForCommand(CMD_CS_TEAM_PK_ANSWER);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Byte(), 1);
}
