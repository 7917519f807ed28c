// The main HUD on the sample forms in a world scene: its start's failure
// modes, the bars, the start menu and help pages, the pet and ship panels,
// and the relive form and player menus whose requests reach the test gate.
#include "NpcWindowsFixture.h"
#include "support/PlaceCharacter.h"
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CItemObj.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "gui/draw/CGuiFont.h"
#include "net/NetCommands.h"
#include "scene/CWorldScene.h"
#include "tables/CItemRecordSet.h"
#include "base/GameConfig.h"
#include "tables/CSkillRecord.h"
#include "ui/CEquipMgr.h"
#include "ui/CStartMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/SChaAttr.h"

#include "support/ChatLines.h"
#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/ShownBox.h"

#include <cstring>
#include <string>
#include <vector>

using GUI::CStartMgr;
using testsupport::ReadLog;

namespace {

constexpr int kWorldTemplete = 1;
constexpr int16_t kPet = 3200;
constexpr int16_t kApple = 2;
constexpr uint32_t kSelfID = 7001;
constexpr uint32_t kOtherID = 7002;

GUI::CForm* Form(const char* name) { return GUI::CFormMgr::I().Find(name); }

template <class T>
T* Control(const char* form, const char* name)
{
    GUI::CForm* owner = Form(form);
    return owner ? dynamic_cast<T*>(owner->Find(name)) : nullptr;
}

GUI::CProgressBar* Bar(const char* form, const char* name) { return Control<GUI::CProgressBar>(form, name); }

// A click on the form's control as its owner hears it.
void Click(const char* form, const char* control, int result = 0)
{
    GUI::CForm* owner = Form(form);
    ASSERT_NE(owner, nullptr) << form;
    auto* sender = dynamic_cast<GUI::CCompent*>(owner->Find(control));
    ASSERT_NE(sender, nullptr) << control;
    ASSERT_NE(owner->evtEntrustMouseEvent, nullptr) << form;
    owner->evtEntrustMouseEvent(sender, result, 0, 0, 0);
}

// Answers the newest yes/no box.
void Answer(int result)
{
    const testsupport::ShownBox box = testsupport::ShownSelectBox();
    ASSERT_NE(box.form, nullptr);
    box.evt(dynamic_cast<GUI::CCompent*>(box.form->Find("btnYes")), result, 0, 0, 0);
}

class HudTest : public NpcWindowsFixture {
protected:
    void SetUp() override
    {
        NpcWindowsFixture::SetUp();
        EnterMap("hud");
        ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kWorldTemplete));
        CStartMgr::SetIsCanTeam(true);
        ClearChatLines();
    }
    // A world scene on the test map of that name, with the player and
    // another player in it.
    void EnterMap(const char* map)
    {
        scenetest::WriteTestMap(map);
        auto scene = std::make_unique<CWorldScene>(scenetest::MakeDesc(map, 8, 4, 0, 4));
        ASSERT_TRUE(scene->_InitScene());
        apptest::EnterScene(std::move(scene));
        m_self = Place(0, kSelfID, "Anna", 400);
        m_other = Place(1, kOtherID, "Bo", 600);
        CGameApp::GetCurScene()->SetMainCha(0);
    }
    void TearDown() override
    {
        CStartMgr::SetIsCanTeam(true);
        CCharacter::ResetReadySkill();
        NpcWindowsFixture::TearDown();
    }

    static CCharacter* Place(int pool, uint32_t id, const char* name, int x)
    {
        CCharacter* cha = scenetest::PlaceCharacter(*CGameApp::GetCurScene(), pool, x, 400, CCharacter::kCtrlPlayer);
        cha->SetWorldID(id);
        cha->SetName(name);
        cha->SetCommName(name);
        return cha;
    }
    static GUI::CItemCommand* Put(int cell, int16_t id)
    {
        GUI::CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
        auto* item = new GUI::CItemCommand(GetItemRecordInfo(id));
        stItemInstance data{};
        data.Reset(id, 1);
        item->SetData(data);
        EXPECT_TRUE(bag->SetItem(cell, item));
        return item;
    }

    testsupport::SavedValue<bool> m_textTables{g_bBinaryTable, false};
    CCharacter* m_self = nullptr;
    CCharacter* m_other = nullptr;
};

} // namespace

