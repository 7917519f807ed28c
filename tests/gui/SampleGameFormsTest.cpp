// The sample GUI scripts' game windows: every form, control and pop-up menu
// that the game windows' managers, the world scene and the ship windows look
// up, by name, class and the template they find the form in.
#include "GuiFixture.h"

#include "base/StringSet.h"

#include "gui/controls/C3DCompent.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CCheckGroup.h"
#include "gui/controls/CCombo.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CFastCommand.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CGraph.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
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
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "gui/core/CMenu.h"
#include "gui/core/CMenuItem.h"
#include "tulua/TuLua.h"

#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

using namespace GUI;

namespace {

constexpr int kLogin = 0;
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

    static inline const std::type_index kLabel = typeid(CLabel);
    static inline const std::type_index kLabelEx = typeid(CLabelEx);
    static inline const std::type_index kButton = typeid(CTextButton);
    static inline const std::type_index kEdit = typeid(CEdit);
    static inline const std::type_index kImage = typeid(CImage);
    static inline const std::type_index kBar = typeid(CProgressBar);
    static inline const std::type_index kView3d = typeid(C3DCompent);
    static inline const std::type_index kGoods = typeid(CGoodsGrid);
    static inline const std::type_index kSlot = typeid(COneCommand);
    static inline const std::type_index kCheck = typeid(CCheckBox);
    static inline const std::type_index kGroup = typeid(CCheckGroup);
    static inline const std::type_index kList = typeid(CList);
    static inline const std::type_index kListView = typeid(CListView);

    // The box templates; the yes/no box is another form than the selection
    // scene's "frmSelect", in another template.
    void _Boxes()
    {
        Add("frmTrade", kBoxes, "edtNumber", kEdit);
        Add("frmTrade", kBoxes, "labPrice", kLabel);
        Add("frmTrade", kBoxes, "labName", kLabelEx);
        Add("frmSelect", kBoxes, "labInfo", kLabelEx);
        Add("frmNumber", kBoxes, "edtNumber", kEdit);
        Add("frmNumber", kBoxes, "labInfo", kLabelEx);
        Add("frmPass", kBoxes, "edtPassword", kEdit);
        Add("frmPass", kBoxes, "labTitle", kLabelEx);
        Add("frmError", kBoxes, "labError", kLabelEx);
    }

    // The status panel, the bottom bar, the start menu and the panels and
    // help windows of the HUD, with the team frames.
    void _Hud()
    {
        Each("frmDetail", kWorld, kBar, {"proMainHP1", "proMainSP", "proMainEXP"});
        Each("frmDetail", kWorld, kLabel, {"labMainID", "labMainLv"});
        Each("frmDetail", kWorld, kLabelEx, {"labMainHP", "labMainSP"});
        Add("frmDetail", kWorld, "imgLeader", kImage);
        Each("frmDetail", kWorld, kView3d, {"d3dSelfDown", "d3dSelf"});
        Menu("selfMouseRight");
        Each("frmMain800", kWorld, typeid(CTitle), {"tlCity", "tlField"});
        Add("frmMain800", kWorld, "btnStart", kButton);
        Each("frmMainFun", kWorld, kButton,
             {"btnQQ", "btnLevelUpHelp", "btnState", "btnItem", "btnSkill", "btnMission", "btnGuild", "btnHelp",
              "btnSystem", "btnInfoCenter", "btnShip"});
        Menu("mainMouseRight");
        Add("frmRelive", kWorld, "labReCity", kLabel);
        Each("frmShipsail", kWorld, kLabel, {"labCanonShow1", "labSailorShow1", "labLvship", "labExpship"});
        Each("frmShipsail", kWorld, kBar, {"proSailor", "proCanon"});
        Add("frmShipsail", kWorld, "btnShip", kButton);
        Add("frmFollow", kWorld, "labFollow", kLabel);
        Add("frmMainPet", kWorld, "labPetLv", kLabel);
        Add("frmMainPet", kWorld, "imgPetHead", kImage);
        Each("frmMainPet", kWorld, kBar, {"proPetHP", "proPetSP"});
        Add("frmHelpSystem", kWorld, "lstHelpList", kList);
        for (int page = 1; page <= 68; ++page)
            Numbered("frmHelpSystem", kWorld, kImage, "imgHelpShow" + std::to_string(page) + "_", 1, 4);
        Add("frmStartHelp", kWorld, "btnOpenHelp", kButton);
        Each("frmVHelp", kWorld, kButton, {"btnNo", "btnClose"});
        Add("frmMinimap", kWorld, "imgMinimapRect", kImage);
        Add("frmMainChat", kWorld, "edtSay", kEdit);
        for (int n = 1; n <= 4; ++n) {
            const std::string form = "frmTeamMenber" + std::to_string(n);
            Add(form, kWorld, "proTeamMenber" + std::to_string(n) + "HP", kBar);
            Add(form, kWorld, "proTeamMenber" + std::to_string(n) + "SP", kBar);
            Add(form, kWorld, "labMenber" + std::to_string(n) + "Name", kLabelEx);
            Add(form, kWorld, "labMenber" + std::to_string(n) + "HP", kLabelEx);
            Add(form, kWorld, "labFLv", kLabelEx);
            Each(form, kWorld, kImage, {"imgobj", "imgLeader"});
            Each(form, kWorld, kView3d, {"d3dDown", "d3dHead"});
        }
    }

