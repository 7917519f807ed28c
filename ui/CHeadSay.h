#pragma once
// The display above a character's head: the life bar, the team leader's
// flag, the booth name, the name block (name line and guild line), the chat
// bubble and the animated expression. Each character owns one; the scene
// draws them once per frame after the GUI. The pictures are shared by every
// character's head display; the UI scripts load them while the GUI starts
// and Init completes them. Bubbles and expressions last a number of render
// passes, not a time, so at a lower frame rate they stay longer.
#include "engine/VLMath.h"
#include "gui/draw/CGuiPic.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class CCharacter;

namespace GUI {

class CItemEx;

// The debug view: the log name in place of the name block, and a line per
// active skill state. Ctrl+N switches it.
extern bool g_bHeadSayDebug;

class CHeadSay {
public:
    static constexpr int kFaceCount = 50;
    static constexpr int kShopImageCount = 3;
    static constexpr uint32_t kDefaultBkgColor = 0x90000000;
    static constexpr int kFlagSize = 12;
    // Render passes a bubble or an expression stays.
    static constexpr int kShowTime = 100;
    // The expression's frame advances when its tick passes this.
    static constexpr int kFaceStep = 3;
    static constexpr float kBubbleStartScale = 0.1f;

    explicit CHeadSay(CCharacter* owner);
    ~CHeadSay();
    CHeadSay(const CHeadSay&) = delete;
    CHeadSay& operator=(const CHeadSay&) = delete;

    // ---- the shared pictures ----
    // Loads the flag and measures the booth frame; the UI scripts have
    // loaded the other pictures by then. A flag that cannot be read stays
    // undrawn and the start goes on.
    static bool Init();
    // At the application's release: the life-bar, expression and flag
    // pictures are forgotten.
    static bool Clear();
    // Expression picture n (0 to 49); null for any other number.
    static CGuiPic* GetFaceImage(int n);
    // The booth frame: 0 the left edge, 1 the middle piece, 2 the right
    // edge; null for any other number.
    static CGuiPic* GetShopImage(int n);
    // Frame 0 the bar's background, frame 1 its fill.
    static CGuiPic* GetLifeImage();
    static CGuiPic* GetFlagPic();
    // Behind the chat bubbles.
    static void SetBkgColor(uint32_t color) { s_dwBkgColor = color; }
    static uint32_t GetBkgColor() { return s_dwBkgColor; }
    static int GetEdgeWidth() { return s_nEdgeWidth; }
    static int GetTextOffset() { return s_nTextOffset; }

    // A framed text 100 pixels above the screen point; the map events label
    // themselves with it.
    static void RenderText(const char* text, int x, int y);

    // ---- one character's display ----
    // Takes the bubble's text (owned from now on) and shows it for 100
    // passes, growing from a tenth of its size.
    void AddItem(std::unique_ptr<CItemEx> item);
    // Expression n (0 to 49) for 100 passes; false and nothing changes for
    // any other number.
    bool SetFaceID(int n);
    // Ignored when maxHp is 0; hp is clamped to 0..maxHp.
    void SetLifeNum(int hp, int maxHp);
    // Every pass measures what it draws, so a new name needs nothing kept.
    void SetName(const char* /*name*/) {}
    void SetNameColor(uint32_t color) { m_dwNameColor = color; }
    void SetIsShowLife(bool on) { m_bShowLife = on; }
    void SetIsShowName(bool on) { m_bShowName = on; }
    bool IsShowLife() const { return m_bShowLife; }
    bool IsShowName() const { return m_bShowName; }
    // Ends the bubble and the expression at once (a pooled character is
    // reused); the text and picture stay, undrawn.
    void Reset();
    // Inside the booth frame the last pass drew, edges excluded.
    bool InShopName(int x, int y) const;

    // The owner's position in metres; the GUI draws in unscaled screen
    // pixels meanwhile.
    void Render(const D3DXVECTOR3& position);
    // The booth frame with its text, its bottom edge at y.
    void RenderShopName(const char* text, int x, int y);

    float GetLifeRatio() const { return m_fLifeRatio; }
    uint32_t GetNameColor() const { return m_dwNameColor; }
    int GetBubbleLeft() const { return m_nBubbleLeft; }
    float GetBubbleScale() const { return m_fBubbleScale; }
    int GetFaceLeft() const { return m_nFaceLeft; }
    CGuiPic* GetFacePic() const { return m_pFacePic; }
    // The bubble's text; null before the first.
    CItemEx* GetItem() const { return m_pItem.get(); }
    int GetFaceFrame() const { return m_nFaceFrame; }

private:
    void _RenderLife(const D3DXVECTOR3& position, int ax);
    // The name block and the bubble answer how far above the anchor their
    // top lies (0: nothing drawn).
    int _RenderNameBlock(int ax, int ay);
    void _RenderGuildLine(int ax, int ay);
    void _RenderNameLine(int ax, int ay);
    int _RenderBubble(int ax, int ay);
    void _RenderFace(int ax, int& ay, int below);
    void _RenderStates(int ax, int ay);
    // The frame of RenderShopName and RenderText; returns the frame's left.
    static int _RenderFrame(const char* text, int x, int y, bool shadow);

    int m_nBubbleLeft = 0;
    float m_fBubbleScale = kBubbleStartScale;
    std::unique_ptr<CItemEx> m_pItem;
    CCharacter* m_pOwner;
    float m_fLifeRatio = 1.0f;
    int m_nFaceLeft = 0;
    uint32_t m_dwNameColor = 0xffffffff;
    CGuiPic* m_pFacePic = nullptr;
    int m_nFaceFrame = 0;
    int m_nFaceTick = 0;
    bool m_bShowLife = false;
    bool m_bShowName = false;
    std::array<int, 4> m_ShopRect{};

    static inline uint32_t s_dwBkgColor = kDefaultBkgColor;
    static inline int s_nEdgeWidth = 0;
    static inline int s_nTextOffset = 0;
};

} // namespace GUI