TEST(HudInit, AMissingControlIsLoggedAndSkippedOrFatalAsTheHudNeedsIt)
{
    const struct {
        const char* from;
        const char* to;
        bool starts;
        int text;
        const char* form;
    } kCases[] = {
        {"\"proMainEXP\"", "\"proMainEXPx\"", true, 473, "frmDetail"},
        {"\"proMainHP1\"", "\"proMainHP1x\"", false, 473, "frmDetail"},
        {"\"btnQQ\", \"Friend\"", "\"btnQQx\", \"Friend\"", false, 45, "frmMainFun"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.from);
        struct Run : GameUIFixture {
            void TestBody() override {}
            using GameUIFixture::EditSample;
            using GameUIFixture::SetUp;
            using GameUIFixture::Start;
            using GameUIFixture::TearDown;
        } run;
        run.SetUp();
        run.EditSample("scripts/lua/forms/main.tlu", c.from, c.to);
        EXPECT_EQ(run.Start(), c.starts);
        const std::string name = std::string(c.from).substr(1, std::string(c.from).find('"', 1) - 1);
        const std::string missing = FormatMessageText(Text(c.text), c.form, name.c_str());
        EXPECT_NE(ReadLog("gui").find(missing), std::string::npos) << ReadLog("gui");
        run.TearDown();
    }
}

TEST_F(HudTest, TheBarsClampAndAnEmptyLevelShowsNoExperience)
{
    CStartMgr::SetMainHP(0, 0);
    EXPECT_EQ(Bar("frmDetail", "proMainHP1")->GetPosition(), 0.0f);
    CStartMgr::SetMainHP(120, 100);
    EXPECT_EQ(Bar("frmDetail", "proMainHP1")->GetPosition(), 100.0f) << "clamped to the range";
    CStartMgr::SetMainSP(3, 9);
    EXPECT_EQ(Bar("frmDetail", "proMainSP")->GetPosition(), 3.0f);

    CStartMgr::SetMainExp(100, 100, 200);
    EXPECT_EQ(Bar("frmDetail", "proMainEXP")->GetPosition(), 0.0f);
    EXPECT_NE(ReadLog("exp").find(FormatMessageText(Text(763), 100, 100, 200, 0.0)), std::string::npos);
    CStartMgr::SetMainExp(150, 100, 200);
    EXPECT_FLOAT_EQ(Bar("frmDetail", "proMainEXP")->GetPosition(), 0.5f);
    CStartMgr::SetMainExp(100, 100, 100);
    EXPECT_EQ(Bar("frmDetail", "proMainEXP")->GetPosition(), 0.0f) << "no next level: empty, no division";

    CStartMgr::SetMainLevel(12);
    CStartMgr::SetMainName("Anna");
    EXPECT_STREQ(Control<GUI::CLabel>("frmDetail", "labMainLv")->GetCaption(), "12");
    EXPECT_STREQ(Control<GUI::CLabel>("frmDetail", "labMainID")->GetCaption(), "Anna");
    EXPECT_EQ(CStartMgr::GetQQButton(), Control<GUI::CTextButton>("frmMainFun", "btnQQ"));
}

TEST_F(HudTest, TheFollowNoticeShowsItsTextWithoutTakingItAsAFormat)
{
    CStartMgr::ShowFollow("%s", "Bo 100%d");
    EXPECT_TRUE(Form("frmFollow")->GetIsShow());
    EXPECT_STREQ(Control<GUI::CLabel>("frmFollow", "labFollow")->GetCaption(), "Bo 100%d");
    const std::string longText(3000, 'x');
    CStartMgr::ShowFollow("%s", longText.c_str());
    EXPECT_EQ(std::string(Control<GUI::CLabel>("frmFollow", "labFollow")->GetCaption()).size(), 2047u)
        << "cut to the 2048-byte text";
    CStartMgr::HideFollow();
    EXPECT_FALSE(Form("frmFollow")->GetIsShow());
}

