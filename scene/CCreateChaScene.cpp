// The creation scene's life, its stage (backdrop, camera, lights, the four
// bodies), the mouse on the stage, the choice of looks and the creation
// request with its answers.
#include "scene/CCreateChaScene.h"

#include "app/CGameApp.h"
#include "app/ServerErrorInfo.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "engine/lwPrimitive.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CMemo.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiRender.h"
#include "net/LoginRequests.h"
#include "platform/Random.h"
#include "scene/CRenderStateSet.h"
#include "scene/CSelectChaScene.h"
#include "scene/StageView.h"
#include "tables/CItemRecordSet.h"
#include "tables/LookText.h"
#include "world/CCharacter.h"

#include <cstring>
#include <ctime>
#include <memory>

using Vexlor::g_Render;

namespace {

constexpr const char* kBackdropFile = "login03.lxo";
constexpr const char* kMarkerFile = "target.lgo";
// Listed by pick position, not by body, and measured in the space of the part the marker stands
// over.
const D3DXVECTOR3 kMarkerOffsets[CCreateChaBackdrop::kPickCount] = {
    {3.276f, 25.196f, 4.8f}, {-5.013f, 17.272f, 5.0f}, {-21.163f, 30.951f, 5.254f}, {0.0f, 0.0f, 3.0f}};

const D3DXVECTOR3 kCameraEye(-32.713f, 71.002f, 7.006f);
const D3DXVECTOR3 kCameraRef(-0.259f, 0.565f, 6.366f);
constexpr float kCameraFovDegrees = 42.0f;
constexpr float kCameraAspect = 1.0f;
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 2000.0f;
// The preview's own view.
const D3DXVECTOR3 kPreviewEye(11.0f, 36.0f, 10.0f);
const D3DXVECTOR3 kPreviewRef(8.7f, 12.0f, 8.0f);
constexpr int kPreviewView = 3;
constexpr int kPreviewRise = 100;

// Hair and face: part 0 and part 1 of the model, item ids from a base.
constexpr int kHairBase[CCreateChaScene::kBodyCount] = {2000, 2062, 2124, 2291};
// Paired with kHairBase by body: body 0 has the ids 2000 to 2007, body 3 just 2291 to 2294.
// ChangeHair wraps within these ranges.
constexpr int kHairCount[CCreateChaScene::kBodyCount] = {8, 8, 8, 4};
constexpr int kFaceBase = 2554;
constexpr int kFaceCount = 8;
constexpr int kHairPart = 0;
constexpr int kFacePart = 1;
constexpr int kFaceSlot = 1;
constexpr int kDescriptionText[CCreateChaScene::kBodyCount] = {35, 36, 37, 38};
constexpr int kTextHairMissing = 47;
constexpr int kTextFaceMissing = 48;
constexpr int kTextLookRefused = 54;
constexpr int kLookTextBytes = 2048;
constexpr int kRotateStepDegrees = 15;

// The city under r of the generator: 0 up to a third of its range, 2 over
// two thirds.
constexpr int kFirstCityTop = 10921;
constexpr int kSecondCityTop = 21843;
constexpr int kCityText[CCreateChaScene::kCityCount] = {39, 40, 41};

constexpr uint16_t kCodeNameTaken = 526;

// Pick positions 1 and 2 stand for bodies 2 and 1.
constexpr int kBodyOfPick[CCreateChaBackdrop::kPickCount] = {0, 2, 1, 3};

} // namespace

CCreateChaScene::CCreateChaScene(const SceneDesc& desc) : CGameScene(desc)
{
    LG("scene memory", "CCreateChaScene Create\n");
}

// The return scene is deleted here only if it is not the current one. After BackToSelect it is the
// running scene and has to survive; when this scene ends in another way, nothing else here would
// free it.
CCreateChaScene::~CCreateChaScene()
{
    LG("scene memory", "CCreateChaScene Destroy\n");
    // The switch back makes the return scene current before this one goes.
    const std::unique_ptr<CGameScene> kept(m_pReturnScene != CGameApp::GetCurScene() ? m_pReturnScene : nullptr);
}

CCreateChaScene* CCreateChaScene::GetCurrScene() { return dynamic_cast<CCreateChaScene*>(CGameApp::GetCurScene()); }

// An index out of range gives null, so callers can pass m_nBody before a body has been chosen.
CCharacter* CCreateChaScene::GetBodyCha(int body) const
{
    return body >= 0 && body < kBodyCount ? m_pBodyCha[body] : nullptr;
}

