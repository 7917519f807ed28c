#pragma once
// The polled input state behind VLGameApp's input operations. Events are
// gathered as they arrive; BeginFrame turns what arrived since the last frame
// into this frame's edges (keys and buttons that went down or up, double
// clicks, movement and wheel), which stay readable until the next frame.
// A button, or a key of the window's events, released before the frame that
// sees its press is released in the frame after, so that a quick click reads
// as a press and then a release, and a key tapped with Ctrl finds the Ctrl
// held.
// While input is inactive nothing is gathered and nothing reads as held.
#include <array>
#include <cstdint>

namespace Vexlor {

class VLInput {
public:
    static constexpr int kButtons = 3;  // 0 left, 1 right, 2 middle

    void SetActive(bool active);
    bool IsActive() const { return m_active; }

    // The key's state as the next frame reads it.
    void OnKey(uint8_t scanCode, bool down);
    // A key event of the window: a key let go before a frame has seen its
    // press is let go in the frame after.
    void OnKeyEvent(uint8_t scanCode, bool down);
    // doubleClick: this press completes a double click (VLDoubleClick).
    void OnButton(int button, bool down, bool doubleClick, int x, int y);
    void OnMove(int x, int y);
    void OnWheel(int delta);
    // The program's own idea of the mouse position (from window messages).
    void SetMouseXY(int x, int y);

    void BeginFrame();

    bool IsKeyDown(uint8_t scanCode) const { return m_active && m_frame.keyDown[scanCode]; }
    bool IsKeyUp(uint8_t scanCode) const { return m_active && m_frame.keyUp[scanCode]; }
    bool IsKeyContinue(uint8_t scanCode) const { return m_active && m_held[scanCode]; }
    bool AnyKeyDown() const { return m_active && m_frame.anyKeyDown; }
    bool AnyKeyUp() const { return m_active && m_frame.anyKeyUp; }

    bool IsButtonHeld(int button) const;
    bool ButtonWentDown(int button) const;
    bool ButtonWentUp(int button) const;
    bool ButtonDoubleClicked(int button) const;
    int GetMoveX() const { return m_frame.moveX; }
    int GetMoveY() const { return m_frame.moveY; }
    int GetWheel() const { return m_frame.wheel; }
    int GetMouseX() const { return m_mouseX; }
    int GetMouseY() const { return m_mouseY; }

    // The mouse key bits of this frame, as the GUI reads them.
    uint32_t GetMouseKeyBits() const;

private:
    struct Edges {
        std::array<bool, 256> keyDown{};
        std::array<bool, 256> keyUp{};
        bool anyKeyDown = false;
        bool anyKeyUp = false;
        std::array<bool, kButtons> buttonDown{};
        std::array<bool, kButtons> buttonUp{};
        std::array<bool, kButtons> doubleClick{};
        int moveX = 0;
        int moveY = 0;
        int wheel = 0;
    };

    void _Clear();
    void _ReleaseKey(int scanCode);
    void _ReleaseButton(int button);

    bool m_active = true;
    std::array<bool, 256> m_held{};
    std::array<bool, 256> m_keyReleaseNextFrame{};
    std::array<bool, kButtons> m_buttonHeld{};
    std::array<bool, kButtons> m_releaseNextFrame{};
    Edges m_pending;
    Edges m_frame;
    int m_mouseX = 0;
    int m_mouseY = 0;
    bool m_haveLastMove = false;
    int m_lastMoveX = 0;
    int m_lastMoveY = 0;
};

// Tells a double click from two single presses, for the polled input and the
// window messages alike: a second press of the same button within 500 ms and
// 4 pixels of the first completes a double click; a third press starts anew.
class VLDoubleClick {
public:
    static constexpr uint32_t kMaxMs = 500;
    static constexpr int kMaxPixels = 4;

    // True when this press completes a double click.
    bool Press(int button, int x, int y, uint32_t tick);

private:
    std::array<uint32_t, VLInput::kButtons> m_tick{};
    std::array<int, VLInput::kButtons> m_x{};
    std::array<int, VLInput::kButtons> m_y{};
    std::array<bool, VLInput::kButtons> m_armed{};
};

// The mouse key bits (GetMouseKeyBits).
enum VLMouseKey : uint32_t {
    VL_MOUSE_LDOWN = 0x001,
    VL_MOUSE_RDOWN = 0x004,
    VL_MOUSE_DOWN = 0x008,
    VL_MOUSE_LUP = 0x010,
    VL_MOUSE_MOVE = 0x080,
    VL_MOUSE_LDBCLICK = 0x100,
};

} // namespace Vexlor
