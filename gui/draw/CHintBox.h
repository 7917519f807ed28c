#pragma once
// CHintBox: a multi-line tooltip. Coloured lines, each in its own font, are
// laid out beside the mouse, kept 10 pixels inside the client area, and
// drawn over an opaque dark box with a two-tone outline, so that nothing
// behind the hint shows through its letters; the first line
// may be a title with an inverted shadow. The shared box (GetHintBox) shows
// the long hints of item and skill icons; the application keeps a box of its
// own for broadcast notices.
//
// A hint is built in three steps: Clear (and the option setters), AddLine for
// each line, ReadyForHint at the mouse; Render then draws it every frame
// until the next fill. ReadyForHint adds each line's text height to its
// spacing, so it runs once per fill. A line whose font does not exist
// measures 0 x 0 and is not drawn. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GUI {

class CHintBox {
public:
    static constexpr uint32_t kBackground = 0xFF000000;
    static constexpr uint32_t kOutline = 0xFF7BDAE5;
    static constexpr uint32_t kOuterOutline = 0xFF000000;

    struct Line {
        std::string text;
        uint32_t color = 0;
        // The spacing given to AddLine, plus the text height once measured.
        int height = 0;
        int x = 0;
        int width = 0;
        int font = 0;
    };

    CHintBox() = default;
    CHintBox(const CHintBox&) = delete;
    CHintBox& operator=(const CHintBox&) = delete;

    // A null or empty text adds nothing.
    void AddLine(const char* text, uint32_t color, int spacing = 0, int font = 0);
    void Clear() { m_Lines.clear(); }
    // More spacing below the last line; nothing without a line.
    void AddSpace(int pixels);
    bool IsEmpty() const { return m_Lines.empty(); }
    // Callers ask only when the box has lines; otherwise an empty line.
    const Line& GetLastLine() const;
    int GetLineCount() const { return static_cast<int>(m_Lines.size()); }
    // An index outside the lines gives an empty line.
    const Line& GetLine(int index) const;
    // A tooltip may retitle or recolour a line it added; nothing for an
    // index outside the lines.
    void SetLineText(int index, std::string text);
    void SetLineColor(int index, uint32_t color);

    void SetIsCenter(bool v) { m_bCenter = v; }
    void SetIsTitle(bool v) { m_bTitle = v; }
    void SetBkgColor(uint32_t color) { m_dwBkgColor = color; }
    // Above 0: the lines (but a title) are ringed by a one-pixel outline of
    // that colour, so that they read through a see-through ground over
    // whatever lies behind it.
    void SetLineOutline(uint32_t color) { m_dwLineOutline = color; }
    // Above 0: every line is laid out in that width; else the widest line's.
    void SetFixWidth(int width);

    // Measures the lines and places the text at (x + 40, y), moved left and up
    // as far as needed to stay on screen.
    void ReadyForHint(int x, int y);
    void Render();
    // Appends the lines and a separator to the file; the number of lines
    // (0, writing nothing, for an empty box or a file that cannot be opened).
    int SaveToFile(const char* file) const;

    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    int GetWidth() const { return m_nWidth; }
    int GetTotalHeight() const { return m_nTotalHeight; }

private:
    std::vector<Line> m_Lines;
    bool m_bFixWidth = false;
    int m_nFixWidth = 0;
    bool m_bCenter = true;
    bool m_bTitle = true;
    int m_nWidth = 0;
    int m_nTotalHeight = 0;
    int m_nX = 0;
    int m_nY = 0;
    uint32_t m_dwBkgColor = kBackground;
    uint32_t m_dwLineOutline = 0;
};

// The box the item and skill icons fill.
CHintBox& GetHintBox();

} // namespace GUI
