#pragma once
// GUI::CImeInput: the IME box the game draws itself in full screen, one
// process-wide object. So far it keeps the screen mode the renderer gives
// it; it takes no window messages and draws nothing yet.
#include <cstdint>

namespace GUI {

class CImeInput {
public:
    static CImeInput& I();

    // The screen mode and the design size the box places itself in.
    void SetScreen(bool bFullScreen, int nWidth, int nHeight);

    // The IME's window messages; false when the box does not use one.
    bool OnMessage(uint32_t /*message*/, uintptr_t /*wparam*/, intptr_t /*lparam*/) { return false; }
    void Render() {}
    // Drops the input context and the box's picture.
    void Clear() {}

    bool IsFullScreen() const { return m_bFullScreen; }
    int GetScreenWidth() const { return m_nScreenWidth; }
    int GetScreenHeight() const { return m_nScreenHeight; }

private:
    bool m_bFullScreen = false;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
};

} // namespace GUI
