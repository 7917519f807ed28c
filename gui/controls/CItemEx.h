#pragma once
// GUI::CItemEx: the rich text item of chat lines and speech bubbles. Its
// text may show faces ("#" and two digits) and start with a speaker prefix
// in a colour of its own; a long local chat line splits into up to three
// lines for the display above the speaker's head, which draws the item
// scaled with the speaker's name in white. The name the chat window stores
// is never drawn. Width and height are the text's in the UI font,
// measured whenever the text is set.
#include "gui/controls/CItemObj.h"

#include <array>
#include <string>

namespace GUI {

class CItemEx : public CItemObj {
public:
    enum eAlign { alignTop = 0, alignCenter = 1, alignBottom = 2 };
    // Bytes a split line holds before it takes no further character.
    static constexpr size_t kSplitLineBytes = 32;

    CItemEx(const char* str, uint32_t color);
    // Text, switches, colour, size, line count and alignment; not the lines.
    CItemEx(const CItemEx& rhs);

    // Only from another CItemEx: text, colour and alignment.
    bool CopyFrom(const CItemObj* pSrc) override;
    CItemObj* Clone() override { return new CItemEx(*this); }
    void Render(int x, int y) override;
    // The wider of the first two lines when three lines are drawn.
    int GetWidth() override { return m_bMultiLine ? m_nLineWidth : m_nWidth; }
    int GetHeight() override { return m_nHeight; }
    const char* GetString() override { return m_str.c_str(); }
    void SetString(const char* str) override;
    void SetColor(uint32_t c) override { m_dwColor = c; }
    void SetHeight(int v) { m_nHeight = v; }

    // Line 0 the text before the split, lines 1 and 2 the rest, at most
    // about 32 bytes each (a two-byte character is never cut); the rest is
    // dropped. Sets the line count and measures the lines.
    void SplitLines(int split);
    void RenderScale(int x, int y, int lineHeight, float scale);

    void SetPrefixColor(int length, uint32_t color)
    {
        m_nPrefixLength = length;
        m_dwPrefixColor = color;
    }
    int GetPrefixLength() const { return m_nPrefixLength; }
    uint32_t GetPrefixColor() const { return m_dwPrefixColor; }
    void SetName(const char* name) { m_strName = name ? name : ""; }
    const std::string& GetName() const { return m_strName; }
    // On: "#" and two digits draw a face.
    void SetIsParseText(bool v) { m_bParseText = v; }
    // On: the split lines are drawn instead of the text.
    void SetIsMultiLine(bool v) { m_bMultiLine = v; }
    void SetAlignment(int align) { m_nAlign = align; }
    int GetAlignment() const { return m_nAlign; }
    uint32_t GetColor() const { return m_dwColor; }
    const std::string& GetLine(int i) const { return m_Lines[static_cast<size_t>(i)]; }
    int GetLineCount() const { return m_nLineCount; }

private:
    // Through the face parser when faces are on, else the font.
    void _Draw(const std::string& text, int x, int y, uint32_t color);
    void _DrawScaled(const std::string& text, int x, int y, uint32_t color, float scale);

    std::string m_str;
    std::string m_strName;
    bool m_bParseText = false;
    bool m_bMultiLine = false;
    std::array<std::string, 3> m_Lines;
    int m_nPrefixLength = 0;
    uint32_t m_dwPrefixColor = 0;
    uint32_t m_dwColor = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nLineCount = 1;
    int m_nLineWidth = 0;
    int m_nAlign = alignTop;
};

} // namespace GUI