    // The chat box on the bottom bar, the GM box and the channel filter.
    void _Chat()
    {
        Add("frmMain800", kWorld, "cboChannel", typeid(CCombo));
        Add("frmMain800", kWorld, "edtSay", kEdit);
        Each("frmMain800", kWorld, kList, {"lstOnSay", "lstOnSaySystem", "lstCard"});
        Each("frmMain800", kWorld, typeid(CDragTitle), {"drpTitle", "drpTitleSystem"});
        Add("frmMain800", kWorld, "chkChatOn", kCheck);
        Each("frmMain800", kWorld, kButton, {"btnCard", "btnChatFace", "btnBrow", "btnAction"});
        Each("frmMain800", kWorld, typeid(CGrid), {"grdFace", "grdHeart", "grdAction"});
        Add("frmGM", kWorld, "edtGMSay", kEdit);
        Each("frmForbid", kWorld, kCheck,
             {"chkPersonal", "chkNear", "chkSystem", "chkTeam", "chkGuild", "chkWorld", "chkTrade"});
    }

    // The attribute window, the system menu, its option windows and the
    // three leave questions.
    void _System()
    {
        Each("frmState", kWorld, kLabelEx,
             {"labStateName", "labStateGuid", "labStateJob", "labStateLevel", "labStatePoint", "labSkillPoint",
              "labFameShow", "labStateEXP", "labStateHP", "labStateSP"});
        Each("frmState", kWorld, kButton, {"btnStr", "btnAgi", "btnCon", "btnSta", "btnDex"});
        Each("frmState", kWorld, kLabel,
             {"labStrshow", "labDexshow", "labAgishow", "labConshow", "labStashow", "labSailLevel", "labSailEXP",
              "labMinAtackShow", "labMaxAtackShow", "labFleeShow", "labAspeedShow", "labHitShow", "labDefenceShow",
              "labPhysDefineShow"});
        Each("frmSystem", kWorld, kButton,
             {"btnClose", "btnNo", "btnChange", "btnGame", "btnRelogin", "btnExit", "btnAudio", "btnVideo"});
        Each("frmVideo", kWorld, kGroup,
             {"cbxTexture", "cbxMovie", "cbxCamera", "cbxTrail", "cbxColor", "cbxSize", "cbxModel", "cbxQuality"});
        Each("frmVideo", kWorld, kButton, {"btnYes", "btnNo", "btnClose"});
        Each("frmAudio", kWorld, kBar, {"proAudioMusic", "proAudioMidi"});
        Each("frmAudio", kWorld, kButton, {"btnYes", "btnNo"});
        Each("frmGame", kWorld, kGroup, {"cbxRunmodel", "cbxLockmodel", "cbxHelpmodel"});
        Add("frmGame", kWorld, "btnYes", kButton);
        for (const char* form : {"frmAskRelogin", "frmAskExit", "frmAskChange"})
            Each(form, kWorld, kButton, {"btnYes", "btnNo"});
    }

    // The bag with its equipment slots, the skill window and the fast bar.
    void _Items()
    {
        Each("frmSkill", kWorld, typeid(CSkillList), {"lstSkill", "lstSkillW", "lstSkillS"});
        Each("frmSkill", kWorld, kLabel, {"labPoint", "labPoint1"});
        Add("frmItem", kWorld, "grdItem", kGoods);
        Each("frmItem", kWorld, kImage, {"imgItem4", "imgLock", "imgUnLock"});
        Add("frmItem", kWorld, "labItemgoldnumber", kLabel);
        Each("frmItem", kWorld, kSlot,
             {"cmdArmet", "cmdBody", "cmdGlove", "cmdShoes", "cmdNecklace", "cmdLeftHand", "cmdCirclet1", "cmdCirclet2",
              "cmdRightHand", "cmdLost"});
        Add("frmItem", kWorld, "btnLock", kButton);
        Each("frmFast", kWorld, kButton, {"btnFastUp", "btnFastDown"});
        Numbered("frmFast", kWorld, typeid(CFastCommand), "fscMainF", 0, 11);
    }

    // Player trade, NPC shop, booth, storage, cargo room and sea trade.
    void _Trade()
    {
        Each("frmPlayertrade", kWorld, kGoods, {"grdSale", "grdBuy"});
        Each("frmPlayertrade", kWorld, kLabelEx, {"labOtherGold", "labSelfGold", "labPlayertradeName"});
        Each("frmPlayertrade", kWorld, kCheck, {"chkYes", "chkTrade"});
        Each("frmPlayertrade", kWorld, kButton, {"btnYes", "btnTrade", "btnGold", "btnNo", "btnClose"});
        Add("frmNPCtrade", kWorld, "pgeNPCtrade", typeid(CPage));
        Each("frmNPCtrade", kWorld, kGoods, {"grdNPCtradeWeapon", "grdNPCtradeEquip", "grdNPCtradeOther"});
        Add("frmBooth", kWorld, "lblOwnerName", kLabel);
        Add("frmBooth", kWorld, "edtBoothName", kEdit);
        Each("frmBooth", kWorld, kButton, {"btnSetupBooth", "btnPullStakes", "btnNo", "btnClose"});
        Add("frmBooth", kWorld, "grdBoothItem", kGoods);
        Add("frmNPCstorage", kWorld, "grdNPCstorage", kGoods);
        Add("frmNPCstorage", kWorld, "labOwnerName", kLabel);
        Add("frmShipRoom", kWorld, "grdRoom", kGoods);
        Each("frmSeaTrade", kWorld, kGoods, {"grdItemSale", "grdItemBuy"});
        Each("frmSeaTrade", kWorld, kButton, {"btnNo", "btnClose", "btnYes"});
    }

