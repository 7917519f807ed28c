#pragma once
// CEditCaret: the blinking caret of a rich edit control, a bar two pixels
// wide and one text line high, shown and hidden in turn at the caret blink
// time by the game's frame tick. Its owner places it. Main thread only.
#include <cstdint>

namespace GUI {

class CEditCaret {
public:
    static constexpr uint32_t kColor = 0xFFFFFFFF;
    static constexpr int kHeightMessage = 489;
    static constexpr int kWidth = 2;

    CEditCaret();

    // The height of a line of text in the caret's font.
    void Init();
    // Blinks by the current frame tick and draws while shown.
    void Render();

    void SetPos(int x, int y)
    {
        m_nX = x;
        m_nY = y;
    }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    int GetHeight() const { return m_nHeight; }
    bool IsVisible() const { return m_bVisible; }
    uint32_t GetBlinkTime() const { return m_dwBlinkTime; }

private:
    int m_nFont = 0;
    int m_nHeight = 0;
    uint32_t m_dwColor = kColor;
    int m_nX = 0;
    int m_nY = 0;
    bool m_bVisible = false;
    uint32_t m_dwNextToggle = 0;
    uint32_t m_dwBlinkTime;
};

} // namespace GUI
