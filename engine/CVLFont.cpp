/*
 * Turns GBK text into SDL surfaces and blits them. CreateFont takes a hold on the font library and
 * opens the face for scale 1; measuring and drawing then get the face for their pixel size from
 * _FontFor, and drawing gets its surface from _Rendered, which keeps finished ones. Text with line
 * feeds is split, and the pieces go back through GetTextSize or DrawText. The font file path is
 * shared by all fonts, while opened faces and rendered surfaces belong to each object until
 * ReleaseFont.
 */
#include "engine/CVLFont.h"

#include "engine/VLFileRW.h"
#include "engine/VLRender.h"
#include "engine/VLTextCodec.h"
#include "platform/LogSink.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

namespace Vexlor {
namespace {

// Enough for every text of a few screens; when full, the kept texts are
// dropped at once rather than tracked by age.
constexpr size_t kMaxRenderedTexts = 512;
// The size the faces of a font file are opened with to read their names.
constexpr int kProbeSize = 12;

constexpr const char* kSystemFaceFile = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
// "A" and a CJK character (GBK D6 D0), the two kinds of text the game draws.
constexpr const char* kProbeText = "A\xd6\xd0";

// A function-local static, so the path exists at its first use, even during static initialisation.
// A new path affects only faces opened later; those already in a font's m_fonts stay.
std::string& FaceFile()
{
    static std::string path = kSystemFaceFile;
    return path;
}

// The face of the file that lays text out by bytes (see the header); 0 when
// the file has no such face. Asked once per file.
long FixedPitchFace(const std::string& file)
{
    static std::map<std::string, long> s_faces;
    const auto known = s_faces.find(file);
    if (known != s_faces.end())
        return known->second;
    long fixed = -1;
    long mono = -1;
    // Starts at 1 so that face 0 is opened; the true count is then read from that face.
    long faces = 1;
    long index = 0;
    for (; index < faces && fixed < 0; ++index) {
        SDL_RWops* rw = OpenFileRW(file, "rb");
        _TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, kProbeSize, index) : nullptr;
        // The font library closes rw itself, even when opening fails, because it is called with
        // freesrc 1.
        if (!font)
            break;
        faces = TTF_FontFaces(font);
        const char* family = TTF_FontFaceFamilyName(font);
        if (TTF_FontFaceIsFixedWidth(font))
            fixed = index;
        else if (mono < 0 && family && std::strstr(family, "Mono"))
            mono = index;
        // The family name belongs to the font, so it is searched before this call.
        TTF_CloseFont(font);
    }
    // A file that cannot be read now is asked again next time.
    if (index == 0)
        return 0;
    // A fixed-width face wins over a "Mono" one. In a file of three faces with none fixed-width
    // and "Mono" at face 1, fixed stays -1 and face 1 is chosen; with neither kind, -1 is raised
    // to face 0.
    const long chosen = fixed >= 0 ? fixed : std::max(mono, 0L);
    s_faces.emplace(file, chosen);
    return chosen;
}

// Blended text carries its shape in the alpha channel; a translucent colour
// scales that channel.
void ScaleAlpha(SDL_Surface* surface, uint8_t alpha)
{
    if (surface->format->BytesPerPixel != 4 || !surface->format->Amask)
        return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return;
    const uint32_t amask = surface->format->Amask;
    const uint8_t shift = surface->format->Ashift;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            // A pixel alpha of 200 under a colour alpha of 128 becomes 200 * 128 / 255 = 100. The
            // colour bits stay as they are.
            const uint32_t a = ((row[x] & amask) >> shift) * alpha / 255;
            row[x] = (row[x] & ~amask) | (a << shift);
        }
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
}

} // namespace

void CVLFont::TtfClose::operator()(_TTF_Font* font) const { TTF_CloseFont(font); }

// A stored RenderedKey converts to the view type before hashing, so it and a view of the same
// text, colour and size give the same value, as the lookup without a copy requires.
size_t CVLFont::RenderedKeyHash::operator()(const RenderedKeyView& key) const
{
    const size_t textHash = std::hash<std::string_view>{}(key.text);
    const uint64_t style = (uint64_t(key.argb) << 32) | uint32_t(key.pixelSize);
    return textHash ^ (std::hash<uint64_t>{}(style) + 0x9e3779b97f4a7c15ULL + (textHash << 6) + (textHash >> 2));
}

CVLFont::~CVLFont() { ReleaseFont(); }

void CVLFont::SetFaceFile(const std::string& path) { FaceFile() = path; }

const std::string& CVLFont::GetFaceFile() { return FaceFile(); }

const char* CVLFont::SystemFaceFile() { return kSystemFaceFile; }

