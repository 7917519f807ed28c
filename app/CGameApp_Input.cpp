// Input reaches the game by two roads: window messages (keys, characters,
// Alt combinations, mouse positions, the application's own messages) through
// MsgProc, and the engine's mouse notices and polled keys through the input
// operations. Both go, in order of precedence, to the engine console, the
// terrain editor, the GUI and the current scene.
#include "app/CGameApp.h"

#include "app/WinWindow.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "devtools/CEditor.h"
#include "devtools/CTerrainEditor.h"
#include "engine/VLKeys.h"
#include "engine/VLRender.h"
#include "gui/core/CCompent.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiRender.h"
#include "platform/Process.h"
#include "platform/WinMsg.h"
#include "platform/Window.h"
#include "scene/CGameScene.h"
#include "scene/ScriptDlg.h"
#include "ui/CHeadSay.h"
#include "ui/CMiniMapMgr.h"
#include "ui/social/CCozeForm.h"
#include "world/CCharacter.h"

#include <string>

// InputFrame works this out afresh from the GUI's mouse state and the script dialog, and
// OnMouseDown drops a press for the scene while it is false. Releases, double clicks and moves do
// not consult it.
bool CGameApp::s_bMouseOnScene = true;
// Hold notices per button since its last release: OnMouseHold adds one, OnMouseUp sets zero,
// IsMouseContinue compares.
int CGameApp::s_nMouseHold[3] = {};

namespace {

// What the GUI's mouse state tells about the scene's mouse.
enum GuiMouseState { kGuiMouseFree = 0, kGuiMouseForm = 1, kGuiMouseView = 2, kGuiMouseChat = 3 };

// Texts of the message table.
enum InputText {
    kTextDebugKeysOn = 102,
    kTextDebugKeysOff = 103,
    kTextScreenSwitch = 104,
    kTextScreenSwitched = 105,
    kTextFollowOn = 106,
    kTextFollowOff = 107,
    kTextMarkersShown = 108,
    kTextTipListShown = 109,
};

// Must equal the size of s_nMouseHold, because IsButton guards that array's index with it.
constexpr int kMouseButtons = 3;
// Held-button notices before a button repeats.
constexpr int kMouseRepeatHolds = 12;
// The size of the wheel's delta does not matter, just its sign: a negative delta zooms by 0.03,
// any other by -0.03.
constexpr float kWheelZoom = 0.03f;
// A sideways drag of 30 gives a turn of 30 / 300 = 0.1.
constexpr float kMouseTurnDivisor = 300.0f;
constexpr float kMouseMoveScale = 0.1f;
constexpr float kKeyZoom = 0.03f;
constexpr float kKeyTurn = 0.03f;
constexpr float kDebugForward = 0.3f;
constexpr float kDebugRight = 0.2f;
constexpr float kDebugTurn = 0.4f;
// One degree in radians, pi / 180, the step of the field of view.
constexpr float kOneDegree = 0.017453292f;
// The modulus for stepping through scene types: after type 3 comes (3 + 1) % 4 = 0.
constexpr int kSceneKinds = 4;

bool IsButton(int button) { return button >= 0 && button < kMouseButtons; }

} // namespace

// True from the 13th hold notice on, since 12 is not yet above the limit. A button outside 0 to 2
// gives false before the array is read.
bool CGameApp::IsMouseContinue(int button) { return IsButton(button) && s_nMouseHold[button] > kMouseRepeatHolds; }

// Tells whether the console may be used, not whether it is on screen; callers ask IsVisible for
// that. Without a main character the configuration alone decides.
bool CGameApp::_IsConsoleOpen() const
{
    const CCharacter* main = CGameScene::GetMainCha();
    return g_Config.IsConsole() != 0 || (main && main->GetGMLevel() > 0);
}

