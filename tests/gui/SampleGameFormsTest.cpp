// The sample GUI scripts' game windows: every form, control and pop-up menu
// that the game windows' managers, the world scene and the ship windows look
// up, by name, class and the template they find the form in.
#include "GuiFixture.h"

#include "gui/controls/C3DCompent.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CCheckGroup.h"
#include "gui/controls/CCombo.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CFastCommand.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CMemoEx.h"
#include "gui/controls/COneCommand.h"
#include "gui/controls/CPage.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CRichMemo.h"
#include "gui/controls/CSkillList.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTitle.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "tulua/TuLua.h"

#include <sstream>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

using namespace GUI;

namespace {

constexpr int kWorld = 1;
constexpr int kSelect = 2;
constexpr int kEmpty = 3;
constexpr int kBoxes = 4;
// A pop-up menu: found among all menus, in no form or template.
constexpr int kMenu = -2;

// What a window looks up: the form in its template and, unless the name is
// empty, the form's control of that exact name and class.
struct Lookup {
    std::string form;
    int templete;
    std::string control;
    std::type_index type;
};

class GameFormsTable {
public:
    const std::vector<Lookup>& Rows() const { return m_rows; }

    GameFormsTable()
    {
        _Boxes();
        _Hud();
        _Chat();
        _System();
        _Items();
        _Trade();
        _DoublePassword();
        _Npc();
        _Map();
        _Social();
        _Guild();
        _Ships();
        _Editor();
    }

private:
    void Add(const std::string& form, int templete, const std::string& control, std::type_index type)
    {
        m_rows.push_back({form, templete, control, type});
    }
    void Form(const std::string& form, int templete) { Add(form, templete, "", typeid(CForm)); }
    void Menu(const std::string& name) { Add("", kMenu, name, typeid(CMenu)); }
    // Controls of one class on one form.
    void Each(const std::string& form, int templete, std::type_index type, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            Add(form, templete, name, type);
    }
    // Names formed from a prefix, a number and a suffix, for first..last.
    void Numbered(const std::string& form, int templete, std::type_index type, const std::string& prefix, int first,
                  int last, const std::string& suffix = "")
    {
        for (int i = first; i <= last; ++i)
            Add(form, templete, prefix + std::to_string(i) + suffix, type);
    }

    const std::type_index label = typeid(CLabel);
    const std::type_index labelEx = typeid(CLabelEx);
    const std::type_index button = typeid(CTextButton);
    const std::type_index edit = typeid(CEdit);
    const std::type_index image = typeid(CImage);
    const std::type_index bar = typeid(CProgressBar);
    const std::type_index view3d = typeid(C3DCompent);
    const std::type_index goods = typeid(CGoodsGrid);
    const std::type_index slot = typeid(COneCommand);
    const std::type_index check = typeid(CCheckBox);
    const std::type_index group = typeid(CCheckGroup);
    const std::type_index list = typeid(CList);
    const std::type_index listView = typeid(CListView);

    // The box templates; the yes/no box is another form than the selection
    // scene's "frmSelect".
    void _Boxes()
    {
        Add("frmTrade", kBoxes, "edtNumber", edit);
        Add("frmTrade", kBoxes, "labPrice", label);
        Add("frmTrade", kBoxes, "labName", labelEx);
        Add("frmSelect", kBoxes, "labInfo", labelEx);
        Add("frmNumber", kBoxes, "edtNumber", edit);
        Add("frmNumber", kBoxes, "labInfo", labelEx);
        Add("frmPass", kBoxes, "edtPassword", edit);
        Add("frmPass", kBoxes, "labTitle", labelEx);
        Add("frmError", kBoxes, "labError", labelEx);
    }