TEST_F(HudTest, TheBottomBarSelectsSkillsAboveTagTenAndTheStartMenuTogglesWindows)
{
    auto* card = Control<GUI::CCompent>("frmMain800", "btnCard");
    card->nTag = 10;
    Click("frmMain800", "btnCard");
    EXPECT_EQ(CCharacter::GetReadySkill(), nullptr);
    card->nTag = 0;
    Click("frmMain800", "btnSkillQuarry");
    ASSERT_NE(CCharacter::GetReadySkill(), nullptr);
    EXPECT_EQ(CCharacter::GetReadySkill()->sID, 11) << "the sample's button of tag 11";

    Form("frmMainFun")->Close();
    Click("frmMain800", "btnStart");
    EXPECT_TRUE(Form("frmMainFun")->GetIsShow());
    Click("frmMain800", "btnStart");
    EXPECT_FALSE(Form("frmMainFun")->GetIsShow());

    const struct {
        const char* button;
        const char* form;
    } kToggles[] = {{"btnItem", "frmItem"}, {"btnSystem", "frmSystem"}, {"btnQQ", "frmQQ"},
                    {"btnHelp", "frmStartHelp"}, {"btnInfoCenter", "frmHelpSystem"}};
    for (const auto& t : kToggles) {
        SCOPED_TRACE(t.button);
        GUI::CForm* form = Form(t.form);
        ASSERT_NE(form, nullptr);
        const bool before = form->GetIsShow();
        Click("frmMainFun", t.button);
        EXPECT_NE(form->GetIsShow(), before);
        Click("frmMainFun", t.button);
        EXPECT_EQ(form->GetIsShow(), before);
    }
}

TEST_F(HudTest, TheStartMenusShipButtonAsksForTheShipFormAsTheShipPanelsButtonDoes)
{
    Click("frmMainFun", "btnShip");
    EXPECT_TRUE(m_gate->WaitForCommand(CMD_CS_SHIP_FORM_REQUEST)) << "the ship form is asked for";
    EXPECT_FALSE(Form("frmStartHelp")->GetIsShow()) << "not the start help";
}

// Each topic of the Info list ends inside the list's text area, short of
// its scroll bar.
TEST_F(HudTest, EveryInfoTopicEndsBeforeTheListsScrollBar)
{
    auto* list = Control<GUI::CList>("frmHelpSystem", "lstHelpList");
    ASSERT_NE(list, nullptr);
    GUI::CListItems* rows = list->GetItems();
    ASSERT_GT(rows->GetCount(), 0);
    for (int i = 0; i < rows->GetCount(); ++i) {
        GUI::CItemRow* row = rows->GetItem(i);
        ASSERT_TRUE(row && row->GetBegin());
        const char* topic = row->GetBegin()->GetString();
        SCOPED_TRACE(topic);
        const int width = GUI::CGuiFont::I().GetWidth(topic);
        ASSERT_GT(width, 0);
        EXPECT_LE(rows->GetItemX() + width, rows->GetRight());
    }
}

// "Lv" asks for the page of the level + 27. The sample lists 28 topics and
// then the pages of levels 1 to 10, far down a list taller than its box:
// level 1 and level 10, the harbour sailors', open their pages and mark
// their rows in sight; level 11's page lies past the list, so the window
// opens on the page shown before.
TEST_F(HudTest, TheLevelHelpOpensItsPageOnlyWhenTheListHasIt)
{
    const struct {
        int level;
        const char* pageShown;
        int rowMarked;
    } kCases[] = {{1, "imgHelpShow29_1", 28}, {10, "imgHelpShow38_1", 37}, {11, "imgHelpShow1_1", 0}};
    auto* list = Control<GUI::CList>("frmHelpSystem", "lstHelpList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItems()->GetCount(), 38);
    ASSERT_LT(list->GetItems()->GetShowCount(), 29);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.level);
        list->GetItems()->Select(0);
        Click("frmMainFun", "btnInfoCenter");
        ASSERT_FALSE(Form("frmHelpSystem")->GetIsShow()) << "the first topic chosen, then \"Info\" closed";
        m_self->GetChaAttr().Set(SChaAttr::kLevel, c.level);
        CStartMgr::ShowLevelUpHelp(true);
        Click("frmMainFun", "btnLevelUpHelp");
        EXPECT_TRUE(Form("frmHelpSystem")->GetIsShow());
        for (const char* page : {"imgHelpShow1_1", "imgHelpShow29_1", "imgHelpShow38_1", "imgHelpShow39_1"})
            EXPECT_EQ(Control<GUI::CImage>("frmHelpSystem", page)->GetIsShow(), std::strcmp(page, c.pageShown) == 0)
                << page;
        EXPECT_FALSE(Control<GUI::CTextButton>("frmMainFun", "btnLevelUpHelp")->GetIsShow());
        // The list names the page shown, in sight.
        GUI::CListItems* rows = list->GetItems();
        EXPECT_EQ(rows->GetSelect()->GetIndex(), c.rowMarked);
        EXPECT_LE(static_cast<int>(rows->GetFirstShowRow()), c.rowMarked);
        EXPECT_GT(static_cast<int>(rows->GetFirstShowRow()) + rows->GetShowCount(), c.rowMarked);
        EXPECT_FLOAT_EQ(list->GetScroll()->GetRange().GetPosition(), static_cast<float>(rows->GetFirstShowRow()));
    }
}