// The view and chat states do not count here. They act through s_bMouseOnScene, so a release or a
// move in those states still reaches the scene.
bool CGameApp::_IsGuiHoldingMouse() const { return GUI::CFormMgr::GetMouseState() == kGuiMouseForm; }

// The result is true just for a character the console took; every other message returns false,
// handled or not.
bool CGameApp::MsgProc(platform::HWND, uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam)
{
    // Stands before the scene test because a disconnect or a server error must be handled even
    // when no scene exists. WM_USER itself is not above the limit and goes on below.
    if (message > platform::WM_USER) {
        OnUserMsg(message, wparam, lparam);
        return false;
    }
    // The script console lies over the game: what lands on it is its own.
    if (ScriptDlgMouseMsg(message, wparam, lparam))
        return false;
    // The key handlers below use the current scene without a test of their own and rely on this
    // one.
    if (!GetCurScene())
        return false;
    switch (message) {
    case platform::WM_KEYDOWN:
        if (m_bInputReady)
            _OnKeyDownMsg(wparam, lparam);
        break;
    // Caught here so that key releases do not fall through to the GUI's OnMessage.
    case platform::WM_KEYUP: break;
    case platform::WM_CHAR:
        return m_bInputReady && _OnCharMsg(wparam, lparam);
    case platform::WM_SYSKEYDOWN:
        if (m_bInputReady)
            _OnSysKeyDownMsg(wparam, lparam);
        break;
    // Moves the game on without drawing, with the tick already set rather than a newly read one.
    case platform::WM_TIMER: VLGameApp::FrameMove(GetCurTick()); break;
    // These messages update just the stored mouse position; the clicks themselves are acted on in
    // OnMouseDown, OnMouseUp and OnMouseDblClick.
    case platform::WM_MOUSEMOVE:
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_RBUTTONUP:
    case platform::WM_RBUTTONDBLCLK:
        if (m_bInputReady)
            SetMouseXY(platform::LOWORD(lparam), platform::HIWORD(lparam));
        break;
    default:
        GUI::CFormMgr::I().OnMessage(message, static_cast<uintptr_t>(wparam), static_cast<intptr_t>(lparam));
        break;
    }
    return false;
}

void CGameApp::_OnKeyDownMsg(platform::WPARAM key, platform::LPARAM lparam)
{
    // The console does not consume the key: the GUI and the scene get the same key afterwards.
    // Characters differ, see _OnCharMsg.
    if (_IsConsoleOpen())
        GetConsole()->OnKeyDownEvent(static_cast<uint32_t>(key));
    // Key codes go to the log only for the developer, and never while a
    // control has the focus or the console is shown: either may be taking
    // a password.
    if (g_Config.m_bEditor && !GUI::CCompent::GetActive() && !GetConsole()->IsVisible())
        LG("key", "keydown:%d, %d\n", static_cast<int>(key), static_cast<int>(lparam));
    GUI::CFormMgr::I().OnKeyDown(static_cast<int>(key));
    GetCurScene()->OnKeyDown(static_cast<int>(key));
}

bool CGameApp::_OnCharMsg(platform::WPARAM ch, platform::LPARAM lparam)
{
    // A character the console accepts stops here, so it is not also typed into a GUI control.
    if (_IsConsoleOpen() && GetConsole()->OnCharEvent(static_cast<char>(ch), lparam))
        return true;
    GUI::CFormMgr::I().OnChar(static_cast<char>(ch));
    return false;
}

void CGameApp::_OnSysKeyDownMsg(platform::WPARAM key, platform::LPARAM lparam)
{
    GUI::CFormMgr& gui = GUI::CFormMgr::I();
    // Windows sends this message for Alt combinations and also for F10 pressed alone; the Alt bit
    // in lparam tells them apart.
    if (lparam & platform::KF_ALTDOWN_BIT) {
        CGameScene* scene = GetCurScene();
        if (scene && (key == 'M' || key == platform::VK_SUBTRACT))
            scene->ShowMinimap(!scene->IsMinimapShow());
        // Runs for M and the numpad minus as well, after the minimap has been switched.
        gui.OnHotKey(static_cast<char>(key), 0);
    } else if (key == platform::VK_F10) {
        // F10 alone is treated as an ordinary key for the GUI and the scene, but is not offered to
        // the console.
        gui.OnKeyDown(static_cast<int>(key));
        GetCurScene()->OnKeyDown(static_cast<int>(key));
    }
}