    // The status panel, the bottom bar, the start menu and the panels and
    // help windows of the HUD, with the team frames.
    void _Hud()
    {
        Each("frmDetail", kWorld, bar, {"proMainHP1", "proMainSP", "proMainEXP"});
        Each("frmDetail", kWorld, label, {"labMainID", "labMainLv"});
        Add("frmDetail", kWorld, "imgLeader", image);
        Each("frmDetail", kWorld, view3d, {"d3dSelfDown", "d3dSelf"});
        Menu("selfMouseRight");
        Each("frmMain800", kWorld, typeid(CTitle), {"tlCity", "tlField"});
        Add("frmMain800", kWorld, "btnStart", button);
        Each("frmMainFun", kWorld, button,
             {"btnQQ", "btnLevelUpHelp", "btnState", "btnItem", "btnSkill", "btnMission", "btnGuild", "btnHelp",
              "btnSystem", "btnInfoCenter", "btnShip"});
        Menu("mainMouseRight");
        Add("frmRelive", kWorld, "labReCity", label);
        Each("frmShipsail", kWorld, label, {"labCanonShow1", "labSailorShow1", "labLvship", "labExpship"});
        Each("frmShipsail", kWorld, bar, {"proSailor", "proCanon"});
        Add("frmShipsail", kWorld, "btnShip", button);
        Add("frmFollow", kWorld, "labFollow", label);
        Add("frmMainPet", kWorld, "labPetLv", label);
        Add("frmMainPet", kWorld, "imgPetHead", image);
        Each("frmMainPet", kWorld, bar, {"proPetHP", "proPetSP"});
        Add("frmHelpSystem", kWorld, "lstHelpList", list);
        for (int page = 1; page <= 68; ++page)
            Numbered("frmHelpSystem", kWorld, image, "imgHelpShow" + std::to_string(page) + "_", 1, 4);
        Add("frmStartHelp", kWorld, "btnOpenHelp", button);
        Each("frmVHelp", kWorld, button, {"btnNo", "btnClose"});
        Add("frmMinimap", kWorld, "imgMinimapRect", image);
        Add("frmMainChat", kWorld, "edtSay", edit);
        for (int n = 1; n <= 4; ++n) {
            const std::string form = "frmTeamMenber" + std::to_string(n);
            Add(form, kWorld, "proTeamMenber" + std::to_string(n) + "HP", bar);
            Add(form, kWorld, "proTeamMenber" + std::to_string(n) + "SP", bar);
            Add(form, kWorld, "labMenber" + std::to_string(n) + "Name", labelEx);
            Add(form, kWorld, "labFLv", labelEx);
            Each(form, kWorld, image, {"imgobj", "imgLeader"});
            Each(form, kWorld, view3d, {"d3dDown", "d3dHead"});
        }
    }

    // The chat box on the bottom bar, the GM box and the channel filter.
    void _Chat()
    {
        Add("frmMain800", kWorld, "cboChannel", typeid(CCombo));
        Add("frmMain800", kWorld, "edtSay", edit);
        Each("frmMain800", kWorld, list, {"lstOnSay", "lstOnSaySystem", "lstCard"});
        Each("frmMain800", kWorld, typeid(CDragTitle), {"drpTitle", "drpTitleSystem"});
        Add("frmMain800", kWorld, "chkChatOn", check);
        Each("frmMain800", kWorld, button, {"btnCard", "btnChatFace", "btnBrow", "btnAction"});
        Each("frmMain800", kWorld, typeid(CGrid), {"grdFace", "grdHeart", "grdAction"});
        Add("frmGM", kWorld, "edtGMSay", edit);
        Each("frmForbid", kWorld, check,
             {"chkPersonal", "chkNear", "chkSystem", "chkTeam", "chkGuild", "chkWorld", "chkTrade"});
    }

    // The attribute window, the system menu, its option windows and the
    // three leave questions.
    void _System()
    {
        Each("frmState", kWorld, labelEx,
             {"labStateName", "labStateGuid", "labStateJob", "labStateLevel", "labStatePoint", "labSkillPoint",
              "labFameShow", "labStateEXP", "labStateHP", "labStateSP"});
        Each("frmState", kWorld, button, {"btnStr", "btnAgi", "btnCon", "btnSta", "btnDex"});
        Each("frmState", kWorld, label,
             {"labStrshow", "labDexshow", "labAgishow", "labConshow", "labStashow", "labSailLevel", "labSailEXP",
              "labMinAtackShow", "labMaxAtackShow", "labFleeShow", "labAspeedShow", "labHitShow", "labDefenceShow",
              "labPhysDefineShow"});
        Each("frmSystem", kWorld, button,
             {"btnClose", "btnNo", "btnChange", "btnGame", "btnRelogin", "btnExit", "btnAudio", "btnVideo"});
        Each("frmVideo", kWorld, group,
             {"cbxTexture", "cbxMovie", "cbxCamera", "cbxTrail", "cbxColor", "cbxSize", "cbxModel", "cbxQuality"});
        Each("frmVideo", kWorld, button, {"btnYes", "btnNo", "btnClose"});
        Each("frmAudio", kWorld, bar, {"proAudioMusic", "proAudioMidi"});
        Each("frmAudio", kWorld, button, {"btnYes", "btnNo"});
        Each("frmGame", kWorld, group, {"cbxRunmodel", "cbxLockmodel", "cbxHelpmodel"});
        Add("frmGame", kWorld, "btnYes", button);
        for (const char* form : {"frmAskRelogin", "frmAskExit", "frmAskChange"})
            Each(form, kWorld, button, {"btnYes", "btnNo"});
    }