TEST_F(HudTest, TheNewcomerHelpAsksBeforeClosingOnlyWhenTheMapOpenedIt)
{
    CStartMgr::SetShowVHelp(true);
    g_stStartMgr.SwitchMap();
    CStartMgr::SetShowVHelp(false);
    ASSERT_TRUE(Form("frmVHelp")->GetIsShow());
    Click("frmVHelp", "btnClose");
    EXPECT_EQ(testsupport::ShownMsgBox().text, Text(771));
    EXPECT_TRUE(Form("frmVHelp")->GetIsShow());
    testsupport::ShownMsgBox().evt(nullptr, 2, 0, 0, 0);
    EXPECT_FALSE(Form("frmVHelp")->GetIsShow());
    testsupport::CloseMsgBoxes();

    Click("frmMainFun", "btnHelp");
    Click("frmStartHelp", "btnOpenHelp");
    ASSERT_TRUE(Form("frmVHelp")->GetIsShow());
    // The guide the welcome page sends the player to has its text.
    EXPECT_STREQ(Control<GUI::CLabel>("frmVHelp", "labGuide1")->GetCaption(), "The newcomer's guide");
    EXPECT_STRNE(Control<GUI::CLabel>("frmVHelp", "labGuide3")->GetCaption(), "");
    Click("frmVHelp", "btnClose");
    EXPECT_FALSE(Form("frmVHelp")->GetIsShow()) << "opened from the start help: closed at once";
    EXPECT_EQ(testsupport::ShownMsgBox().form, nullptr);
}

TEST_F(HudTest, APetInTheSecondCellFillsItsPanelAndAFullEnergyBarBlinks)
{
    ASSERT_TRUE(g_stEquipMgr.GetGoodsGrid()->SetContent(6, 7));
    uint32_t tick = NextTick();
    GUI::CItemCommand* pet = Put(1, kPet);
    pet->GetData().sEndure[0] = 500;
    pet->GetData().sEndure[1] = 1000;
    pet->GetData().sEnergy[0] = 40;
    pet->GetData().sEnergy[1] = 40;
    g_stStartMgr.FrameMove(tick);
    ASSERT_TRUE(Form("frmMainPet")->GetIsShow());
    EXPECT_EQ(Bar("frmMainPet", "proPetHP")->GetPosition(), 10.0f);
    EXPECT_EQ(Bar("frmMainPet", "proPetHP")->GetRange().GetMax(), 20.0f);
    EXPECT_EQ(Bar("frmMainPet", "proPetSP")->GetPosition(), 40.0f);
    std::vector<uint32_t> colours;
    for (int step = 0; step < 4; ++step) {
        colours.push_back(Bar("frmMainPet", "proPetSP")->GetImage()->GetImage(0)->dwColor);
        g_stStartMgr.FrameMove(tick += 301);
    }
    EXPECT_EQ(colours, (std::vector<uint32_t>{0xff00ff00, 0xffffffff, 0xff00ff00, 0xffffffff}));

    g_stEquipMgr.GetGoodsGrid()->DelItem(1);
    Put(0, kPet);
    g_stStartMgr.FrameMove(tick += 301);
    EXPECT_FALSE(Form("frmMainPet")->GetIsShow()) << "a pet in cell 0 shows nothing";
}

TEST_F(HudTest, TheShipPanelShowsOnlyForABoat)
{
    Control<GUI::CLabel>("frmShipsail", "labLvship")->SetCaption("-");
    m_self->GetChaAttr().Set(SChaAttr::kLevel, 7);
    EXPECT_FALSE(CStartMgr::RefreshShipSail());
    CStartMgr::ShowShipSail(false);
    EXPECT_STREQ(Control<GUI::CLabel>("frmShipsail", "labLvship")->GetCaption(), "-") << "on foot: never refreshed";

    m_self->SetChaType(2);
    m_self->GetChaAttr().Set(SChaAttr::kHP, 30);
    m_self->GetChaAttr().Set(SChaAttr::kMaxHP, 80);
    CStartMgr::ShowShipSail(true);
    EXPECT_TRUE(Form("frmShipsail")->GetIsShow());
    EXPECT_STREQ(Control<GUI::CLabel>("frmShipsail", "labLvship")->GetCaption(), "7");
    EXPECT_STREQ(Control<GUI::CLabel>("frmShipsail", "labSailorShow1")->GetCaption(), "30/80");
    EXPECT_EQ(Bar("frmShipsail", "proSailor")->GetPosition(), 30.0f);
}

