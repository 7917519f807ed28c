#pragma once
// A text font of the engine. The faces the game names (GBK face names) are
// all drawn with one CJK TrueType font, by default the system's WenQuanYi
// Zen Hei; texts are GBK and converted to UTF-8 only here, for the font
// library. Rendered texts are kept, so a text drawn every frame is made once.
//
// The game lays texts out by counting bytes, so a font file holding several
// faces is drawn with its fixed-pitch one (a face the library reports as
// fixed-width, else one whose family is named "Mono"): every single-byte
// character is one width wide and every double-byte character two.
// Text is drawn only inside the GUI clip rectangle while that is on.
//
// Main thread only.
#include "engine/VLMath.h"
#include "engine/VLPicture.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

struct _TTF_Font;

namespace Vexlor {

class VLRender;
class CVLResManger;

struct VLSize {
    int cx = 0;
    int cy = 0;
};

class CVLFont {
public:
    // Style bit of CreateFont: a bold face.
    static constexpr uint32_t kStyleBold = 0x1;

    CVLFont() = default;
    ~CVLFont();
    CVLFont(const CVLFont&) = delete;
    CVLFont& operator=(const CVLFont&) = delete;

    // The font file every face is drawn with; by default the system's.
    static void SetFaceFile(const std::string& path);
    static const std::string& GetFaceFile();
    static const char* SystemFaceFile();
    // True when the font library opens the file and draws a Latin and a CJK
    // character with it; false, with a log line, otherwise.
    static bool CanDrawWith(const std::string& path);

    // size is the character height in pixels; quality is accepted as the
    // callers pass it. False, with a log line, when the font file cannot be
    // opened; the font then draws nothing and measures 0.
    bool CreateFont(VLRender* render, const char* face, int size, int quality, uint32_t style);
    // The same under the name the scenes use.
    bool CreateFontA(VLRender* render, const char* face, int size, int quality, uint32_t style)
    {
        return CreateFont(render, face, size, quality, style);
    }
    // The resource manager restores bound fonts after a device loss; a
    // software screen loses nothing, so the binding is only kept.
    void BindingRes(CVLResManger* resMgr) { m_resMgr = resMgr; }
    bool GetTextSize(const char* text, VLSize* size, float scale = 1.0f);
    // The text with line feeds put in so that no line is wider than width
    // pixels: a line breaks at its last space that fits, and a word wider
    // than the whole width is cut between two characters. The text's own
    // line feeds stay; no character is lost; a character wider than the
    // width stands alone on its line.
    std::string WrapToWidth(const char* text, int width, float scale = 1.0f);
    // Draws with the top-left corner at (x, y).
    void DrawText(const char* text, int x, int y, uint32_t argb, float scale = 1.0f);
    // The text in the shadow colour at (shadowX, shadowY), then over it in
    // the text colour at (x, y).
    void DrawTextShadow(const char* text, int shadowX, int shadowY, int x, int y, uint32_t shadowArgb,
                        uint32_t textArgb);
    // The text ringed by a one-pixel outline: the text in the outline colour
    // at the eight places around (x, y), then the text itself over them. A
    // dark outline makes a text read on any ground.
    void DrawTextOutline(const char* text, int x, int y, uint32_t outlineArgb, uint32_t textArgb);
    // The text centred over the screen point of a world point (metres),
    // its height the screen height of size metres standing at the point;
    // nothing when the point lies behind the eye.
    void Draw3DText(const char* text, const D3DXVECTOR3& position, uint32_t argb, float size);
    void ReleaseFont();

    bool IsCreated() const { return !m_fonts.empty(); }
    const std::string& GetFaceName() const { return m_face; }
    int GetFontSize() const { return m_size; }

private:
    struct TtfClose {
        void operator()(_TTF_Font* font) const;
    };
    using FontPtr = std::unique_ptr<_TTF_Font, TtfClose>;

    // A rendered text is kept under its text, colour and pixel size. The
    // cache is searched with a key that only views the text, so drawing a
    // text that is already rendered allocates nothing.
    struct RenderedKeyView {
        std::string_view text;
        uint32_t argb = 0;
        int pixelSize = 0;
        bool operator==(const RenderedKeyView&) const = default;
    };
    struct RenderedKey {
        std::string text;
        uint32_t argb = 0;
        int pixelSize = 0;
        operator RenderedKeyView() const { return {text, argb, pixelSize}; }
    };
    struct RenderedKeyHash {
        using is_transparent = void;
        size_t operator()(const RenderedKeyView& key) const;
    };
    struct RenderedKeyEqual {
        using is_transparent = void;
        bool operator()(const RenderedKeyView& a, const RenderedKeyView& b) const { return a == b; }
    };

    int _PixelSize(float scale) const;
    _TTF_Font* _FontFor(float scale);
    SDL_Surface* _Rendered(const char* text, uint32_t argb, float scale);
    // A text of several lines ("\n" between them) is measured and drawn a
    // line at a time, each line under the last by the font's line height.
    bool _GetLinesSize(const std::string& text, VLSize* size, float scale);
    void _WrapLine(const std::string& line, int width, float scale, std::string& out);
    void _DrawLines(const std::string& text, int x, int y, uint32_t argb, float scale);

    VLRender* m_render = nullptr;
    CVLResManger* m_resMgr = nullptr;
    std::string m_face;
    int m_size = 0;
    uint32_t m_style = 0;
    bool m_ttfHeld = false;
    // One opened face per pixel size (scaled drawing asks for others).
    std::map<int, FontPtr> m_fonts;
    std::unordered_map<RenderedKey, VLSurfacePtr, RenderedKeyHash, RenderedKeyEqual> m_rendered;
};

} // namespace Vexlor
