#pragma once
// The display above a character's head: its name, life bar, booth name, the
// lines it said and the expression picture. Each character owns one; the
// scene draws them after the GUI. The pictures are shared by every
// character's head display; the UI scripts load them while the GUI starts.
//
// FIXME: the head display itself is not built yet. Until it is, Render keeps
// the last position it was given and draws nothing, and the class keeps the
// shared pictures and the bubble colour the scripts set; Init loads only
// the flag picture.
#include "engine/VLMath.h"
#include "gui/controls/CItemEx.h"
#include "gui/draw/CGuiPic.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace GUI {

class CHeadSay {
public:
    static constexpr int kFaceCount = 50;
    static constexpr int kShopImageCount = 3;
    static constexpr uint32_t kDefaultBkgColor = 0x90000000;
    static constexpr int kFlagSize = 12;

    // Metres; the GUI draws in unscaled screen pixels meanwhile.
    void Render(const D3DXVECTOR3& position)
    {
        m_vLastPos = position;
        ++m_nRenderCount;
    }
    const D3DXVECTOR3& GetLastPos() const { return m_vLastPos; }
    int GetRenderCount() const { return m_nRenderCount; }

    // Expression picture n (0 to 49); null for any other number.
    static CGuiPic* GetFaceImage(int n)
    {
        static std::array<CGuiPic, kFaceCount> s_Faces;
        return n >= 0 && n < kFaceCount ? &s_Faces[static_cast<size_t>(n)] : nullptr;
    }
    // The booth frame: 0 the left edge, 1 the middle piece, 2 the right
    // edge; null for any other number.
    static CGuiPic* GetShopImage(int n)
    {
        static std::array<CGuiPic, kShopImageCount> s_Shop;
        return n >= 0 && n < kShopImageCount ? &s_Shop[static_cast<size_t>(n)] : nullptr;
    }
    // Frame 0 the bar's background, frame 1 its fill.
    static CGuiPic* GetLifeImage()
    {
        static CGuiPic s_Life(nullptr, 2);
        return &s_Life;
    }
    // The name and the life bar the character shows.
    // FIXME: drawn with the head display; until then they are only kept.
    void SetName(const char* name) { m_strName = name ? name : ""; }
    const std::string& GetName() const { return m_strName; }
    void SetLifeNum(int hp, int maxHp)
    {
        m_nHP = hp;
        m_nMaxHP = maxHp;
    }
    int GetLifeHP() const { return m_nHP; }
    int GetLifeMaxHP() const { return m_nMaxHP; }

    // A framed text 100 pixels above the screen point, in the style of the
    // texts above heads; the map events label themselves with it.
    // FIXME: drawn with the head display; until then the last text and
    // point are kept, and the calls counted.
    struct TextCall {
        std::string text;
        int x = 0;
        int y = 0;
        int count = 0;
    };
    static void RenderText(const char* text, int x, int y)
    {
        TextCall& call = LastTextCall();
        call.text = text ? text : "";
        call.x = x;
        call.y = y;
        ++call.count;
    }
    static TextCall& LastTextCall()
    {
        static TextCall s_Call;
        return s_Call;
    }

    // The team flag, frame 0 of "texture/ui/flag.tga"; loaded by Init.
    static CGuiPic* GetFlagImage()
    {
        static CGuiPic s_Flag;
        return &s_Flag;
    }
    // At the GUI start, after the UI scripts loaded the other pictures.
    // A flag picture that cannot be read leaves the flag undrawn; the start
    // goes on.
    static bool Init()
    {
        GetFlagImage()->LoadImage("texture/ui/flag.tga", kFlagSize, kFlagSize, 0, 0, 0, 1.0f, 1.0f);
        return true;
    }
    // At the application's release: every shared picture is forgotten.
    static bool Clear()
    {
        GetLifeImage()->UnLoadImage();
        for (int n = 0; n < kFaceCount; ++n)
            GetFaceImage(n)->UnLoadImage();
        GetFlagImage()->UnLoadImage();
        return true;
    }

    // Behind the chat bubbles.
    static void SetBkgColor(uint32_t color) { _BkgColor() = color; }
    static uint32_t GetBkgColor() { return _BkgColor(); }

    // The chat box's bubble and expression.
    // FIXME: drawn with the head display; until then the bubble item and the
    // expression number are only kept.
    void AddItem(CItemEx* item) { m_pBubble.reset(item); }
    CItemEx* GetItem() const { return m_pBubble.get(); }
    // False, and nothing changes, above the last expression.
    bool SetFaceID(int n)
    {
        if (n >= kFaceCount)
            return false;
        m_nFaceID = n;
        return true;
    }
    int GetFaceID() const { return m_nFaceID; }

private:
    std::unique_ptr<CItemEx> m_pBubble;
    int m_nFaceID = -1;

    static uint32_t& _BkgColor()
    {
        static uint32_t s_Color = kDefaultBkgColor;
        return s_Color;
    }

    D3DXVECTOR3 m_vLastPos{0.0f, 0.0f, 0.0f};
    int m_nRenderCount = 0;
    std::string m_strName;
    int m_nHP = 0;
    int m_nMaxHP = 0;
};

} // namespace GUI