bool CCreateChaScene::_Init()
{
    // A failure of the base class is kept for the return value while the stage is still built; a
    // missing backdrop or body ends the setup at once.
    bool ok = CGameScene::_Init();
    // The backdrop is read once and kept, so a further _Init of the same scene does not load it
    // again.
    if (!m_bBackdropLoaded) {
        m_Backdrop.SetSystem(g_Render.GetInterfaceMgr());
        if (!m_Backdrop.Load(kBackdropFile))
            return false;
        (void)m_Backdrop.LoadMarker(kMarkerFile, kMarkerOffsets);
        m_bBackdropLoaded = 1;
    }
    _InitCamera();
    for (int body = 0; body < kBodyCount; ++body) {
        // Bodies count from 0 and the ids passed here from 1, so body 3 is made with 4.
        m_pBodyCha[body] = AddCharacter(body + 1);
        if (!m_pBodyCha[body])
            return false;
        // Drawn only in the preview control: the scene's passes skip it.
        m_pBodyCha[body]->SetSelfDraw(true);
    }
    // Forms a pair with RestoreStageLights in _Clear; m_LightOn carries the state between the two.
    SwitchOffStageLights(m_LightOn);
    (void)InitForms();
    // Seeds the generator from which ResetChoice draws the starting city.
    platform::SRand(static_cast<uint32_t>(std::time(nullptr)));
    m_bResend = 0;
    return ok;
}

void CCreateChaScene::_InitCamera()
{
    SetStageCamera(StageCamera{kCameraEye, kCameraRef, kCameraFovDegrees, kCameraAspect, kNearPlane, kFarPlane});
}

bool CCreateChaScene::_Clear()
{
    const bool ok = CGameScene::_Clear();
    RestoreStageLights(m_LightOn);
    return ok;
}

void CCreateChaScene::LoadingCall()
{
    CGameScene::LoadingCall();
    if (!m_pRoleInfo)
        return;
    _ShowBack(true);
    m_pRoleInfo->ShowModal();
}

void CCreateChaScene::FrameMove(uint32_t tick)
{
    CGameScene::FrameMove(tick);
    m_Backdrop.FrameMove();
    // Highlighting needs the city form to be shown and exactly one modal form open, so a message
    // box or question on top of it stops the highlight.
    if (!m_pCity || !m_pCity->GetIsShow() || m_bCityQuestion || GUI::CFormMgr::I().GetModalCount() != 1 ||
        !g_pGameApp)
        return;
    const int x = g_pGameApp->GetMouseX();
    const int y = g_pGameApp->GetMouseY();
    // The city under the mouse as "frmCity" opens lights up only once the
    // mouse has moved away.
    if (x != m_nMouseX && y != m_nMouseY) {
        m_bMouseStill = 0;
        HighlightCity(CityAt(x, y));
    }
}

void CCreateChaScene::Render()
{
    CGameScene::Render();
    CRenderStateSet* states = g_pGameApp ? g_pGameApp->GetRenderStateSet() : nullptr;
    if (states) {
        states->BeginAlpha();
        states->BeginCharacters();
    }
    // These follow BeginAlpha and BeginCharacters so that their values are the ones in force for
    // the backdrop: blended by alpha, with lighting off.
    g_Render.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    g_Render.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    g_Render.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    g_Render.SetRenderState(D3DRS_COLORVERTEX, 1);
    g_Render.SetRenderState(D3DRS_LIGHTING, 0);
    g_Render.SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    m_Backdrop.Render();
    EndStageRender(states);
}

bool CCreateChaScene::MouseDown(int)
{
    if (!g_pGameApp)
        return false;
    // The point comes from the application's mouse position; the handler's own argument is not
    // used.
    const int pick = m_Backdrop.Pick(g_pGameApp->GetMouseX(), g_pGameApp->GetMouseY());
    if (pick < 0 || pick >= CCreateChaBackdrop::kPickCount)
        return false;
    // A click at pick position 1 chooses body 2. The body must be set before the forms open, since
    // both paths below work from it.
    m_nBody = kBodyOfPick[pick];
    // The class forms are used only as a complete set. If a single one or m_pRoleAllInfo is
    // missing, the click goes straight to the choice of looks.
    bool allForms = m_pRoleAllInfo != nullptr;
    for (GUI::CForm* form : m_pClassForms)
        allForms = allForms && form;
    if (!allForms) {
        EnterChoice();
        return true;
    }
    _ShowBack(true);
    _ClassForm(m_nBody)->ShowModal();
    return true;
}

