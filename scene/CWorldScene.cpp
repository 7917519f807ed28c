#include "scene/CWorldScene.h"

#include "app/CCameraCtrl.h"
#include "app/CGameApp.h"
#include "base/CStopWatch.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "engine/CVLResManger.h"
#include "gui/controls/CEdit.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "platform/Random.h"
#include "platform/Tick.h"
#include "scene/C3DCursorMgr.h"
#include "ui/CBoatMgr.h"
#include "ui/CStartMgr.h"
#include "ui/CSystemMgr.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"

namespace {

constexpr int kTextFontFace = 66;
constexpr int kFontSize = 16;
constexpr int kFontQuality = 3;
// Editor test characters below this type get the configured hand items.
constexpr int kHandItemTypes = 5;
constexpr int kLeftHandSlot = 6;
constexpr int kRightHandSlot = 9;

// The main forms of the world, shown when the scene starts.
const char* const kMainForms[] = {"frmMainChat", "frmMain800", "frmDetail", "frmMainFun", "frmMinimap", "frmFast"};

} // namespace

CWorldScene::ModelTry CWorldScene::s_ModelTry;

CWorldScene::CWorldScene(const SceneDesc& desc) : CGameScene(desc)
{
    m_MouseDown.Init(this);
    LG("scene memory", "CWorldScene Create\n");
}

CWorldScene::~CWorldScene()
{
    LG("scene memory", "CWorldScene Destroy\n");
    m_Font.ReleaseFont();
}

void CWorldScene::ResetProcessState()
{
    s_dwNextAreaCheck = 0;
    s_bInside = true;
    s_pArea = nullptr;
    s_bHeldLeft = false;
    s_bLeftPressOnGui = false;
    s_dwQuickClickEnd = 0;
    s_bAutoPick = false;
    s_dwNextAutoPick = 0;
    s_bBoothModel = true;
    SetCursorMode(0);
    s_ModelTry = ModelTry{};
}

bool CWorldScene::_Init()
{
    CStopWatch watch;
    watch.Begin();
    if (!CGameScene::_Init())
        return false;
    // A map entered anew, also the same map after a relive, names its area
    // again at the next area check, where the map switch named the map.
    m_nIslandID = -1;
    m_MouseDown.Init(this);

    GUI::CFormMgr& forms = GUI::CFormMgr::I();
    for (const char* name : kMainForms) {
        GUI::CForm* form = forms.Find(name);
        if (!form)
            continue;
        if (std::string_view(name) == "frmMainChat")
            if (auto* say = dynamic_cast<GUI::CEdit*>(form->Find("edtSay")))
                say->SetIsChatLine(true);
        form->Show();
    }
    ShowMinimap(1);
    if (g_pGameApp)
        g_pGameApp->GetCursor3D()->SetIsShow(true);

    if (g_Config.m_bEditor)
        _AddEditorCharacters();

    m_Font.CreateFontA(&Vexlor::g_Render, Text(kTextFontFace), kFontSize, kFontQuality, 0);
    m_Font.BindingRes(&Vexlor::ResMgr);
    forms.SetEnabled(true);
    (void)GetTargetMark()->Init(this);
    if (GUI::CTeamMgr* teams = GUI::CChat::GetTeamMgr())
        teams->ClearNearby();
    LG("init", "World Scene Init Use Time = %d\n", static_cast<int>(watch.End()));
    return true;
}

// The test characters of the configuration, the first one the main
// character, with the configured items in hand.
void CWorldScene::_AddEditorCharacters()
{
    for (int i = 0; i < g_Config.m_nTestChaCount && i < GameConfig::kMaxTestCharacters; ++i) {
        const GameConfig::TestCharacter& test = g_Config.m_TestCha[i];
        CCharacter* cha = AddCharacter(test.nType);
        if (!cha)
            continue;
        cha->SetPos(test.nX * 100, test.nY * 100);
        cha->SetYaw(45 - platform::Rand() % 90);
        if (!GetMainCha())
            SetMainCha(cha->GetID());
    }
    CCharacter* main = GetMainCha();
    if (!main)
        return;
    if (g_pGameApp)
        g_pGameApp->EnableCameraFollow(true);
    if (main->GetTypeID() >= kHandItemTypes)
        return;
    if (g_Config.m_nLeftHand > 0)
        main->ChangePart(g_Config.m_nLeftHand, kLeftHandSlot);
    if (g_Config.m_nRightHand > 0)
        main->ChangePart(g_Config.m_nRightHand, kRightHandSlot);
    main->InitFightPose();
}

bool CWorldScene::_Clear()
{
    const bool cleared = CGameScene::_Clear();
    if (cleared)
        m_MouseDown.Reset();
    return cleared;
}

void CWorldScene::SetMainCha(int poolId)
{
    CCharacter* cha = GetCha(poolId);
    if (!cha)
        return;
    LG(cha->GetLogName(), "%s", FormatMessageText(Text(kTextMainCha), platform::GetTickCount()).c_str());
    CGameScene::SetMainCha(poolId);
    m_MouseDown.Reset();

    if (CCameraCtrl* camera = g_pGameApp ? g_pGameApp->GetMainCam() : nullptr) {
        D3DXVECTOR3 start = cha->GetPos();
        start.z = GetGridHeight(start.x, start.y);
        camera->InitType(cha->IsBoat() ? kCameraShipRotate : kCameraLandRotate, &start);
        camera->SetFollowID(cha->GetMoveSpeed(), poolId);
        camera->FrameMove(0);
        camera->ApplyView();
    }
    CGameScene::LoadingCall();
    _KeepSavedHelpOff();
}

// A new character (level 1 or below) turns the newcomer help on, and the
// option file keeps it at once.
void CWorldScene::LoadingCall()
{
    CGameScene::LoadingCall();
    const CCharacter* human = g_stBoatMgr.GetHuman();
    _SetHelpMode(human ? human->GetChaAttr().Get(SChaAttr::kLevel) : 0);
}

void CWorldScene::_SetHelpMode(int level)
{
    SystemSetting& setting = g_stSystemMgr.GetSystemSetting();
    if (level <= 1) {
        setting.helpMode = true;
        setting.WriteHelpMode();
        GUI::CStartMgr::ShowLevelUpHelp(true);
        GUI::CStartMgr::ShowInfoCenter(true);
    }
    if (setting.helpMode) {
        GUI::CStartMgr::ShowLevelUpHelp(level == 1);
    } else {
        GUI::CStartMgr::ShowLevelUpHelp(false);
        GUI::CStartMgr::ShowInfoCenter(false);
    }
}

// A stay entered without a loading screen never reaches LoadingCall, and
// the help buttons would stand as the form script made them: a player who
// saved the help off finds it off again, as long as his character is past
// its first level (a new character's loading turns the help on).
void CWorldScene::_KeepSavedHelpOff()
{
    const CCharacter* human = g_stBoatMgr.GetHuman();
    if (!g_stSystemMgr.IsSettingSaved() || g_stSystemMgr.GetSystemSetting().helpMode || !human ||
        human->GetChaAttr().Get(SChaAttr::kLevel) <= 1)
        return;
    GUI::CStartMgr::ShowLevelUpHelp(false);
    GUI::CStartMgr::ShowInfoCenter(false);
}

void CWorldScene::SetScreen(int, int, bool)
{
    for (int i = 0; i < GetChaCnt(); ++i)
        if (CCharacter* cha = GetCha(i); cha->IsValid())
            cha->RefreshShadow();
}
