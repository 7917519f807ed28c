#pragma once
// CGuiFont: the GUI's one font set. The font script declares the fonts
// (AddFont) before the screen is known; each SetScreen makes one engine font
// per declaration, with its own size for 800-pixel-wide screens. Font 0 is
// the current font that every control without a font of its own draws and
// measures with. The set also draws one-line tips for hints.
//
// A font the engine fails to make stays in the list at its index, so indexes
// keep matching the declarations; an index at or past the count draws
// nothing. Before the first CreateFonts nothing is drawn and sizes are 0.
// Main thread only.
#include "engine/CVLFont.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GUI {

class CGuiFont {
public:
    static constexpr uint32_t kTipBackground = 0x90000000;
    static constexpr uint32_t kTipText = 0xFFFFFFFF;

    static CGuiFont& I();

    // Returns the declaration's index.
    int AddFont(const char* face, int style, int size800, int size);
    bool HasFont() const { return !m_Declarations.empty(); }
    // The fonts of every declaration for a screen this wide (the height is not used).
    void CreateFonts(int nScreenWidth, int nScreenHeight);
    bool Clear();
    // Clear, and the declarations go too: the next GUI start declares anew.
    void Reset();
    // Callers check the index against the count first.
    Vexlor::CVLFont* GetFont(int index) { return m_Fonts[static_cast<size_t>(index)].get(); }
    int GetFontCount() const { return static_cast<int>(m_Fonts.size()); }

    void Render(const char* text, int x, int y, uint32_t color);
    void RenderScale(const char* text, int x, int y, uint32_t color, float scale);
    void RenderFont(int index, const char* text, int x, int y, uint32_t color);
    // The shadow one pixel right of and below the text.
    void RenderShadow(int index, const char* text, int x, int y, uint32_t color, uint32_t shadow);
    // A one-pixel outline all round the text.
    void RenderOutline(int index, const char* text, int x, int y, uint32_t color, uint32_t outline);

    int GetWidth(const char* text);
    int GetHeight(const char* text);
    void GetSize(const char* text, int& w, int& h);
    // The text broken into lines no wider than width in the current font;
    // unchanged before the first CreateFonts.
    std::string WrapToWidth(const char* text, int width);
    bool GetFontSize(int index, const char* text, int& w, int& h);

    // A dark box with white text at (x, y), moved left as far as it would
    // pass the client area's right edge.
    void RenderTip(const char* text, int x, int y);
    void RenderCenterTip(const char* text, int x, int y);

private:
    struct Declaration {
        std::string face;
        int style;
        int size800;
        int size;
    };

    bool _IsFont(int index) const { return static_cast<unsigned>(index) < m_Fonts.size(); }
    static void _Measure(Vexlor::CVLFont* font, const char* text, int& w, int& h);

    std::vector<std::unique_ptr<Vexlor::CVLFont>> m_Fonts;
    Vexlor::CVLFont* m_pCurrent = nullptr;
    std::vector<Declaration> m_Declarations;
};

} // namespace GUI