    // The second password's five windows, in the selection scene and in the
    // world alike.
    void _DoublePassword()
    {
        for (int templete : {kWorld, kSelect}) {
            Each("frmDoublePwdCreate", templete, kEdit, {"edtDoublePwdCreate", "edtDoublePwdCreateRetry"});
            Add("frmDoublePwdCreate", templete, "btnYes", kButton);
            Each("frmDoublePwdAlter", templete, kEdit,
                 {"edtDoublePwdAlterOld", "edtDoublePwdAlterNew", "edtDoublePwdAlterNewRetry"});
            Add("frmDoublePwdAlter", templete, "btnYes", kButton);
            Add("frmDoublePwd", templete, "edtDoublePwd", kEdit);
            Add("frmDoublePwd", templete, "btnYes", kButton);
            Numbered("frmDoublePwdInput", templete, kButton, "btnNum", 0, 9);
            Add("frmDoublePwdInput", templete, "btnClear", kButton);
            Form("frmDoublePwdInfo", templete);
        }
    }

    // NPC talk, mission offer and log, forge, equipment making, barber and
    // the team fight question.
    void _Npc()
    {
        Add("frmNPCchat", kWorld, "memCtrl", typeid(CMemo));
        Each("frmNPCchat", kWorld, kButton, {"btnNo", "btnClose"});
        Add("frmNPCMission", kWorld, "memMission", typeid(CMemoEx));
        Each("frmNPCMission", kWorld, kButton, {"btnYes", "btnComplete", "btnClose"});
        Add("frmMission", kWorld, "trvMission", typeid(CTreeView));
        Add("frmMission", kWorld, "memMiss", typeid(CMemoEx));
        Add("frmMission", kWorld, "btnBreak", kButton);
        Add("frmNPCforge", kWorld, "labForgeGold", kLabelEx);
        Numbered("frmNPCforge", kWorld, kSlot, "cmdForgeItem", 0, 2);
        Add("frmNPCforge", kWorld, "proNPCforge", kBar);
        Each("frmNPCforge", kWorld, kButton, {"btnForgeYes", "btnMillingYes", "btnForgeNo", "btnClose"});
        Add("frmNPCforge", kWorld, "lstForgeItemState", kList);
        Add("frmNPCforge", kWorld, "imgMillingTitle", kImage);
        Each("frmMakeEquip", kWorld, kSlot, {"cmdRouLeau", "cmdLastEquip"});
        Numbered("frmMakeEquip", kWorld, kSlot, "cmdItem", 0, 3);
        Add("frmMakeEquip", kWorld, "labForgeGold", kLabel);
        Add("frmMakeEquip", kWorld, "memForgeItemState", typeid(CMemo));
        Each("frmMakeEquip", kWorld, kButton, {"btnForgeYes", "btnForgeNo", "btnClose"});
        Numbered("frmHead", kWorld, kSlot, "cmdHead", 1, 4);
        Each("frmHead", kWorld, kLabel, {"labHairColor", "labHair", "labHairMoney"});
        Each("frmHead", kWorld, kButton,
             {"btnLeftColor", "btnRightColor", "btnLeftHair", "btnRightHair", "btnLeft3d", "btnRight3d", "btnYes"});
        Add("frmHead", kWorld, "ui3dCreateCha", kView3d);
        Numbered("frmTeamPK", kWorld, kListView, "lstTeam", 0, 1);
        Each("frmTeamPK", kWorld, kButton, {"btnYes", "btnNo"});
    }

    // The minimap frame, the big map and the map search.
    void _Map()
    {
        Numbered("frmMinimap", kWorld, kLabelEx, "labMapPos", 0, 9);
        Add("frmMinimap", kWorld, "labMapName", kLabelEx);
        Each("frmMinimap", kWorld, kButton, {"btnOpen", "btnSearch", "btnOpenStore"});
        Add("frmBigmap", kWorld, "d3dCompent", kView3d);
        Each("frmSearch", kWorld, kEdit, {"edtLeft", "edtRight"});
        Add("frmSearch", kWorld, "cboMap", typeid(CCombo));
        Add("frmSearch", kWorld, "btnYes", kButton);
    }