bool CVLFont::CanDrawWith(const std::string& path)
{
    // The library counts its starts, so this one and the TTF_Quit below leave the hold of existing
    // fonts untouched.
    if (TTF_Init() != 0) {
        platform::LogLine("engine", "font file [%s]: the font library cannot start: %s\n", path.c_str(), TTF_GetError());
        return false;
    }
    bool drawn = false;
    if (SDL_RWops* rw = OpenFileRW(path, "rb")) {
        // The font and the probe surface live only in this block, so the face is closed before
        // TTF_Quit.
        if (FontPtr font{TTF_OpenFontIndexRW(rw, 1, kProbeSize, FixedPitchFace(path))}) {
            const SDL_Color white = {255, 255, 255, 0};
            const VLSurfacePtr probe(TTF_RenderUTF8_Blended(font.get(), GbkToUtf8(kProbeText).c_str(), white));
            drawn = probe && probe->w > 0;
        }
    }
    if (!drawn)
        platform::LogLine("engine", "font file [%s] is missing or cannot be drawn with: %s\n", path.c_str(),
                          TTF_GetError());
    TTF_Quit();
    return drawn;
}

bool CVLFont::CreateFont(VLRender* render, const char* face, int size, int, uint32_t style)
{
    ReleaseFont();
    m_render = render;
    m_face = face ? face : "";
    m_size = size;
    m_style = style;
    if (size <= 0) {
        platform::LogLine("engine", "font [%s]: size %d is not a size; the font draws nothing\n", m_face.c_str(), size);
        return false;
    }
    if (TTF_Init() != 0) {
        platform::LogLine("engine", "font [%s]: the font library cannot start: %s\n", m_face.c_str(), TTF_GetError());
        return false;
    }
    // Set before the face is opened, so that ReleaseFont gives the library back if opening fails.
    m_ttfHeld = true;
    // Opening the face for scale 1 also makes IsCreated true, since that only asks whether m_fonts
    // holds a face.
    if (!_FontFor(1.0f)) {
        ReleaseFont();
        return false;
    }
    return true;
}

// The size is zeroed first, so a failure for null text or a font that is not created reads as 0 by
// 0, and _GetLinesSize can add to it.
bool CVLFont::GetTextSize(const char* text, VLSize* size, float scale)
{
    if (!size)
        return false;
    *size = VLSize{};
    _TTF_Font* font = IsCreated() ? _FontFor(scale) : nullptr;
    if (!font || !text)
        return false;
    if (std::strchr(text, '\n'))
        return _GetLinesSize(text, size, scale);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, GbkToUtf8(text).c_str(), &w, &h) != 0)
        return false;
    size->cx = w;
    size->cy = h;
    return true;
}

void CVLFont::DrawText(const char* text, int x, int y, uint32_t argb, float scale)
{
    if (!text)
        return;
    if (std::strchr(text, '\n')) {
        _DrawLines(text, x, y, argb, scale);
        return;
    }
    // A fully transparent colour, empty text or a font that is not created gives no surface. The
    // call is still recorded, with an empty rectangle at (x, y).
    SDL_Surface* surface = (argb >> 24) && *text && IsCreated() ? _Rendered(text, argb, scale) : nullptr;
    VLRender* render = m_render ? m_render : &g_Render;
    if (render->GetRecorder().IsEnabled()) {
        VLDrawCall call;
        call.kind = VLDrawKind::Text;
        call.x1 = x;
        call.y1 = y;
        call.x2 = x + (surface ? surface->w : 0);
        call.y2 = y + (surface ? surface->h : 0);
        call.colour = argb;
        call.text = text;
        render->GetRecorder().Add(std::move(call));
    }
    if (surface)
        render->BlitSurface(surface, x, y);
}

void CVLFont::DrawTextShadow(const char* text, int shadowX, int shadowY, int x, int y, uint32_t shadowArgb,
                             uint32_t textArgb)
{
    DrawText(text, shadowX, shadowY, shadowArgb);
    DrawText(text, x, y, textArgb);
}

// The position is not part of the cache key, so the eight outline draws share one rendered
// surface. The text comes last to lie on top.
void CVLFont::DrawTextOutline(const char* text, int x, int y, uint32_t outlineArgb, uint32_t textArgb)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                DrawText(text, x + dx, y + dy, outlineArgb);
    DrawText(text, x, y, textArgb);
}

void CVLFont::Draw3DText(const char* text, const D3DXVECTOR3& position, uint32_t argb, float size)
{
    VLRender* render = m_render ? m_render : &g_Render;
    int x = 0;
    int y = 0;
    int topX = 0;
    int topY = 0;
    if (!text || !render->WorldToScreen(position.x, position.y, position.z, &x, &y) ||
        !render->WorldToScreen(position.x, position.y, position.z + size, &topX, &topY))
        return;
    // If size metres cover 24 screen pixels and m_size is 12, the scale is 2 and _PixelSize
    // returns 24. The lower bounds keep a distant text at one pixel and prevent a division by
    // zero.
    const float scale = std::max(1.0f, float(std::abs(y - topY))) / float(std::max(1, m_size));
    VLSize extent;
    GetTextSize(text, &extent, scale);
    // The point ends up at the middle of the text's bottom edge: an extent of 40 by 24 at (100,
    // 200) is drawn from (80, 176).
    DrawText(text, x - extent.cx / 2, y - extent.cy, argb, scale);
}