void CGameApp::_FocusKeyboard()
{
    // Order of claim on the keyboard: the script dialog first, then the main window while the
    // console is shown, else the edit window.
    platform::HWND wanted = GetConsole()->IsVisible() ? GetHWND() : GetEditWindow();
    if (platform::HWND script = GetScriptDlgKeyboard())
        wanted = script;
    // Focus is set only when it has to change, as this runs with each InputFrame; with no window
    // wanted it stays where it is.
    if (wanted && platform::GetFocus() != wanted)
        platform::SetFocus(wanted);
}

void CGameApp::InputFrame(uint32_t mouseKeyBits)
{
    _FocusKeyboard();
    // Must come before the switch, which reads the mouse state after the forms have had this
    // frame's position and buttons.
    GUI::CFormMgr::I().FrameMove(GetMouseX(), GetMouseY(), mouseKeyBits, GetCurTick());
    switch (GUI::CFormMgr::GetMouseState()) {
    case kGuiMouseFree: s_bMouseOnScene = true; break;
    case kGuiMouseForm:
    case kGuiMouseView: s_bMouseOnScene = false; break;
    // Over the chat the state alone does not decide; the chat form is asked about the exact point.
    case kGuiMouseChat: s_bMouseOnScene = GUI::CCozeForm::GetInstance()->IsMouseFree(GetMouseX(), GetMouseY()); break;
    default: break;
    }
    // Tested last so that it overrides whatever the GUI state allowed.
    if (IsScriptDlgAt(GetMouseX(), GetMouseY()))
        s_bMouseOnScene = false;
}

bool CGameApp::OnMouseDown(int button)
{
    CGameScene* scene = GetCurScene();
    if (!scene || _IsGuiHoldingMouse())
        return false;
    // The enabled editor takes the press instead of the scene, and before s_bMouseOnScene is
    // looked at.
    if (g_TerrainEditor.IsEnable())
        return g_TerrainEditor.OnMouseDown(button);
    if (!s_bMouseOnScene)
        return false;
    return scene->MouseDown(button);
}

bool CGameApp::OnMouseUp(int button)
{
    // Cleared before the early returns: a button released over a form would otherwise keep its
    // count and go on repeating.
    if (IsButton(button))
        s_nMouseHold[button] = 0;
    CGameScene* scene = GetCurScene();
    if (!scene || _IsGuiHoldingMouse())
        return false;
    if (g_TerrainEditor.IsEnable())
        return g_TerrainEditor.OnMouseUp(button);
    // No test of s_bMouseOnScene here, so a press begun on the scene gets its release even if the
    // mouse has since moved onto a GUI view.
    return scene->MouseUp(button);
}

bool CGameApp::OnMouseDblClick(int button)
{
    CGameScene* scene = GetCurScene();
    if (!scene || _IsGuiHoldingMouse())
        return false;
    const bool handled = scene->MouseDoubleClick(button);
    // Depends on the button and the camera, not on whether the scene handled the click.
    if (button == 1 && !g_Config.m_bEditor && !m_pMainCam->IsDefaultView())
        ResetCameraAngle();
    return handled;
}