    // The friends window with its menus and small windows, the invitations
    // and the private chat session's four forms.
    void _Social()
    {
        Each("frmQQ", kWorld, kButton, {"btnAdd", "btnEdit"});
        Add("frmQQ", kWorld, "trvEditor", typeid(CTreeView));
        Add("frmQQ", kWorld, "labMineName", kLabelEx);
        Add("frmQQ", kWorld, "imgHead", kImage);
        for (const char* menu : {"frndMouseRight", "groupMouseRight", "roadMouseRight", "ChatMouseRight", "styMenu"})
            Menu(menu);
        Add("frmAddFriend", kWorld, "btnYes", kButton);
        Add("frmAddFriend", kWorld, "edtTradeGold", kEdit);
        Add("frmEdit", kWorld, "btnYes", kButton);
        Add("frmEdit", kWorld, "edtTradeGold", kEdit);
        Add("frmEdit", kWorld, "labName", kLabelEx);
        Add("frmEdit", kWorld, "imgMhead", kImage);
        Add("frmEdit", kWorld, "chkChat", kCheck);
        Add("frmdetails", kWorld, "btnRefurbish", kButton);
        Each("frmdetails", kWorld, kLabelEx, {"labDeName", "labJob", "labLv", "labConsortia"});
        Add("frmdetails", kWorld, "imgDeHead", kImage);
        for (const std::string kind : {"Frnd", "Group"}) {
            Add("frmAccept" + kind, kWorld, "lab" + kind + "Name", kLabelEx);
            Add("frmAccept" + kind, kWorld, "lab" + kind, kLabelEx);
            Each("frmAccept" + kind, kWorld, kButton, {"btnYes", "btnNo", "btnClose"});
        }
        Each("frmRemind", kWorld, kButton, {"btnCheck", "btnYes", "btnNo"});
        Add("frmRemind", kWorld, "labTitle", kLabelEx);
        Each("frmChat", kWorld, kButton,
             {"btnMin", "btnClose", "btnChat", "btnSend", "btnBrow", "btnClean", "btnQuit"});
        Add("frmChat", kWorld, "edtChat", kEdit);
        Add("frmChat", kWorld, "memChat", typeid(CRichMemo));
        Add("frmChat", kWorld, "grdFace", typeid(CGrid));
        Add("frmChat", kWorld, "lstChat", kList);
        Each("frmChat", kWorld, kLabelEx, {"labName1", "labParty"});
        Each("frmChatMd", kWorld, kButton, {"btnMin", "btnReturn", "btnClose", "btnSend"});
        Add("frmChatMd", kWorld, "edtTradeGold", kEdit);
        Each("frmChatMin", kWorld, kButton, {"btnMax", "btnClose"});
        Add("frmChatMin", kWorld, "labName", kLabelEx);
        Menu("ListMouseRight");
    }

    // The guild management window and motto editor, the guild list, the
    // founding form and the challenge board.
    void _Guild()
    {
        Each("frmManage", kWorld, kLabelEx,
             {"labName", "labMaxim", "labState", "labPeople", "labNum", "labExp", "labMen", "labReason", "labRemain"});
        Each("frmManage", kWorld, kButton, {"btnMaxim", "btnSan", "btnYes", "btnNo", "btnkick"});
        Each("frmManage", kWorld, kListView, {"lstNum", "lstAsk"});
        Add("frmManage", kWorld, "pgePublic", typeid(CPage));
        Add("frmEditMaxim", kWorld, "edtMaxim", kEdit);
        Add("frmEditMaxim", kWorld, "btnYes", kButton);
        Add("frmConAsk", kWorld, "lstAsk", kListView);
        Each("frmConAsk", kWorld, kButton, {"btnName", "btnNum", "btnExp", "btnApply"});
        Each("frmConAsk", kWorld, kImage,
             {"imgName1", "imgBakAskH", "imgBakAskH1", "imgName2", "imgBakAsk", "imgBakAsk1"});
        Each("frmConAsk", kWorld, kLabelEx, {"labTitleJ", "labTitleD"});
        Each("frmName", kWorld, kEdit, {"edtName", "edtPCode", "edtPCode2"});
        for (const char* prefix : {"labGuildName", "labChallenger", "labMoney"})
            Numbered("frmGuildPK", kWorld, kLabel, prefix, 0, 2);
        Numbered("frmGuildPK", kWorld, kButton, "btnCharge", 0, 2);
    }

    // The world scene's shipyard windows.
    void _Ships()
    {
        Add("frmShipBiuld", kWorld, "ui3dship", kView3d);
        Each("frmShipBiuld", kWorld, kButton,
             {"btnHeadLeft", "btnHeadRight", "btnPowerLeft", "btnPowerRight", "btnSignLeft", "btnSignRight",
              "btnCanonLeft", "btnCanonRight", "btnLeft", "btnRight", "btnTop", "btnDown", "btnYes", "btnNo",
              "btnROpen", "btnRClose"});
        Each("frmShipBiuld", kWorld, kLabel,
             {"labAtackShow", "labDefenceShow", "labSailorShow", "labCanonShow", "labTimeShow", "labSpeedShow",
              "labFlyspeedShow", "labContentShow", "labMenShow", "labShipBody", "labShipHead", "labShipPower",
              "labShipSign", "labShipCanon", "labShipLv", "labShipExp", "imgMomeyTitle", "imgSpace"});
        Add("frmShipBiuld", kWorld, "edtShipName", kEdit);
        Add("frmShipBiuld", kWorld, "chkShip", kCheck);
        // The titles of the price and the crew are texts.
        Add("frmShipBiuld", kWorld, "imgShipo", kImage);
        Add("frmNPCShip", kWorld, "memCtrl", typeid(CMemo));
        Each("frmNPCShip", kWorld, kButton, {"btnClose", "btnNo"});
    }