// Faces have to be closed while the library is still running, so m_fonts is cleared before
// TTF_Quit. m_ttfHeld pairs that call with one successful TTF_Init, so a repeated release does
// nothing more.
void CVLFont::ReleaseFont()
{
    m_rendered.clear();
    m_fonts.clear();
    if (m_ttfHeld) {
        TTF_Quit();
        m_ttfHeld = false;
    }
}

// Rounds to the nearest pixel, at least 1: size 12 at scale 1.3 is 15.6 and gives 16.
int CVLFont::_PixelSize(float scale) const { return std::max(1, int(std::lround(float(m_size) * scale))); }

// The returned face stays owned by m_fonts. A failed open is not remembered, so the next call
// tries again and logs again.
_TTF_Font* CVLFont::_FontFor(float scale)
{
    const int pixels = _PixelSize(scale);
    auto it = m_fonts.find(pixels);
    if (it != m_fonts.end())
        return it->second.get();
    SDL_RWops* rw = OpenFileRW(FaceFile(), "rb");
    if (!rw) {
        platform::LogLine("engine", "font file [%s] cannot be opened; font [%s] draws nothing\n", FaceFile().c_str(),
                          m_face.c_str());
        return nullptr;
    }
    FontPtr font(TTF_OpenFontIndexRW(rw, 1, pixels, FixedPitchFace(FaceFile())));
    if (!font) {
        platform::LogLine("engine", "font file [%s] is not readable: %s\n", FaceFile().c_str(), TTF_GetError());
        return nullptr;
    }
    if (m_style & kStyleBold)
        TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    return m_fonts.emplace(pixels, std::move(font)).first->second.get();
}

// The surface stays owned by m_rendered and lasts only until the cache is cleared, so a caller
// uses it before asking for another text.
SDL_Surface* CVLFont::_Rendered(const char* text, uint32_t argb, float scale)
{
    _TTF_Font* font = _FontFor(scale);
    if (!font)
        return nullptr;
    // The key only views the caller's text; the entry stored at the end gets its own copy.
    const RenderedKeyView key{text, argb, _PixelSize(scale)};
    auto it = m_rendered.find(key);
    if (it != m_rendered.end())
        return it->second.get();
    const SDL_Color colour = {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), 0};
    VLSurfacePtr surface(TTF_RenderUTF8_Blended(font, GbkToUtf8(text).c_str(), colour));
    if (!surface)
        return nullptr;
    const uint8_t alpha = uint8_t(argb >> 24);
    if (alpha != 0xff)
        ScaleAlpha(surface.get(), alpha);
    // Converting to the screen's format needs a video mode. Without one, or when the conversion
    // fails, the surface is kept as rendered.
    if (SDL_GetVideoSurface()) {
        if (SDL_Surface* converted = SDL_DisplayFormatAlpha(surface.get()))
            surface.reset(converted);
    }
    if (m_rendered.size() >= kMaxRenderedTexts)
        m_rendered.clear();
    return m_rendered.emplace(RenderedKey{std::string(key.text), argb, key.pixelSize}, std::move(surface))
        .first->second.get();
}

// Expects a zeroed size. The width is that of the widest line, and each line adds one line height,
// even an empty one: "a", an empty line and "b" at 15 pixels a line are 45 high.
bool CVLFont::_GetLinesSize(const std::string& text, VLSize* size, float scale)
{
    _TTF_Font* font = _FontFor(scale);
    const int lineHeight = font ? TTF_FontLineSkip(font) : 0;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        VLSize line;
        if (!GetTextSize(text.substr(start, end - start).c_str(), &line, scale) && end - start > 0)
            return false;
        size->cx = std::max(size->cx, line.cx);
        size->cy += lineHeight;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

// Each piece is free of line feeds, so DrawText does not come back here. Without a created font
// the line height is 0, yet each line still reaches DrawText and its recorder.
void CVLFont::_DrawLines(const std::string& text, int x, int y, uint32_t argb, float scale)
{
    _TTF_Font* font = IsCreated() ? _FontFor(scale) : nullptr;
    const int lineHeight = font ? TTF_FontLineSkip(font) : 0;
    size_t start = 0;
    for (int line = 0;; ++line) {
        const size_t end = text.find('\n', start);
        DrawText(text.substr(start, end - start).c_str(), x, y + line * lineHeight, argb, scale);
        if (end == std::string::npos)
            return;
        start = end + 1;
    }
}

} // namespace Vexlor