bool CGameApp::OnMouseMove(int dx, int dy)
{
    CGameScene* scene = GetCurScene();
    if (!scene)
        return false;
    CCharacter* main = CGameScene::GetMainCha();
    // Drags the debug mark while it is on, which a positive X means. Pick positions are scaled by
    // 100: 12.5 becomes 1250.
    if (g_Config.m_bEditor && IsCtrlPress() && main && main->GetMarkX() > 0)
        main->SetMarkPos(static_cast<int>(scene->GetPickX() * 100.0f), static_cast<int>(scene->GetPickY() * 100.0f));
    // Comes before the GUI test, so a camera drag goes on while the mouse passes over a form.
    // Following with no main character, neither branch applies.
    if (IsMouseButtonPress(1)) {
        if (m_bCameraFollow && CGameScene::GetMainCha()) {
            m_pMainCam->StartTimedTurn(static_cast<float>(dx) / kMouseTurnDivisor);
        } else if (!m_bCameraFollow && g_Config.m_bEditor) {
            m_pMainCam->MoveRight(static_cast<float>(dx) * kMouseMoveScale);
            m_pMainCam->MoveForward(static_cast<float>(dy) * kMouseMoveScale);
        }
    }
    if (_IsGuiHoldingMouse())
        return false;
    // Unlike a press or release, a move goes to both the editor and the scene, and the scene's
    // answer is returned.
    if (g_TerrainEditor.IsEnable())
        g_TerrainEditor.OnMouseMove(dx, dy);
    return scene->MouseMove(dx, dy);
}

bool CGameApp::OnMouseWheel(int delta)
{
    CGameScene* scene = GetCurScene();
    if (!scene)
        return false;
    // A form under the mouse scrolls and uses up the wheel, so the camera does not zoom.
    if (_IsGuiHoldingMouse()) {
        GUI::CFormMgr::I().MouseScroll(delta);
        return true;
    }
    const bool handled = g_TerrainEditor.IsEnable() ? g_TerrainEditor.OnMouseWheel(delta) : scene->MouseWheel(delta);
    // The editor's placement preview turns with the wheel instead.
    if (!(g_TerrainEditor.IsEnable() && g_TerrainEditor.GetPreviewType() != 0))
        m_pMainCam->StartTimedZoom(delta < 0 ? kWheelZoom : -kWheelZoom);
    return handled;
}

bool CGameApp::OnMouseHold(int button)
{
    // Only counts; readers learn of a repeat through IsMouseContinue.
    if (IsButton(button))
        ++s_nMouseHold[button];
    return false;
}

bool CGameApp::HandleKeyDown()
{
    // Keys typed into the script console are not the game's.
    if (!GetCurScene() || GetConsole()->IsVisible() || GetScriptDlgKeyboard())
        return false;
    // The combinations below form one chain, so at most one of them acts per call, the first that
    // matches.
    const bool ctrl = IsCtrlPress();
    if (ctrl && IsKeyDown(Vexlor::DIK_F1)) {
        // Without the right to the console the keys are still used up by this branch, but nothing
        // changes.
        if (_IsConsoleOpen()) {
            m_bDebugKeys = !m_bDebugKeys;
            AddTipText("%s", Text(m_bDebugKeys ? kTextDebugKeysOn : kTextDebugKeysOff));
        }
    } else if (IsShiftPress() && IsKeyDown(Vexlor::DIK_F12)) {
        if (!platform::StartProgram("system/Logvwr.exe"))
            LG("error", "the log viewer did not start\n");
        EnableSprintSmMap(0);
    } else if (IsKeyDown(Vexlor::DIK_HOME)) {
        if (CCharacter* cha = CGameScene::GetMainCha()) {
            m_pMainCam->SetTarget(cha->GetPos());
            ResetCameraAngle();
        }
    } else if (IsKeyDown(Vexlor::DIK_SYSRQ)) {
        if (Vexlor::g_Render.CaptureScreen()) {
            SysInfo("The screenshot is saved in the folder \"screenshot\" of the game.");
        } else {
            LG("error", "the screenshot was not written\n");
            SysInfo("The screenshot could not be saved: the disk may be full or the game folder read-only.");
        }
    } else if (ctrl && IsKeyDown(Vexlor::DIK_L)) {
        // With the debug keys on, the same press also reaches HandleDebugKey, which switches the
        // markers.
        if (CCharacter* cha = CGameScene::GetMainCha())
            GUI::CCozeForm::GetInstance()->InsertText(GUI::CMiniMapMgr::PosText(cha->GetCurX(), cha->GetCurY()).c_str());
    }
    // Outside the chain above, so the two editor keys are tested whichever branch ran.
    if (g_Config.m_bEditor && ctrl && IsKeyDown(Vexlor::DIK_D))
        ToggleScriptDlg();
    if (g_Config.m_bEditor && IsKeyDown(Vexlor::DIK_TAB))
        g_stEditor.ToggleShow();
    bool handled = false;
    // The scene's HandleKeyDown is called at the end of HandleDebugKey; with the debug keys off
    // this method returns false.
    if (m_bDebugKeys)
        handled = HandleDebugKey();
    // Alt+Enter is kept from the editor. Other keys reach it even when handled above, and its call
    // does not affect the result.
    if (!(IsKeyDown(Vexlor::DIK_RETURN) && IsAltPress()))
        g_TerrainEditor.OnKeyDown();
    return handled;
}