    // The map editor's panel of "scripts/lua/forms/editor.tlu".
    void _Editor()
    {
        Add("frmEditor", kEmpty, "trvEditor", typeid(CTreeView));
        Add("frmEditor", kEmpty, "btnColor", kButton);
        Each("frmEditor", kEmpty, kCheck,
             {"chkSize01", "chkSize02", "chkSize03", "chkWireFrame", "chkEnabledAlpha", "chkSmooth",
              "chkShowLightBrush", "chkHideTree", "chkModifyHeight", "chkColor", "ckhHideOptionEx", "ckhShowCompass",
              "chkEraseAttrib"});
        Each("frmEditor", kEmpty, kImage, {"imgEditor", "imgEditorEx"});
        Add("frmEditor", kEmpty, "chgGroup", kGroup);
        Add("frmEditor", kEmpty, "imgTreeFrame", typeid(CFrameImage));
        Each("frmEditor", kEmpty, kEdit,
             {"edtSetMainChaPos", "edtSetBrushHeight", "edtSetIslandIndex", "edtShotMiniMap"});
        Each("frmEditor", kEmpty, kLabel,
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
        // The sample scripts build the forms at the GUI's start, as in the
        // program.
        CopySampleScripts();
        TLU_SetErrorFile("lua_err.txt");
        GuiFixture::SetUp();
        _LoadEditorPanel();
    }
    // The sample forms again on a screen of that size, where the forms kept
    // at a screen edge move with it.
    void RestartOnScreen(int width, int height)
    {
        Start(width, height);
        _LoadEditorPanel();
    }

private:
    void _LoadEditorPanel()
    {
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

TEST_F(SampleGameFormsTest, LoadingLeavesNoScriptErrorAndNoGuiError)
{
    EXPECT_EQ(testsupport::ReadFile("lua_err.txt"), "");
    EXPECT_EQ(ReadLog("gui"), "");
    // The selection scene's form and the yes/no box share a name, each in
    // its own template; both are registered, so both start hidden at a
    // scene switch and fit a new screen size.
    CForm* row = CFormMgr::I().FindInTemplete("frmSelect", kSelect);
    CForm* box = CFormMgr::I().FindInTemplete("frmSelect", kBoxes);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(row, box);
    const std::vector<CForm*>& all = CFormMgr::I().GetAllForms();
    EXPECT_NE(std::find(all.begin(), all.end(), row), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), box), all.end());
}

TEST_F(SampleGameFormsTest, GameWindowsStartHiddenInTheWorldTemplateAndFitTheScreen)
{
    // The world scene shows its HUD forms itself; the others wait for their
    // managers. Every form of the table lies inside an 800 x 600 screen, but
    // the HUD's forms that keep to the bottom or the right edge of any
    // screen: they lie inside this 1024 x 768 one.
    const std::set<std::string> hud = {"frmMainChat", "frmMain800", "frmDetail", "frmMainFun", "frmMinimap", "frmFast"};
    const std::set<std::string> atTheEdges = {"frmMainChat",    "frmMain800",     "frmMainFun",     "frmMinimap",
                                              "frmFast",        "frmTeamMenber1", "frmTeamMenber2", "frmTeamMenber3",
                                              "frmTeamMenber4"};
    const GameFormsTable table;
    for (const Lookup& row : table.Rows()) {
        if (row.templete == kMenu)
            continue;
        SCOPED_TRACE(row.form);
        CForm* form = CFormMgr::I().FindInTemplete(row.form.c_str(), row.templete);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->GetIsShow(), hud.count(row.form) == 1);
        const bool atTheEdge = atTheEdges.count(row.form) == 1;
        EXPECT_GE(form->GetX(), 0);
        EXPECT_GE(form->GetY(), 0);
        EXPECT_LE(form->GetX() + form->GetWidth(), atTheEdge ? 1024 : 800);
        EXPECT_LE(form->GetY() + form->GetHeight(), atTheEdge ? 768 : 600);
    }
}

TEST_F(SampleGameFormsTest, TheDeathFormEndsWhereTheReliveQuestionBeginsAndHoldsItsTexts)
{
    // The death form stands 80 pixels above the middle of the 800 x 600
    // screen, the relive question's box in the middle: both read whole.
    CForm* relive = CFormMgr::I().FindInTemplete("frmRelive", kWorld);
    CForm* question = CFormMgr::I().FindInTemplete("frmSelect", kBoxes);
    ASSERT_NE(relive, nullptr);
    ASSERT_NE(question, nullptr);
    EXPECT_LE((600 - relive->GetHeight()) / 2 - 80 + relive->GetHeight(), (600 - question->GetHeight()) / 2);
    const auto* city = dynamic_cast<CLabel*>(relive->Find("labReCity"));
    ASSERT_NE(city, nullptr);
    for (int text : {761, 762})
        EXPECT_LE(CGuiFont::I().GetWidth(Text(text)), city->GetWidth()) << text;
}

// What a control of a sample form is, or a failure naming it.
template <typename T>
T* Control(const char* form, int templete, const char* name)
{
    CForm* owner = CFormMgr::I().FindInTemplete(form, templete);
    return owner ? dynamic_cast<T*>(owner->Find(name)) : nullptr;
}

std::vector<std::string> RowTexts(CList& list)
{
    std::vector<std::string> texts;
    CListItems& rows = *list.GetItems();
    for (int i = 0; i < rows.GetCount(); ++i)
        texts.push_back(rows.GetItem(i)->GetBegin()->GetString());
    return texts;
}

TEST_F(SampleGameFormsTest, BoxButtonsConfirmWithResultTwoAndRefuseWithAnother)
{
    // The boxes' callers take result 2 as yes; any other closing result is
    // a no, and a result of 0 would leave the box open.
    for (const char* box : {"frmTrade", "frmSelect", "frmNumber", "frmPass", "frmError"}) {
        SCOPED_TRACE(box);
        auto* yes = Control<CTextButton>(box, kBoxes, "btnYes");
        ASSERT_NE(yes, nullptr);
        EXPECT_EQ(yes->GetModalResult(), 2);
        if (std::string(box) == "frmError")
            continue;
        auto* no = Control<CTextButton>(box, kBoxes, "btnNo");
        ASSERT_NE(no, nullptr);
        EXPECT_NE(no->GetModalResult(), 0);
        EXPECT_NE(no->GetModalResult(), 2);
    }
}

