#pragma once
// CGuiRender: the GUI's one sprite renderer. It draws frames of textures
// scaled, tinted and clipped, fills and outlines rectangles with the top-left
// texel of "texture/ui/frame.tga" tinted by the requested colour, and keeps
// the factors between window and GUI coordinates.
//
// GUI coordinates are window-client pixels: after SetScreen every draw
// factor is 1.0; only the mouse position is converted, in a window whose
// client area is lower than the video mode, by the vertical screen factor.
//
// Clipping (SetClipRect) cuts each sprite's scaled extent to the clip
// rectangle: an overhang of n pixels shrinks the source by n / scale texels,
// so stretched fills, outlines and frames are cut where they cross the edge.
//
// Drawing allocates nothing. Main thread only.
#include "engine/VLSprite.h"
#include "gui/draw/GuiFrame.h"

#include <cstdint>
#include <memory>

namespace GUI {

class CGuiRender {
public:
    static constexpr int kDesignWidth = 1024;
    static constexpr int kDesignHeight = 768;

    static CGuiRender& I();

    // Makes the sprite on the engine's device and names the frame and
    // outline textures. True.
    bool Init();
    // Hands the engine the lost and reset handlers of the global renderer.
    void RegisterDeviceProc();
    void LostDevice();
    void ResetDevice();

    // A new video mode: the client area, the factors, then the fonts, the IME
    // window and the forms follow.
    void SetScreen(int nWidth, int nHeight, bool bFullScreen);
    // True: the factors SetScreen computed; false: all 1.0.
    void SetScreenScale(bool bRestore);
    void ScreenConvert(int& x, int& y) const;
    // A mouse position to GUI coordinates.
    void ScreenToUI(int& x, int& y) const;
    float ToDrawX(float x) const { return x * m_fDrawX; }
    float ToDrawY(float y) const { return y * m_fDrawY; }
    float ScreenToUIX(float x) const { return x / m_fDrawX; }
    int GetScreenWidth() const { return m_nClientWidth; }
    int GetScreenHeight() const { return m_nClientHeight; }
    bool IsFullScreen() const { return m_bFullScreen; }

    // Every caller passes a control's left, top, width and height.
    void SetClipRect(int left, int top, int width, int height);
    void ResetClipRect();

    void RenderSprite(int x, int y, const stGuiFrame& frame);
    void RenderSpriteColor(int x, int y, const stGuiFrame& frame, uint32_t color);
    void FillFrame(int x1, int y1, int x2, int y2, uint32_t color);
    // Strokes 2 pixels thick; the bottom one lies below y2, so the outline
    // covers x1..x2 and y1..y2 + 2.
    void LineFrame(int x1, int y1, int x2, int y2, uint32_t color);

    void SetEnable(bool v) { m_bEnable = v; }
    bool GetEnable() const { return m_bEnable; }
    int GetFrameTexture() const { return m_nFrameTexture; }
    int GetOutlineTexture() const { return m_nOutlineTexture; }

private:
    void _Draw(const Vexlor::VLTexture* pTexture, Vexlor::VLRectF source, float scaleX, float scaleY, float x,
               float y, uint32_t color);
    void _DrawTexel(int x, int y, float scaleX, float scaleY, uint32_t color);

    std::unique_ptr<Vexlor::VLSprite> m_pSprite;
    float m_fScreenX = 1.0f;
    float m_fScreenY = 1.0f;
    float m_fDrawX = 1.0f;
    float m_fDrawY = 1.0f;
    float m_fSavedScreenX = 1.0f;
    float m_fSavedScreenY = 1.0f;
    float m_fSavedDrawX = 1.0f;
    float m_fSavedDrawY = 1.0f;
    bool m_bFullScreen = false;
    int m_nFrameTexture = -1;
    int m_nOutlineTexture = -1;
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;
    bool m_bEnable = false;
};

} // namespace GUI