    // The bag with its equipment slots, the skill window and the fast bar.
    void _Items()
    {
        Each("frmSkill", kWorld, typeid(CSkillList), {"lstSkill", "lstSkillW", "lstSkillS"});
        Each("frmSkill", kWorld, label, {"labPoint", "labPoint1"});
        Add("frmItem", kWorld, "grdItem", goods);
        Each("frmItem", kWorld, image, {"imgItem4", "imgLock", "imgUnLock"});
        Add("frmItem", kWorld, "labItemgoldnumber", label);
        Each("frmItem", kWorld, slot,
             {"cmdArmet", "cmdBody", "cmdGlove", "cmdShoes", "cmdNecklace", "cmdLeftHand", "cmdCirclet1", "cmdCirclet2",
              "cmdRightHand", "cmdLost"});
        Add("frmItem", kWorld, "btnLock", button);
        Each("frmFast", kWorld, button, {"btnFastUp", "btnFastDown"});
        Numbered("frmFast", kWorld, typeid(CFastCommand), "fscMainF", 0, 11);
    }

    // Player trade, NPC shop, booth, storage, cargo room and sea trade.
    void _Trade()
    {
        Each("frmPlayertrade", kWorld, goods, {"grdSale", "grdBuy"});
        Each("frmPlayertrade", kWorld, labelEx, {"labOtherGold", "labSelfGold", "labPlayertradeName"});
        Each("frmPlayertrade", kWorld, check, {"chkYes", "chkTrade"});
        Each("frmPlayertrade", kWorld, button, {"btnYes", "btnTrade", "btnGold", "btnNo", "btnClose"});
        Add("frmNPCtrade", kWorld, "pgeNPCtrade", typeid(CPage));
        Each("frmNPCtrade", kWorld, goods, {"grdNPCtradeWeapon", "grdNPCtradeEquip", "grdNPCtradeOther"});
        Add("frmBooth", kWorld, "lblOwnerName", label);
        Add("frmBooth", kWorld, "edtBoothName", edit);
        Each("frmBooth", kWorld, button, {"btnSetupBooth", "btnPullStakes", "btnNo", "btnClose"});
        Add("frmBooth", kWorld, "grdBoothItem", goods);
        Add("frmNPCstorage", kWorld, "grdNPCstorage", goods);
        Add("frmNPCstorage", kWorld, "labOwnerName", label);
        Add("frmShipRoom", kWorld, "grdRoom", goods);
        Each("frmSeaTrade", kWorld, goods, {"grdItemSale", "grdItemBuy"});
        Each("frmSeaTrade", kWorld, button, {"btnNo", "btnClose", "btnYes"});
    }

    // The second password's five windows, in the selection scene and in the
    // world alike.
    void _DoublePassword()
    {
        for (int templete : {kWorld, kSelect}) {
            Each("frmDoublePwdCreate", templete, edit, {"edtDoublePwdCreate", "edtDoublePwdCreateRetry"});
            Add("frmDoublePwdCreate", templete, "btnYes", button);
            Each("frmDoublePwdAlter", templete, edit,
                 {"edtDoublePwdAlterOld", "edtDoublePwdAlterNew", "edtDoublePwdAlterNewRetry"});
            Add("frmDoublePwdAlter", templete, "btnYes", button);
            Add("frmDoublePwd", templete, "edtDoublePwd", edit);
            Add("frmDoublePwd", templete, "btnYes", button);
            Numbered("frmDoublePwdInput", templete, button, "btnNum", 0, 9);
            Add("frmDoublePwdInput", templete, "btnClear", button);
            Form("frmDoublePwdInfo", templete);
        }
    }

