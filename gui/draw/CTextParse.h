#pragma once
// CTextParse: draws one line of chat-style text in which a face code, "#"
// followed by two decimal digits ("#07"), shows a small animated picture in
// place of the code. The UI script registers the faces; edit boxes, list
// items and the rich memo draw through the one global object, g_TextParse.
//
// Text is GBK: a byte with bit 7 set starts a two-byte character, which is
// copied whole and never read as a marker. A code without a registered face
// stays text. The three bytes of a face code become three spaces in the drawn
// line, and the face is drawn where the code stands in the text as passed
// in, so with the fonts' fixed-pitch half-width glyphs every face sits in its
// gap. Faces are drawn at the line's top, 18 x 18 pixels, and step one frame
// per draw. The pictures belong to whoever registered them. Main thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace GUI {

class CGraph;

class CTextParse {
public:
    static constexpr char kMarker = '#';
    static constexpr int kFaceWidth = 18;
    static constexpr int kFaceHeight = 18;
    // The message-table line whose height stands for the UI font's.
    static constexpr int kSampleLineText = 623;

    bool Init() { return true; }
    bool Clear() { return true; }

    // The first registration of an index stays; a negative index is logged
    // and kept.
    void AddFace(int nIndex, CGraph* pFace);
    CGraph* GetFace(int nIndex);
    int GetFaceCount() const { return static_cast<int>(m_Faces.size()); }

    // nAlign 1 centres the line in nHeight, 2 puts it at the bottom; the
    // faces stay at y.
    void Render(const char* text, int x, int y, uint32_t color, int nAlign, int nHeight);
    void RenderScale(const char* text, int x, int y, uint32_t color, float scale);

    // "07" → 7; -1 unless the first two characters are digits.
    static int _GetFaceIndex(std::string code);

private:
    // Draws the faces of the text and returns the line to draw, with their codes as spaces.
    std::string _Layout(const std::string& text, int x, int y);

    std::vector<std::pair<int, CGraph*>> m_Faces;
};

extern CTextParse g_TextParse;

} // namespace GUI
