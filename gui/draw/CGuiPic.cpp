/*
 * Holds the frames of a picture, each a texture rectangle with scales and a tint, and hands them
 * to CGuiRender to draw. SetImage fills one frame and decides whether the picture stretches to its
 * owner; the scale setters turn a wanted pixel size into a factor of the frame's texels. Refresh
 * repeats that for stretched pictures when the owner's size has changed. There is at least one
 * frame and the current index stays in range, which lets the draw calls for the current frame
 * index without a check.
 */
#include "gui/draw/CGuiPic.h"

#include "gui/core/CGuiData.h"
#include "gui/draw/CGuiRender.h"
#include "tables/CRawDataSet.h"

namespace GUI {
namespace {

// A scaleX at or below this, negative values included, asks for stretching. Only scaleX is tested,
// and scaleY is then ignored.
constexpr float kStretchScale = 0.000001f;

// Replaces the top byte and keeps the colour: 0xFF102030 with alpha 0x80 gives 0x80102030.
uint32_t WithAlpha(uint32_t color, uint8_t alpha) { return (color & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24; }

// The scale that draws `texels` as `pixels`; a frame without size keeps its scale.
float ScaleFor(int pixels, int texels, float old)
{
    // Drawing 64 texels as 96 pixels gives 1.5. The test keeps a zero texel count out of the
    // division.
    return texels != 0 ? static_cast<float>(pixels) / static_cast<float>(texels) : old;
}

} // namespace

CGuiPic::CGuiPic(CGuiData* pOwner, int nMax)
    : m_vFrames(static_cast<size_t>(nMax > 0 ? nMax : 1)), m_pOwner(pOwner)
{
}

void CGuiPic::Copy(const CGuiPic& rhs)
{
    // The owner is not taken over: a stretched copy follows its own owner at the next Refresh.
    m_vFrames = rhs.m_vFrames;
    m_nFrame = rhs.m_nFrame;
    m_bStretch = rhs.m_bStretch;
}

void CGuiPic::SetMax(int nMax)
{
    if (nMax <= 0 || nMax == GetMax())
        return;
    // Every frame is replaced, so images and tints must be set again afterwards. The current index
    // goes back to 0 because the old one may lie past a smaller count.
    m_vFrames.assign(static_cast<size_t>(nMax), stGuiFrame{});
    m_nFrame = 0;
}

bool CGuiPic::SetImage(int frame, int texture, int x, int y, int w, int h, float scaleX, float scaleY)
{
    if (!_IsFrame(frame))
        return false;
    stGuiFrame& f = m_vFrames[static_cast<size_t>(frame)];
    // Must come before the divisions by w and h below. The frame keeps its old rectangle and
    // scales and loses only its texture.
    if (w == 0 || h == 0) {
        f.nTexture = -1;
        m_bStretch = false;
        return false;
    }
    f.nX = x;
    f.nY = y;
    f.nWidth = w;
    f.nHeight = h;
    if (scaleX <= kStretchScale) {
        // The flag covers the whole picture, so the last frame set decides it. An owner 200 wide
        // and a frame of 50 texels give a scale of 4.0.
        m_bStretch = m_pOwner != nullptr;
        f.fScaleX = m_pOwner ? static_cast<float>(m_pOwner->GetWidth()) / static_cast<float>(w) : 1.0f;
        f.fScaleY = m_pOwner ? static_cast<float>(m_pOwner->GetHeight()) / static_cast<float>(h) : 1.0f;
    } else {
        m_bStretch = false;
        f.fScaleX = scaleX;
        f.fScaleY = scaleY;
    }
    f.nTexture = texture;
    if (texture == -1)
        m_bStretch = false;
    return true;
}

bool CGuiPic::LoadImage(const char* file, int w, int h, int frame, int x, int y, float scaleX, float scaleY)
{
    const int texture = GetTextureID(file);
    if (texture == -1)
        return false;
    SetImage(frame, texture, x, y, w, h, scaleX, scaleY);
    return true;
}

bool CGuiPic::LoadAllImage(const char* file, int w, int h, int x, int y)
{
    const int texture = GetTextureID(file);
    // The zero scales ask SetImage to stretch. With x 0 and w 32, frame 2 starts at texel 64. The
    // rectangles are set even when no texture was found.
    for (int i = 0; i < GetMax(); ++i)
        SetImage(i, texture, x + i * w, y, w, h, 0.0f, 0.0f);
    return texture != -1;
}

void CGuiPic::UnLoadImage(int frame)
{
    if (frame == -1) {
        // Rectangles, scales and tints stay. SetImage does not touch the tint either, so a picture
        // loaded again after this keeps its colour.
        for (stGuiFrame& f : m_vFrames)
            f.nTexture = -1;
    } else if (_IsFrame(frame)) {
        m_vFrames[static_cast<size_t>(frame)] = stGuiFrame{0, 0, 0, 0, 0.0f, 0.0f, 0, -1};
    }
}

void CGuiPic::SetColor(uint32_t argb)
{
    for (stGuiFrame& frame : m_vFrames)
        frame.dwColor = argb;
}

void CGuiPic::SetAlpha(uint8_t alpha)
{
    for (stGuiFrame& f : m_vFrames)
        f.dwColor = WithAlpha(f.dwColor, alpha);
}

void CGuiPic::SetScale(int w, int h)
{
    if (IsNull())
        return;
    for (stGuiFrame& f : m_vFrames) {
        f.fScaleX = ScaleFor(w, f.nWidth, f.fScaleX);
        f.fScaleY = ScaleFor(h, f.nHeight, f.fScaleY);
    }
}

void CGuiPic::SetScaleW(int w)
{
    for (stGuiFrame& f : m_vFrames)
        f.fScaleX = ScaleFor(w, f.nWidth, f.fScaleX);
}

void CGuiPic::SetScaleH(int h)
{
    for (stGuiFrame& f : m_vFrames)
        f.fScaleY = ScaleFor(h, f.nHeight, f.fScaleY);
}

void CGuiPic::SetFrameScale(int frame, int w, int h)
{
    if (!_IsFrame(frame))
        return;
    stGuiFrame& f = m_vFrames[static_cast<size_t>(frame)];
    f.fScaleX = ScaleFor(w, f.nWidth, f.fScaleX);
    f.fScaleY = ScaleFor(h, f.nHeight, f.fScaleY);
}

void CGuiPic::SetFrameScaleX(int frame, float factor)
{
    if (_IsFrame(frame))
        m_vFrames[static_cast<size_t>(frame)].fScaleX = factor;
}

void CGuiPic::Refresh()
{
    // The owner is a plain pointer that this class does not own, so it must still exist whenever
    // Refresh runs.
    if (!m_bStretch || !m_pOwner)
        return;
    for (stGuiFrame& f : m_vFrames)
        if (f.nTexture != -1) {
            // Computed from the texel size, not from the previous scale, so repeated refreshes do
            // not add up rounding errors.
            f.fScaleX = ScaleFor(m_pOwner->GetWidth(), f.nWidth, f.fScaleX);
            f.fScaleY = ScaleFor(m_pOwner->GetHeight(), f.nHeight, f.fScaleY);
        }
}

void CGuiPic::SetFrame(int frame)
{
    if (_IsFrame(frame))
        m_nFrame = frame;
}

void CGuiPic::Next() { m_nFrame = m_nFrame + 1 < GetMax() ? m_nFrame + 1 : 0; }

// Points into the frame vector, so do not keep it across SetMax or Copy, which can replace the
// storage.
stGuiFrame* CGuiPic::GetImage(int frame) { return _IsFrame(frame) ? &m_vFrames[static_cast<size_t>(frame)] : nullptr; }

int CGuiPic::GetWidth(int frame) const
{
    if (!_IsFrame(frame))
        return 0;
    const stGuiFrame& f = m_vFrames[static_cast<size_t>(frame)];
    // 33 texels at scale 0.5 are 16.5 and come back as 16.
    return static_cast<int>(static_cast<float>(f.nWidth) * f.fScaleX);
}

int CGuiPic::GetHeight(int frame) const
{
    if (!_IsFrame(frame))
        return 0;
    const stGuiFrame& f = m_vFrames[static_cast<size_t>(frame)];
    return static_cast<int>(static_cast<float>(f.nHeight) * f.fScaleY);
}

void CGuiPic::Render(int x, int y) { CGuiRender::I().RenderSprite(x, y, m_vFrames[static_cast<size_t>(m_nFrame)]); }

void CGuiPic::RenderColor(int x, int y, uint32_t color)
{
    CGuiRender::I().RenderSpriteColor(x, y, m_vFrames[static_cast<size_t>(m_nFrame)], color);
}

// The white tint replaces the frame's own dwColor for this draw; alpha 0x80 passes 0x80FFFFFF.
void CGuiPic::RenderAlpha(int x, int y, uint8_t alpha) { RenderColor(x, y, WithAlpha(0x00FFFFFFu, alpha)); }

void CGuiPic::RenderFrame(int frame, int x, int y)
{
    if (_IsFrame(frame))
        CGuiRender::I().RenderSprite(x, y, m_vFrames[static_cast<size_t>(frame)]);
}

void CGuiPic::RenderAll(int x, int y)
{
    // All frames go to the same position in index order, so later ones lie over earlier ones.
    for (const stGuiFrame& f : m_vFrames)
        CGuiRender::I().RenderSprite(x, y, f);
}

void CGuiPic::RenderAllColor(int x, int y, uint32_t color)
{
    for (const stGuiFrame& f : m_vFrames)
        CGuiRender::I().RenderSpriteColor(x, y, f, color);
}

} // namespace GUI
