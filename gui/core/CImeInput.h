#pragma once
// GUI::CImeInput: the IME box the game draws itself in full screen, one
// process-wide object. In window mode the input method shows its own windows
// and the box stays out of the way. In full screen it reads the process's
// input method as the window messages announce changes, and draws a
// translucent panel next to the focused edit box's caret: the input method's
// name, the composition being typed and the current page of candidates.
// The box shows only once the player has switched input language in full
// screen to a method with a name. Main thread only.
#include "gui/draw/CGuiPic.h"

#include <cstdint>
#include <memory>
#include <string>

namespace GUI {

class CImeInput {
public:
    static constexpr int kBoxWidth = 150;
    static constexpr int kBoxHeight = 300;
    static constexpr uint32_t kTextColor = 0xF000FFF0;
    static constexpr uint32_t kBackgroundColor = 0xA0FFFFFF;
    // The composition and the candidate lines keep at most this many bytes.
    static constexpr size_t kMaxText = 255;
    static constexpr int kNameMessage = 622;

    static CImeInput& I();

    // The screen mode and the size the box stays inside. Full screen makes
    // the background picture the first time.
    void SetScreen(bool bFullScreen, int nWidth, int nHeight);
    // The caret of the focused edit box: the box stands 10 pixels right of
    // it, kept inside the screen.
    void SetPos(int x, int y);
    // The input method's messages (language switch, composition, candidate
    // window); false in window mode and for any other message.
    bool OnMessage(uint32_t message, uintptr_t wparam, intptr_t lparam);
    void Render();
    // The panel's alpha; the texts keep their colour and take the alpha.
    void SetAlpha(uint8_t alpha);
    // Deletes the background picture (GUI shutdown).
    void Clear();

    bool IsFullScreen() const { return m_bFullScreen; }
    int GetScreenWidth() const { return m_nScreenWidth; }
    int GetScreenHeight() const { return m_nScreenHeight; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    bool HasName() const { return m_bHasName; }
    const std::string& GetName() const { return m_strName; }
    const std::string& GetComposition() const { return m_strComposition; }
    const std::string& GetCandidates() const { return m_strCandidates; }
    uint32_t GetTextColor() const { return m_dwTextColor; }
    CGuiPic* GetBackground() { return m_pBackground.get(); }

private:
    void _ReadName(intptr_t layout);
    void _ReadCandidates();
    void _MakeBackground();

    std::unique_ptr<CGuiPic> m_pBackground;
    uint32_t m_dwTextColor = kTextColor;
    int m_nX = 0;
    int m_nY = 0;
    bool m_bHasName = false;
    bool m_bFullScreen = false;
    int m_nMaxX = 0;
    int m_nMaxY = 0;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    std::string m_strName;
    std::string m_strComposition;
    std::string m_strCandidates;
};

} // namespace GUI