TEST_F(SampleGameFormsTest, MenusCarryTheEntriesTheirWindowsRecogniseByCaption)
{
    // Message table ids, in the menus' order; the chat session's member
    // menu is recognised by a fixed word.
    const std::vector<std::pair<const char*, std::vector<std::string>>> menus = {
        {"selfMouseRight", {Text(483)}},
        {"mainMouseRight",
         {Text(764), Text(482), Text(484), Text(483), Text(481), Text(766), Text(768), Text(769), Text(770)}},
        {"frndMouseRight", {Text(477), Text(478), Text(479), Text(481)}},
        {"groupMouseRight", {Text(482), Text(478), Text(483), Text(481), Text(475)}},
        {"roadMouseRight", {Text(482), Text(484), Text(478), Text(481)}},
        {"ChatMouseRight", {Text(485)}},
        {"styMenu", {Text(486), Text(487)}},
        {"ListMouseRight", {"Friend"}},
    };
    for (const auto& [name, entries] : menus) {
        SCOPED_TRACE(name);
        CMenu* menu = CMenu::FindMenu(name);
        ASSERT_NE(menu, nullptr);
        std::vector<std::string> captions;
        for (int i = 0; i < menu->GetItemCount(); ++i)
            captions.push_back(menu->GetMenuItem(i)->GetString());
        EXPECT_EQ(captions, entries);
        for (const std::string& caption : captions)
            EXPECT_NE(caption, "");
    }
}

TEST_F(SampleGameFormsTest, FriendsTreeHoldsTheFourGroupsTheChatFindsByCaption)
{
    auto* tree = Control<CTreeView>("frmQQ", kWorld, "trvEditor");
    ASSERT_NE(tree, nullptr);
    for (int id : {465, 466, 467, 468}) {
        SCOPED_TRACE(id);
        ASSERT_NE(std::string(Text(id)), "");
        EXPECT_NE(dynamic_cast<CTreeGridNode*>(tree->GetRootNode()->FindNode(Text(id))), nullptr);
    }
}

TEST_F(SampleGameFormsTest, EditorCatalogueHasAGroupOfNumberedCellsForEveryKind)
{
    auto* tree = Control<CTreeView>("frmEditor", kEmpty, "trvEditor");
    ASSERT_NE(tree, nullptr);
    CTreeNodeObj* root = tree->GetRootNode();
    // Groups captioned with the kind itself, then kinds whose sets hang
    // below a node of that caption.
    for (int id : {528, 529, 530, 531, 532, 533, 534, 535, 538}) {
        SCOPED_TRACE(id);
        auto* group = dynamic_cast<CTreeGridNode*>(root->FindNode(Text(id)));
        ASSERT_NE(group, nullptr);
        ASSERT_GT(group->GetItemCount(), 0);
        EXPECT_NE(dynamic_cast<CGraph*>(group->GetItemByIndex(0)), nullptr);
    }
    for (int id : {539, 540}) {
        SCOPED_TRACE(id);
        auto* kind = dynamic_cast<CTreeNode*>(root->FindNode(Text(id)));
        ASSERT_NE(kind, nullptr);
        ASSERT_EQ(kind->GetChildCount(), 1);
        auto* set = dynamic_cast<CTreeGridNode*>(kind->GetChild(0));
        ASSERT_NE(set, nullptr);
        EXPECT_GT(set->GetItemCount(), 0);
    }
    // The parts group numbers the five slots of a look.
    auto* parts = dynamic_cast<CTreeGridNode*>(root->FindNode(Text(538)));
    ASSERT_NE(parts, nullptr);
    std::vector<int> slots;
    for (int i = 0; i < parts->GetItemCount(); ++i)
        slots.push_back(dynamic_cast<CGraph*>(parts->GetItemByIndex(i))->nTag);
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(SampleGameFormsTest, ChannelComboOffersChannelNamesLocalFirstAndHelpHasAPagePerTopic)
{
    auto* combo = Control<CCombo>("frmMain800", kWorld, "cboChannel");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(RowTexts(*combo->GetList()),
              (std::vector<std::string>{Text(494), Text(299), Text(468), Text(497), Text(496)}));
    // Every topic listed has its page: four pictures with a picture each;
    // the pictures of the pages past the list stay empty.
    auto* topics = Control<CList>("frmHelpSystem", kWorld, "lstHelpList");
    ASSERT_NE(topics, nullptr);
    const int count = topics->GetItems()->GetCount();
    EXPECT_GT(count, 0);
    EXPECT_LE(count, 68);
    for (int page = 1; page <= 68; ++page)
        for (int k = 1; k <= 4; ++k) {
            const std::string name = "imgHelpShow" + std::to_string(page) + "_" + std::to_string(k);
            SCOPED_TRACE(name);
            auto* picture = Control<CImage>("frmHelpSystem", kWorld, name.c_str());
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(!picture->GetImage()->IsNull(), page <= count);
        }
}

TEST_F(SampleGameFormsTest, ListViewsHaveTheColumnsTheirWindowsFillAndAudioBarsRunToTen)
{
    const struct {
        const char* form;
        const char* view;
        int columns;
    } views[] = {
        {"frmManage", "lstNum", 3}, {"frmManage", "lstAsk", 3},   {"frmConAsk", "lstAsk", 5},
        {"frmTeamPK", "lstTeam0", 5}, {"frmTeamPK", "lstTeam1", 5},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(std::string(v.form) + "/" + v.view);
        auto* view = Control<CListView>(v.form, kWorld, v.view);
        ASSERT_NE(view, nullptr);
        CListItems& rows = *view->GetList()->GetItems();
        ASSERT_EQ(rows.GetColumnCount(), v.columns);
        int width = 0;
        for (int c = 0; c < v.columns; ++c) {
            EXPECT_GT(rows.GetColumnWidth(c), 0);
            width += rows.GetColumnWidth(c);
        }
        EXPECT_LE(width, view->GetWidth());
    }
    for (const char* name : {"proAudioMusic", "proAudioMidi"}) {
        SCOPED_TRACE(name);
        auto* bar = Control<CProgressBar>("frmAudio", kWorld, name);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetRange().GetMin(), 0.0f);
        EXPECT_EQ(bar->GetRange().GetMax(), 10.0f);
    }
}