    // NPC talk, mission offer and log, forge, equipment making, barber and
    // the team fight question.
    void _Npc()
    {
        Add("frmNPCchat", kWorld, "memCtrl", typeid(CMemo));
        Each("frmNPCchat", kWorld, button, {"btnNo", "btnClose"});
        Add("frmNPCMission", kWorld, "memMission", typeid(CMemoEx));
        Each("frmNPCMission", kWorld, button, {"btnYes", "btnComplete", "btnClose"});
        Add("frmMission", kWorld, "trvMission", typeid(CTreeView));
        Add("frmMission", kWorld, "memMiss", typeid(CMemoEx));
        Add("frmMission", kWorld, "btnBreak", button);
        Add("frmNPCforge", kWorld, "labForgeGold", labelEx);
        Numbered("frmNPCforge", kWorld, slot, "cmdForgeItem", 0, 2);
        Add("frmNPCforge", kWorld, "proNPCforge", bar);
        Each("frmNPCforge", kWorld, button, {"btnForgeYes", "btnMillingYes", "btnForgeNo", "btnClose"});
        Add("frmNPCforge", kWorld, "lstForgeItemState", list);
        Add("frmNPCforge", kWorld, "imgMillingTitle", image);
        Each("frmMakeEquip", kWorld, slot, {"cmdRouLeau", "cmdLastEquip"});
        Numbered("frmMakeEquip", kWorld, slot, "cmdItem", 0, 3);
        Add("frmMakeEquip", kWorld, "labForgeGold", label);
        Add("frmMakeEquip", kWorld, "memForgeItemState", typeid(CMemo));
        Each("frmMakeEquip", kWorld, button, {"btnForgeYes", "btnForgeNo", "btnClose"});
        Numbered("frmHead", kWorld, slot, "cmdHead", 1, 4);
        Each("frmHead", kWorld, label, {"labHairColor", "labHair", "labHairMoney"});
        Each("frmHead", kWorld, button,
             {"btnLeftColor", "btnRightColor", "btnLeftHair", "btnRightHair", "btnLeft3d", "btnRight3d", "btnYes"});
        Add("frmHead", kWorld, "ui3dCreateCha", view3d);
        Numbered("frmTeamPK", kWorld, listView, "lstTeam", 0, 1);
        Each("frmTeamPK", kWorld, button, {"btnYes", "btnNo"});
    }

    // The minimap frame, the big map and the map search.
    void _Map()
    {
        Numbered("frmMinimap", kWorld, labelEx, "labMapPos", 0, 9);
        Add("frmMinimap", kWorld, "labMapName", labelEx);
        Each("frmMinimap", kWorld, button, {"btnOpen", "btnSearch", "btnOpenStore"});
        Add("frmBigmap", kWorld, "d3dCompent", view3d);
        Each("frmSearch", kWorld, edit, {"edtLeft", "edtRight"});
        Add("frmSearch", kWorld, "cboMap", typeid(CCombo));
        Add("frmSearch", kWorld, "btnYes", button);
    }

    // The friends window with its menus and small windows, the invitations
    // and the private chat session's four forms.
    void _Social()
    {
        Each("frmQQ", kWorld, button, {"btnAdd", "btnEdit"});
        Add("frmQQ", kWorld, "trvEditor", typeid(CTreeView));
        Add("frmQQ", kWorld, "labMineName", labelEx);
        Add("frmQQ", kWorld, "imgHead", image);
        for (const char* menu : {"frndMouseRight", "groupMouseRight", "roadMouseRight", "ChatMouseRight", "styMenu"})
            Menu(menu);
        Add("frmAddFriend", kWorld, "btnYes", button);
        Add("frmAddFriend", kWorld, "edtTradeGold", edit);
        Add("frmEdit", kWorld, "btnYes", button);
        Add("frmEdit", kWorld, "edtTradeGold", edit);
        Add("frmEdit", kWorld, "labName", labelEx);
        Add("frmEdit", kWorld, "imgMhead", image);
        Add("frmEdit", kWorld, "chkChat", check);
        Add("frmdetails", kWorld, "btnRefurbish", button);
        Each("frmdetails", kWorld, labelEx, {"labDeName", "labJob", "labLv", "labConsortia"});
        Add("frmdetails", kWorld, "imgDeHead", image);
        for (const std::string kind : {"Frnd", "Group"}) {
            Add("frmAccept" + kind, kWorld, "lab" + kind + "Name", labelEx);
            Add("frmAccept" + kind, kWorld, "lab" + kind, labelEx);
            Each("frmAccept" + kind, kWorld, button, {"btnYes", "btnNo", "btnClose"});
        }
        Each("frmRemind", kWorld, button, {"btnCheck", "btnYes", "btnNo"});
        Add("frmRemind", kWorld, "labTitle", labelEx);
        Each("frmChat", kWorld, button,
             {"btnMin", "btnClose", "btnChat", "btnSend", "btnBrow", "btnClean", "btnQuit"});
        Add("frmChat", kWorld, "edtChat", edit);
        Add("frmChat", kWorld, "memChat", typeid(CRichMemo));
        Add("frmChat", kWorld, "grdFace", typeid(CGrid));
        Add("frmChat", kWorld, "lstChat", list);
        Each("frmChat", kWorld, labelEx, {"labName1", "labParty"});
        Each("frmChatMd", kWorld, button, {"btnMin", "btnReturn", "btnClose", "btnSend"});
        Add("frmChatMd", kWorld, "edtTradeGold", edit);
        Each("frmChatMin", kWorld, button, {"btnMax", "btnClose"});
        Add("frmChatMin", kWorld, "labName", labelEx);
        Menu("ListMouseRight");
    }