// Needs a current scene, which HandleKeyDown has checked before calling.
bool CGameApp::HandleDebugKey()
{
    const bool ctrl = IsCtrlPress();
    if (IsKeyDown(Vexlor::DIK_C)) {
        m_bCameraFollow = !m_bCameraFollow;
        if (CCharacter* cha = CGameScene::GetMainCha())
            ResetCamera(cha->GetPos(), true);
        AddTipText("%s", Text(m_bCameraFollow ? kTextFollowOn : kTextFollowOff));
    } else if (ctrl && IsKeyDown(Vexlor::DIK_INSERT)) {
        Vexlor::g_Render.EnableCaptureAVI(!Vexlor::g_Render.IsEnableCaptureAVI());
    } else if (ctrl && IsKeyDown(Vexlor::DIK_F3)) {
        if (g_Config.m_bEditor)
            LoadSceneScript((GetCurScene()->GetSceneDesc().nType + 1) % kSceneKinds);
    } else if (ctrl && IsKeyDown(Vexlor::DIK_P)) {
        if (CCharacter* cha = CGameScene::GetMainCha(); cha && g_Config.m_bEditor)
            _FlipDebugMark(*cha);
    } else if (ctrl && IsKeyDown(Vexlor::DIK_F4)) {
        GUI::CFormMgr::I().SetEnabled(!GUI::CFormMgr::I().GetEnabled());
    } else if (ctrl && IsKeyDown(Vexlor::DIK_K)) {
        // Once the batch flag is set, Render calls CaptureChaPhotos and returns before it draws
        // the scene or the GUI.
        GetCurScene()->SetDrawTerrain(false);
        GetCurScene()->SetF8Switch(0);
        m_bChaPhotoBatch = 1;
    } else if (ctrl && IsKeyDown(Vexlor::DIK_Y)) {
        m_MarkerList.Clear();
    } else if (ctrl && IsKeyDown(Vexlor::DIK_N)) {
        GUI::g_bHeadSayDebug = !GUI::g_bHeadSayDebug;
    } else if (ctrl && IsKeyDown(Vexlor::DIK_L)) {
        m_MarkerList.SetIsShow(!m_MarkerList.IsShow());
        AddTipText("%s", Text(kTextMarkersShown));
    } else if (ctrl && IsKeyDown(Vexlor::DIK_T)) {
        m_bShowTipList = !m_bShowTipList;
        AddTipText("%s", Text(kTextTipListShown));
    }
    // The scene is fetched again because Ctrl+F3 may have loaded another one above.
    return GetCurScene()->HandleKeyDown();
}