bool CCreateChaScene::MouseMove(int, int)
{
    if (g_pGameApp)
        m_Backdrop.Hover(g_pGameApp->GetMouseX(), g_pGameApp->GetMouseY());
    return true;
}

void CCreateChaScene::EnterChoice()
{
    // The reset has to come first: RefreshChoice writes the stored name, hair and face into the
    // form and onto the model. Both do nothing without a valid m_nBody.
    ResetChoice();
    RefreshChoice();
    _ShowBack(true);
    if (m_pQuit)
        m_pQuit->SetIsShow(false);
    if (m_pFound)
        m_pFound->ShowModal();
}

// The limits belong to the lower city: 10921 gives 0, 10922 and 21843 give 1, and 21844 gives 2.
int CCreateChaScene::CityForRandom(int r) { return r <= kFirstCityTop ? 0 : r > kSecondCityTop ? 2 : 1; }

void CCreateChaScene::ResetChoice()
{
    if (m_nBody < 0 || m_nBody >= kBodyCount)
        return;
    m_strName.clear();
    m_nHair = kHairBase[m_nBody];
    m_nFace = kFaceBase;
    m_nCity = CityForRandom(platform::Rand());
    m_nRotation = 0;
}

namespace {

const char* ItemName(int id)
{
    const CItemRecord* item = GetItemRecordInfo(id);
    return item ? item->szName : "";
}

} // namespace

void CCreateChaScene::RefreshChoice()
{
    // The hair label stands for the whole form here: without it nothing is refreshed, while the
    // other controls are checked one by one.
    if (m_nBody < 0 || m_nBody >= kBodyCount || !m_pHairShow)
        return;
    if (m_pDescribe) {
        m_pDescribe->SetCaption(Text(kDescriptionText[m_nBody]));
        m_pDescribe->ProcessCaption();
    }
    if (m_pName)
        m_pName->SetCaption(m_strName.c_str());
    CCharacter* cha = GetBodyCha(m_nBody);
    if (!cha)
        return;
    // The caption changes only after the part has loaded, so a failed load does not put the name
    // of a missing hair on the form.
    if (cha->LoadPart(kHairPart, m_nHair))
        m_pHairShow->SetCaption(ItemName(m_nHair));
    else
        LG("error", Text(kTextHairMissing), m_nHair);
    if (cha->LoadPart(kFacePart, m_nFace)) {
        if (m_pFaceShow)
            m_pFaceShow->SetCaption(ItemName(m_nFace));
    } else {
        LG("error", Text(kTextFaceMissing), m_nFace);
    }
}

void CCreateChaScene::ChangeHair(int step)
{
    // The character is used unchecked further down, so this test must rule out a missing one.
    if (!_HasBody())
        return;
    const int base = kHairBase[m_nBody];
    const int count = kHairCount[m_nBody];
    // Adding count keeps the remainder from going negative, provided step is not below -count. For
    // body 3, stepping back from 2291 gives (0 - 1 + 4) % 4 = 3 and so 2294; stepping on from 2294
    // returns to 2291.
    m_nHair = base + (m_nHair - base + step + count) % count;
    if (GetBodyCha(m_nBody)->LoadPart(kHairPart, m_nHair)) {
        if (m_pHairShow)
            m_pHairShow->SetCaption(ItemName(m_nHair));
    } else {
        LG("error", Text(kTextHairMissing), m_nHair);
    }
}

void CCreateChaScene::ChangeFace(int step)
{
    if (!_HasBody())
        return;
    // Wraps in the same way over 2554 to 2561, a range shared by all bodies.
    m_nFace = kFaceBase + (m_nFace - kFaceBase + step + kFaceCount) % kFaceCount;
    if (GetBodyCha(m_nBody)->LoadPart(kFacePart, m_nFace) && m_pFaceShow)
        m_pFaceShow->SetCaption(ItemName(m_nFace));
}

void CCreateChaScene::Rotate(int step)
{
    // Keeps the angle within -180 to 179. From 0 a step of 1 gives 525 % 360 - 180 = -15; from
    // -180 it wraps round to 165. The added 360 covers up to 24 steps at once from any angle in
    // the range.
    m_nRotation = ((m_nRotation + 180 - kRotateStepDegrees * step + 360) % 360) - 180;
}

