#pragma once
// GUI::CImeInput: the IME box the game draws itself in full screen, one
// process-wide object. So far it only keeps the screen mode the renderer
// gives it.
namespace GUI {

class CImeInput {
public:
    static CImeInput& I();

    // The screen mode and the design size the box places itself in.
    void SetScreen(bool bFullScreen, int nWidth, int nHeight);

    bool IsFullScreen() const { return m_bFullScreen; }
    int GetScreenWidth() const { return m_nScreenWidth; }
    int GetScreenHeight() const { return m_nScreenHeight; }

private:
    bool m_bFullScreen = false;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
};

} // namespace GUI
