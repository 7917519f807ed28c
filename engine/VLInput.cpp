#include "engine/VLInput.h"

#include <cstdlib>
#include <utility>

namespace Vexlor {

void VLInput::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    _Clear();
}

void VLInput::OnKey(uint8_t scanCode, bool down)
{
    if (!m_active || scanCode == 0)
        return;
    if (down) {
        // A key held down repeats; only the first press is an edge.
        if (!m_held[scanCode]) {
            m_pending.keyDown[scanCode] = true;
            m_pending.anyKeyDown = true;
        }
        m_held[scanCode] = true;
        m_keyReleaseNextFrame[scanCode] = false;
        return;
    }
    _ReleaseKey(scanCode);
}

void VLInput::OnKeyEvent(uint8_t scanCode, bool down)
{
    // A quick Ctrl+L lets both keys go before the frame that sees the L:
    // the Ctrl must still read as held there.
    if (!down && m_active && m_pending.keyDown[scanCode])
        m_keyReleaseNextFrame[scanCode] = true;
    else
        OnKey(scanCode, down);
}

void VLInput::OnButton(int button, bool down, bool doubleClick, int x, int y)
{
    if (!m_active || button < 0 || button >= kButtons)
        return;
    OnMove(x, y);
    if (!down) {
        if (m_pending.buttonDown[button] || m_pending.doubleClick[button])
            m_releaseNextFrame[button] = true;
        else
            _ReleaseButton(button);
        return;
    }
    if (doubleClick)
        m_pending.doubleClick[button] = true;
    else
        m_pending.buttonDown[button] = true;
    m_buttonHeld[button] = true;
}

void VLInput::OnMove(int x, int y)
{
    if (!m_active)
        return;
    if (m_haveLastMove) {
        m_pending.moveX += x - m_lastMoveX;
        m_pending.moveY += y - m_lastMoveY;
    }
    m_haveLastMove = true;
    m_lastMoveX = x;
    m_lastMoveY = y;
    m_mouseX = x;
    m_mouseY = y;
}

void VLInput::OnWheel(int delta)
{
    if (m_active)
        m_pending.wheel += delta;
}

void VLInput::SetMouseXY(int x, int y)
{
    m_mouseX = x;
    m_mouseY = y;
}

void VLInput::_ReleaseButton(int button)
{
    if (m_buttonHeld[button])
        m_pending.buttonUp[button] = true;
    m_buttonHeld[button] = false;
}

void VLInput::_ReleaseKey(int scanCode)
{
    if (m_held[scanCode]) {
        m_pending.keyUp[scanCode] = true;
        m_pending.anyKeyUp = true;
    }
    m_held[scanCode] = false;
}

void VLInput::BeginFrame()
{
    // A key let go once a frame has seen its press goes up in this one.
    for (int key = 0; key < static_cast<int>(m_held.size()); ++key)
        if (m_keyReleaseNextFrame[key] && !m_pending.keyDown[key]) {
            m_keyReleaseNextFrame[key] = false;
            _ReleaseKey(key);
        }
    m_frame = m_pending;
    m_pending = Edges{};
    for (int b = 0; b < kButtons; ++b)
        if (std::exchange(m_releaseNextFrame[b], false))
            _ReleaseButton(b);
}

bool VLInput::IsButtonHeld(int button) const
{
    return m_active && button >= 0 && button < kButtons && m_buttonHeld[button];
}

bool VLInput::ButtonWentDown(int button) const
{
    return m_active && button >= 0 && button < kButtons && m_frame.buttonDown[button];
}

bool VLInput::ButtonWentUp(int button) const
{
    return m_active && button >= 0 && button < kButtons && m_frame.buttonUp[button];
}

bool VLInput::ButtonDoubleClicked(int button) const
{
    return m_active && button >= 0 && button < kButtons && m_frame.doubleClick[button];
}

uint32_t VLInput::GetMouseKeyBits() const
{
    if (!m_active)
        return 0;
    uint32_t bits = 0;
    if (m_frame.buttonDown[0])
        bits |= VL_MOUSE_LDOWN;
    if (m_frame.buttonDown[1])
        bits |= VL_MOUSE_RDOWN;
    for (int b = 0; b < kButtons; ++b)
        if (m_frame.buttonDown[b] || m_frame.doubleClick[b])
            bits |= VL_MOUSE_DOWN;
    if (m_frame.buttonUp[0])
        bits |= VL_MOUSE_LUP;
    if (m_frame.moveX != 0 || m_frame.moveY != 0)
        bits |= VL_MOUSE_MOVE;
    if (m_frame.doubleClick[0])
        bits |= VL_MOUSE_LDBCLICK;
    return bits;
}

void VLInput::_Clear()
{
    m_held = {};
    m_keyReleaseNextFrame = {};
    m_buttonHeld = {};
    m_releaseNextFrame = {};
    m_pending = Edges{};
    m_frame = Edges{};
    m_haveLastMove = false;
}

bool VLDoubleClick::Press(int button, int x, int y, uint32_t tick)
{
    if (button < 0 || button >= VLInput::kButtons)
        return false;
    const size_t b = size_t(button);
    const bool isDouble = m_armed[b] && tick - m_tick[b] <= kMaxMs && std::abs(x - m_x[b]) <= kMaxPixels &&
                          std::abs(y - m_y[b]) <= kMaxPixels;
    m_armed[b] = !isDouble;
    m_tick[b] = tick;
    m_x[b] = x;
    m_y[b] = y;
    return isDouble;
}

} // namespace Vexlor