TEST_F(HudTest, DeathShowsTheReliveFormExceptOnFootAtTeamPk)
{
    const struct {
        bool boat;
        const char* map;
        bool shown;
        int text;
    } kCases[] = {{false, "hud", true, 762}, {true, "teampk", true, 761}, {false, "teampk", false, 762}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.map);
        EnterMap(c.map);
        m_self->SetChaType(c.boat ? 2 : 1);
        Form("frmNPCMission")->Show();
        CStartMgr::ShowRelive();
        EXPECT_EQ(Form("frmRelive")->GetIsShow(), c.shown);
        EXPECT_STREQ(Control<GUI::CLabel>("frmRelive", "labReCity")->GetCaption(), Text(c.text));
        EXPECT_FALSE(Form("frmNPCMission")->GetIsShow()) << "the service windows close";
        Form("frmRelive")->Close();
    }
}

TEST_F(HudTest, ReliveQuestionsAndTheFormSendTheirWays)
{
    CStartMgr::ShowRelive();
    CStartMgr::ShowReliveAsk(2, "Rise here?");
    EXPECT_EQ(testsupport::ShownSelectBox().text, "Rise here?");
    Answer(3);
    EXPECT_TRUE(Form("frmRelive")->GetIsShow()) << "no keeps the form";
    Click("frmRelive", "btnYes");
    EXPECT_FALSE(Form("frmRelive")->GetIsShow());

    CStartMgr::ShowReliveAsk(1, "Rise at the city?");
    Answer(2);
    std::vector<int> ways;
    for (gixgate::GatePacket packet : Sent(CMD_CS_DIE_RETURN))
        ways.push_back(packet.Byte());
    EXPECT_EQ(ways, (std::vector<int>{3, 1, 4}));
}

// One choice at a time after a fall: the death form steps back while the
// server's question is open, in whichever order the two come.
TEST_F(HudTest, TheDeathFormWaitsWhileTheReliveQuestionIsOpen)
{
    CStartMgr::ShowRelive();
    CStartMgr::ShowReliveAsk(2, "Rise here?");
    EXPECT_FALSE(Form("frmRelive")->GetIsShow()) << "the question alone";
    Answer(3);
    EXPECT_TRUE(Form("frmRelive")->GetIsShow()) << "no brings the form back";
    Click("frmRelive", "btnYes");

    CStartMgr::ShowReliveAsk(2, "Rise here?");
    CStartMgr::ShowRelive();
    EXPECT_FALSE(Form("frmRelive")->GetIsShow()) << "a fall after the question";
    Answer(2);
    EXPECT_FALSE(Form("frmRelive")->GetIsShow()) << "yes ends both";
    std::vector<int> ways;
    for (gixgate::GatePacket packet : Sent(CMD_CS_DIE_RETURN))
        ways.push_back(packet.Byte());
    EXPECT_EQ(ways, (std::vector<int>{3, 1, 2}));
}

