#pragma once
// CGuiPic: a picture of N frames (a button's four states, a check box's two,
// an animation's steps); Render draws the current one. A frame loaded with
// scale 0 stretches to its owner's size, and keeps doing so at each Refresh.
// Owned by the control that shows it; copies are deep (frames are never
// shared). Frame indexes at or past the count are ignored.
#include "gui/draw/GuiFrame.h"

#include <cstdint>
#include <vector>

namespace GUI {

class CGuiData;

class CGuiPic {
public:
    // A count of 0 or less makes one frame.
    explicit CGuiPic(CGuiData* pOwner = nullptr, int nMax = 1);

    // Takes the other picture's count, current frame, stretch flag and frames.
    void Copy(const CGuiPic& rhs);
    // A different count above 0: that many default frames, current 0.
    void SetMax(int nMax);
    int GetMax() const { return static_cast<int>(m_vFrames.size()); }

    // False for a frame that does not exist and, leaving the frame without
    // texture, for a width or height of 0. A scale x of (almost) 0 stretches
    // the frame to the owner (scale 1.0 without one).
    bool SetImage(int frame, int texture, int x, int y, int w, int h, float scaleX, float scaleY);
    // The file's texture into one frame; false when the set is full.
    bool LoadImage(const char* file, int w, int h, int frame = 0, int x = 0, int y = 0, float scaleX = 1.0f,
                   float scaleY = 1.0f);
    // One texture for all frames, side by side from (x, y), each stretched to the owner.
    bool LoadAllImage(const char* file, int w, int h, int x = 0, int y = 0);
    // -1: every frame loses its texture. One frame: the whole record becomes
    // zero (colour 0 too) without texture.
    void UnLoadImage(int frame = -1);

    void SetAlpha(uint8_t alpha);
    // Every frame takes the ARGB tint.
    void SetColor(uint32_t argb);
    // Every frame scaled to w x h pixels; nothing while frame 0 has no texture.
    void SetScale(int w, int h);
    void SetScaleW(int w);
    void SetScaleH(int h);
    void SetFrameScale(int frame, int w, int h);
    // One frame's horizontal scale factor, as a factor (a life bar's fill).
    void SetFrameScaleX(int frame, float factor);
    // A stretched picture follows its owner's size.
    void Refresh();

    void SetFrame(int frame);
    int GetFrame() const { return m_nFrame; }
    // The next frame, after the last the first.
    void Next();
    stGuiFrame* GetImage(int frame = 0);
    // The drawn size, truncated.
    int GetWidth(int frame = 0) const;
    int GetHeight(int frame = 0) const;
    bool IsNull() const { return m_vFrames[0].nTexture == -1; }
    bool IsStretch() const { return m_bStretch; }
    // Off: the frames keep their scale when the owner's size changes.
    void SetIsStretch(bool v) { m_bStretch = v; }

    void Render(int x, int y);
    void RenderColor(int x, int y, uint32_t color);
    // Half-transparent drawing of a dragged picture: white at that alpha.
    void RenderAlpha(int x, int y, uint8_t alpha);
    void RenderFrame(int frame, int x, int y);
    void RenderAll(int x, int y);
    void RenderAllColor(int x, int y, uint32_t color);

private:
    bool _IsFrame(int frame) const { return static_cast<unsigned>(frame) < m_vFrames.size(); }

    std::vector<stGuiFrame> m_vFrames;
    int m_nFrame = 0;
    CGuiData* m_pOwner = nullptr;
    bool m_bStretch = false;
};

} // namespace GUI