    // The guild management window and motto editor, the guild list, the
    // founding form and the challenge board.
    void _Guild()
    {
        Each("frmManage", kWorld, labelEx,
             {"labName", "labMaxim", "labState", "labPeople", "labNum", "labExp", "labMen", "labReason", "labRemain"});
        Each("frmManage", kWorld, button, {"btnMaxim", "btnSan", "btnYes", "btnNo", "btnkick"});
        Each("frmManage", kWorld, listView, {"lstNum", "lstAsk"});
        Add("frmManage", kWorld, "pgePublic", typeid(CPage));
        Add("frmEditMaxim", kWorld, "edtMaxim", edit);
        Add("frmEditMaxim", kWorld, "btnYes", button);
        Add("frmConAsk", kWorld, "lstAsk", listView);
        Each("frmConAsk", kWorld, button, {"btnName", "btnNum", "btnExp", "btnApply"});
        Each("frmConAsk", kWorld, image, {"imgName1", "imgBakAskH", "imgBakAskH1", "imgName2", "imgBakAsk", "imgBakAsk1"});
        Each("frmConAsk", kWorld, labelEx, {"labTitleJ", "labTitleD"});
        Each("frmName", kWorld, edit, {"edtName", "edtPCode", "edtPCode2"});
        for (const char* prefix : {"labGuildName", "labChallenger", "labMoney"})
            Numbered("frmGuildPK", kWorld, label, prefix, 0, 2);
        Numbered("frmGuildPK", kWorld, button, "btnCharge", 0, 2);
    }

    // The world scene's shipyard windows.
    void _Ships()
    {
        Add("frmShipBiuld", kWorld, "ui3dship", view3d);
        Each("frmShipBiuld", kWorld, button,
             {"btnHeadLeft", "btnHeadRight", "btnPowerLeft", "btnPowerRight", "btnSignLeft", "btnSignRight",
              "btnCanonLeft", "btnCanonRight", "btnLeft", "btnRight", "btnTop", "btnDown", "btnYes", "btnNo",
              "btnROpen", "btnRClose"});
        Each("frmShipBiuld", kWorld, label,
             {"labAtackShow", "labDefenceShow", "labSailorShow", "labCanonShow", "labTimeShow", "labSpeedShow",
              "labFlyspeedShow", "labContentShow", "labMenShow", "labShipBody", "labShipHead", "labShipPower",
              "labShipSign", "labShipCanon", "labShipLv", "labShipExp"});
        Add("frmShipBiuld", kWorld, "edtShipName", edit);
        Add("frmShipBiuld", kWorld, "chkShip", check);
        Each("frmShipBiuld", kWorld, image, {"imgMomeyTitle", "imgSpace", "imgShipo"});
        Add("frmNPCShip", kWorld, "memCtrl", typeid(CMemo));
        Each("frmNPCShip", kWorld, button, {"btnClose", "btnNo"});
    }