TEST_F(HudTest, ThePlayerMenuEnablesWhatFitsAndSendsEachRequest)
{
    GUI::CMenu* menu = GUI::CMenu::FindMenu("mainMouseRight");
    ASSERT_NE(menu, nullptr);
    auto enabled = [&] {
        std::vector<int> on;
        for (int i = 0; i < menu->GetItemCount(); ++i)
            if (menu->GetMenuItem(i)->GetIsEnabled())
                on.push_back(i);
        return on;
    };
    // Entries: 0 trade, 1 friend, 2 invite, 3 leave, 4 whisper, 5 boat
    // trade, 6 booth, 7 team fight, 8 duel.
    const struct {
        const char* what;
        bool selfBoat;
        bool otherBoat;
        bool otherDead;
        bool bothLead;
        bool otherBooth;
        std::vector<int> on;
    } kCases[] = {
        {"on foot", false, false, false, false, false, {0, 1, 2, 4, 8}},
        {"boat and foot", true, false, false, false, false, {1, 2, 4, 8}},
        {"both boats", true, true, false, false, false, {0, 1, 2, 4, 5, 8}},
        {"the other dead", false, false, true, false, false, {1, 2, 4, 8}},
        {"two team leaders", false, false, false, true, false, {0, 1, 2, 4, 7, 8}},
        {"a booth", false, false, false, false, true, {0, 1, 2, 4, 6, 8}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        m_self->SetChaType(c.selfBoat ? 2 : 1);
        m_other->SetChaType(c.otherBoat ? 2 : 1);
        m_other->GetActor()->SetIsDie(c.otherDead);
        m_self->SetCommID(kSelfID);
        m_other->SetCommID(kOtherID);
        m_self->SetTeamID(c.bothLead ? kSelfID : 0);
        m_other->SetTeamID(c.bothLead ? kOtherID : 0);
        if (c.otherBooth)
            m_other->GetPermission().Reset(CSkillStateMgr::kPermitNoStall);
        else
            m_other->GetPermission().Set(CSkillStateMgr::kPermitNoStall);
        CStartMgr::PopPlayerMenu(m_other);
        EXPECT_EQ(enabled(), c.on);
        EXPECT_EQ(menu->GetPointer(), m_other);
        EXPECT_EQ(menu->nTag, static_cast<int>(kOtherID));
    }
    m_self->SetChaType(1);
    m_other->SetChaType(1);
    m_other->GetActor()->SetIsDie(false);
    m_other->GetPermission().Set(CSkillStateMgr::kPermitNoStall);
    m_other->SetServerHandle(77);
    CStartMgr::PopPlayerMenu(m_other);
    for (int entry : {0, 1, 2, 8}) {
        menu->MouseRun(0, 0, 0);
        GUI::CMenuItem* item = menu->GetMenuItem(entry);
        // The handler reads the selection the mouse left on the entry.
        menu->Refresh();
        for (int y = menu->GetY(); y < menu->GetY2() && menu->GetSelectItem() != item; ++y)
            menu->MouseRun(menu->GetX() + 4, y, 0x80);
        ASSERT_EQ(menu->GetSelectItem(), item) << entry;
        menu->evtMouseDown(menu, 0, 0, 0x01);
        CStartMgr::PopPlayerMenu(m_other);
    }
    std::vector<gixgate::GatePacket> trade = Sent(CMD_CS_TRADE_REQUEST);
    ASSERT_EQ(trade.size(), 1u);
    EXPECT_EQ(trade[0].Byte(), 0);
    EXPECT_EQ(trade[0].Long(), kOtherID);
    std::vector<gixgate::GatePacket> action = Sent(CMD_CS_PLAYER_MENU_ACTION);
    ASSERT_EQ(action.size(), 1u);
    EXPECT_EQ(action[0].Byte(), 2);
    EXPECT_EQ(action[0].Long(), kOtherID);
    EXPECT_EQ(action[0].Long(), 77u);
    EXPECT_EQ(Sent(CMD_CP_FRIEND_INVITE).size(), 1u);
    EXPECT_EQ(Sent(CMD_CP_TEAM_INVITE).size(), 1u);
}

TEST_F(HudTest, WithoutTeamsNoMenuOpensAndThePortraitCannotLeave)
{
    GUI::CMenu* menu = GUI::CMenu::FindMenu("mainMouseRight");
    menu->SetPointer(nullptr);
    CStartMgr::SetIsCanTeam(false);
    CStartMgr::PopPlayerMenu(m_other);
    EXPECT_EQ(menu->GetPointer(), nullptr);
    EXPECT_FALSE(menu->GetIsShow());

    GUI::CMenu* self = GUI::CMenu::FindMenu("selfMouseRight");
    ASSERT_NE(self, nullptr);
    ASSERT_GT(self->GetItemCount(), 0);
    Form("frmDetail")->PopMenu(self, 10, 10);
    self->Refresh();
    for (int y = self->GetY(); y < self->GetY2() && !self->GetSelectItem(); ++y)
        self->MouseRun(self->GetX() + 4, y, 0x80);
    ASSERT_NE(self->GetSelectItem(), nullptr);
    self->evtMouseDown(self, 0, 0, 0x01);
    EXPECT_EQ(testsupport::ChatTexts().back(), Text(772));
    EXPECT_TRUE(Sent(CMD_CP_TEAM_LEAVE).empty());
}