// Each column of the team fight's two lists has its heading above it: no
// column of numbers stands there unnamed.
TEST_F(SampleGameFormsTest, EveryColumnOfTheTeamFightListsHasAHeadingAboveIt)
{
    for (int side = 0; side < 2; ++side) {
        const std::string list = "lstTeam" + std::to_string(side);
        auto* view = Control<CListView>("frmTeamPK", kWorld, list.c_str());
        ASSERT_NE(view, nullptr);
        CListItems& rows = *view->GetList()->GetItems();
        int left = view->GetLeft();
        for (int column = 0; column < rows.GetColumnCount(); ++column) {
            const std::string name = "labColumn" + std::to_string(side + 1) + std::to_string(column + 1);
            SCOPED_TRACE(name);
            auto* heading = Control<CLabel>("frmTeamPK", kWorld, name.c_str());
            ASSERT_NE(heading, nullptr);
            EXPECT_STRNE(heading->GetCaption(), "");
            EXPECT_GE(heading->GetLeft(), left);
            left += rows.GetColumnWidth(column);
            EXPECT_LT(heading->GetLeft(), left);
        }
    }
}

// The server's bag, storage and stall messages keep a grid's columns and
// only add rows; a grid the sample leaves without content would stack the
// items in one column, and a good dropped right of that column would land
// on no cell. The columns' cells reach across the grid's width.
TEST_F(SampleGameFormsTest, GridsTheServerFillsHaveSeveralColumnsAcrossTheirWidth)
{
    const struct {
        const char* form;
        const char* grid;
    } grids[] = {{"frmItem", "grdItem"}, {"frmNPCstorage", "grdNPCstorage"}, {"frmBooth", "grdBoothItem"}};
    for (const auto& g : grids) {
        SCOPED_TRACE(std::string(g.form) + "/" + g.grid);
        auto* grid = Control<CGoodsGrid>(g.form, kWorld, g.grid);
        ASSERT_NE(grid, nullptr);
        EXPECT_GE(grid->GetCol(), 3);
        grid->Refresh();
        int x = 0;
        int y = 0;
        ASSERT_TRUE(grid->GetCellCentre(grid->GetCol() - 1, x, y));
        EXPECT_GT(x - grid->GetCellX(), grid->GetWidth() * 2 / 3);
    }
}

// Every key of the soft keyboard shows what it types, and none lies over
// another, so each can be seen and clicked.
TEST_F(SampleGameFormsTest, EverySoftKeyboardKeyShowsItsCaptionClearOfTheOthers)
{
    CForm* keyboard = CFormMgr::I().FindInTemplete("frmKeyboard", kLogin);
    ASSERT_NE(keyboard, nullptr);
    // A control may stand in the form's list more than once.
    std::set<CTextButton*> found;
    for (CCompent* control : keyboard->GetCompents())
        if (auto* key = dynamic_cast<CTextButton*>(control))
            found.insert(key);
    const std::vector<CTextButton*> keys(found.begin(), found.end());
    ASSERT_EQ(keys.size(), 10u + 26u + 32u + 3u) << "digits, letters, signs, Del, Close and OK";
    for (size_t i = 0; i < keys.size(); ++i) {
        const CTextButton& a = *keys[i];
        SCOPED_TRACE(a.GetName());
        EXPECT_FALSE(a.GetCaption().empty());
        EXPECT_LE(a.GetLeft() + a.GetWidth(), keyboard->GetWidth());
        EXPECT_LE(a.GetTop() + a.GetHeight(), keyboard->GetHeight());
        for (size_t k = i + 1; k < keys.size(); ++k) {
            const CTextButton& b = *keys[k];
            const bool apart = a.GetLeft() + a.GetWidth() <= b.GetLeft() || b.GetLeft() + b.GetWidth() <= a.GetLeft() ||
                               a.GetTop() + a.GetHeight() <= b.GetTop() || b.GetTop() + b.GetHeight() <= a.GetTop();
            EXPECT_TRUE(apart) << "over " << b.GetName();
        }
    }
}