    // The map editor's panel of "scripts/lua/forms/editor.tlu".
    void _Editor()
    {
        Add("frmEditor", kEmpty, "trvEditor", typeid(CTreeView));
        Add("frmEditor", kEmpty, "btnColor", button);
        Each("frmEditor", kEmpty, check,
             {"chkSize01", "chkSize02", "chkSize03", "chkWireFrame", "chkEnabledAlpha", "chkSmooth",
              "chkShowLightBrush", "chkHideTree", "chkModifyHeight", "chkColor", "ckhHideOptionEx", "ckhShowCompass",
              "chkEraseAttrib"});
        Each("frmEditor", kEmpty, image, {"imgEditor", "imgEditorEx"});
        Add("frmEditor", kEmpty, "chgGroup", group);
        Add("frmEditor", kEmpty, "imgTreeFrame", typeid(CFrameImage));
        Each("frmEditor", kEmpty, edit,
             {"edtSetMainChaPos", "edtSetBrushHeight", "edtSetIslandIndex", "edtShotMiniMap"});
        Each("frmEditor", kEmpty, label,
             {"lblSetMainChaPos", "lblSetBrushHeight", "lblSetIslandIndex", "lblEraseAttrib", "lblShotMiniMap"});
    }

    std::vector<Lookup> m_rows;
};

// The sample scripts loaded as the form manager loads them in editor mode:
// "gui.tlu", then the editor's panel, then every control joins its form.
class SampleGameFormsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        CopySampleScripts();
        TLU_SetErrorFile("lua_err.txt");
        ASSERT_TRUE(TLU_LoadScript("scripts/lua/gui.tlu"));
        ASSERT_TRUE(TLU_LoadScript("scripts/lua/forms/editor.tlu"));
        CGuiData::AllAddToForm();
    }
};

TEST_F(SampleGameFormsTest, BuildsEveryLookedUpFormControlAndMenuWithItsClassAndTemplate)
{
    const GameFormsTable table;
    for (const Lookup& row : table.Rows()) {
        SCOPED_TRACE(row.form + "/" + row.control + " in template " + std::to_string(row.templete));
        if (row.templete == kMenu) {
            EXPECT_NE(CMenu::FindMenu(row.control.c_str()), nullptr);
            continue;
        }
        CForm* form = CFormMgr::I().FindInTemplete(row.form.c_str(), row.templete);
        ASSERT_NE(form, nullptr);
        if (row.control.empty())
            continue;
        CGuiData* control = form->Find(row.control.c_str());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(std::type_index(typeid(*control)), row.type);
    }
}

TEST_F(SampleGameFormsTest, LoadingLeavesNoScriptErrorAndNoGuiErrorButTheSecondFrmSelect)
{
    EXPECT_EQ(testsupport::ReadFile("lua_err.txt"), "");
    // Form names are unique in any letter case, so the box template of the
    // yes/no question stays out of the form lists; its template still
    // holds it, which is where the boxes look.
    const std::string gui = ReadLog("gui");
    EXPECT_EQ(gui.find("NULL GUI"), std::string::npos) << gui;
    EXPECT_EQ(gui.find("BIG["), std::string::npos) << gui;
    std::istringstream lines(gui);
    int entries = 0;
    for (std::string line; std::getline(lines, line);)
        entries += line.empty() ? 0 : 1;
    EXPECT_EQ(entries, 1) << gui;
    EXPECT_NE(gui.find("frmSelect"), std::string::npos) << gui;
    EXPECT_NE(CFormMgr::I().FindInTemplete("frmSelect", kBoxes), CFormMgr::I().FindInTemplete("frmSelect", kSelect));
}

TEST_F(SampleGameFormsTest, GameWindowsStartHiddenInTheWorldTemplateAndFitTheScreen)
{
    // The world scene shows its HUD forms itself; the others wait for their
    // managers. Every form of the table lies inside an 800 x 600 screen.
    const GameFormsTable table;
    for (const Lookup& row : table.Rows()) {
        if (row.templete == kMenu)
            continue;
        SCOPED_TRACE(row.form);
        CForm* form = CFormMgr::I().FindInTemplete(row.form.c_str(), row.templete);
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->GetIsShow());
        EXPECT_GE(form->GetX(), 0);
        EXPECT_GE(form->GetY(), 0);
        EXPECT_LE(form->GetX() + form->GetWidth(), 800);
        EXPECT_LE(form->GetY() + form->GetHeight(), 600);
    }
}

} // namespace
