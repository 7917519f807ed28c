// The GUI's share of the input: the mouse step, the wheel and the window
// messages of keys, characters, Alt combinations and the rest.
#include "app/CGameApp.h"

#include "gui/core/CFormMgr.h"
#include "platform/WinMsg.h"

namespace {

// What the GUI's mouse state tells about the scene's mouse.
enum GuiMouseState { kGuiMouseFree = 0, kGuiMouseForm = 1, kGuiMouseView = 2, kGuiMouseTextList = 3 };

} // namespace

void CGameApp::InputFrame(uint32_t mouseKeyBits)
{
    GUI::CFormMgr::I().FrameMove(GetMouseX(), GetMouseY(), mouseKeyBits, GetCurTick());
    switch (GUI::CFormMgr::GetMouseState()) {
    case kGuiMouseFree: m_bSceneMouseFree = true; break;
    case kGuiMouseForm:
    case kGuiMouseView: m_bSceneMouseFree = false; break;
    // FIXME: the chat box decides over its own lines once it exists; until
    // then its clicks stay where they were.
    case kGuiMouseTextList:
    default: break;
    }
}

bool CGameApp::OnMouseWheel(int delta)
{
    if (!GetCurScene() || GUI::CFormMgr::GetMouseState() != kGuiMouseForm)
        return false;
    GUI::CFormMgr::I().MouseScroll(delta);
    return true;
}

bool CGameApp::OnMouseUp(int button)
{
    if (button >= 0 && button < 3)
        m_nMouseHold[button] = 0;
    return false;
}

bool CGameApp::OnMouseHold(int button)
{
    if (button >= 0 && button < 3)
        ++m_nMouseHold[button];
    return false;
}

bool CGameApp::IsMouseContinue(int button) const
{
    constexpr int kRepeatAfterFrames = 12;
    return button >= 0 && button < 3 && m_nMouseHold[button] > kRepeatAfterFrames;
}

void CGameApp::_MsgProcGui(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam)
{
    GUI::CFormMgr& gui = GUI::CFormMgr::I();
    switch (message) {
    case platform::WM_KEYDOWN:
        if (m_bInputReady)
            gui.OnKeyDown(static_cast<int>(wparam));
        break;
    case platform::WM_CHAR:
        if (m_bInputReady)
            gui.OnChar(static_cast<char>(wparam));
        break;
    case platform::WM_SYSKEYDOWN:
        if (!m_bInputReady)
            break;
        if (lparam & platform::KF_ALTDOWN_BIT)
            gui.OnHotKey(static_cast<char>(wparam), 0);
        else if (wparam == platform::VK_F10)
            gui.OnKeyDown(static_cast<int>(wparam));
        break;
    // The engine reads the mouse position itself; these never reach the GUI as messages.
    case platform::WM_KEYUP:
    case platform::WM_TIMER:
    case platform::WM_MOUSEMOVE:
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_RBUTTONUP:
    case platform::WM_RBUTTONDBLCLK:
        break;
    default:
        gui.OnMessage(message, static_cast<uintptr_t>(wparam), static_cast<intptr_t>(lparam));
        break;
    }
}
