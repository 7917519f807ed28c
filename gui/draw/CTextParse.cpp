/*
 * Turns a text line into pictures plus a plain string in a single pass. Both render methods call
 * _Layout, which draws each registered face at once and returns the line with gaps; the font then
 * draws that line, so the text goes on top of the faces. Faces are looked up in a list that
 * AddFace fills.
 */
#include "gui/draw/CTextParse.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "gui/controls/CGraph.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"

namespace GUI {
namespace {

constexpr size_t kCodeLength = 3;
constexpr const char* kCodeGap = "   ";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

CTextParse g_TextParse;

void CTextParse::AddFace(int nIndex, CGraph* pFace)
{
    if (GetFace(nIndex))
        return;
    if (nIndex < 0)
        LG("error", "msgCTextParse::AddFace(%d) error\n", nIndex);
    m_Faces.emplace_back(nIndex, pFace);
}

CGraph* CTextParse::GetFace(int nIndex)
{
    for (const auto& face : m_Faces)
        if (face.first == nIndex)
            return face.second;
    return nullptr;
}

int CTextParse::_GetFaceIndex(std::string code)
{
    if (code.size() < 2 || !IsDigit(code[0]) || !IsDigit(code[1]))
        return -1;
    return (code[0] - '0') * 10 + (code[1] - '0');
}

std::string CTextParse::_Layout(const std::string& text, int x, int y)
{
    std::string line;
    line.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) & 0x80) {
            // A lead byte that ends the text is copied alone: append clamps the count, and i
            // moving past the size ends the loop.
            line.append(text, i, 2);
            i += 2;
            continue;
        }
        if (c != kMarker) {
            line += c;
            ++i;
            continue;
        }
        // With the marker as the last byte, substr starts exactly at the end and yields an empty
        // code, which reads as -1.
        CGraph* face = GetFace(_GetFaceIndex(text.substr(i + 1, 2)));
        if (!face) {
            line += c;
            ++i;
            continue;
        }
        face->GetImage()->SetScale(kFaceWidth, kFaceHeight);
        // Measured in the original text, where earlier codes still take three characters, as their
        // gaps do. With half-width glyphs 6 units wide, "ab#07c" puts the face at x + 12 and
        // returns "ab   c".
        const std::string prefix = text.substr(0, i);
        const int prefixWidth =
            static_cast<int>(CGuiRender::I().ScreenToUIX(static_cast<float>(CGuiFont::I().GetWidth(prefix.c_str()))));
        line += kCodeGap;
        face->NextFrame();
        face->Render(x + prefixWidth, y);
        i += kCodeLength;
    }
    return line;
}

void CTextParse::Render(const char* text, int x, int y, uint32_t color, int nAlign, int nHeight)
{
    if (!text)
        return;
    int offset = 0;
    // For nHeight 30 and a font height of 12, centring gives (30 - 12) / 2 = 9 and the bottom
    // gives 18.
    if (nAlign == 1 || nAlign == 2) {
        const int h = CGuiFont::I().GetHeight(g_StringSet.GetString(kSampleLineText));
        offset = nAlign == 1 ? (nHeight - h) / 2 : nHeight - h;
    }
    const std::string line = _Layout(text, x, y);
    CGuiFont::I().Render(line.c_str(), x, y + offset, color);
}

void CTextParse::RenderScale(const char* text, int x, int y, uint32_t color, float scale)
{
    if (!text)
        return;
    const std::string line = _Layout(text, x, y);
    CGuiFont::I().RenderScale(line.c_str(), x, y, color, scale);
}

} // namespace GUI