// The login scene's region and server rows are light on the dark forms.
TEST_F(SampleGameFormsTest, RegionAndServerRowsAreLightOnTheDarkForms)
{
    constexpr uint32_t kLightAbove = 0xC0;
    const auto light = [&](uint32_t argb) {
        return (argb >> 16 & 0xFF) > kLightAbove && (argb >> 8 & 0xFF) > kLightAbove && (argb & 0xFF) > kLightAbove;
    };
    for (const char* name : {"lstRegion0", "lstRegion1"}) {
        auto* list = Control<CList>("frmArea", kLogin, name);
        ASSERT_NE(list, nullptr) << name;
        EXPECT_TRUE(light(list->GetFontColor())) << name;
    }
    for (const char* name : {"lvServer0", "lvServer1"}) {
        auto* view = Control<CListView>("frmServer", kLogin, name);
        ASSERT_NE(view, nullptr) << name;
        EXPECT_TRUE(light(view->GetList()->GetFontColor())) << name;
    }
}

// A place on the screen, right and bottom edges excluded.
struct ScreenBox {
    int x, y, x2, y2;
};

ScreenBox BoxOf(const CGuiData& data) { return {data.GetX(), data.GetY(), data.GetX2(), data.GetY2()}; }

bool Overlap(const ScreenBox& a, const ScreenBox& b)
{
    return a.x < b.x2 && b.x < a.x2 && a.y < b.y2 && b.y < a.y2;
}

} // namespace

// A click into the say line brings the bottom bar to the front, and with it
// every control of the bar that lies beyond the bar's own area: such a
// control must stand clear of every window, or it hides the window's own
// buttons (the bag's lock, the friends' "Profile") whenever the player
// chats. Inside the area the bar is in front of what it covers anyway. The
// area titles are banners across the screen that fade within seconds.
TEST_F(SampleGameFormsTest, TheBottomBarsControlsBeyondItsAreaStandClearOfEveryWindow)
{
    CForm* bar = CFormMgr::I().FindInTemplete("frmMain800", kWorld);
    ASSERT_NE(bar, nullptr);
    const auto inside = [](const CGuiData& control, const CGuiData& form) {
        return control.GetX() >= form.GetX() && control.GetX2() <= form.GetX2() && control.GetY() >= form.GetY() &&
            control.GetY2() <= form.GetY2();
    };
    int beyond = 0;
    for (CCompent* control : bar->GetAllCompents()) {
        if (inside(*control, *bar) || dynamic_cast<CTitle*>(control))
            continue;
        ++beyond;
        SCOPED_TRACE(control->GetName());
        for (CForm* window : CFormMgr::I().GetAllForms()) {
            if (window == bar || !window->GetIsEscClose() ||
                CFormMgr::I().FindInTemplete(window->GetName().c_str(), kWorld) != window)
                continue;
            EXPECT_FALSE(Overlap(BoxOf(*control), BoxOf(*window))) << "covers " << window->GetName();
        }
    }
    EXPECT_GT(beyond, 0) << "the bar's end and \"Menu\" lie beyond the chat box";
}

// The status panel at the top left and the minimap at the top right stay in
// view while the player works in a window: no window that Escape closes in
// the world lies over either of them, on the smallest screen, where the
// minimap stands nearest to them.
TEST_F(SampleGameFormsTest, TheWorldsWindowsLeaveTheStatusPanelAndTheMinimapClear)
{
    RestartOnScreen(800, 600);
    std::vector<CForm*> corners;
    for (const char* name : {"frmDetail", "frmMinimap"}) {
        CForm* form = CFormMgr::I().FindInTemplete(name, kWorld);
        ASSERT_NE(form, nullptr) << name;
        corners.push_back(form);
    }
    int windows = 0;
    for (CForm* window : CFormMgr::I().GetAllForms()) {
        if (!window->GetIsEscClose() || CFormMgr::I().FindInTemplete(window->GetName().c_str(), kWorld) != window)
            continue;
        ++windows;
        for (CForm* corner : corners)
            EXPECT_FALSE(Overlap(BoxOf(*window), BoxOf(*corner))) << window->GetName() << " covers " << corner->GetName();
    }
    EXPECT_GT(windows, 20) << "the world's windows";

    // The storage, the shop and a stall open with the bag at their right edge and top.
    const CForm* bag = CFormMgr::I().FindInTemplete("frmItem", kWorld);
    ASSERT_NE(bag, nullptr);
    for (const char* name : {"frmNPCstorage", "frmNPCtrade", "frmBooth"}) {
        const CForm* window = CFormMgr::I().FindInTemplete(name, kWorld);
        ASSERT_NE(window, nullptr) << name;
        const ScreenBox besideIt{window->GetRight(), window->GetTop(), window->GetRight() + bag->GetWidth(),
                           window->GetTop() + bag->GetHeight()};
        for (CForm* corner : corners)
            EXPECT_FALSE(Overlap(besideIt, BoxOf(*corner))) << "the bag beside " << name << " covers " << corner->GetName();
    }
}

// No value of the character holds its fame, so the character window never
// fills the fame field: the window shows neither it nor its name beside an
// empty place.
TEST_F(SampleGameFormsTest, TheCharacterWindowShowsNoFameLineItCannotFill)
{
    CForm* state = CFormMgr::I().FindInTemplete("frmState", kWorld);
    ASSERT_NE(state, nullptr);
    for (const char* name : {"labFame", "labFameShow"}) {
        CCompent* control = dynamic_cast<CCompent*>(state->Find(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->GetIsShow()) << name;
    }
}