// On at the character's own place, so the developer drags it from there.
void CGameApp::_FlipDebugMark(CCharacter& cha)
{
    // Off is stored as the point (0, 0), so a positive X serves as the on flag, here and in
    // OnMouseMove.
    if (cha.GetMarkX() > 0)
        cha.SetMarkPos(0, 0);
    else
        cha.SetMarkPos(cha.GetCurX(), cha.GetCurY());
}

void CGameApp::PollCameraKeys()
{
    CCameraCtrl& cam = *m_pMainCam;
    // Separate tests, not a chain: Up and Left held together zoom and turn in the same poll.
    if (IsShiftPress()) {
        if (IsKeyContinue(Vexlor::DIK_UP))
            cam.StartTimedZoom(kKeyZoom);
        if (IsKeyContinue(Vexlor::DIK_DOWN))
            cam.StartTimedZoom(-kKeyZoom);
        if (IsKeyContinue(Vexlor::DIK_LEFT))
            cam.StartTimedTurn(kKeyTurn);
        if (IsKeyContinue(Vexlor::DIK_RIGHT))
            cam.StartTimedTurn(-kKeyTurn);
    }
    // From here on the keys work just in debug mode. FrameMove calls this method only while the
    // console is hidden.
    if (!m_bDebugKeys)
        return;
    if (IsKeyContinue(Vexlor::DIK_E))
        cam.MoveForward(kDebugForward);
    if (IsKeyContinue(Vexlor::DIK_D))
        cam.MoveForward(-kDebugForward);
    if (IsKeyContinue(Vexlor::DIK_S))
        cam.MoveRight(kDebugRight, 1);
    if (IsKeyContinue(Vexlor::DIK_F))
        cam.MoveRight(-kDebugRight, 1);
    // Following, the camera turns about the main character; else about its eye.
    const CCharacter* cha = CGameScene::GetMainCha();
    // Ensures that cha is not null when its position is taken: following without a main character
    // skips the turn. With Shift also held, the arrows start the timed turn above as well.
    if (!m_bCameraFollow || cha) {
        const D3DXVECTOR3* centre = m_bCameraFollow ? &cha->GetPos() : nullptr;
        if (IsKeyContinue(Vexlor::DIK_LEFT))
            cam.Turn(kDebugTurn, centre);
        if (IsKeyContinue(Vexlor::DIK_RIGHT))
            cam.Turn(-kDebugTurn, centre);
    }
    Vexlor::VLRender& render = Vexlor::g_Render;
    // Changes the angle by one degree per poll, so 30 polls make 30 degrees. O wins when both keys
    // are held.
    if (IsKeyContinue(Vexlor::DIK_O))
        render.SetWorldViewFOV(render.GetWorldViewFOV() - kOneDegree);
    else if (IsKeyContinue(Vexlor::DIK_P))
        render.SetWorldViewFOV(render.GetWorldViewFOV() + kOneDegree);
    g_TerrainEditor.HandleHeldKeys();
}

bool CGameApp::SetScreen(int width, int height, int format, bool fullScreen)
{
    const std::string switching = FormatMessageText(Text(kTextScreenSwitch), width, height, fullScreen ? 1 : 0);
    LG("video", "%s", switching.c_str());
    Vexlor::VLRender& render = Vexlor::g_Render;
    // The renderer switches first: if it fails, the GUI, the caption and the scene have not been
    // touched and keep their old size.
    if (!render.ToggleFullScreen(width, height, format, fullScreen)) {
        LG("video", "msgToggleFullScreen error");
        return false;
    }
    LG("video", "%s", Text(kTextScreenSwitched));
    LG("video", "GetRender SetScreen w = %d, h = %d\n", width, height);
    GUI::CGuiRender::I().SetScreen(width, height, fullScreen);
    _SetCaptionText();
    // The scene is given the size the renderer reports after the switch, while the GUI above gets
    // the requested one.
    if (CGameScene* scene = GetCurScene())
        scene->SetScreen(render.GetScrWidth(), render.GetScrHeight(), fullScreen);
    return true;
}