void CCreateChaScene::_RenderPreview(GUI::C3DCompent*, int x, int y)
{
    // The scene is looked up anew on each draw, so the callback does nothing once another kind of
    // scene is current.
    CCreateChaScene* scene = GetCurrScene();
    if (!scene || !scene->_HasBody())
        return;
    CCharacter* cha = scene->GetBodyCha(scene->m_nBody);
    g_Render.LookAt(kPreviewEye, kPreviewRef, kPreviewView);
    // Copied by value, because the yaw, scale and draw calls below work on the character's own
    // matrix; the copy is put back after drawing.
    const D3DXMATRIX kept = *cha->GetMatrixCtrl()->GetMatrix();
    // Shifts the stored -180 to 179 into 0 to 359.
    cha->SetUIYaw(scene->m_nRotation + 180);
    // The scale grows with the screen width: 9 at 800 pixels, 11.52 at 1024.
    cha->SetUIScale(float(GUI::CGuiRender::I().GetScreenWidth()) * 9.0f / 800.0f);
    cha->RenderForUI(x, y + kPreviewRise);
    cha->GetMatrixCtrl()->SetMatrix(kept);
    // Puts back the world's view in place of the preview's, so later drawing does not use the
    // preview camera.
    g_Render.SetTransformView(g_Render.GetWorldViewMatrix());
}

bool CCreateChaScene::_BuildLook(stNetChangeChaPart& look) const
{
    CCharacter* cha = GetBodyCha(m_nBody);
    if (!cha)
        return false;
    // Every field not set below goes out as zero, so this must come before the assignments.
    std::memset(&look, 0, sizeof(look));
    look.sTypeID = static_cast<int16_t>(cha->GetTypeID());
    // The hair is read back from the character's part 0, whereas the face comes from the stored
    // choice and goes into link entry 1.
    look.sHairID = static_cast<int16_t>(cha->GetPartID(kHairPart));
    look.SLink[kFaceSlot].Reset(static_cast<int16_t>(m_nFace), 0);
    return true;
}

void CCreateChaScene::SendNewCha()
{
    stNetChangeChaPart look;
    if (!_BuildLook(look))
        return;
    char text[kLookTextBytes];
    // The text is not used afterwards. The conversion is run for its verdict, so a look outside
    // the creation ranges is refused before a request goes out.
    if (!ChaLookToText(&look, text, sizeof(text), LookValidation::kCreationRanges)) {
        CGameApp::MsgBox("%s", Text(kTextLookRefused));
        return;
    }
    // The edit control's text takes precedence over m_strName, which serves only when the control
    // is missing. The city travels as its display text, not as its index.
    CS_NewCha(m_pName ? m_pName->GetCaption() : m_strName.c_str(), Text(kCityText[m_nCity]), look);
    if (g_pGameApp)
        g_pGameApp->ShowConnecting(true);
}

void CCreateChaScene::OnNewChaOk()
{
    if (g_pGameApp)
        g_pGameApp->ShowConnecting(false);
    m_bResend = 0;
    if (m_pFound)
        m_pFound->Dismiss();
    if (m_pCity)
        m_pCity->Dismiss();
    stNetChangeChaPart look;
    if (!_BuildLook(look))
        return;
    // This scene is deleted by the switch: what the selection scene needs
    // is copied first.
    const std::string name = m_pName ? m_pName->GetCaption() : m_strName;
    const int body = m_nBody;
    BackToSelect();
    // Looked up after the switch and tested, because the switch may not have happened; without a
    // selection scene the new character is not added to a list.
    if (CSelectChaScene* select = CSelectChaScene::GetCurrScene())
        (void)select->AddNewCha(name.c_str(), body, look);
}

void CCreateChaScene::OnNewChaError(int code, const char* handlerName)
{
    // A taken name leads back from the city form to the form with the name, so the player can
    // enter another. Other codes leave the open forms as they are and only show the message.
    if (code == kCodeNameTaken) {
        if (m_pCity)
            m_pCity->Dismiss();
        m_bResend = 1;
        if (m_pFound)
            m_pFound->ShowModal();
    }
    const char* info = GetServerErrorInfo(code);
    CGameApp::MsgBox("%s", info);
    LG("error", "%s Error, Code:%d, Info: %s", handlerName ? handlerName : "", code, info);
    if (g_pGameApp)
        g_pGameApp->ShowConnecting(false);
}

// Does nothing without a return scene. The switch can delete this object, so a caller must not
// touch members afterwards.
void CCreateChaScene::BackToSelect()
{
    if (g_pGameApp && m_pReturnScene)
        (void)g_pGameApp->GotoScene(m_pReturnScene, true, true);
}
