// Scene switching and the loading screen: exactly one scene is current; the
// switch clears the old one, initialises the new one and usually covers the
// next frames with the loading form while input and sound effects are off.
#include "app/CGameApp.h"

#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "base/SoundManager.h"
#include "base/StringSet.h"
#include "gui/controls/CImage.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiRender.h"
#include "scene/CCreateChaScene.h"
#include "scene/CGameScene.h"
#include "scene/CLoginScene.h"
#include "scene/CSelectChaScene.h"
#include "scene/CWorldScene.h"
#include "tulua/TuLua.h"
#include "ui/CUIInterface.h"
#include "world/CCharacter.h"

#include <iterator>
#include <memory>
#include <string>

bool CGameApp::s_bWorldEnteredOnce = false;

namespace {

// The scene script of each scene kind.
const char* const kSceneScripts[] = {
    "scripts/lua/scene/loginscene.tlu",
    "scripts/lua/scene/mainscene.tlu",
    "scripts/lua/scene/selectchascene.tlu",
    "scripts/lua/scene/createchascene.tlu",
};

constexpr int kLoginKind = 0;
constexpr int kWorldKind = 1;
constexpr int kSelectChaKind = 2;
constexpr int kCreateChaKind = 3;

// A world scene given no capacities (the enter-map message asks for one
// with four zeros) takes the configuration's pool sizes; without them not
// even the player's own character could be added.
SceneDesc WithWorldCapacities(SceneDesc desc)
{
    const auto orConfig = [](int& capacity, int configured) {
        if (capacity <= 0)
            capacity = configured;
    };
    orConfig(desc.nMaxCha, g_Config.m_nMaxChaNum);
    orConfig(desc.nMaxObj, g_Config.m_nMaxObjNum);
    orConfig(desc.nMaxItem, g_Config.m_nMaxItemNum);
    orConfig(desc.nMaxEff, g_Config.m_nMaxEffNum);
    return desc;
}

// The scene of a descriptor's kind, each kind its own class; any other kind
// gets the base, which has its nodes and map but no screens of its own.
std::unique_ptr<CGameScene> NewSceneOfKind(const SceneDesc& desc)
{
    if (desc.nType == kLoginKind)
        return std::make_unique<CLoginScene>(desc);
    if (desc.nType == kWorldKind)
        return std::make_unique<CWorldScene>(WithWorldCapacities(desc));
    if (desc.nType == kSelectChaKind)
        return std::make_unique<CSelectChaScene>(desc);
    if (desc.nType == kCreateChaKind)
        return std::make_unique<CCreateChaScene>(desc);
    return std::make_unique<CGameScene>(desc);
}

// Texts of the message table.
enum SceneText {
    kTextNoScene = 71,
    kTextClearFailed = 72,
    kTextInitFailed = 73,
    kTextSceneError = 78,
    kTextError = 79,
};

constexpr int kLoadingFrames = 40;
constexpr int kFirstWorldLoadingFrames = 100;
constexpr int kLoadingTemplate = 4;
constexpr int kLoadingTiles = 12;
constexpr int kLoadingColumns = 4;
constexpr int kWideScreen = 1024;
constexpr int kWideTile = 256;
constexpr int kTile = 200;
// Once the ground under the main character has arrived, the screen stays
// for this many frames more.
constexpr int kLoadingTail = 10;
constexpr float kGroundHeightMin = 0.001f;

} // namespace

void CGameApp::LoadSceneScript(int kind)
{
    if (kind >= 0 && kind < static_cast<int>(std::size(kSceneScripts)))
        TLU_LoadScript(kSceneScripts[kind]);
}

CGameScene* CGameApp::CreateScene(const SceneDesc* desc)
{
    if (!desc || desc->nType < 0 || desc->nType > 3)
        return nullptr;
    std::unique_ptr<CGameScene> scene = NewSceneOfKind(*desc);
    if (!scene->_InitScene())
        return nullptr;
    return scene.release();
}

void CGameApp::ShowSceneError(const char* text, const CGameScene* scene)
{
    const std::string message = scene ? FormatMessageText(Text(kTextSceneError), scene->GetSceneDesc().strName, text)
                                      : FormatMessageText(Text(kTextError), text);
    MsgBox("%s", message.c_str());
}

bool CGameApp::GotoScene(CGameScene* scene, bool deleteOld, bool showLoading)
{
    if (!scene) {
        MsgBox("%s", Text(kTextNoScene));
        return false;
    }
    CGameScene* current = s_pCurScene.get();
    if (current && !current->_Clear()) {
        ShowSceneError(Text(kTextClearFailed), current);
        SetIsRun(false);
        return false;
    }
    if (scene != current) {
        // Kept alive, the old scene goes on belonging to whoever holds it.
        if (!deleteOld)
            (void)s_pCurScene.release();
        s_pCurScene.reset(scene);
    }
    GUI::CFormMgr& gui = GUI::CFormMgr::I();
    gui.SetEnabled(true);
    gui.HideAll();
    // A broadcast notice belongs to the stay it came in: it leaves with the
    // windows rather than standing over the next scene.
    m_dwNoticeEnd = GetCurTick();
    gui.SwitchTemplete(scene->GetSceneDesc().nUITemplete);
    if (!scene->_Init()) {
        ShowSceneError(Text(kTextInitFailed), scene);
        SetIsRun(false);
        return false;
    }
    if (showLoading) {
        const bool firstWorld = scene->GetSceneDesc().nType == kWorldKind && !s_bWorldEnteredOnce;
        if (firstWorld)
            s_bWorldEnteredOnce = true;
        Loading(firstWorld ? kFirstWorldLoadingFrames : kLoadingFrames);
    }
    return true;
}

void CGameApp::Loading(int frames)
{
    m_bInputReady = false;
    mus_mgr_enable(false);
    m_nLoadingCount = frames;
    SetInputActive(false);
    if (!m_pLoadingForm)
        m_pLoadingForm = GUI::CFormMgr::I().FindInTemplete("frmLoading", kLoadingTemplate);
    GUI::CForm* form = m_pLoadingForm;
    if (!form)
        return;
    const GUI::CGuiRender& render = GUI::CGuiRender::I();
    form->SetSize(render.GetScreenWidth(), render.GetScreenHeight());
    form->Refresh();
    form->ShowModal();
    // Twelve picture tiles cover the screen, four across and three down.
    const int tile = render.GetScreenWidth() == kWideScreen ? kWideTile : kTile;
    for (int i = 0; i < kLoadingTiles; ++i) {
        const std::string name = "imgLoading" + std::to_string(i + 1);
        auto* picture = dynamic_cast<GUI::CImage*>(form->Find(name.c_str()));
        if (!picture)
            continue;
        picture->SetPos(i % kLoadingColumns * tile, i / kLoadingColumns * tile);
        picture->SetSize(tile, tile);
        picture->Refresh();
    }
}

bool CGameApp::_IsGroundUnder(const CGameScene& scene, const CCharacter& cha)
{
    const float x = static_cast<float>(cha.GetCurX()) / 100.0f;
    const float y = static_cast<float>(cha.GetCurY()) / 100.0f;
    return scene.GetGridHeight(x, y) > kGroundHeightMin ||
           scene.GetTerrain()->GetTileRegionAttr(static_cast<int>(x), static_cast<int>(y)) != 0;
}

void CGameApp::CountLoading()
{
    --m_nLoadingCount;
    CGameScene* scene = GetCurScene();
    CCharacter* cha = CGameScene::GetMainCha();
    if (scene && scene->GetTerrain() && m_nLoadingCount > kLoadingTail && cha && _IsGroundUnder(*scene, *cha)) {
        // The ground has arrived: place the character on it and end soon.
        m_nLoadingCount = kLoadingTail;
        cha->SetPos(cha->GetCurX(), cha->GetCurY());
    }
    if (m_nLoadingCount > 0)
        return;
    m_bInputReady = true;
    SetInputActive(true);
    mus_mgr_enable(true);
    if (scene)
        scene->LoadingCall();
    GUI::CUIInterface::LoadingCallAll();
    if (m_pLoadingForm)
        m_pLoadingForm->Dismiss();
}
